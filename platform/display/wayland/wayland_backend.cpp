#include "display/wayland/wayland_backend.h"

#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "core/screen.h"
#include "core/screen_tiles.h"
#include "display/frame/convert.h"
#include "display/frame/plan_convert.h"
#include "display/frame/present_plan.h"
#include "display/wayland/wayland_buffers.h"
#include "display/wayland/wayland_input.h"
#include "display/wayland/wayland_input_relay.h"
#include "display/wayland/wayland_moves.h"
#include "display/wayland/wayland_surface.h"
#include "display/x11/x11_keys.h"
#include "display/x11/x11_signals.h"
#include "viewporter-client.h"

namespace w16 {

namespace {

using wayland::RelayedInput;

class WaylandBackend final : public DisplayBackend {
 public:
  WaylandBackend(std::unique_ptr<wayland::Client> client, const WaylandOptions& options)
      : client_(std::move(client)),
        options_(options),
        start_(std::chrono::steady_clock::now()),
        input_(
            *client_, [this](const InputEvent& e) { FromSeat(e); }, [this] { return Now(); }) {}

  ~WaylandBackend() override {
    if (viewport_) wp_viewport_destroy(viewport_);
    buffers_.reset();
    surface_.reset();
    client_->Flush();
  }

  bool Open(int* width, int* height, std::string* error) {
    term_.Install();
    wayland::SurfaceOptions s;
    s.output = &client_->OutputFor(options_.monitor ? &*options_.monitor : nullptr);
    s.fullScreen = options_.fullScreen;
    s.keyboard = options_.takeInput;
    s.title = x11::Utf8OfCp1252(options_.title);
    s.width = options_.width;
    s.height = options_.height;
    surface_ = wayland::Surface::Create(*client_, s, error);
    if (!surface_) return false;
    // The screen is the surface's size in its units; a window keeps the
    // size asked for, scaled to what the compositor gave where it can be.
    width_ = options_.fullScreen ? surface_->width() : options_.width;
    height_ = options_.fullScreen ? surface_->height() : options_.height;
    if ((surface_->width() != width_ || surface_->height() != height_) && client_->viewporter) {
      viewport_ = wp_viewporter_get_viewport(client_->viewporter, surface_->surface());
      wp_viewport_set_destination(viewport_, surface_->width(), surface_->height());
    }
    double sx = viewport_ ? double(width_) / surface_->width() : 1;
    double sy = viewport_ ? double(height_) / surface_->height() : 1;
    input_.SetSurface(surface_->surface(), sx, sy);
    input_.HideCursor(options_.fullScreen);
    SetOpaque();
    buffers_ = std::make_unique<wayland::Buffers>();
    // On an output of scale N the buffer has N x N pixels a surface unit, each
    // emulated pixel a sharp square of them.
    scale_ = std::clamp(s.output->scale, 1, 4);
    input_.SetCursorScale(scale_);
    stride_ = width_ * scale_;
    wl_surface_set_buffer_scale(surface_->surface(), scale_);
    if (!buffers_->Create(client_->shm, stride_, height_ * scale_, error)) return false;
    if (options_.monitor && !options_.takeInput) {
      relay_.Open();
    } else if (options_.monitor) {
      relay_.Listen(getppid());
    }
    pointerX_ = static_cast<int16_t>(width_ / 2);
    pointerY_ = static_cast<int16_t>(height_ / 2);
    *width = width_;
    *height = height_;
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
      if (!queue_.empty()) return;
      uint32_t now = Now();
      if (deadline != kForever && now >= deadline) return;
      uint32_t until = std::min(deadline, input_.NextRepeat());
      int timeout = until == kForever ? -1 : std::max(0, static_cast<int>(until - now));
      if (lost_) {
        // Nothing more comes from the compositor: only the clock moves.
        if (timeout < 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
      }
      Pump(timeout);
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
    const Surface& surface = screen.surface();
    const TileRecord& tiles = screen.tiles();
    int width = std::min(width_, surface.width()), height = std::min(height_, surface.height());
    bool all = first_ || tiles.cleared() || tiles.width() != surface.width() ||
               tiles.height() != surface.height();
    SlotSet changed{};
    if (surface.depth() == 8 && screen.paletteVersion() != paletteVersion_) {
      x11::IndexLut lut = x11::BuildIndexLut(screen.systemPalette(), format_);
      // A static colour that moved may be anywhere.
      all = x11::ChangedSlots(lut_, lut, &changed) || paletteVersion_ == kNoPalette || all;
      lut_ = lut;
      paletteVersion_ = screen.paletteVersion();
    }
    // The frame is drawn straight into the buffer it is shown in.
    frame_ = FreeBuffer();
    if (!frame_) {
      // The program ends (the compositor went or it was told to) before a
      // buffer came back; were it to go on, the next frame is drawn whole.
      first_ = true;
      screen.ClearDirty();
      return;
    }
    first_ = false;
    bool paletteMoved = changed != SlotSet{};
    // The frame planner the X11 backend uses: tiles changed whole are
    // converted whole, pixels set one by one one by one, and after a palette
    // change only what shows a slot that moved.
    if (all) {
      x11::PlanAll(width, height, &plan_);
    } else {
      if (paletteMoved)
        x11::ConvertListedPixels(surface, tiles, changed, width, height, lut_.data(), frame_,
                                 stride_, scale_, &recoloured_);
      x11::ImageState state;
      state.movesShown = RepeatMoves(surface, tiles);
      state.recoloured = paletteMoved ? &recoloured_ : nullptr;
      state.drawPoints = true;
      state.anyForced = false;
      x11::PlanPresent(tiles, paletteMoved ? &changed : nullptr, width, height, &plan_, state);
    }
    x11::ConvertPlanned(surface, tiles, plan_, lut_.data(), format_, width, height, frame_, stride_,
                        scale_);
    if (plan_.loggedPixels && plan_.anyPoints) ShowLonePixels(surface, tiles, width, height);
    for (const DirtyRect& r : plan_.put) buffers_->Drawn(Scaled(r));
    screen.ClearDirty();
    Show();
  }

 private:
  // The pixels set one by one whose tiles nothing else changed: converted
  // and copied alone (the planner leaves them out of what it converts).
  void ShowLonePixels(const Surface& surface, const TileRecord& tiles, int width, int height) {
    const std::vector<uint64_t>& points = plan_.pointTiles;
    for (uint32_t p : tiles.loggedPixels()) {
      int x = PixelX(p), y = PixelY(p);
      if (x >= width || y >= height) continue;
      uint32_t colour = x11::ImagePixel(surface.Get(x, y), surface.depth(), lut_.data(), format_);
      for (int k = 0; k < scale_; ++k) {
        size_t at = static_cast<size_t>(y * scale_ + k) * static_cast<size_t>(stride_) +
                    static_cast<size_t>(x * scale_);
        std::fill_n(frame_ + at, scale_, colour);
      }
      int tx = x >> tiles.tileShiftX();
      size_t word =
          static_cast<size_t>(y >> tiles.tileShiftY()) * static_cast<size_t>(tiles.wordsPerRow()) +
          static_cast<size_t>(tx >> 6);
      if (!(points[word] >> (tx & 63) & 1)) continue;
      if (scale_ == 1)
        buffers_->ChangedPixel(x, y);
      else
        buffers_->Changed(Scaled(DirtyRect{x, y, x + 1, y + 1}));
    }
  }

  // The record's block copies, repeated in the buffer in their order
  // (wayland_moves.h): their pixels are already there, converted, so a copy
  // costs a move of rows instead of converting them again. Only when the
  // buffer is the whole screen (a smaller one would clip them).
  bool RepeatMoves(const Surface& surface, const TileRecord& tiles) {
    if (tiles.moves().empty() || surface.width() != width_ || surface.height() != height_)
      return false;
    for (const TileRecord::Move& m : tiles.moves()) {
      wayland::RepeatMove(frame_, stride_, Scaled(m.from), m.toX * scale_, m.toY * scale_,
                          &movedRows_);
      for (const DirtyRect& r : movedRows_) buffers_->Changed(r);
    }
    return true;
  }

  // Every pixel is opaque (XRGB8888 has no alpha): said once, so a
  // compositor that culls skips what lies beneath and blends nothing.
  void SetOpaque() {
    wl_region* region = wl_compositor_create_region(client_->compositor);
    wl_region_add(region, 0, 0, surface_->width(), surface_->height());
    wl_surface_set_opaque_region(surface_->surface(), region);
    wl_region_destroy(region);
  }

  DirtyRect Scaled(const DirtyRect& r) const {
    return DirtyRect{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
  }

  // A buffer to draw the frame in; while the compositor holds every one,
  // the wait for one to come back (as long as the program goes on, a
  // few seconds at most).
  uint32_t* FreeBuffer() {
    for (int i = 0; i < 50; ++i) {
      if (uint32_t* pixels = buffers_->Begin()) return pixels;
      bool ending = lost_ || std::any_of(queue_.begin(), queue_.end(), [](const InputEvent& e) {
                      return e.kind == InputEvent::Kind::Close;
                    });
      if (ending) return nullptr;
      Pump(100);
    }
    return nullptr;
  }

  // Commits the frame drawn in the buffer, unless it changed nothing.
  void Show() {
    wl_buffer* buffer = buffers_->Finish(&shown_);
    frame_ = nullptr;
    if (!buffer) return;
    wl_surface* s = surface_->surface();
    wl_surface_attach(s, buffer, 0, 0);
    for (const DirtyRect& r : shown_)
      wl_surface_damage_buffer(s, r.left, r.top, r.right - r.left, r.bottom - r.top);
    wl_surface_commit(s);
    client_->Flush();
  }

  // Reads the compositor (waiting up to timeoutMs), an ending signal and the relay.
  void Pump(int timeoutMs) {
    if (lost_) return;
    std::vector<int> fds{term_.fd()};
    if (relay_.fd() >= 0 && options_.takeInput) fds.push_back(relay_.fd());
    std::vector<bool> ready;
    if (!client_->Dispatch(timeoutMs, fds, &ready)) {
      lost_ = true;
      queue_.push_back(InputEvent{.kind = InputEvent::Kind::Close});
      return;
    }
    if (ready[0]) term_.Drain();
    if (int ended = term_.Take())
      queue_.push_back(
          InputEvent{.kind = InputEvent::Kind::Close, .signal = static_cast<uint8_t>(ended)});
    if (surface_->closed() && !closeSent_) {
      closeSent_ = true;
      queue_.push_back(InputEvent{.kind = InputEvent::Kind::Close});
    }
    RelayedInput relayed;
    while (options_.takeInput && relay_.Receive(&relayed)) FromRelay(relayed);
  }

  void FromSeat(const InputEvent& e) {
    if (options_.takeInput) {
      if (e.kind == InputEvent::Kind::MouseMove) {
        pointerX_ = e.x;
        pointerY_ = e.y;
      }
      queue_.push_back(e);
      return;
    }
    // A secondary copy: what the pointer did, and the keys when the
    // compositor gave it the keyboard, go to the primary copy.
    RelayedInput r;
    switch (e.kind) {
      case InputEvent::Kind::MouseMove:
        // The first position is where the pointer was when it entered: no
        // move, but the primary copy learns where its pointer is, as it
        // would from an enter of its own.
        r.dx = pointerKnown_ ? static_cast<int16_t>(e.x - pointerX_) : 0;
        r.dy = pointerKnown_ ? static_cast<int16_t>(e.y - pointerY_) : 0;
        pointerKnown_ = true;
        pointerX_ = e.x;
        pointerY_ = e.y;
        break;
      case InputEvent::Kind::ButtonDown:
        r.kind = RelayedInput::kButtonDown;
        r.button = e.button;
        break;
      case InputEvent::Kind::ButtonUp:
        r.kind = RelayedInput::kButtonUp;
        r.button = e.button;
        break;
      case InputEvent::Kind::KeyDown:
      case InputEvent::Kind::KeyUp:
        r.kind =
            e.kind == InputEvent::Kind::KeyDown ? RelayedInput::kKeyDown : RelayedInput::kKeyUp;
        r.vk = e.vk;
        r.ch = e.ch;
        break;
      default:
        return;
    }
    relay_.Send(r);
  }

  // Moves on the primary's screen as far as the pointer moved on the other
  // output (back the other way at an edge), so the movement test sees it;
  // buttons where the primary's pointer is; keys as they are.
  void FromRelay(const RelayedInput& r) {
    if (r.kind == RelayedInput::kMove) {
      auto step = [](int16_t at, int16_t d, int size) {
        int to = at + d;
        if (to < 0 || to >= size) to = at - d;
        return static_cast<int16_t>(std::clamp(to, 0, size - 1));
      };
      pointerX_ = step(pointerX_, r.dx, width_);
      pointerY_ = step(pointerY_, r.dy, height_);
      queue_.push_back(
          InputEvent{.kind = InputEvent::Kind::MouseMove, .x = pointerX_, .y = pointerY_});
      return;
    }
    if (r.kind == RelayedInput::kKeyDown || r.kind == RelayedInput::kKeyUp) {
      queue_.push_back(InputEvent{.kind = r.kind == RelayedInput::kKeyDown
                                              ? InputEvent::Kind::KeyDown
                                              : InputEvent::Kind::KeyUp,
                                  .vk = r.vk,
                                  .ch = r.ch});
      return;
    }
    queue_.push_back(InputEvent{.kind = r.kind == RelayedInput::kButtonDown
                                            ? InputEvent::Kind::ButtonDown
                                            : InputEvent::Kind::ButtonUp,
                                .x = pointerX_,
                                .y = pointerY_,
                                .button = r.button});
  }

  std::unique_ptr<wayland::Client> client_;
  WaylandOptions options_;
  std::chrono::steady_clock::time_point start_;
  wayland::Input input_;
  std::unique_ptr<wayland::Surface> surface_;
  std::unique_ptr<wayland::Buffers> buffers_;
  wp_viewport* viewport_ = nullptr;
  wayland::InputRelay relay_;
  x11::TermSignal term_;
  std::deque<InputEvent> queue_;
  uint32_t* frame_ = nullptr;  // the buffer the frame is drawn in, while it is
  std::vector<DirtyRect> shown_;
  std::vector<DirtyRect> movedRows_;  // working memory: the rows a move changed
  int width_ = 0, height_ = 0;        // the screen, in surface units
  int scale_ = 1;                     // buffer pixels a surface unit
  int stride_ = 0;                    // buffer pixels a row
  x11::PixelFormat format_;           // XRGB8888
  x11::IndexLut lut_{};
  static constexpr uint64_t kNoPalette = ~uint64_t{0};
  uint64_t paletteVersion_ = kNoPalette;
  x11::PresentPlan plan_;
  std::vector<uint64_t> recoloured_;
  bool first_ = true;
  bool lost_ = false, closeSent_ = false;
  int16_t pointerX_ = 0, pointerY_ = 0;
  bool pointerKnown_ = false;
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateWaylandBackend(std::unique_ptr<wayland::Client> client,
                                                     const WaylandOptions& options, int* width,
                                                     int* height, std::string* error) {
  auto backend = std::make_unique<WaylandBackend>(std::move(client), options);
  if (!backend->Open(width, height, error)) return nullptr;
  return backend;
}

}  // namespace w16
