// What a backend that mirrors a dialog outside the screen learns of its
// controls: each visible control of the active window with its kind, text,
// place and state, which one has the keyboard, and each change once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/dialog_test_support.h"
#include "user/messages.h"

namespace w16::testing {
namespace {

// Runs one password prompt under a scripted session and checks the control lists handed to the
// display backend. The backend keeps a copy of each list, and its clock moves only when it is told
// to wait, so the script's times pass without real delay. DialogBox returns once the prompt has
// ended; the test then searches the stored lists for the first one with the typed text and the
// first one with the ticked box.
class ControlsBackend final : public DisplayBackend {
 public:
  uint32_t Now() override { return now_; }
  // Jumps straight to the deadline instead of sleeping: at 100 with a deadline of 300 the clock
  // then reads 300. A deadline already past leaves it alone, so time never runs backwards, and
  // kForever gives no moment to jump to.
  void WaitUntil(uint32_t deadline) override {
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  bool PollInput(InputEvent*) override { return false; }
  void Present(Screen&) override {}
  bool virtualClock() const override { return true; }
  void ActiveControlsChanged(const std::vector<ControlState>& controls) override {
    reports.push_back(controls);
  }
  std::vector<std::vector<ControlState>> reports;

 private:
  uint32_t now_ = 0;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr WORD kPassword = 101, kRemember = 102, kLabel = 103;
// The test expects the visible controls in this order: label 0, edit 1, check box 2, OK 3. The
// last button lacks WS_VISIBLE, which is why four entries are expected, not five.
const W16DLGITEM kItems[] = {
    {kLabel, "STATIC", "&Password:", 4, 4, 40, 10, kChild | SS_LEFT},
    {kPassword, "EDIT", "", 48, 4, 60, 12, kChild | WS_TABSTOP | WS_BORDER | ES_PASSWORD},
    {kRemember, "BUTTON", "&Remember", 4, 20, 60, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {IDOK, "BUTTON", "OK", 4, 34, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {0, "BUTTON", "Hidden", 50, 34, 40, 14, WS_CHILD | WS_TABSTOP},
};
const W16DLGTEMPLATE kPrompt = {700,      kDialogStyle,    10, 10,    120, 52,
                                "Prompt", "MS Sans Serif", 8,  kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kPrompt};
const W16MODULEDEF kModule = {"CTLMOD", "Control report test", 4000, 5000, {}, {}, kDialogs};

using Kind = ControlState::Kind;

// Gives the first control of that kind, or null. The pointer leads into the caller's vector and
// lasts only as long as that vector is left unchanged.
const ControlState* Find(const std::vector<ControlState>& controls, Kind kind) {
  auto it = std::find_if(controls.begin(), controls.end(), [&](auto& c) { return c.kind == kind; });
  return it == controls.end() ? nullptr : &*it;
}

TEST_F(DialogTest, TheActiveDialogsControlsAreReportedWithTheirStateAsTheyChange) {
  SessionOptions options;
  options.module = &kModule;
  options.runLimit = kReaperMs;
  // Typed into the password field, Tab to the check box, Space ticks it, Escape.
  options.input = Script("100 type ab\n200 key Tab\n300 key Space\n500 key Escape\n");
  auto owned = std::make_unique<ControlsBackend>();
  // Taken before the move below, since owned is empty afterwards and the reports are still needed.
  ControlsBackend* backend = owned.get();
  options.backend = std::move(owned);
  HINSTANCE instance = Start(std::move(options));
  EXPECT_EQ(DialogBox(instance, MAKEINTRESOURCE(700), 0, RecordingDialogProc), IDCANCEL);

  const std::vector<ControlState>* typed = nullptr;
  const std::vector<ControlState>* ticked = nullptr;
  // typed and ticked will point into reports, so no report may be added before their last use; a
  // growing vector would move its elements.
  for (const auto& r : backend->reports) {
    const ControlState* edit = Find(r, Kind::kEdit);
    const ControlState* box = Find(r, Kind::kCheckBox);
    if (!typed && edit && edit->text == "ab") typed = &r;
    if (!ticked && box && box->checked == 1) ticked = &r;
  }
  ASSERT_NE(typed, nullptr) << "the typed text was never reported";
  ASSERT_EQ(typed->size(), 4u) << "the hidden button is left out";
  EXPECT_EQ((*typed)[0].kind, Kind::kLabel);
  EXPECT_EQ((*typed)[0].text, "&Password:");
  const ControlState& edit = (*typed)[1];
  EXPECT_TRUE(edit.focused);
  EXPECT_TRUE(edit.password);
  EXPECT_EQ((std::pair{edit.selectionStart, edit.selectionEnd}), (std::pair{2, 2}))
      << "the caret after the text";
  EXPECT_GT(edit.right, edit.left);
  EXPECT_EQ((*typed)[3].kind, Kind::kPushButton);
  EXPECT_EQ((*typed)[3].text, "OK");

  ASSERT_NE(ticked, nullptr) << "the ticked check box was never reported";
  const ControlState* box = Find(*ticked, Kind::kCheckBox);
  EXPECT_TRUE(box->focused);
  EXPECT_FALSE(Find(*ticked, Kind::kEdit)->focused);
  EXPECT_EQ(box->text, "&Remember");

  for (size_t i = 1; i < backend->reports.size(); ++i)
    EXPECT_NE(backend->reports[i], backend->reports[i - 1])
        << "report " << i << " repeats the one before";
  user::PresentIfChanged();
  EXPECT_TRUE(backend->reports.back().empty()) << "the ended dialog's controls are still reported";
}

}  // namespace
}  // namespace w16::testing
