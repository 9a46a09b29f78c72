#include "kernel/handles.h"

namespace w16 {

namespace {
// Handles are even and start at 2, so that no handle is 0 or looks like a
// small integer resource id by accident; 65534 is the largest.
constexpr size_t kMaxSlots = 32767;
size_t SlotOf(HANDLE h) { return static_cast<size_t>(h / 2) - 1; }
}  // namespace

HANDLE HandleTable::Add(ObjectKind kind, std::unique_ptr<Object> object) {
  for (size_t i = freeHint_; i < slots_.size(); ++i) {
    if (!slots_[i].object) {
      slots_[i] = Slot{kind, std::move(object)};
      freeHint_ = i + 1;
      return static_cast<HANDLE>((i + 1) * 2);
    }
  }
  if (slots_.size() >= kMaxSlots) return 0;
  slots_.push_back(Slot{kind, std::move(object)});
  freeHint_ = slots_.size();
  return static_cast<HANDLE>(slots_.size() * 2);
}

bool HandleTable::Remove(HANDLE handle) {
  if (handle == 0 || handle % 2 != 0) return false;
  size_t i = SlotOf(handle);
  if (i >= slots_.size() || !slots_[i].object) return false;
  // Move the object out first: its destructor may look handles up.
  std::unique_ptr<Object> dying = std::move(slots_[i].object);
  if (i < freeHint_) freeHint_ = i;
  return true;
}

void HandleTable::Clear() {
  std::vector<Slot> dying;
  dying.swap(slots_);
  freeHint_ = 0;
}

namespace detail {
HandleTable handleTable;
}

}  // namespace w16
