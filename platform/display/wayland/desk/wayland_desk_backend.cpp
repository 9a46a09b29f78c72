// The desktop-windows backend on Wayland: the clock, frames, input mapped
// back to the screen, and following the program's top-level windows with
// surfaces.
#include "display/wayland/desk/wayland_desk_backend.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "core/screen.h"
#include "display/frame/convert.h"
#include "display/frame/own_parts.h"
#include "display/wayland/desk/wayland_desk_window.h"
#include "display/wayland/wayland_input.h"
#include "display/x11/x11_signals.h"

namespace w16 {

namespace {

using wayland::DeskWindow;
constexpr int64_t kFrameMicros = 1'000'000 / 60;

class WaylandDeskBackend final : public DisplayBackend {
 public:
  WaylandDeskBackend(std::unique_ptr<wayland::Client> client, int width, int height)
      : client_(std::move(client)),
        width_(width),
        height_(height),
        start_(std::chrono::steady_clock::now()),
        input_(
            *client_, [this](const InputEvent& e) { FromSeat(e); }, [this] { return Now(); }) {
    input_.SetSurfaces([this](wl_surface* s) { return FindSurface(s) != nullptr; });
    scale_ = std::clamp(client_->OutputFor(nullptr).scale, 1, 4);
  }

  ~WaylandDeskBackend() override {
    // The topmost first: a popup goes before the window it stands on.
    while (!windows_.empty()) windows_.pop_back();
    client_->Flush();
  }

  bool Open(std::string* error) {
    if (!client_->wmBase) {
      *error = "the Wayland compositor has no xdg-shell for the program's windows";
      return false;
    }
    term_.Install();
    return client_->Flush();
  }

  uint32_t Now() override {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }

  void WaitUntil(uint32_t deadline) override {
    for (;;) {
      Pump(0);
      input_.Repeat(Now());
      if (!queue_.empty() || lost_) return;
      uint32_t now = Now();
      if (deadline != kForever && now >= deadline) return;
      uint32_t until = std::min(deadline, input_.NextRepeat());
      Pump(until == kForever ? -1 : std::max(0, static_cast<int>(until - now)));
    }
  }

  bool PollInput(InputEvent* event) override {
    if (queue_.empty()) Pump(0);
    input_.Repeat(Now());
    if (queue_.empty()) return false;
    *event = queue_.front();
    queue_.pop_front();
    return true;
  }

  void Present(Screen& screen) override {
    bool all = false;
    if (screen.depth() == 8 && (!lutValid_ || screen.paletteVersion() != lutVersion_)) {
      lut_ = x11::BuildIndexLut(screen.systemPalette(), x11::PixelFormat{});
      lutVersion_ = screen.paletteVersion();
      lutValid_ = true;
      all = true;
    }
    DirtyRect whole{0, 0, screen.width(), screen.height()};
    DirtyRect r = all ? whole : screen.dirty();
    // Each surface takes only its window's own pixels (own_parts.h); a new
    // window takes all of those, changed or not.
    for (auto& w : windows_) {
      if (r.empty() && w->converted()) continue;
      parts_.clear();
      stack_.OwnParts(w->emulated().id, w->converted() ? r : whole, &parts_);
      w->Show(screen, lut_.data(), parts_);
    }
    screen.ClearDirty();
    for (auto& w : windows_) w->Commit();
    client_->Flush();
    nextFrameMicros_ = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count() +
                       kFrameMicros;
  }

  uint32_t NextFrameTime(uint32_t now) override {
    return std::max(now, static_cast<uint32_t>((nextFrameMicros_ + 999) / 1000));
  }

  void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& windows,
                              uintptr_t /*active*/) override {
    stack_.Set(windows);
    // Gone, or changed as its surface cannot follow: taken down, the
    // topmost first, with whatever stands on it.
    for (size_t i = windows_.size(); i-- > 0;) {
      const TopLevelWindow* now = Listed(windows, windows_[i]->emulated().id);
      DeskWindow* owner = now ? Find(now->owner != now->id ? now->owner : 0) : nullptr;
      bool keep = now && windows_[i]->Update(*now, owner);
      if (!keep) RemoveFrom(i);
    }
    // Bottom first: an owner is there before the windows it owns.
    for (const TopLevelWindow& t : windows) {
      if (Find(t.id)) continue;
      DeskWindow* owner = t.owner != t.id ? Find(t.owner) : nullptr;
      if (!owner && !t.framed) owner = TopFramed();
      auto w = std::make_unique<DeskWindow>(*client_, t, owner, scale_);
      if (w->ok()) windows_.push_back(std::move(w));
    }
    client_->Flush();
  }

  // The program's own caption is the window's only title bar: a drag of
  // it, or the system menu's Move, asks the compositor to move the window
  // as its own frame would. A click already over asks nothing, and a
  // compositor may refuse a move a key asked for (sway does).
  void MoveTopLevelWindow(uintptr_t id, bool byKeyboard) override {
    DeskWindow* w = Find(id);
    uint32_t serial = byKeyboard ? input_.pressSerial() : input_.leftHeldSerial();
    if (w && w->Move(client_->seat, serial)) client_->Flush();
  }

