// Writes to a file system that has no file modes (FAT): setting the new
// file's mode fails there while everything else works. fchmod is replaced in
// this test program by one that fails with the error a test injects.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/replacement_file.h"

namespace {

int injectedErrno = 0;

}  // namespace

// Every caller in this program reaches this one, the platform's included.
extern "C" int fchmod(int fd, mode_t mode) {
  if (injectedErrno != 0) {
    errno = injectedErrno;
    return -1;
  }
  using Fchmod = int (*)(int, mode_t);
  static auto real = reinterpret_cast<Fchmod>(dlsym(RTLD_NEXT, "fchmod"));
  return real(fd, mode);
}

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ReplacementFileModes, AFileSystemWithoutModesKeepsTheRestOfTheWrite) {
  std::string pattern = (fs::temp_directory_path() / "w16-modes-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const struct {
    const char* what;
    int err;
    bool written;
  } cases[] = {
      {"no modes at all (ENOSYS)", ENOSYS, true},
      {"modes it cannot hold (EPERM)", EPERM, true},
      {"not supported (EOPNOTSUPP)", EOPNOTSUPP, true},
      {"a real failure (EIO)", EIO, false},
  };
  for (bool named : {false, true}) {
    w16::kernel::ReplacementFile::UseNamedTemporaries(named);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (named ? ", named temporary" : ", unnamed"));
      fs::path target = folder / "control.ini";
      std::ofstream(target) << "old";
      injectedErrno = c.err;
      w16::kernel::ReplacementFile file;
      std::string error;
      bool done =
          file.Begin(target.string(), 0600, &error) && file.Write("new", 3) && file.Commit(&error);
      injectedErrno = 0;
      EXPECT_EQ(done, c.written) << error;
      EXPECT_EQ(Contents(target), c.written ? "new" : "old");
      // Nothing is left beside it either way.
      int entries = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
      EXPECT_EQ(entries, 1);
    }
  }
  w16::kernel::ReplacementFile::UseNamedTemporaries(false);
  fs::remove_all(folder);
}

}  // namespace
