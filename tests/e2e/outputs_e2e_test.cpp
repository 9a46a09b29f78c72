// What a run writes when asked to (W16_SNAPSHOT, W16_RECORD): refused before
// the run when the path cannot take a file, written through links, and a
// write that fails at the end makes the run fail instead of passing as done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

// Runs a saver in a child process with its outputs pointed into a temporary folder, then judges
// the run by its exit status, its messages and the names left in that folder. Environment builds
// the settings for both ways of running, and Names gives the exact listing that shows a stray or
// missing file. The statuses tell the outcomes apart: 2 for a path refused at the start, 3 for a
// failed write, 124 for a run that used up its time.
class RunOutputs : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The base class must set up dir_ first. The profile folder is made here, so it belongs in
    // every expected listing.
    if (!HasFatalFailure()) fs::create_directory(dir_ / "profile");
  }
  std::vector<std::string> Environment(const std::vector<std::string>& settings) const {
    std::vector<std::string> environment = {"W16_DISPLAY=headless",
                                            "W16_PROFILE_DIR=" + Path("profile"), "W16_RUN=1s",
                                            "W16_SCREEN=320x240x8"};
    for (const std::string& s : settings) {  // a setting given replaces the default
      // The name keeps its '=', so "W16_RUN=100000s" removes "W16_RUN=1s" and nothing that merely
      // starts alike. A setting without '=' would give an empty name (npos + 1 is 0), which
      // matches and removes every entry.
      std::string name = s.substr(0, s.find('=') + 1);
      std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      environment.push_back(s);
    }
    return environment;
  }
  ChildRun Run(const std::vector<std::string>& settings) const {
    return RunChild(W16_BUILD_DIR "/test_saver", {"/s"}, Environment(settings));
  }
  // The same under a file size limit of a few KB, as on a disk that fills.
  ChildRun RunOnAFullDisk(const std::vector<std::string>& settings) const {
    const std::string saver = ShellCommandFor(W16_BUILD_DIR "/test_saver");
    // Writing past the limit raises SIGXFSZ, which would kill the saver. Ignored in the shell, it
    // stays ignored across exec, and the write fails with an error the saver can report. exec also
    // makes the status the saver's own.
    return RunChild("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 4; exec " + saver + " /s"},
                    Environment(settings));
  }
  // Sorted because a directory is listed in no fixed order. Only the top level is read, so files
  // inside the profile folder do not count.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RunOutputs, PathsThatCannotTakeAFileStopTheRunBeforeItStarts) {
  // Nothing reads this FIFO, so a plain open for writing would block instead of failing.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("fifo", dir_ / "to-fifo");
  const struct {
    std::string setting;
    const char* says;
  } cases[] = {
      {"W16_SNAPSHOT=" + Path("fifo"), "a FIFO"},
      {"W16_SNAPSHOT=" + Path("to-fifo"), "a FIFO"},
      {"W16_SNAPSHOT=" + Path("folder"), "a folder"},
      {"W16_SNAPSHOT=/dev/null", "a device"},  // looked at, never opened
      {"W16_SNAPSHOT=" + Path("no/folder/shot.png"), "no folder"},
      {"W16_RECORD=" + Path("fifo"), "a FIFO"},
      {"W16_RECORD=/dev/null", "a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ChildRun run = Run({c.setting});
    EXPECT_EQ(run.status, 2);
    std::string name = c.setting.substr(0, c.setting.find('='));
    // rfind from position 0 matches only at the start, so the refusal has to be the first thing
    // the run prints.
    EXPECT_EQ(run.errors.rfind("w16: " + name + ": ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_symlink(Path("to-fifo")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The listing also shows that the missing folder "no" was not created.
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "profile", "to-fifo"}));
}

TEST_F(RunOutputs, OutputsAreWrittenThroughLinksAndTheLinksKept) {
  std::ofstream(Path("old.png")) << "old";
  fs::create_symlink("old.png", dir_ / "shot.png");
  fs::create_symlink("made.gif", dir_ / "movie.gif");  // dangling: the file it names is made
  ChildRun run = Run({"W16_SNAPSHOT=" + Path("shot.png"), "W16_RECORD=" + Path("movie.gif")});
  ASSERT_EQ(run.status, 124) << run.errors;
  EXPECT_TRUE(fs::is_symlink(Path("shot.png")));
  EXPECT_TRUE(fs::is_symlink(Path("movie.gif")));
  std::ifstream png(Path("old.png"), std::ios::binary), gif(Path("made.gif"), std::ios::binary);
  // Filled with zero bytes beforehand, so a missing or short file fails the comparison.
  std::string pngHead(8, '\0'), gifHead(6, '\0');
  png.read(pngHead.data(), 8);
  gif.read(gifHead.data(), 6);
  EXPECT_EQ(pngHead, "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(gifHead, "GIF89a");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"made.gif", "movie.gif", "old.png", "profile", "shot.png"}));
}

TEST_F(RunOutputs, AnOutputThatCannotBeWrittenFailsTheRunAndLeavesNothing) {
  for (const char* setting : {"W16_SNAPSHOT", "W16_RECORD"}) {
    SCOPED_TRACE(setting);
    ChildRun run = RunOnAFullDisk({std::string(setting) + "=" + Path("out")});
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(
        run.errors.find(std::string("w16: ") + setting + ": " + Path("out") + ": cannot write"),
        std::string::npos)
        << run.errors;
    // Neither a cut-off output nor a temporary file may remain; the second setting also relies on
    // the first having left nothing.
    EXPECT_EQ(Names(), std::vector<std::string>{"profile"});
  }
}

TEST_F(RunOutputs, ARunKilledWhileRecordingLeavesNoPartOfTheFile) {
  std::ofstream(Path("old.gif")) << "the recording before";
  for (const char* name : {"new.gif", "old.gif"}) {
    SCOPED_TRACE(name);
    Child child;
    // Dripfall, whose ticks keep a long run busy recording.
    ASSERT_TRUE(
        child.Start(W16_BUILD_DIR "/sludger", {"/s"},
                    Environment({"W16_RUN=100000s", std::string("W16_RECORD=") + Path(name)})))
        << child.errors();
    usleep(300 * 1000);  // well inside the run: frames are being written
    // If the run had already ended, killing it would prove nothing about a recording in progress.
    ASSERT_TRUE(child.Running()) << child.status() << ": " << child.errors();
    child.Kill();
    // The listing is the same for both names: new.gif must not have appeared, and old.gif was
    // there before.
    EXPECT_EQ(Names(), (std::vector<std::string>{"old.gif", "profile"}));
  }
  // The name alone would not show whether old.gif had been emptied or partly overwritten, so its
  // text is read back.
  std::ifstream in(Path("old.gif"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the recording before");
}

}  // namespace
}  // namespace w16::testing
