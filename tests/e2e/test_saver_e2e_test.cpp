// The test saver as a program: started headless with the platform settings
// in its environment, it leaves the desktop picture as it was, wakes on a key
// or a large enough move, and refuses bad settings before it starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "picture/picture_load.h"
#include "picture/snapshot_png.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

// Each test hands RunSaver a few W16_* settings, which it lays over headless defaults to start the
// built program, and then judges the child by its exit status, its stderr and the snapshot it
// leaves. Status 0 means that input woke the saver, 124 that the run or its script ended without
// that, and 2 that the settings were refused. Pictures, scripts and snapshots live in the test's
// temporary folder, so a file must be written before the run that names it.
class TestSaverProgram : public TempFolderTest {
 protected:
  // Runs "test_saver /s" with these settings on top of a headless screen, a
  // profile folder of its own and a run limit of two seconds. A bare NAME
  // takes that setting away.
  ChildRun RunSaver(std::vector<std::string> settings) {
    std::vector<std::string> environment = {"W16_DISPLAY=headless",
                                            "W16_PROFILE_DIR=" + dir_.string(), "W16_RUN=2s",
                                            "W16_SCREEN=160x120x24"};
    for (std::string& s : settings) {
      std::string name = s.substr(0, s.find('='));
      // A default of the same name goes first, so the child gets one value and not two:
      // W16_SCREEN=160by120 takes the place of W16_SCREEN=160x120x24. The "=" in the prefix keeps
      // a name from matching a longer one that starts the same way.
      std::erase_if(environment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
      // A bare W16_RUN stops here: its default of 2s is already erased and nothing is put back.
      if (s.find('=') != std::string::npos) environment.push_back(std::move(s));
    }
    return RunChild(W16_BUILD_DIR "/test_saver", {"/s"}, environment);
  }
};

// A picture in which each channel varies in its own way, so that a blank, shifted or
// channel-swapped snapshot does not compare equal.
RgbImage Stripes(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / width);
      // Bands of eight rows: rows 0 to 7 hold 40, rows 8 to 15 hold 200.
      p[1] = static_cast<uint8_t>((y / 8) % 2 ? 200 : 40);
      p[2] = static_cast<uint8_t>((x + y) % 256);
    }
  return image;
}

TEST_F(TestSaverProgram, RunningSaverLeavesTheDesktopPictureAsItWas) {
  // The same size as the default W16_SCREEN, so the snapshot can be compared byte for byte without
  // scaling.
  RgbImage desktop = Stripes(160, 120);
  std::string error;
  ASSERT_TRUE(WritePng(Path("desktop.png"), desktop, &error)) << error;

  ChildRun run =
      RunSaver({"W16_PICTURE=" + Path("desktop.png"), "W16_SNAPSHOT=" + Path("shot.png")});

  EXPECT_EQ(run.status, 124) << "nothing woke it; " << run.errors;
  RgbImage shot;
  ASSERT_TRUE(LoadPicture(Path("shot.png"), &shot, &error)) << error;
  // The sizes are checked before the bytes because 160x120 and 120x160 pictures hold equally many.
  ASSERT_EQ(shot.width, desktop.width);
  ASSERT_EQ(shot.height, desktop.height);
  EXPECT_TRUE(shot.rgb == desktop.rgb) << "the saver painted over the desktop";
}

// The distance is the sum of both axes: from 50,50 to 52,52 is 2 + 2 = 4 and wakes it, to 52,51 is
// 2 + 1 = 3 and does not. The first mousemove only gives the place to measure from.
TEST_F(TestSaverProgram, WakesOnAKeyOrAMoveOfFourAndNotOnThree) {
  struct Case {
    const char* behaviour;
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"a key", "100 key A\n", 0},
      {"a move of 4", "100 mousemove 50 50\n200 mousemove 52 52\n", 0},
      {"a move of 3", "100 mousemove 50 50\n200 mousemove 52 51\n", 124},
  };
  for (const Case& c : cases) {
    ChildRun run = RunSaver({"W16_INPUT=" + WriteFile("input.txt", c.script)});
    EXPECT_EQ(run.status, c.status) << c.behaviour << "; " << run.errors;
    EXPECT_FALSE(run.timedOut) << c.behaviour;
  }
}

