// The Debian package, made by CPack from the build: the savers where the
// screen saver daemon looks for hacks (with links on the PATH), the entries
// where its settings program reads them, the help where the programs look,
// the documents the manual pages name, stripped programs and the libraries
// they need among its dependencies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/saver_programs.h"
#include "support/xvfb.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

// Runs cpack once for the whole suite and lets the tests question the one archive that comes out.
// SetUpTestSuite leaves its progress in three static pointers, and SetUp reads them before each
// test: no folder means a skip, a failed cpack or no archive means a failure, so a test body can
// dereference deb_ and folder_ without asking. The tests then go through dpkg-deb for the listing,
// the control fields or the unpacked tree, and TearDownTestSuite removes the folder with
// everything made in it.
const std::vector<std::string> kPath = {"PATH=/usr/bin:/bin"};

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning here leaves folder_ null, which SetUp turns into a skip rather than a failure.
    if (!CommandExists("dpkg-deb") || !CommandExists("dpkg-shlibdeps") || !CommandExists("file"))
      return;
    // mkdtemp writes the real name over the X's, so the pattern has to be a string of its own, and
    // from then on it names the folder.
    std::string pattern = (fs::temp_directory_path() / "package-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = new fs::path(pattern);
    // cpack reads its configuration from the current folder, hence the cd; -B sends what it makes
    // to the temporary folder instead of the build tree. With exec, cpack takes the place of the
    // shell that RunChild started.
    made_ = new ChildRun(RunChild("/bin/sh",
                                  {"-c", std::string("cd '") + W16_BUILD_DIR + "' && exec '" +
                                             W16_CPACK_COMMAND + "' -G DEB -B '" + pattern + "'"},
                                  {"PATH=/usr/bin:/bin", "HOME=" + pattern}, 120000));
    for (const auto& entry : fs::directory_iterator(pattern))
      if (entry.path().extension() == ".deb") deb_ = new std::string(entry.path().string());
  }
  static void TearDownTestSuite() {
    if (folder_) {
      // With an error code, remove_all reports a failure there instead of throwing out of the
      // teardown.
      std::error_code ignored;
      fs::remove_all(*folder_, ignored);
    }
    delete folder_;
    delete made_;
    delete deb_;
    // Back to null, because gtest sets the suite up again when the tests are repeated in one
    // process, and SetUp judges by these pointers.
    folder_ = nullptr;
    made_ = nullptr;
    deb_ = nullptr;
  }
  void SetUp() override {
#ifdef W16_TEST_EMULATOR
    // dpkg-shlibdeps finds the libraries a package needs among those
    // installed, and a cross build's are only unpacked beside it.
    GTEST_SKIP() << "a cross build makes no package; the native build's is checked";
#endif
    if (!folder_)
      GTEST_SKIP() << "dpkg-deb, dpkg-shlibdeps or file is missing: no package to check";
    // made_ is set whenever folder_ is, so it needs no null check of its own.
    ASSERT_EQ(made_->status, 0) << "cpack failed: " << made_->output << made_->errors;
    ASSERT_NE(deb_, nullptr) << "cpack made no .deb: " << made_->output;
  }

  static std::string Dpkg(const std::vector<std::string>& arguments) {
    ChildRun run = RunChild("/usr/bin/dpkg-deb", arguments, kPath);
    // EXPECT and not ASSERT: an ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.output;
  }

  static fs::path* folder_;
  static ChildRun* made_;
  static std::string* deb_;
};

fs::path* DebianPackage::folder_ = nullptr;
ChildRun* DebianPackage::made_ = nullptr;
std::string* DebianPackage::deb_ = nullptr;

// The line of `dpkg-deb -c` for the path, or "".
std::string ListingLine(const std::string& listing, const std::string& path) {
  size_t at = 0;
  while ((at = listing.find(" ./" + path, at)) != std::string::npos) {
    size_t end = listing.find('\n', at);
    // The 3 skips the " ./" before the path. For usr/bin/loomer the rest is "" for a file or " ->
    // ../libexec/..." for a link; a longer name such as sludger.6.gz leaves ".gz" and is passed
    // over, so the manual pages must be there uncompressed.
    std::string rest = listing.substr(at + 3 + path.size(), end - at - 3 - path.size());
    if (rest.empty() || rest.rfind(" -> ", 0) == 0) {
      size_t start = listing.rfind('\n', at);
      start = start == std::string::npos ? 0 : start + 1;
      return listing.substr(start, end - start);
    }
    // Goes on from the end of this line. If the last line has no newline, this is npos and the
    // next find ends the loop.
    at = end;
  }
  return "";
}

