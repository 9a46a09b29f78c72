// The configure dialog under scripted keys: OK writes every setting in the
// table's order, Cancel writes nothing, and what the controls show comes
// back under its own key.
#include <string>
#include <vector>

#include "bounce_fixture.h"

namespace bounce_test {
namespace {

class BounceConfigureDialogTest : public BounceTest {
 protected:
  int16_t RunDialog(const std::string& script,
                    const std::vector<std::pair<const char*, const char*>>& stored = {}) {
    Start(script);
    for (const auto& [key, value] : stored) WriteSetting(key, value);
    DLGPROC proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance_);
    EXPECT_NE(proc, nullptr);
    const int16_t result = DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0, proc);
    FreeProcInstance(proc);
    return result;
  }
};

TEST_F(BounceConfigureDialogTest, OkWritesEverySettingAndCancelNone) {
  struct Case {
    const char* script;
    std::vector<std::pair<const char*, const char*>> stored;
    int16_t result;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"100 key Enter", {}, 1, {"Size=24", "Speed=4", "Trail=0", "PWProtected=0"}},
      {"100 key Escape", {}, 0, {}},  // Cancel writes nothing
      {"100 key Enter",
       {{"Size", "7"}, {"Speed", "9"}, {"Trail", "1"}, {"PWProtected", "1"}},
       1,
       {"Size=7", "Speed=9", "Trail=1", "PWProtected=1"}},
      // Tab to the trail box, then to password protection, ticking both.
      {"100 key Tab\n110 key Tab\n120 key Space\n130 key Tab\n140 key Space\n200 key Enter",
       {},
       1,
       {"Size=24", "Speed=4", "Trail=1", "PWProtected=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunDialog(c.script, c.stored), c.result);
    EXPECT_EQ(SaverSectionLines(), c.written);
  }
}

}  // namespace
}  // namespace bounce_test
