// The one table that maps 16-bit handles to the platform's objects. Handles
// of every kind share it, so a handle of one kind never names another.
#pragma once

#include <memory>
#include <vector>

#include "w16/types.h"

namespace w16 {

enum class ObjectKind { Module, Window, DC, Bitmap, Brush, Pen, Font, Palette, Icon, Menu };

struct Object {
  virtual ~Object() = default;
};

class HandleTable {
 public:
  // Returns 0 when the table is full.
  HANDLE Add(ObjectKind kind, std::unique_ptr<Object> object);
  // Inline: every drawing call looks its device context up here.
  Object* Find(HANDLE handle, ObjectKind kind) const {
    if (handle == 0 || handle % 2 != 0) return nullptr;
    size_t i = static_cast<size_t>(handle / 2) - 1;
    if (i >= slots_.size() || slots_[i].kind != kind) return nullptr;
    return slots_[i].object.get();
  }
  template <typename T>
  T* Get(HANDLE handle, ObjectKind kind) const {
    return static_cast<T*>(Find(handle, kind));
  }
  bool Remove(HANDLE handle);
  void Clear();

 private:
  struct Slot {
    ObjectKind kind;
    std::unique_ptr<Object> object;
  };
  std::vector<Slot> slots_;  // handle h lives at slots_[h / 2 - 1]
  size_t freeHint_ = 0;
};

namespace detail {
extern HandleTable handleTable;
}
inline HandleTable& Handles() { return detail::handleTable; }

}  // namespace w16
