// Both programs end to end through the keyboard alone, from a fresh profile
// folder: Dripfall's configure dialog turns password protection on and sets
// a password, and Lumiweave's prompt then asks for that same password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "password/password.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

class ConfigureAndPrompt : public TempFolderTest {
 protected:
  ChildRun Run(const std::string& program, const std::string& switchText, const std::string& script,
               const std::string& snapshot = "") {
    std::ofstream(Path("input.txt")) << script;
    std::vector<std::string> environment = {"W16_DISPLAY=headless", "W16_SCREEN=640x480x8",
                                            "W16_RUN=20s", "W16_PROFILE_DIR=" + dir_.string(),
                                            "W16_INPUT=" + Path("input.txt")};
    if (!snapshot.empty()) environment.push_back("W16_SNAPSHOT=" + snapshot);
    return RunChild(std::string(W16_BUILD_DIR "/") + program, {switchText}, environment);
  }

  std::string Profile() const {
    std::ifstream in(Path("control.ini"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

std::string StoredForm(const char* password) {
  char buffer[kPasswordBufferSize] = {};
  std::snprintf(buffer, sizeof buffer, "%s", password);
  ScramblePassword(buffer);
  return buffer;
}

// Alt+P ticks "&Password Protected", which enables "&Set Password...", the
// tab stop before it; Space there opens the Change Password dialog in its
// first-password mode, with the focus in the new-password field; Enter then
// presses OK in both dialogs.
constexpr char kSetPassword[] =
    "100 key Alt+P\n"
    "150 key Shift+Tab\n"
    "200 key Space\n"
    "300 type Secret9\n"
    "400 key Tab\n"
    "500 type Secret9\n"
    "600 key Enter\n"
    "700 key Enter\n";

TEST_F(ConfigureAndPrompt, DripfallStoresSettingsAndPasswordThatLumiweaveThenAsksFor) {
  ChildRun configure = Run("sludger", "/c", kSetPassword);
  ASSERT_EQ(configure.status, 1) << "configure mode ends with 1: " << configure.errors;

  // An independent reader of the file: Python's configparser.
  std::ofstream(Path("check.py")) << R"(
import configparser, sys
p = configparser.RawConfigParser()
p.optionxform = str
p.read(sys.argv[1], encoding='latin-1')
d = p['ScreenSaver.Dripfall']
print(list(d.keys()))
print([d[k] for k in d])
print(p['ScreenSaver']['Password'].encode('latin-1').hex())
)";
  std::string out = Path("check.out");
  int rc = std::system(
      ("python3 " + Path("check.py") + " " + Path("control.ini") + " > " + out + " 2>&1").c_str());
  ASSERT_EQ(rc, 0) << Profile();
  std::ifstream in(out);
  std::string keys, values, password;
  std::getline(in, keys);
  std::getline(in, values);
  std::getline(in, password);
  EXPECT_EQ(keys,
            "['speed', 'BlockWidth', 'BlockHeight', 'PWProtected', 'Wobble', 'Melt', 'Quarter', "
            "'Vertical', 'Horizontal']");
  EXPECT_EQ(values, "['50', '150', '50', '1', '1', '1', '1', '1', '1']");
  std::string stored = StoredForm("Secret9"), hex;
  for (unsigned char c : stored) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  EXPECT_EQ(password, hex) << Profile();

  // Lumiweave asks for it once its own section says so.
  std::ofstream(Path("control.ini"), std::ios::app) << "\n[ScreenSaver.Lumiweave]\nPWProtected=1\n";
  ChildRun refused =
      Run("loomer", "/s", "100 key A\n200 type wrong\n300 key Enter\n400 key Enter\n");
  EXPECT_EQ(refused.status, 124) << "a wrong password keeps it running: " << refused.errors;

  ChildRun accepted = Run("loomer", "/s",
                          "100 key A\n200 type wrong\n300 key Enter\n400 key Enter\n"
                          "600 key A\n700 type SECRET9\n800 key Enter\n");
  EXPECT_EQ(accepted.status, 0) << "the right password, in another letter case, ends it: "
                                << accepted.errors;
}

// What each dialog looks like, for a person to look at: the PNGs stay in the
// build folder.
TEST_F(ConfigureAndPrompt, SnapshotsOfTheDialogs) {
  std::string folder = W16_BUILD_DIR "/dialog-snapshots";
  std::filesystem::create_directories(folder);
  struct Shot {
    const char* program;
    const char* switchText;
    const char* script;
    const char* name;
  };
  const Shot shots[] = {
      {"sludger", "/c", "", "dripfall-configure.png"},
      {"loomer", "/c", "", "lumiweave-configure.png"},
      {"sludger", "/c", "100 key Alt+P\n150 key Shift+Tab\n200 key Space\n", "change-password.png"},
  };
  for (const Shot& s : shots) {
    std::string png = folder + "/" + s.name;
    std::filesystem::remove(png);
    ChildRun run = Run(s.program, s.switchText, std::string(s.script) + "1000 key Shift\n", png);
    EXPECT_EQ(run.status, 124) << s.name << ": " << run.errors;
    EXPECT_TRUE(std::filesystem::exists(png)) << s.name;
  }
  std::ofstream(Path("control.ini")) << "[ScreenSaver]\nPassword=" << StoredForm("x")
                                     << "\n[ScreenSaver.Dripfall]\nPWProtected=1\n";
  std::string prompt = folder + "/password-prompt.png";
  ChildRun run = Run("sludger", "/s", "100 key A\n", prompt);
  EXPECT_EQ(run.status, 124) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(prompt));
}

}  // namespace
}  // namespace w16::testing
