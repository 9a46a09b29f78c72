// The in-memory profile file: what it reads, and that an edit changes only
// the lines it must while every other byte comes back as it was.
#include "kernel/profile_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace w16::kernel {
namespace {

using namespace std::string_literals;

// Read tests look up values in a small byte string; edit tests run from a table. ValueIn parses
// afresh on each call, so lookups share no state, and a missing key (nullopt) stays distinct from
// a found one. Each EditCase carries the text before, a closure built by Set, RemoveKey or
// RemoveSection, and the text expected after. One TEST_P body parses, applies the closure and
// compares the whole output, so a stray change to any byte fails the case.
std::optional<std::string> ValueIn(const std::string& bytes, const char* section, const char* key) {
  return ProfileFile::Parse(bytes).Value(section, key);
}

TEST(ProfileFileRead, NamesMatchWithoutCaseAndAreTrimmed) {
  std::string bytes = "[ ScreenSaver.Dripfall ]\r\n  Speed =  50  \r\n\xC9t\xE9=\xE0\n";
  // Blanks around both the name and the value are dropped, and the carriage return is no part of
  // the value.
  EXPECT_EQ(ValueIn(bytes, "screensaver.DRIPFALL", "SPEED"), "50");
  // The lookup swaps the case of all three letters in the file's key, so folding has to reach
  // beyond ASCII. The value comes back with its own case.
  EXPECT_EQ(ValueIn(bytes, "ScreenSaver.Dripfall", "\xE9T\xC9"), "\xE0");  // cp1252 letters
  EXPECT_EQ(ValueIn(bytes, "ScreenSaver.Dripfall", "Spee"), std::nullopt);
  EXPECT_EQ(ValueIn(bytes, "ScreenSaver", "Speed"), std::nullopt);
}

TEST(ProfileFileRead, FirstSectionAndFirstKeyWin) {
  std::string bytes = "[A]\nk=first\nK=second\n[B]\nk=b\n[a]\nk=third\nonly=later\n";
  EXPECT_EQ(ValueIn(bytes, "A", "k"), "first");
  // The key exists only in the later [a], so a lookup that fails in the first copy of a section
  // must not go on to the next.
  EXPECT_EQ(ValueIn(bytes, "A", "only"), std::nullopt);
  EXPECT_EQ(ProfileFile::Parse(bytes).KeyNames("a"), (std::vector<std::string>{"k"}));
  EXPECT_EQ(ProfileFile::Parse(bytes).SectionNames(), (std::vector<std::string>{"A", "B"}));
}

TEST(ProfileFileRead, OnlyKeyLinesInsideASectionAreKeys) {
  std::string bytes =
      "before=1\n"
      "[S]\n"
      "; commented=2\n"
      "empty=\n"
      "noequals\n"
      "[Broken\n"  // no ']': an opaque line of section S, not a header
      "after=3\n"
      "[T] trailing text\n"
      "t = a = b\n";
  EXPECT_EQ(ValueIn(bytes, "", "before"), std::nullopt);
  EXPECT_EQ(ValueIn(bytes, "S", "; commented"), std::nullopt);
  EXPECT_EQ(ValueIn(bytes, "S", "commented"), std::nullopt);
  EXPECT_EQ(ValueIn(bytes, "S", "empty"), "");
  EXPECT_EQ(ValueIn(bytes, "S", "noequals"), std::nullopt);
  // The unclosed bracket line does not end S, so the key below it is still found there.
  EXPECT_EQ(ValueIn(bytes, "S", "after"), "3");
  EXPECT_EQ(ValueIn(bytes, "Broken", "after"), std::nullopt);
  // Only the first equals sign splits the line; the second one belongs to the value.
  EXPECT_EQ(ValueIn(bytes, "T", "t"), "a = b");
}

TEST(ProfileFileRead, GarbageReadsAndComesBackUnchanged) {
  std::string megabyteLine(1 << 20, 'x');
  // The s suffix keeps the embedded zero bytes. As plain C strings the literals would end at the
  // first one.
  std::string bytes = "\x01\xff\xfe garbage\0\0 [x\n"s + megabyteLine + "\n[S]\nk=v\0w\r\n=\n]\n["s;
  ProfileFile file = ProfileFile::Parse(bytes);
  EXPECT_EQ(file.Bytes(), bytes);
  EXPECT_EQ(file.Value("S", "k"), "v\0w"s);
  EXPECT_EQ(file.Value("S", ""), "");
}

TEST(ProfileFileRead, ByteOrderMarkDoesNotHideTheFirstHeader) {
  // Were the three mark bytes taken as part of the line, it would not begin with a bracket and k
  // would lie outside any section.
  EXPECT_EQ(ValueIn("\xEF\xBB\xBF[S]\nk=v\n", "S", "k"), "v");
}

// One row of the edit table. The name becomes the test's suffix, so it must be unique and hold
// only characters that gtest accepts in a test name.
struct EditCase {
  const char* name;
  std::string before;
  std::function<void(ProfileFile&)> edit;
  std::string after;
};

class ProfileFileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileFileEdit, ChangesOnlyWhatItMust) {
  ProfileFile file = ProfileFile::Parse(GetParam().before);
  GetParam().edit(file);
  EXPECT_EQ(file.Bytes(), GetParam().after);
}

