// Text: how DrawText lays out lines ('&' prefixes, line breaks, word
// breaks), what it measures, the underline and background it draws, and the
// faces: a font file when there is one, else the built-in font.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "gdi/font.h"
#include "gdi/text.h"
#include "support/platform_fixture.h"
#include "user/dialog.h"

namespace w16::testing {
namespace {

// The built-in font draws every character 6 pixels wide, so widths are exact.
class ControlTextTest : public PlatformTest {
 protected:
  // The list is emptied before the base SetUp, so the fixture itself already starts without a font
  // file.
  void SetUp() override {
    gdi::SetFontFiles({});
    PlatformTest::SetUp();
  }
  // Undone in the reverse order. The font list outlives the fixture object, so without restoring
  // the default a later test would inherit the empty list or whatever its predecessor set.
  void TearDown() override {
    PlatformTest::TearDown();
    gdi::SetFontFiles(gdi::DefaultFontFiles());
  }
};

// One layout and its expected result. `underlined` holds one list for each line, of character
// indexes counted after the prefixes are stripped. {{}} therefore demands one line with no mark,
// while a bare {} leaves the marks unchecked.
struct LayoutCase {
  const char* name;
  const char* text;
  int width;
  UINT format;
  std::vector<std::string> lines;
  std::vector<std::vector<int>> underlined;
};
// googletest finds this by overload and shows a parameter by its name instead of dumping its
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutTest : public ControlTextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextLayoutTest, LinesAsDrawn) {
  const LayoutCase& c = GetParam();
  std::unique_ptr<gdi::Font> font = gdi::MakeBuiltinFont();
  std::vector<gdi::TextLine> lines =
      gdi::LayoutText(*font, c.text, static_cast<int>(std::strlen(c.text)), c.width, c.format);
  std::vector<std::string> texts;
  std::vector<std::vector<int>> marks;
  for (const gdi::TextLine& l : lines) {
    texts.push_back(l.text);
    marks.push_back(l.underlined);
    // Width counts the characters left after layout, so a dropped prefix, a removed newline or the
    // blank at a break must not be measured: "&Save" is 4 * 6 = 24.
    EXPECT_EQ(l.width, 6 * static_cast<int>(l.text.size()));
  }
  EXPECT_EQ(texts, c.lines);
  if (!c.underlined.empty()) {
    EXPECT_EQ(marks, c.underlined);
  }
}

// At 6 pixels a character, "aaa bbb" is exactly 42 wide and still fits 42. "aaa bbb" does not fit
// 24, so it wraps, and the mark on the second line is index 0 of that line, not 4 of the whole
// text. "abcdefghij" needs 60 of 30 but is kept in one piece. In "File Edit" the E is character 5.
// The names become test name suffixes, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextLayoutTest,
    ::testing::Values(
        LayoutCase{
            "PrefixUnderlinesTheNextCharacter", "&Save", 100, DT_SINGLELINE, {"Save"}, {{0}}},
        LayoutCase{"TwoPrefixesAreOneAmpersand", "A&&B", 100, DT_SINGLELINE, {"A&B"}, {{}}},
        LayoutCase{"APrefixAtTheEndIsDropped", "x&", 100, DT_SINGLELINE, {"x"}, {{}}},
        LayoutCase{"SeveralPrefixes", "&File &Edit", 100, DT_SINGLELINE, {"File Edit"}, {{0, 5}}},
        LayoutCase{"NoPrefixKeepsTheAmpersand",
                   "&Save",
                   100,
                   DT_SINGLELINE | DT_NOPREFIX,
                   {"&Save"},
                   {{}}},
        LayoutCase{"NewlinesBreakLines", "one\ntwo", 100, 0, {"one", "two"}, {}},
        LayoutCase{"BlankLinesCount", "a\n\nb", 100, 0, {"a", "", "b"}, {}},
        LayoutCase{"SingleLineIgnoresNewlines", "one\r\ntwo", 100, DT_SINGLELINE, {"onetwo"}, {}},
        LayoutCase{"WordBreakAtTheLastBlankThatFits",
                   "aaa bbb ccc",
                   42,
                   DT_WORDBREAK,
                   {"aaa bbb", "ccc"},
                   {}},
        LayoutCase{"WithoutWordBreakALineStaysWhole", "aaa bbb ccc", 42, 0, {"aaa bbb ccc"}, {}},
        LayoutCase{
            "ALongWordStandsAlone", "abcdefghij k", 30, DT_WORDBREAK, {"abcdefghij", "k"}, {}},
        LayoutCase{"UnderlineFollowsAWrappedWord",
                   "aaa &bbb",
                   24,
                   DT_WORDBREAK,
                   {"aaa", "bbb"},
                   {{}, {0}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(ControlTextTest, CalcRectMeasuresTheWidestLineAndAllLines) {
  HDC hdc = GetDC(0);
  RECT r{10, 20, 200, 20};
  // The return value is the height of both lines, 2 * 13 = 26. The rectangle keeps its left and
  // top, its right edge shrinks from 200 to the widest line ("cde", 3 * 6 = 18), and its bottom
  // grows from the empty height it came in with.
  EXPECT_EQ(DrawText(hdc, "ab\ncde", -1, &r, DT_CALCRECT), 26);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 10 + 18);
  EXPECT_EQ(r.bottom, 20 + 26);
  // The extent packs the width in the low word and the height in the high word.
  EXPECT_EQ(GetTextExtent(hdc, "abc", 3), static_cast<DWORD>(MAKELONG(18, 13)));
  ReleaseDC(0, hdc);
}

// Screen pixels row by row, with right and bottom excluded. Two areas of the same size compare
// equal when their pictures match, wherever they lie.
std::vector<uint32_t> Area(int left, int top, int right, int bottom) {
  std::vector<uint32_t> out;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.push_back(TheScreen().surface().Get(x, y));
  return out;
}

TEST_F(ControlTextTest, PrefixDrawsAnUnderlineBelowTheBaselineOnly) {
  HDC hdc = GetDC(0);
  RECT all{0, 0, 100, 40};
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(hdc, TRANSPARENT);
  // The same letter twice, 20 rows apart, so row y of the plain one corresponds to row y + 20 of
  // the marked one.
  RECT plain{0, 0, 50, 13}, marked{0, 20, 50, 33};
  DrawText(hdc, "W", -1, &plain, DT_SINGLELINE);
  DrawText(hdc, "&W", -1, &marked, DT_SINGLELINE);
  ReleaseDC(0, hdc);
  // This corner lies inside the white fill but outside both text rectangles, so it gives white as
  // the surface stores it, at whatever depth.
  const uint32_t white = TheScreen().surface().Get(99, 39), black = 0;
  const int underline = 10 + 1;  // the ascent, and one row more
  EXPECT_EQ(Area(0, 0, 6, underline), Area(0, 20, 6, 20 + underline)) << "the same glyph above";
  // The plain letter leaves this row blank, which proves that the black in the marked one comes
  // from the underline and not from the glyph.
  EXPECT_EQ(Area(0, underline, 6, underline + 1), std::vector<uint32_t>(6, white));
  EXPECT_EQ(Area(0, 20 + underline, 6, 21 + underline), std::vector<uint32_t>(6, black))
      << "the underline spans the character's advance";
  EXPECT_EQ(Area(0, 21 + underline, 6, 33), Area(0, underline + 1, 6, 13))
      << "and nothing else differs";
}

TEST_F(ControlTextTest, OpaqueTextFillsItsCellTransparentTextDoesNot) {
  HDC hdc = GetDC(0);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT all{0, 0, 100, 40};
  FillRect(hdc, &all, white);
  uint32_t whitePixel = TheScreen().surface().Get(0, 0);
  SetBkColor(hdc, RGB(255, 0, 0));
  SetBkMode(hdc, OPAQUE);
  TextOut(hdc, 0, 0, "i", 1);
  SetBkMode(hdc, TRANSPARENT);
  TextOut(hdc, 0, 20, "i", 1);
  ReleaseDC(0, hdc);
  // The cell is 13 rows high, so row 12 is its last. The transparent text starts at row 20, which
  // makes row 32 the matching place there.
  uint32_t corner = TheScreen().surface().Get(0, 12);  // below the glyph, inside its cell
  EXPECT_NE(corner, whitePixel);
  EXPECT_EQ(TheScreen().surface().Get(0, 32), whitePixel);
  // Column 6 is the first one past the 6 pixel advance, so the opaque fill must not reach it.
  EXPECT_EQ(TheScreen().surface().Get(6, 12), whitePixel) << "the cell ends after the advance";
}

TEST_F(ControlTextTest, WithoutAFontFileTheBuiltinFontDrawsAndMeasures) {
  EXPECT_TRUE(gdi::SansFont(10).builtin());
  int baseX, baseY;
  user::DialogBaseUnits("MS Sans Serif", 8, &baseX, &baseY);
  EXPECT_EQ(baseX, 6);
  EXPECT_EQ(baseY, 13);
  gdi::Font& font = gdi::SansFont(10);
  // Ink is compared rather than metrics, since in this font every character has the same advance
  // and widths could not tell a substitute apart.
  EXPECT_EQ(font.GlyphFor(0x01).ink, font.GlyphFor('?').ink) << "a character it lacks shows as '?'";
  EXPECT_EQ(font.GlyphFor(0xE9).ink, font.GlyphFor('?').ink);
  const gdi::Glyph& a = font.GlyphFor('A');
  // Guards the two comparisons above: a font whose glyphs were all blank would pass them too.
  EXPECT_GT(std::count(a.ink.begin(), a.ink.end(), 1), 10);
}

TEST_F(ControlTextTest, AnUnreadableFontFileFallsBackToTheBuiltinFont) {
  // The first path does not exist and the second is a real file that is no font. Both kinds of
  // failure must be passed over before the built-in font is used.
  gdi::SetFontFiles({"/nonexistent/font.ttf", std::string(W16_SOURCE_DIR) + "/CMakeLists.txt"});
  EXPECT_TRUE(gdi::SansFont(10).builtin());
}

TEST_F(ControlTextTest, AFontFileGivesTheFaceItsMetrics) {
  const std::string file = gdi::DefaultFontFiles().front();
  // Depends on the machine, so a missing file skips the test instead of failing it.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
  gdi::SetFontFiles({file});
  gdi::Font& font = gdi::SansFont(gdi::PixelsForPoints(8));
  EXPECT_FALSE(font.builtin());
  // Hinting and rounding differ between faces, hence the tolerance of one pixel around the
  // built-in font's 13 by 6 cell.
  EXPECT_NEAR(font.height(), 13, 1);
  EXPECT_NEAR(font.AverageWidth(), 6, 1);
  EXPECT_LT(font.Advance('i'), font.Advance('W')) << "proportional";
}

}  // namespace
}  // namespace w16::testing
