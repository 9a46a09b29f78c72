// WinHelp and the help viewer: nothing without the file or the topic, the
// viewer with both, HELP_QUIT and Escape close it; and the help text format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/dialog_test_support.h"
#include "user/help_file.h"
#include "user/help_viewer.h"

namespace w16::testing {
namespace {

// Calls WinHelp against help files written for the occasion and looks at whether a viewer window
// results, then feeds short texts straight to the parser. The window tests go through
// StartWithHelp, which rebuilds a folder, writes control.hlp if there is text for it, and starts a
// session on that folder. It may be called again within one test, as the table of profile and
// installed files does. The parser tests need no session and compare the topics with a table.
class DialogHelpTest : public DialogTest {
 protected:
  // A session whose profile folder holds control.hlp with this text, or no
  // file at all when the text is null.
  void StartWithHelp(const char* text, const std::string& script = "") {
    // The folder carries the test's name, so tests that run at the same time do not write into one
    // another's files.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("w16_help_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clearing the folder is what makes a null text mean "no file": a control.hlp left by an
    // earlier run or an earlier call would otherwise be found.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The unnamed stream is closed at the end of this statement, so the text is fully on disk
    // before the session starts.
    if (text) std::ofstream(folder_ / "control.hlp") << text;
    SessionOptions options;
    options.module = &kEmptyModule;
    options.profileDir = folder_.string();
    options.runLimit = kReaperMs;
    options.input = Script(script);
    Start(std::move(options));
  }
  std::filesystem::path folder_;
};

constexpr const char* kHelp = "[topic 9000]\ntitle: Saver help\nWhat the options do.\n";

TEST_F(DialogHelpTest, NoFileNoHelp) {
  StartWithHelp(nullptr);
  EXPECT_EQ(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), 0);
  EXPECT_EQ(user::HelpViewerWindow(), 0);
}

// The installed help stands in where the profile folder has none; a copy in
// the profile folder is used instead of it, whatever topics it has.
TEST_F(DialogHelpTest, InstalledHelpServesWhereTheProfileHasNone) {
  // Has topic 12 but not 9000. In the profile folder it must hide the installed file that does
  // have 9000, which is why that case expects no viewer.
  constexpr const char* kOther = "[topic 12]\ntitle: Other\nText.\n";
  const struct {
    const char* profile;    // null: no control.hlp there
    const char* installed;  // null: no file; "-": no data folder at all
    bool shown;
  } cases[] = {
      {nullptr, kHelp, true},    {kHelp, nullptr, true}, {kOther, kHelp, false},
      {nullptr, nullptr, false}, {nullptr, "-", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("profile ") + (c.profile ? c.profile : "none") + ", installed " +
                 (c.installed ? c.installed : "none"));
    // Starting again also wipes the previous round's "installed" folder, since it lies inside the
    // profile folder.
    StartWithHelp(c.profile);
    std::filesystem::path data = folder_ / "installed";
    std::filesystem::create_directories(data);
    // The null test comes first because std::string cannot be built from a null pointer. The
    // conversion is needed because comparing two char pointers would compare addresses and not
    // text.
    if (c.installed && std::string(c.installed) != "-")
      std::ofstream(data / "control.hlp") << c.installed;
    // With a null entry the data folder is set but empty; with "-" it is not set at all. Both must
    // end without help. It is set after the session has started, so WinHelp has to look at it when
    // called.
    if (!c.installed || std::string(c.installed) != "-") CurrentSession().dataDir = data.string();
    EXPECT_EQ(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000) != 0, c.shown);
    EXPECT_EQ(user::HelpViewerWindow() != 0, c.shown);
    // Closes the viewer before the next round, so that a window from this one cannot be taken for
    // its result.
    WinHelp(0, "control.hlp", HELP_QUIT, 0);
  }
}

TEST_F(DialogHelpTest, NoTopicNoHelp) {
  StartWithHelp("[topic 12]\ntitle: Other\nText.\n");
  EXPECT_EQ(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), 0);
  EXPECT_EQ(user::HelpViewerWindow(), 0);
}