TEST_F(DebianPackage, PutsEveryFileWhereItIsLookedFor) {
  const std::string listing = Dpkg({"-c", *deb_});
  struct Case {
    std::string path;
    std::string kind;  // "-rwx": a program, "-rw-": a file, "l...": a link with its target
  };
  std::vector<Case> cases = {
      {"usr/bin/saverctl", "-rwx"},
      {"usr/share/dripfall-lumiweave/control.hlp", "-rw-"},
      {"usr/share/doc/dripfall-lumiweave/README.md", "-rw-"},
      {"usr/share/doc/dripfall-lumiweave/copyright", "-rw-"},
      {"usr/share/doc/dripfall-lumiweave/changelog.gz", "-rw-"},
      {"usr/share/man/man1/saverctl.1.gz", "-rw-"},
  };
  for (const std::string& saver : ShippedPrograms()) {
    cases.insert(cases.end(), {{"usr/libexec/xscreensaver/" + saver, "-rwx"},
                               {"usr/bin/" + saver, "l -> ../libexec/xscreensaver/" + saver},
                               {"usr/share/xscreensaver/config/" + saver + ".xml", "-rw-"},
                               {"usr/share/man/man6/" + saver + ".6.gz", "-rw-"}});
  }
  for (const auto& c : cases) {
    std::string line = ListingLine(listing, c.path);
    ASSERT_NE(line, "") << c.path << " is not in the package:\n" << listing;
    const std::string& kind = c.kind;
    if (kind[0] == 'l') {
      EXPECT_EQ(line[0], 'l') << line;
      EXPECT_NE(line.find(kind.substr(1)), std::string::npos) << line;
    } else {
      EXPECT_EQ(line.substr(0, 4), kind) << line;
    }
  }
  EXPECT_EQ(listing.find("/usr/local"), std::string::npos)
      << "installed under /usr, not /usr/local";
  for (const std::string& example : ExamplePrograms()) {
    EXPECT_EQ(ListingLine(listing, "usr/libexec/xscreensaver/" + example), "")
        << "the example saver " << example << " is in the package";
  }
}

// Debian's own checker of packages finds no error in it (a copyright file,
// a changelog, compressed manual pages, a maintainer's address).
TEST_F(DebianPackage, LintianFindsNoError) {
  if (!CommandExists("lintian")) GTEST_SKIP() << "lintian is not installed";
  ChildRun run = RunChild("/usr/bin/lintian", {"--fail-on", "error", *deb_},
                          {"PATH=/usr/bin:/bin", "HOME=" + folder_->string()}, 120000);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.find("E: "), std::string::npos) << run.output;
}

TEST_F(DebianPackage, DependsOnWhatTheProgramsLoad) {
  const std::string fields = Dpkg({"-f", *deb_, "Package", "Depends"});
  EXPECT_NE(fields.find("Package: dripfall-lumiweave"), std::string::npos) << fields;
  // These are sought as parts of the text, so "libc6 (>= 2.34)" and a renamed libpng16-16t64 match
  // too. The font package holds no library, so dpkg-shlibdeps can't be what adds it.
  std::vector<std::string> needs = {"libc6", "libstdc++6", "libpng16-16", "libfreetype6",
                                    "fonts-dejavu-core"};
#if W16_HAVE_X11
  needs.insert(needs.end(), {"libx11-6", "libxext6"});  // a build without X11 does without them
#endif
  for (const std::string& needed : needs) {
    EXPECT_NE(fields.find(needed), std::string::npos) << needed << " missing from " << fields;
  }
}

TEST_F(DebianPackage, ProgramsAreStripped) {
  fs::path tree = *folder_ / "tree";
  Dpkg({"-x", *deb_, tree.string()});
  std::vector<std::string> programs = {"usr/bin/saverctl"};
  for (const std::string& saver : ShippedPrograms())
    programs.push_back("usr/libexec/xscreensaver/" + saver);
  for (const std::string& program : programs) {
    ChildRun file = RunChild("/usr/bin/file", {"-b", (tree / program).string()}, kPath);
    EXPECT_NE(file.output.find("ELF"), std::string::npos) << program << ": " << file.output;
    EXPECT_NE(file.output.find(", stripped"), std::string::npos) << program << ": " << file.output;
  }
}

}  // namespace
}  // namespace w16::testing
