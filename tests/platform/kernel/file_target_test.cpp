// Which file a write reaches and which files are read: through symbolic
// links to regular files only, never blocking on a FIFO, never replacing a
// folder, a FIFO or a device; and replacements that are whole or absent, even
// when the writer is killed part way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/file_target.h"
#include "kernel/replacement_file.h"

namespace w16::kernel {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own, and helpers that take names relative to it, so tests
// cannot see each other's files and a stray temporary shows up in Names().
class FileTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-target-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The setting belongs to the class and not to one object, so it would carry over into later
    // tests if it were not put back.
    ReplacementFile::UseNamedTemporaries(false);
    // remove_all deletes symbolic links themselves and does not follow them, so looped and
    // dangling links are no obstacle.
    fs::remove_all(dir_);
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are written
  // out before Put returns.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  // Follows links, and gives an empty string for a file that cannot be opened, so a missing file
  // and an empty one look the same.
  std::string Get(const std::string& name) const {
    std::ifstream in(At(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Sorted because directory order is unspecified. Hidden files are listed too, but the contents
  // of subfolders are not.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A failed ASSERT in a helper leaves only the helper; the failure is recorded and the calling
  // test runs on.
  void Fifo(const std::string& name) const { ASSERT_EQ(mkfifo(At(name).c_str(), 0600), 0); }
  // The text of to is stored as given: a relative one is read from the link's own folder, and it
  // need not exist, which is how dangling links and loops are made.
  void Link(const std::string& name, const std::string& to) const {
    ASSERT_EQ(symlink(to.c_str(), At(name).c_str()), 0);
  }

  fs::path dir_;
};

TEST_F(FileTargetTest, WritesReachRegularFilesThroughLinks) {
  Put("real.png", "old");
  fs::create_directory(At("sub"));
  Put("sub/deep.png", "old");
  Link("abs.png", At("real.png"));
  Link("rel.png", "real.png");
  Link("chain.png", "rel.png");
  Link("into-sub.png", "sub/deep.png");
  Link("dangling.png", "new.png");
  const struct {
    const char* path;
    const char* reaches;
  } cases[] = {
      {"real.png", "real.png"},    {"absent.png", "absent.png"}, {"abs.png", "real.png"},
      {"rel.png", "real.png"},     {"chain.png", "real.png"},    {"into-sub.png", "sub/deep.png"},
      {"dangling.png", "new.png"},  // written where the link leads, the link kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string target, error;
    ASSERT_TRUE(ResolveWriteTarget(At(c.path), &target, &error)) << error;
    // The target may not exist yet, as with new.png, and canonical fails on a missing path. So
    // only the parent folder is made canonical and the file name added back. This also evens out a
    // temporary folder that is itself reached through a link.
    EXPECT_EQ(fs::canonical(fs::path(target).parent_path()) / fs::path(target).filename(),
              fs::canonical(dir_) / c.reaches);
  }
}

TEST_F(FileTargetTest, WritesRefuseWhatIsNotAFile) {
  fs::create_directory(At("folder"));
  Fifo("fifo");
  Link("to-fifo", "fifo");
  Link("to-folder", "folder");
  Link("loop-a", "loop-b");
  Link("loop-b", "loop-a");
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {At("folder"), "a folder"},
      {At("fifo"), "a FIFO"},
      {At("to-fifo"), "a FIFO"},
      {At("to-folder"), "a folder"},
      {"/dev/null", "a device"},  // only looked at, never opened
      {At("loop-a"), "too many symbolic links"},
      {At("no/such/folder/shot.png"), "no folder"},
      {"", "no file named"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string target, error;
    EXPECT_FALSE(ResolveWriteTarget(c.path, &target, &error));
    // The message must open with the path the caller asked for, not the one a link led to: to-fifo
    // is reported under its own name. For the empty path the prefix is just ": ".
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_fifo(At("fifo")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileTargetTest, ReadsOpenOnlyRegularFilesAndNeverWait) {
  Put("file", "bytes");
  Fifo("fifo");  // no writer: a blocking open would wait forever
  fs::create_directory(At("folder"));
  Link("to-file", "file");
  Link("to-fifo", "fifo");
  Link("dangling", "nothing");
  // A link to nothing counts as absent, like a missing file, while something present of the wrong
  // kind is refused.
  const struct {
    std::string path;
    OpenResult result;
    const char* says;
  } cases[] = {
      {At("file"), OpenResult::kOpened, ""},
      {At("to-file"), OpenResult::kOpened, ""},
      {At("missing"), OpenResult::kAbsent, ""},
      {At("dangling"), OpenResult::kAbsent, ""},
      {At("fifo"), OpenResult::kRefused, "a FIFO"},
      {At("to-fifo"), OpenResult::kRefused, "a FIFO"},
      {At("folder"), OpenResult::kRefused, "a folder"},
      {"/dev/null", OpenResult::kRefused, "a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    int fd = -1;
    std::string error;
    EXPECT_EQ(OpenRegularForReading(c.path, &fd, &error), c.result);
    EXPECT_EQ(fd >= 0, c.result == OpenResult::kOpened);
    // Searching for "" succeeds in any string, so this checks the text only in the refused rows.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    if (fd >= 0) {
      char bytes[8] = {};
      EXPECT_EQ(read(fd, bytes, sizeof bytes), 5);  // blocking mode again: reads are plain
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      // The descriptor belongs to the caller once the open succeeds.
      close(fd);
    }
  }
}

// Runs every test below twice, with the parameter choosing between unnamed and named temporaries;
// both must show the same behaviour from outside.
class ReplacementFileTest : public FileTargetTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FileTargetTest::SetUp();
    // Set before any Begin; a forked child inherits the choice along with the rest of the
    // process's memory.
    ReplacementFile::UseNamedTemporaries(GetParam());
  }
  // In a child: begins a replacement of name, writes half, and is killed.
  void KilledWhileWriting(const std::string& name, const std::string& bytes) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReplacementFile file;
      if (file.Begin(At(name), 0644, nullptr)) file.Write(bytes.data(), bytes.size() / 2);
      // SIGKILL cannot be caught, so no destructor gets to tidy up, unlike a replacement that is
      // merely abandoned. The _exit after it keeps the child from ever running on into the
      // parent's tests.
      kill(getpid(), SIGKILL);
      _exit(1);
    }
    int status = 0;
    // Waiting until the child is dead and reaped means the test looks at a temporary whose writer
    // is certainly gone.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
  // The whole sequence in its required order, Begin, Write, Commit, stopping at the first step
  // that fails. The old file stays in place until Commit.
  bool Replace(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    ReplacementFile file;
    std::string error;
    bool ok = file.Begin(At(name), mode, &error) && file.Write(bytes.data(), bytes.size()) &&
              file.Commit(&error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
};

TEST_P(ReplacementFileTest, CommitReplacesWholeAndDiscardLeavesTheOld) {
  Put("out", "old");
  ASSERT_TRUE(Replace("out", "new contents", 0640));
  EXPECT_EQ(Get("out"), "new contents");
  EXPECT_EQ(fs::status(At("out")).permissions(), fs::perms(0640));
  {
    // Goes out of scope without Commit, so its destructor has to drop the five bytes and leave
    // neither a changed file nor an extra name.
    ReplacementFile abandoned;
    ASSERT_TRUE(abandoned.Begin(At("out"), 0644, nullptr));
    ASSERT_TRUE(abandoned.Write("never", 5));
  }
  EXPECT_EQ(Get("out"), "new contents");
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

TEST_P(ReplacementFileTest, AKilledWriterLeavesNothingReadableAfterTheNextWrite) {
  Put("control.ini", "[S]\nk=old\n");
  // The password line comes first and the filler makes 65569 bytes in all, so the half the child
  // writes, 32784 bytes, is sure to contain it.
  std::string secret = "[ScreenSaver]\nPassword=scrambled\n" + std::string(1 << 16, 'x');
  KilledWhileWriting("control.ini", secret);
  EXPECT_EQ(Get("control.ini"), "[S]\nk=old\n");
  for (const std::string& name : Names()) {
    if (name == "control.ini") continue;
    // A named temporary may be left, but private to its owner.
    EXPECT_EQ(fs::status(At(name)).permissions(), fs::perms(0600)) << name;
  }
  // The next replacement of the same file also clears away what the dead writer left, so
  // afterwards only the file itself is listed.
  ASSERT_TRUE(Replace("control.ini", "[S]\nk=new\n"));
  EXPECT_EQ(Names(), std::vector<std::string>{"control.ini"});
}

TEST_P(ReplacementFileTest, ALiveWritersTemporaryIsLeftAlone) {
  ReplacementFile slow;
  ASSERT_TRUE(slow.Begin(At("shot.png"), 0644, nullptr));
  ASSERT_TRUE(slow.Write("first", 5));
  // Runs while slow is still open, so clearing old temporaries must tell a live writer from a dead
  // one. The last Commit wins, hence "first" at the end.
  ASSERT_TRUE(Replace("shot.png", "second"));
  std::string error;
  ASSERT_TRUE(slow.Commit(&error)) << error;
  EXPECT_EQ(Get("shot.png"), "first");
  EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

TEST_P(ReplacementFileTest, WhatTookTheTargetsNameDuringTheWriteIsNotReplaced) {
  ReplacementFile file;
  ASSERT_TRUE(file.Begin(At("shot.png"), 0644, nullptr));
  ASSERT_TRUE(file.Write("png", 3));
  // The name was free at Begin and is taken only now, so Commit has to look again; a plain rename
  // would silently replace the FIFO.
  Fifo("shot.png");
  std::string error;
  EXPECT_FALSE(file.Commit(&error));
  EXPECT_NE(error.find("no longer a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_fifo(At("shot.png")));
  // file is still in scope here, so a refused Commit must leave no temporary behind without
  // waiting for the destructor.
  EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

TEST_P(ReplacementFileTest, ReplacingThroughALinkKeepsTheLink) {
  Put("real", "old");
  Link("link", "real");
  std::string target, error;
  ASSERT_TRUE(ResolveWriteTarget(At("link"), &target, &error)) << error;
  ReplacementFile file;
  // Begin gets the resolved target, not the link: renaming onto the link's own name would replace
  // the link with a regular file and leave real unchanged.
  ASSERT_TRUE(file.Begin(target, 0644, &error) && file.Write("new", 3) && file.Commit(&error))
      << error;
  EXPECT_TRUE(fs::is_symlink(At("link")));
  EXPECT_EQ(Get("real"), "new");
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, ReplacementFileTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "NamedTemporary" : "Unnamed";
                         });

}  // namespace
}  // namespace w16::kernel
