// What a backend that shows each top-level window on its own learns and
// gets: the report of the visible top-level windows (caption, place, owner,
// modal state, activation), and the focus, close and pointer input it sends
// back for one window in particular.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "support/dialog_test_support.h"
#include "user/messages.h"
#include "user/window.h"

namespace w16::testing {
namespace {

// A virtual clock like headless, keeping every report it is given.
class ReportingBackend final : public DisplayBackend {
 public:
  // Holds its own copy of the window list, so that a test can look back at an earlier state after
  // the windows have changed or gone.
  struct Report {
    std::vector<TopLevelWindow> windows;
    uintptr_t active;
  };
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t deadline) override {
    // The clock never runs backwards, and an endless wait leaves it where it is.
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  bool PollInput(InputEvent*) override { return false; }
  void Present(Screen&) override {}
  bool virtualClock() const override { return true; }
  void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& windows,
                              uintptr_t active) override {
    // Appends even a report equal to the last one, so that a needless repeat shows up in the
    // count.
    reports.push_back(Report{windows, active});
  }
  std::vector<Report> reports;

 private:
  uint32_t now_ = 0;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// OK is the default button, so Enter presses it; Escape stands for Cancel.
const W16DLGITEM kItems[] = {
    {IDOK, "BUTTON", "OK", 4, 4, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL, "BUTTON", "Cancel", 50, 4, 40, 14, kChild | WS_TABSTOP},
};
// The leading 700 is the id that the tests pass to DialogBox through MAKEINTRESOURCE.
const W16DLGTEMPLATE kSettings = {700,        kDialogStyle,    10, 10,    100, 30,
                                  "Settings", "MS Sans Serif", 8,  kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kSettings};
const W16MODULEDEF kModule = {"TOPMOD", "Top-level test", 4000, 5000, {}, {}, kDialogs};

constexpr UINT kBoxTimer = 7;

// Opens a message box of its own a moment after it shows; OK and Cancel
// end it as the recording procedure does.
BOOL BoxOpeningProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The delay lets the dialog be shown and reported alone before the box covers it. WM_INITDIALOG
  // still goes on to RecordingDialogProc, which answers TRUE.
  if (message == WM_INITDIALOG) SetTimer(dialog, kBoxTimer, 100, nullptr);
  if (message == WM_TIMER && wParam == kBoxTimer) {
    // Stopped before the box opens: MessageBox runs a message loop of its own, in which this timer
    // would fire again and open a second box.
    KillTimer(dialog, kBoxTimer);
    MessageBox(dialog, "Saved.", "Note", MB_OK);
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

class TopLevelReportTest : public DialogTest {
 protected:
  // Starts a session on a ReportingBackend with the test's module and script. It must run before a
  // test touches backend_ or creates windows.
  void StartReporting(const std::string& script = "") {
    SessionOptions options;
    options.module = &kModule;
    options.runLimit = kReaperMs;
    options.input = Script(script);
    auto backend = std::make_unique<ReportingBackend>();
    // The plain pointer is taken before ownership moves into the options; it doesn't own the
    // backend and is good only while the backend lives.
    backend_ = backend.get();
    options.backend = std::move(backend);
    Start(std::move(options));
    // The list is static and outlives each test, so commands heard earlier would otherwise show up
    // here.
    Heard().clear();
  }
  // Needs at least one report, since back() on an empty vector is undefined.
  const ReportingBackend::Report& Last() const { return backend_->reports.back(); }
  static uintptr_t Id(HWND hwnd) { return hwnd; }
  // A framed top-level window that records its messages.
  HWND Framed(LPCSTR caption, int16_t x, int16_t y) {
    return CreateWindowEx(0, "Recorder", caption, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                          x, y, 120, 60, 0, 0, instance_, nullptr);
  }

  ReportingBackend* backend_ = nullptr;
};

TEST_F(TopLevelReportTest, AWindowIsReportedWithItsCaptionPlaceAndActivation) {
  StartReporting();
  HWND dialog = Framed("Settings", 10, 20);
  ASSERT_TRUE(dialog);
  SetActiveWindow(dialog);
  // Brings the report up to date without pumping messages, so the test needs no timer or input.
  user::PresentIfChanged();
  ASSERT_FALSE(backend_->reports.empty());
  ASSERT_EQ(Last().windows.size(), 1u);
  const TopLevelWindow& t = Last().windows[0];
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ(t.id, Id(dialog));
  EXPECT_EQ(t.caption, "Settings");
  EXPECT_EQ((std::array{t.left, t.top, t.right, t.bottom}),
            (std::array<int, 4>{r.left, r.top, r.right, r.bottom}));
  EXPECT_TRUE(t.framed);
  EXPECT_TRUE(t.enabled);
  EXPECT_EQ(t.owner, 0u);
  EXPECT_EQ(Last().active, Id(dialog));
}

TEST_F(TopLevelReportTest, EachChangeIsReportedOnceAndHiddenWindowsAreLeftOut) {
  StartReporting();
  HWND dialog = Framed("Settings", 10, 20);
  user::PresentIfChanged();
  // The count after the first report is the baseline: a second call with nothing changed must
  // leave it alone.
  size_t before = backend_->reports.size();
  user::PresentIfChanged();
  EXPECT_EQ(backend_->reports.size(), before) << "nothing changed, yet it was reported again";

  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<void(const ReportingBackend::Report&)> check;
  };
  // The steps build on each other and must stay in this order: the window is hidden before it is
  // shown again, and destroyed last because the earlier steps use its handle. The checks use
  // at(0), which throws on an empty list instead of reading past it.
  const Step steps[] = {
      {"renamed", [&] { SetWindowText(dialog, "Renamed"); },
       [](auto& r) { EXPECT_EQ(r.windows.at(0).caption, "Renamed"); }},
      {"moved", [&] { MoveWindow(dialog, 40, 50, 120, 60, TRUE); },
       [](auto& r) {
         EXPECT_EQ((std::pair{r.windows.at(0).left, r.windows.at(0).top}), (std::pair{40, 50}));
       }},
      {"disabled", [&] { EnableWindow(dialog, FALSE); },
       [](auto& r) { EXPECT_FALSE(r.windows.at(0).enabled); }},
      {"hidden", [&] { ShowWindow(dialog, SW_HIDE); },
       [](auto& r) { EXPECT_TRUE(r.windows.empty()); }},
      {"shown", [&] { ShowWindow(dialog, SW_SHOWNA); },
       [](auto& r) { EXPECT_EQ(r.windows.size(), 1u); }},
      {"destroyed", [&] { DestroyWindow(dialog); },
       [](auto& r) {
         EXPECT_TRUE(r.windows.empty());
         EXPECT_EQ(r.active, 0u);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    size_t n = backend_->reports.size();
    step.change();
    user::PresentIfChanged();
    // Exactly one more report: none would mean the change was missed, two that it was split.
    ASSERT_EQ(backend_->reports.size(), n + 1);
    step.check(Last());
  }
}

TEST_F(TopLevelReportTest, AMessageBoxIsReportedAboveItsDisabledOwner) {
  // The box opens at 100 ms; Enter closes it, Escape cancels the dialog.
  StartReporting("500 key Enter\n700 key Escape\n");
  // Returns only when the dialog ends, so the timer, the box and both scripted keys all play out
  // inside this call.
  int16_t result = DialogBox(instance_, MAKEINTRESOURCE(700), 0, BoxOpeningProc);
  EXPECT_EQ(result, IDCANCEL);
  // Points into the backend's vector, so it may be used only until the next report is added, which
  // can move the elements. The loop keeps the last report with two windows.
  const ReportingBackend::Report* withBox = nullptr;
  for (const auto& r : backend_->reports)
    if (r.windows.size() == 2) withBox = &r;
  ASSERT_NE(withBox, nullptr) << "the message box was never reported";
  // The list runs from the bottom window to the top one, so the owner comes first and its box
  // second.
  const TopLevelWindow& owner = withBox->windows[0];
  const TopLevelWindow& box = withBox->windows[1];
  EXPECT_EQ(owner.caption, "Settings");
  EXPECT_FALSE(owner.enabled) << "the modal box's owner must show as disabled";
  EXPECT_EQ(box.caption, "Note");
  EXPECT_EQ(box.owner, owner.id);
  EXPECT_TRUE(box.framed);
  EXPECT_EQ(withBox->active, box.id);
  user::PresentIfChanged();  // the frame after the dialog
  EXPECT_TRUE(Last().windows.empty()) << "the ended dialog is still reported";
}

TEST_F(TopLevelReportTest, APopupWithoutCaptionIsReportedUnframed) {
  StartReporting();
  // A border alone doesn't make a window framed; it takes a caption.
  HWND popup = RecorderWindow(WS_POPUP | WS_VISIBLE | WS_BORDER);
  user::PresentIfChanged();
  ASSERT_EQ(Last().windows.size(), 1u);
  EXPECT_EQ(Last().windows[0].id, Id(popup));
  EXPECT_FALSE(Last().windows[0].framed);
}

// Makes an event aimed at one window instead of a screen position. A zero handle stands for a
// window that isn't the program's.
InputEvent ForWindow(InputEvent::Kind kind, HWND hwnd) {
  InputEvent e{.kind = kind};
  e.window = hwnd;
  return e;
}

// Queues a press and its release 10 ms later. Only the press carries the character.
void QueueKey(uint16_t vk, uint8_t ch, uint32_t at) {
  QueueInput(InputEvent{.kind = InputEvent::Kind::KeyDown, .vk = vk, .ch = ch}, at);
  QueueInput(InputEvent{.kind = InputEvent::Kind::KeyUp, .vk = vk}, at + 10);
}

// The box opens at 100 ms. Closing its disabled owner at 300 does nothing;
// Enter closes the box at 400, and closing the owner at 600 cancels it.
BOOL CloseButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Queued from here because the dialog's handle isn't known until DialogBox has created it.
  if (message == WM_INITDIALOG) {
    QueueInput(ForWindow(InputEvent::Kind::CloseWindow, dialog), 300);
    QueueKey(VK_RETURN, '\r', 400);
    QueueInput(ForWindow(InputEvent::Kind::CloseWindow, dialog), 600);
  }
  return BoxOpeningProc(dialog, message, wParam, lParam);
}

TEST_F(TopLevelReportTest, TheCloseButtonActsAsTheSystemMenusClose) {
  StartReporting();
  QueueInput(ForWindow(InputEvent::Kind::CloseWindow, 0), 50);  // no window of ours
  int16_t result = DialogBox(instance_, MAKEINTRESOURCE(700), 0, CloseButtonProc);
  EXPECT_EQ(result, IDCANCEL);
  // One command is expected, from the close at 600. The close at 300 must leave no trace, and the
  // Enter at 400 belongs to the box, so it isn't heard here either.
  EXPECT_EQ(Heard(), (std::vector<std::string>{Cmd(IDCANCEL, 0)}))
      << "the close while the box was open reached the dialog";
  // The two time bounds tell the right close from the others: ending near 300 would mean the
  // disabled dialog obeyed, and a run up to the limit that none worked.
  EXPECT_GE(Now(), 600u) << "the dialog closed before its close button was used";
  EXPECT_LT(Now(), 1000u) << "the dialog was not closed by the close button";
}

TEST_F(TopLevelReportTest, TheWindowManagersFocusActivatesAnEnabledWindowOnly) {
  StartReporting();
  HWND first = Framed("First", 10, 20);
  HWND second = Framed("Second", 150, 20);
  SetActiveWindow(second);
  struct Case {
    const char* what;
    HWND focused;
    bool disableFirst;
    HWND expectActive;
  };
  // Each case starts from the activation the one before left. The third disables the first window,
  // so the second stays active; the fourth enables it again and aims at no window, which must
  // change nothing.
  const Case cases[] = {
      {"focus on the first", first, false, first},
      {"focus back on the second", second, false, second},
      {"focus on a disabled window", first, true, second},
      {"focus on no window of ours", 0, false, second},
  };
  MSG msg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the event is queued, since whether the window is enabled decides if the focus is
    // accepted.
    EnableWindow(first, c.disableFirst ? FALSE : TRUE);
    // Due at the current time, so the PeekMessage loop picks it up without waiting for the clock.
    QueueInput(ForWindow(InputEvent::Kind::FocusWindow, c.focused), Now());
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(GetActiveWindow(), c.expectActive);
  }
}

TEST_F(TopLevelReportTest, PointerInputGoesToTheWindowItWasShownIn) {
  StartReporting();
  // Two popups over the same place: the lower one's own window was clicked.
  HWND lower = RecorderWindow();
  // Created later at the same place, so it lies on top, and a search by position alone would find
  // this one.
  HWND upper = RecorderWindow();
  POINT p{20, 20};
  InputEvent down = Mouse(InputEvent::Kind::ButtonDown, p);
  // The event names its window, and that must outweigh the stacking order at the point.
  down.window = lower;
  InputEvent up = Mouse(InputEvent::Kind::ButtonUp, p);
  up.window = lower;
  QueueInput(down, Now());
  QueueInput(up, Now());
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(MessagesFor(lower, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // The upper window must hear nothing, not merely hear it second.
  EXPECT_TRUE(MessagesFor(upper, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

}  // namespace
}  // namespace w16::testing
