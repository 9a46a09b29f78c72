#include "display/web/web_backend.h"

#include <emscripten.h>

#include <cmath>

#include "display/web/web_canvas_image.h"
#include "display/web/web_controls.h"
#include "display/web/web_event_kinds.h"
#include "display/web/web_keys.h"
#include "display/web/web_screen_upload.h"

// The page's side, in web_library.js.
extern "C" {
// Returns after ms, or earlier when input came; the page runs meanwhile.
void w16web_wait(double ms);
// The next input event: its kind (0: none), fields x, y, button, ctrl, and
// for keys the event's code and key strings.
int w16web_next_event(int* fields, char* code, int codeSize, char* key, int keySize);
// frames: how many of the program's frames this image brings (the ones the
// page had no turn to show), for the benchmark's count.
void w16web_present(const uint8_t* rgba, int width, int height, int x, int y, int w, int h,
                    int frames);
// 1 when the page draws the screen's own pixels itself (WebGL), which it
// then gets through w16web_present_pixels: rows stride bytes apart, of
// depth 8 or 32 bits (0x00RRGGBB words), and palette (256 RGBA words) or 0.
int w16web_draws_pixels();
void w16web_present_pixels(const uint8_t* pixels, int stride, int width, int height, int depth,
                           int x, int y, int w, int h, const uint32_t* palette, int frames);
void w16web_set_cursor(int visible);
// What the page was just sent is the run's last frame; the screen may still
// change (its windows go away) but is not shown again.
void w16web_last_frame();
// The image is going away: the page shows what it has not shown yet and
// reads it no more.
void w16web_release();
// The active window's controls changed: a JSON array (web_controls.h).
void w16web_controls(const char* json);
// The active top-level window changed: JSON, or null (web_controls.h).
void w16web_active_window(const char* json);
}

namespace w16 {

namespace {

// How long a virtual run keeps the page without handing it a turn. Each
// turn shows the screen, which keeps the browser's compositing threads
// busy: ten turns a second still show a fast run's progress and keep the
// page responsive, at half the cost of twenty.
constexpr double kVirtualSliceMs = 100;

class WebBackend final : public DisplayBackend {
 public:
  explicit WebBackend(const WebOptions& options)
      : virtual_(options.virtualClock),
        drawsPixels_(w16web_draws_pixels() != 0),
        start_(emscripten_get_now()),
        sliceStart_(start_) {}
  ~WebBackend() override { w16web_release(); }

  uint32_t Now() override {
    if (virtual_) return now_;
    return static_cast<uint32_t>(std::floor(emscripten_get_now() - start_));
  }

  void WaitUntil(uint32_t deadline) override {
    if (virtual_) {
      if (deadline != kForever && deadline > now_) now_ = deadline;
      // The clock does not move while the page has its turn.
      if (emscripten_get_now() - sliceStart_ >= kVirtualSliceMs) {
        Show();
        w16web_wait(0);
        sliceStart_ = emscripten_get_now();
      }
      return;
    }
    uint32_t now = Now();
    double ms = deadline == kForever ? -1 : deadline > now ? deadline - now : 0;
    Show();
    w16web_wait(ms);
  }

  bool PollInput(InputEvent* event) override {
    int fields[4];
    char code[32], key[32];
    for (;;) {
      int kind = w16web_next_event(fields, code, sizeof code, key, sizeof key);
      if (kind == kNone) return false;
      if (virtual_) continue;  // a scripted run takes only its script
      *event = InputEvent{};
      event->x = static_cast<int16_t>(fields[0]);
      event->y = static_cast<int16_t>(fields[1]);
      switch (kind) {
        case kMouseMove:
          event->kind = InputEvent::Kind::MouseMove;
          return true;
        case kButtonDown:
        case kButtonUp:
          event->kind =
              kind == kButtonDown ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
          event->button = static_cast<uint8_t>(fields[2]);
          return true;
        case kKeyDown:
        case kKeyUp: {
          web::KeyMeaning m = web::KeyOf(code, key, fields[3] != 0);
          if (m.vk == 0 && m.ch == 0) continue;
          event->kind = kind == kKeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
          event->vk = m.vk;
          event->ch = kind == kKeyDown ? m.ch : 0;
          return true;
        }
        case kDeactivate:
          event->kind = InputEvent::Kind::Deactivate;
          return true;
        case kActivate:
          event->kind = InputEvent::Kind::Activate;
          return true;
        case kClose:
          event->kind = InputEvent::Kind::Close;
          return true;
        default:
          continue;
      }
    }
  }

  // Only notes what changed: the page sees the canvas only when it has its
  // turn, so the image is made then (Show), from the screen as it is.
  void Present(Screen& screen) override {
    if (drawsPixels_)
      upload_.Note(screen);
    else
      image_.Note(screen);
    screen.ClearDirty();
    screen_ = &screen;
    ++framesNoted_;
  }
  void LastFramePresented() override {
    Show();
    w16web_last_frame();
  }

  void Show() {
    if (!screen_) return;
    if (drawsPixels_) {
      SendPixels();
      return;
    }
    DirtyRect r = image_.Update(*screen_);
    if (r.empty()) return;
    w16web_present(image_.rgba(), image_.width(), image_.height(), r.left, r.top, r.right - r.left,
                   r.bottom - r.top, framesNoted_);
    framesNoted_ = 0;
  }

  void SendPixels() {
    web::ScreenUpload::Changes c = upload_.Take(*screen_);
    if (c.empty()) return;
    const Surface& s = screen_->surface();
    const DirtyRect& r = c.pixels;
    w16web_present_pixels(s.row8(0), static_cast<int>(s.stride()), s.width(), s.height(), s.depth(),
                          r.left, r.top, r.right - r.left, r.bottom - r.top, c.palette,
                          framesNoted_);
    framesNoted_ = 0;
  }

  void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& windows,
                              uintptr_t active) override {
    w16web_active_window(web::ActiveWindowJson(windows, active).c_str());
  }
  void ActiveControlsChanged(const std::vector<ControlState>& controls) override {
    w16web_controls(web::ControlsJson(controls).c_str());
  }

  bool virtualClock() const override { return virtual_; }
  void SetCursorVisible(bool visible) override { w16web_set_cursor(visible ? 1 : 0); }

 private:
  bool virtual_;
  bool drawsPixels_;  // the page draws with WebGL: upload_, not image_
  double start_;
  double sliceStart_;
  uint32_t now_ = 0;
  web::CanvasImage image_;
  web::ScreenUpload upload_;
  const Screen* screen_ = nullptr;  // the screen last presented
  int framesNoted_ = 0;             // presented since the page last got an image
};

}  // namespace

std::unique_ptr<DisplayBackend> CreateWebBackend(const WebOptions& options) {
  return std::make_unique<WebBackend>(options);
}

}  // namespace w16