 private:
  static const TopLevelWindow* Listed(const std::vector<TopLevelWindow>& windows, uintptr_t id) {
    for (const TopLevelWindow& t : windows)
      if (t.id == id) return &t;
    return nullptr;
  }

  // Takes down the window at i and, first, every popup that stands on it
  // or on one of those (popups stand above the window they stand on).
  void RemoveFrom(size_t i) {
    std::vector<const DeskWindow*> gone{windows_[i].get()};
    for (size_t j = i + 1; j < windows_.size(); ++j)
      if (std::find(gone.begin(), gone.end(), windows_[j]->parent()) != gone.end())
        gone.push_back(windows_[j].get());
    while (gone.size() > 1) {
      auto it = std::find_if(windows_.begin(), windows_.end(),
                             [&](const auto& w) { return w.get() == gone.back(); });
      windows_.erase(it);
      gone.pop_back();
    }
    windows_.erase(windows_.begin() + static_cast<ptrdiff_t>(i));
  }

  DeskWindow* Find(uintptr_t id) {
    for (auto& w : windows_)
      if (w->emulated().id == id) return w.get();
    return nullptr;
  }
  DeskWindow* FindSurface(wl_surface* s) {
    for (auto& w : windows_)
      if (w->surface() == s) return w.get();
    return nullptr;
  }
  DeskWindow* TopFramed() {
    for (size_t i = windows_.size(); i-- > 0;)
      if (windows_[i]->emulated().framed) return windows_[i].get();
    return nullptr;
  }

  // Reads the compositor (waiting up to timeoutMs) and an ending signal, then shows
  // what waited for a buffer and tells where the keyboard went.
  void Pump(int timeoutMs) {
    if (lost_) return;
    std::vector<bool> ready;
    if (!client_->Dispatch(timeoutMs, {term_.fd()}, &ready)) {
      lost_ = true;
      queue_.push_back(InputEvent{.kind = InputEvent::Kind::Close});
      return;
    }
    if (ready[0]) term_.Drain();
    if (int ended = term_.Take())
      queue_.push_back(
          InputEvent{.kind = InputEvent::Kind::Close, .signal = static_cast<uint8_t>(ended)});
    for (auto& w : windows_) {
      if (w->closeAsked()) {
        w->CloseHandled();
        queue_.push_back(
            InputEvent{.kind = InputEvent::Kind::CloseWindow, .window = w->emulated().id});
      }
      w->Commit();
    }
    ReportFocus();
    client_->Flush();
  }

  // Judged once what came is handled, so that the keyboard passing from one
  // of the program's windows to another is no loss of the focus.
  void ReportFocus() {
    wl_surface* focus = input_.keyboardSurface();
    DeskWindow* w = focus ? FindSurface(focus) : nullptr;
    uintptr_t id = w ? w->emulated().id : 0;
    if (id == focusReported_) return;
    focusReported_ = id;
    if (!id) {
      if (appActive_) queue_.push_back(InputEvent{.kind = InputEvent::Kind::Deactivate});
      appActive_ = false;
      return;
    }
    if (!appActive_) queue_.push_back(InputEvent{.kind = InputEvent::Kind::Activate});
    appActive_ = true;
    // A window its modal dialog has disabled keeps the dialog active: the
    // program gives its keys to the dialog.
    if (w->emulated().enabled)
      queue_.push_back(InputEvent{.kind = InputEvent::Kind::FocusWindow, .window = id});
  }

  void FromSeat(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    if (e.kind != Kind::MouseMove && e.kind != Kind::ButtonDown && e.kind != Kind::ButtonUp) {
      queue_.push_back(e);
      return;
    }
    DeskWindow* w = FindSurface(input_.pointerSurface());
    if (!w) return;
    InputEvent out = e;
    out.window = w->emulated().id;
    out.x = static_cast<int16_t>(std::clamp(w->ScreenX(e.x), 0, std::max(width_ - 1, 0)));
    out.y = static_cast<int16_t>(std::clamp(w->ScreenY(e.y), 0, std::max(height_ - 1, 0)));
    // Only the latest position of a run of moves matters.
    if (out.kind == Kind::MouseMove && !queue_.empty() && queue_.back().kind == Kind::MouseMove &&
        queue_.back().window == out.window) {
      queue_.back() = out;
      return;
    }
    queue_.push_back(out);
  }

  std::unique_ptr<wayland::Client> client_;
  int width_ = 0, height_ = 0;
  int scale_ = 1;
  std::chrono::steady_clock::time_point start_;
  wayland::Input input_;
  std::vector<std::unique_ptr<DeskWindow>> windows_;  // oldest first: owners first
  WindowStack stack_;                                 // as the program stacks them
  std::vector<DirtyRect> parts_;                      // working memory
  x11::TermSignal term_;
  std::deque<InputEvent> queue_;
  x11::IndexLut lut_{};
  uint64_t lutVersion_ = 0;
  bool lutValid_ = false;
  bool lost_ = false;
  uintptr_t focusReported_ = 0;
  bool appActive_ = true;  // as the program believes
  int64_t nextFrameMicros_ = 0;
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateWaylandDeskBackend(std::unique_ptr<wayland::Client> client,
                                                         int width, int height,
                                                         std::string* error) {
  auto backend = std::make_unique<WaylandDeskBackend>(std::move(client), width, height);
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace w16