// The closure copies the pointers, not the text, and runs long after this call returns. Pass
// string literals; a pointer into a temporary string would dangle.
auto Set(const char* section, const char* key, const char* value) {
  return [=](ProfileFile& f) { f.SetValue(section, key, value); };
}
auto RemoveKey(const char* section, const char* key) {
  return [=](ProfileFile& f) { f.RemoveKey(section, key); };
}
auto RemoveSection(const char* section) {
  return [=](ProfileFile& f) { f.RemoveSection(section); };
}

// The password comment stands before the [ScreenSaver] header, so by position it belongs to the
// Dripfall section. The append and remove cases depend on that, and on every line ending in CRLF.
const std::string kDesktop =
    "; desktop settings\r\n"
    "[Desktop]\r\n"
    "Wallpaper=(none)\r\n"
    "\r\n"
    "[ScreenSaver.Dripfall]\r\n"
    "  Speed = 50 \r\n"
    "Unknown=kept\r\n"
    "\r\n"
    "\r\n"
    "; next comes the password\r\n"
    "[ScreenSaver]\r\n"
    "Password=\r\n";

// Changes the first match only. The text must contain it: otherwise find gives npos and replace
// throws std::out_of_range.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// A new key goes right after the section's last key line, so Melt=1 lands ahead of the blank lines
// and the comment; without keys it goes right under the header. New lines take the file's commoner
// ending: two CRLF against one LF give n=1 a CRLF. Setting or removing a key touches the first
// copy of a section, while removing a section takes all copies, each up to the next header,
// comments included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileEdit,
    testing::Values(
        EditCase{"ReplaceKeepsKeySpellingAndBlanks", kDesktop,
                 Set("screensaver.dripfall", "SPEED", "75"),
                 Replace(kDesktop, "  Speed = 50 \r\n", "  Speed = 75 \r\n")},
        EditCase{"ReplaceEmptyValue", kDesktop, Set("ScreenSaver", "Password", "XYZ"),
                 Replace(kDesktop, "Password=\r\n", "Password=XYZ\r\n")},
        EditCase{"AppendAfterLastKeyBeforeBlanksAndComment", kDesktop,
                 Set("ScreenSaver.Dripfall", "Melt", "1"),
                 Replace(kDesktop, "Unknown=kept\r\n", "Unknown=kept\r\nMelt=1\r\n")},
        EditCase{"AppendIntoSectionWithoutKeys", "[A]\n; none yet\n\n[B]\n", Set("A", "k", "v"),
                 "[A]\nk=v\n; none yet\n\n[B]\n"},
        EditCase{"NewSectionAfterBlankLine", kDesktop, Set("ScreenSaver.Lumiweave", "Speed", "3"),
                 kDesktop + "\r\n[ScreenSaver.Lumiweave]\r\nSpeed=3\r\n"},
        EditCase{"NewSectionNoSecondBlankLine", "[A]\nk=v\n\n", Set("B", "x", "1"),
                 "[A]\nk=v\n\n[B]\nx=1\n"},
        EditCase{"NewFileUsesLf", "", Set("S", "k", "v"), "[S]\nk=v\n"},
        EditCase{"DominantEndingForNewLines", "[A]\r\nk=v\r\n[B]\n", Set("A", "n", "1"),
                 "[A]\r\nk=v\r\nn=1\r\n[B]\n"},
        EditCase{"MissingFinalNewlineStaysMissingOnAppend", "[A]\nk=v", Set("A", "n", "1"),
                 "[A]\nk=v\nn=1"},
        EditCase{"MissingFinalNewlineStaysMissingOnNewSection", "[A]\nk=v", Set("B", "n", "1"),
                 "[A]\nk=v\n\n[B]\nn=1"},
        EditCase{"MissingFinalNewlineStaysMissingOnReplace", "[A]\nk=v", Set("A", "k", "w"),
                 "[A]\nk=w"},
        EditCase{"DuplicatesChangeOnlyTheFirst", "[A]\nk=1\nk=2\n[A]\nk=3\n", Set("a", "K", "9"),
                 "[A]\nk=9\nk=2\n[A]\nk=3\n"},
        EditCase{"RemoveKeyTakesItsEveryLineInFirstSection",
                 kDesktop + "[ScreenSaver]\r\nPassword=2\r\n", RemoveKey("ScreenSaver", "password"),
                 Replace(kDesktop, "Password=\r\n", "") + "[ScreenSaver]\r\nPassword=2\r\n"},
        EditCase{"RemoveLastKeyKeepsMissingFinalNewline", "[A]\nj=1\nk=v", RemoveKey("A", "k"),
                 "[A]\nj=1"},
        EditCase{"RemoveAbsentKeyChangesNothing", kDesktop, RemoveKey("Desktop", "Pattern"),
                 kDesktop},
        EditCase{"RemoveSectionTakesEveryCopy", "[A]\na=1\n\n[B]\nb=1\n\n[a]\nc=1\n[C]\n",
                 RemoveSection("A"), "[B]\nb=1\n\n[C]\n"},
        EditCase{"RemoveSectionUpToNextHeader", kDesktop, RemoveSection("ScreenSaver.Dripfall"),
                 "; desktop settings\r\n[Desktop]\r\nWallpaper=(none)\r\n\r\n"
                 "[ScreenSaver]\r\nPassword=\r\n"},
        EditCase{"EditNextToGarbageKeepsIt",
                 "[S]\n\x01\x02\0garbage\n[Unclosed\nk=v\n"s + std::string(1 << 20, 'z') + "\n",
                 Set("S", "k", "w"),
                 "[S]\n\x01\x02\0garbage\n[Unclosed\nk=w\n"s + std::string(1 << 20, 'z') + "\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace w16::kernel
