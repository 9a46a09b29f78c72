// -help and --version of the real programs, with no display at all: the
// usage lists the program's own setting options and every W16_* setting,
// and each man page names all of them too.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace w16::testing {
namespace {

struct Program {
  const char* name;
  const char* folder;  // under savers/
  const char* saver;
  std::vector<std::string> options;  // as -help writes them
};

const Program kPrograms[] = {
    {"sludger",
     "dripfall",
     "Dripfall",
     {"--speed N", "--block-width N", "--block-height N", "--[no-]melt", "--[no-]wobble",
      "--[no-]quarter", "--[no-]vertical-split", "--[no-]horizontal-split", "--defaults"}},
    {"loomer", "lumiweave", "Lumiweave", {"--speed N", "--ribbon-width N", "--defaults"}},
};

const char* const kSettings[] = {
    "W16_DISPLAY", "W16_SCREEN",   "W16_SCALE",  "W16_COLORMAP", "W16_PICTURE",     "W16_EPOCH",
    "W16_RUN",     "W16_SNAPSHOT", "W16_RECORD", "W16_INPUT",    "W16_PROFILE_DIR",
};

std::string ManPage(const std::string& folder, const std::string& name) {
  std::ifstream in(W16_SOURCE_DIR "/savers/" + folder + "/" + name + ".6");
  std::ostringstream text;
  text << in.rdbuf();
  // Read as a person reads it: "\-" is a dash, "\fB" and the like change the font.
  return std::regex_replace(std::regex_replace(text.str(), std::regex(R"(\\-)"), "-"),
                            std::regex(R"(\\f[BIRP])"), "");
}

TEST(Usage, HelpListsTheSettingOptionsAndThePlatformSettings) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"-help", "--help"}) {
      ChildRun run = RunChild(std::string(W16_BUILD_DIR "/") + p.name, {help}, {});
      ASSERT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.output.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << run.output;
      for (const std::string& option : p.options)
        EXPECT_NE(run.output.find("  " + option + " "), std::string::npos) << option;
      for (const char* setting : kSettings)
        EXPECT_NE(run.output.find(std::string("  ") + setting + " "), std::string::npos) << setting;
    }
    std::string man = ManPage(p.folder, p.name);
    for (std::string option : p.options) {
      option = option.substr(0, option.find(' '));
      if (option.rfind("--[no-]", 0) == 0) option = "--no-" + option.substr(7);
      EXPECT_NE(man.find(option), std::string::npos) << "the man page lacks " << option;
    }
    for (const char* setting : kSettings)
      EXPECT_NE(man.find(setting), std::string::npos) << "the man page lacks " << setting;
    for (const char* word : {"-version", "-visual", "XDG_RUNTIME_DIR"})
      EXPECT_NE(man.find(word), std::string::npos) << "the man page lacks " << word;
  }
}

TEST(Usage, VersionNamesTheProgramTheSaverAndTheVersion) {
  for (const Program& p : kPrograms) {
    for (const char* version : {"-version", "--version"}) {
      SCOPED_TRACE(std::string(p.name) + " " + version);
      ChildRun run = RunChild(std::string(W16_BUILD_DIR "/") + p.name, {version}, {});
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_TRUE(std::regex_match(run.output, std::regex(std::string(p.name) + " \\(" + p.saver +
                                                          "\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
          << run.output;
    }
  }
}

TEST(Usage, TheShippedHelpSaysWhereTheStartDelayIsSet) {
  std::ifstream in(W16_SOURCE_DIR "/docs/control.hlp");
  std::ostringstream text;
  text << in.rdbuf();
  // There is no control panel here: the host that runs the saver sets it.
  EXPECT_EQ(text.str().find("control panel"), std::string::npos);
  EXPECT_NE(text.str().find("xscreensaver-settings"), std::string::npos);
}

}  // namespace
}  // namespace w16::testing