// With W16_RUN taken away, only an input script can end the run. One that holds nothing but
// comments counts as none and is refused, while one that is played to its end without waking the
// saver gives 124.
TEST_F(TestSaverProgram, HeadlessRunsOnlyAsLongAsSomethingCanEndThem) {
  struct Case {
    const char* behaviour;
    std::vector<std::string> settings;
    const char* script;  // null: no input script
    int status;
    std::vector<std::string> said;  // on stderr
  };
  const std::vector<std::string> refusal = {"DISPLAY", "W16_DISPLAY=headless", "W16_RUN"};
  const Case cases[] = {
      {"headless chosen, no limit, no script", {"W16_RUN"}, nullptr, 2, refusal},
      {"no DISPLAY at all, no limit, no script", {"W16_RUN", "W16_DISPLAY"}, nullptr, 2, refusal},
      {"a script with only comments", {"W16_RUN"}, "# nothing\n", 2, refusal},
      {"a script that does not wake it",
       {"W16_RUN"},
       "100 mousemove 50 50\n",
       124,
       {"input script has been played"}},
      {"a script that wakes it", {"W16_RUN"}, "100 mousemove 50 50\n900 key A\n", 0, {}},
  };
  for (const Case& c : cases) {
    // A copy, since the cases are const and the script's path is known only once its file is
    // written.
    std::vector<std::string> settings = c.settings;
    if (c.script) settings.push_back("W16_INPUT=" + WriteFile("input.txt", c.script));
    ChildRun run = RunSaver(settings);
    EXPECT_FALSE(run.timedOut) << c.behaviour;
    EXPECT_EQ(run.status, c.status) << c.behaviour << "; " << run.errors;
    for (const std::string& word : c.said)
      EXPECT_NE(run.errors.find(word), std::string::npos) << c.behaviour << ": " << run.errors;
    // An empty list is a check of its own: a run that is woken must leave stderr empty.
    if (c.said.empty()) {
      EXPECT_EQ(run.errors, "") << c.behaviour;
    }
  }
}

TEST_F(TestSaverProgram, BadSettingsStopItBeforeItStarts) {
  ChildRun screen = RunSaver({"W16_SCREEN=160by120"});
  EXPECT_EQ(screen.status, 2);
  EXPECT_NE(screen.errors.find("W16_SCREEN"), std::string::npos) << screen.errors;

  ChildRun script =
      RunSaver({"W16_INPUT=" + WriteFile("input.txt", "100 key A\n# fine\n300 jump 4\n")});
  EXPECT_EQ(script.status, 2);
  EXPECT_NE(script.errors.find("line 3"), std::string::npos) << script.errors;
}

TEST_F(TestSaverProgram, SettingsThatCannotBeUsedStopItWithAQuotedMessage) {
  std::filesystem::create_directory(Path("scripts"));
  struct Case {
    const char* behaviour;
    std::string setting;
    const char* message;  // a part of what stderr says
  };
  // The first escape value is joined from two literals because a \x escape takes every hex digit
  // that follows: \x07 written straight before 640x480 would swallow the 640. The messages expect
  // a backslash and x1b as plain text, and the script's event word in lower case.
  const Case cases[] = {
      {"a folder as the script", "W16_INPUT=" + Path("scripts"), "a folder, not a file"},
      {"a script that is not there", "W16_INPUT=" + Path("none.txt"), "No such file"},
      {"an escape sequence in a value", std::string("W16_SCREEN=\x1b]0;owned\x07") + "640x480",
       "\\x1b]0;owned"},
      {"an escape sequence in a script", "W16_INPUT=" + WriteFile("esc.txt", "100 \x1b[2Jkey A\n"),
       "unknown event '\\x1b[2jkey'"},
  };
  for (const Case& c : cases) {
    ChildRun run = RunSaver({c.setting});
    EXPECT_EQ(run.status, 2) << c.behaviour << "; " << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.behaviour << "; " << run.errors;
    // Looks for the ESC byte itself, which a terminal would act on; the quoted form does not
    // contain it.
    EXPECT_EQ(run.errors.find('\x1b'), std::string::npos) << c.behaviour << ": raw escape echoed";
  }
}

TEST_F(TestSaverProgram, APictureAskedForThatCannotBeHadStopsItBeforeItStarts) {
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang instead of ending
  // with status 2.
  ASSERT_EQ(mkfifo(Path("fifo.png").c_str(), 0600), 0);
  // A BMP header claiming 70000 x 70000 pixels, and nothing after it.
  std::string bomb("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x70\x11\x01\0\x70\x11\x01\0\x01\0\x18\0",
                   30);
  // Pads the data to 54 bytes, a 14-byte file header and a 40-byte info header, with no pixels
  // behind them. The refusal has to come from the claimed size.
  bomb.resize(54, '\0');
  const struct {
    std::string picture;
    const char* says;
  } cases[] = {
      {Path("missing.png"), "No such file"},
      {Path("fifo.png"), "a FIFO"},
      {WriteFile("text.png", "not a picture"), "not a PNG, JPEG or BMP picture"},
      {WriteFile("bomb.bmp", bomb), "picture too large (70000x70000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    ChildRun run = RunSaver({"W16_PICTURE=" + c.picture, "W16_SNAPSHOT=" + Path("shot.png")});
    EXPECT_EQ(run.status, 2);
    // Finding the text at position 0 makes this a prefix check: the message must open with the
    // setting and the path.
    EXPECT_EQ(run.errors.rfind("w16: W16_PICTURE: " + c.picture + ": ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    // None of the cases may leave a snapshot, so one name serves them all.
    EXPECT_FALSE(std::filesystem::exists(Path("shot.png")));
  }
}

}  // namespace
}  // namespace w16::testing