TEST_F(DialogHelpTest, TopicOpensTheViewerAndQuitClosesIt) {
  StartWithHelp(kHelp);
  EXPECT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), 0);
  HWND viewer = user::HelpViewerWindow();
  ASSERT_NE(viewer, 0);
  EXPECT_TRUE(IsWindowVisible(viewer));
  EXPECT_EQ(GetActiveWindow(), viewer);
  // Forces the paint now. No message loop runs in this test, so without it the screen could be
  // read before the title is drawn.
  UpdateWindow(viewer);
  RECT r;
  GetWindowRect(viewer, &r);
  RgbImage screen = ScreenImage();
  int navy = 0;
  // Counting starts 24 rows down to pass the caption, because an active caption is filled with the
  // same dark blue. Each matching pixel adds one.
  for (int y = r.top + 24; y < r.top + 48; ++y)
    for (int x = r.left; x < r.right; ++x) navy += RgbAt(screen, x, y) == RGB(0, 0, 128);
  EXPECT_GT(navy, 20) << "the title is drawn in dark blue below the caption";
  EXPECT_EQ(WinHelp(0, "control.hlp", HELP_QUIT, 0), TRUE);
  // Quitting has to destroy the window, not just hide it.
  EXPECT_FALSE(IsWindow(viewer));
  EXPECT_EQ(WinHelp(0, "control.hlp", HELP_QUIT, 0), TRUE) << "also when no viewer is open";
}

TEST_F(DialogHelpTest, EscapeClosesTheViewer) {
  StartWithHelp(kHelp, "100 key Escape");
  ASSERT_NE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000), 0);
  MSG msg;
  // The viewer is checked before GetMessage, so the loop stops as soon as Escape has closed it.
  // The limit of 1000 ends the loop if messages keep coming but the viewer stays.
  while (user::HelpViewerWindow() && Now() < 1000 && GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(user::HelpViewerWindow(), 0);
  // Shows that the key at 100 closed the viewer and not the end of the session's run.
  EXPECT_LT(Now(), 1000u);
}

TEST_F(DialogHelpTest, TheSampleFileHasTheSaversTopic) {
  std::ifstream in(std::string(W16_SOURCE_DIR) + "/docs/control.hlp");
  // Reads the whole file. The extra parentheses around the first argument keep the line from being
  // parsed as a function declaration. A file that cannot be opened gives an empty text, which the
  // size check below catches before topics[0] is used.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<user::HelpTopic> topics = user::ParseHelpText(text);
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_EQ(topics[0].context, 9000u);
  for (const char* word : {"Dripfall", "Lumiweave", "password"})
    EXPECT_NE(topics[0].body.find(word), std::string::npos) << word;
}

// A text and the topics it must give, in order, as context number, title and body.
struct ParseCase {
  const char* name;
  const char* text;
  std::vector<user::HelpTopic> topics;
};
// Lets the test framework print a failing case by its name instead of as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class HelpParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HelpParseTest, ReadsTopics) {
  std::vector<user::HelpTopic> got = user::ParseHelpText(GetParam().text);
  // Has to be an ASSERT: the loop indexes both lists by the same i, so their sizes must agree
  // first.
  ASSERT_EQ(got.size(), GetParam().topics.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].context, GetParam().topics[i].context);
    EXPECT_EQ(got[i].title, GetParam().topics[i].title);
    EXPECT_EQ(got[i].body, GetParam().topics[i].body);
  }
}

// Single line ends become spaces and a blank line starts a new paragraph, so "one", "two", blank,
// "three" gives "one two\n\nthree". A line starting with "- " keeps its own line, and the indented
// "more" joins the item above it. 99999999999 is more than 32 bits hold, so that header is read as
// body text of topic 5. The names become part of the test names and must be unique, with no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpParseTest,
    ::testing::Values(ParseCase{"LinesJoinIntoParagraphs",
                                "[topic 1]\ntitle: T\none\ntwo\n\nthree\n",
                                {{1, "T", "one two\n\nthree"}}},
                      ParseCase{"ListItemsStandAlone",
                                "[topic 2]\nIntro:\n- a\n- b\n  more\n",
                                {{2, "", "Intro:\n- a\n- b more"}}},
                      ParseCase{"CommentsAndTextBeforeTheFirstTopicAreSkipped",
                                "# note\nstray\n[topic 3]\nbody\n",
                                {{3, "", "body"}}},
                      ParseCase{"ATitleComesOnlyFirst",
                                "[topic 4]\nbody\ntitle: not one\n",
                                {{4, "", "body title: not one"}}},
                      ParseCase{"BadHeadersAreText",
                                "[topic 5]\n[topic x]\n[topic 99999999999]\n",
                                {{5, "", "[topic x] [topic 99999999999]"}}},
                      ParseCase{"SeveralTopicsAndCrLf",
                                "[topic 6]\r\nA\r\n[topic 7]\r\ntitle: S\r\nB\r\n",
                                {{6, "", "A"}, {7, "S", "B"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace w16::testing
