/*
 * Checks the two text inputs that steer a run: the script of timed input events and the W16_
 * settings. ParseInputScript turns each line into one or more events that share the line's time,
 * and the tests compare the flat list that results. ReadPlatformSettings gets its values through a
 * lookup function, so the tests supply a made-up environment. In both, bad text must give a
 * failure and a message that points to the culprit.
 */
#include "startup/input_script.h"
#include <map>

#include <gtest/gtest.h>

#include "startup/settings.h"
#include "w16/user.h"

namespace w16 {
namespace {

using Kind = InputEvent::Kind;

// Six lines become fourteen events. A click is a move, a button down and a button up; Alt+F4 is
// two presses and two releases; and typing hi is a press and a release for each letter. The blank
// before the trailing comment is not typed.
TEST(InputScript, ReadsEveryKindOfLine) {
  std::vector<TimedInput> events;
  std::string error;
  ASSERT_TRUE(
      ParseInputScript("# a comment\n\n"
                       "500   mousemove 320 240        # absolute\n"
                       "900   click 100 80 right\n"
                       "1100  key Alt+F4\n"
                       "1200  type hi # trailing comment\n"
                       "1300  keydown Shift\n"
                       "1400  deactivate\n",
                       &events, &error))
      << error;
  std::vector<std::pair<uint32_t, Kind>> got;
  for (auto& e : events) got.push_back({e.at, e.event.kind});
  std::vector<std::pair<uint32_t, Kind>> want = {
      {500, Kind::MouseMove}, {900, Kind::MouseMove},  {900, Kind::ButtonDown},
      {900, Kind::ButtonUp},  {1100, Kind::KeyDown},   {1100, Kind::KeyDown},
      {1100, Kind::KeyUp},    {1100, Kind::KeyUp},     {1200, Kind::KeyDown},
      {1200, Kind::KeyUp},    {1200, Kind::KeyDown},   {1200, Kind::KeyUp},
      {1300, Kind::KeyDown},  {1400, Kind::Deactivate}};
  EXPECT_EQ(got, want);
  // Index 2 is the press of the right button. Indexes 4 and 5 are the presses of Alt and F4, and 8
  // and 10 those of the two typed letters.
  EXPECT_EQ(events[2].event.button, 1);
  EXPECT_EQ(events[4].event.vk, VK_MENU);
  EXPECT_EQ(events[5].event.vk, VK_F4);
  EXPECT_EQ(events[8].event.ch, 'h');
  EXPECT_EQ(events[10].event.ch, 'i');
}

// Covers the time, the event name and the arguments, including words left over after a complete
// event. 2147483648 is one above the largest signed 32-bit number and is refused as a time. The
// line number counts from 1.
TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* script;
    const char* expect;
  };
  const Case cases[] = {
      {"100 key F1\nabc key F1\n", "line 2"},
      {"500 key A\n400 key B\n", "line 2: times must not go backwards"},
      {"100 jump 3\n", "line 1: unknown event 'jump'"},
      {"100 key Hyper\n", "unknown key 'Hyper'"},
      {"100 click 5\n", "click needs a position"},
      {"100 click 5 5 thumb\n", "left, right or middle"},
      {"100 type\n", "type needs the text"},
      {"100 mousemove -5 7\n", "mousemove needs a position"},
      {"100 mousemove 5 7 9\n", "mousemove needs a position"},
      {"100 key Alt+\n", "a key name is missing in 'Alt+'"},
      {"100 key +A\n", "a key name is missing in '+A'"},
      {"100 key Ctrl++A\n", "a key name is missing in 'Ctrl++A'"},
      {"100 key A B\n", "key needs one key name"},
      {"100 activate now\n", "activate takes nothing more"},
      {"2147483648 key A\n", "a time in milliseconds comes first, not '2147483648'"},
      {"100 \x1b[31mkey A\n", "unknown event '\\x1b[31mkey'"},
      {"100 key \x1b]0;x\x07\n", "unknown key '\\x1b]0;x\\x07'"},
  };
  for (const Case& c : cases) {
    std::vector<TimedInput> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.script, &events, &error)) << c.script;
    EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << "raw escape in: " << error;
  }
}

// The message has to quote enough to recognise the line, yet stay under 300 characters when the
// bad word has 100000.
TEST(InputScript, EchoesALongBadLineOnlyInPart) {
  std::vector<TimedInput> events;
  std::string error;
  EXPECT_FALSE(ParseInputScript("100 " + std::string(100000, 'x') + "\n", &events, &error));
  EXPECT_NE(error.find("unknown event 'xxx"), std::string::npos) << error;
  EXPECT_LT(error.size(), 300u);
}

// Keys go down from left to right and come up in reverse, so the modifiers enclose the key.
// keydown gives just the presses and keyup just the releases, with the key let go before its
// modifier. The scripts also have no newline at the end, so the last line must be read without
// one.
TEST(InputScript, ModifiersAreHeldAroundTheKey) {
  struct Case {
    const char* line;
    std::vector<std::pair<Kind, uint16_t>> events;
    // For Alt+x the key code is the capital X while the character stays a small x.
    uint8_t typed;  // the character the last key down types
  };
  const Case cases[] = {
      {"0 key Shift+A",
       {{Kind::KeyDown, VK_SHIFT},
        {Kind::KeyDown, 'A'},
        {Kind::KeyUp, 'A'},
        {Kind::KeyUp, VK_SHIFT}},
       'A'},
      {"0 key Ctrl+Alt+Del",
       {{Kind::KeyDown, VK_CONTROL},
        {Kind::KeyDown, VK_MENU},
        {Kind::KeyDown, VK_DELETE},
        {Kind::KeyUp, VK_DELETE},
        {Kind::KeyUp, VK_MENU},
        {Kind::KeyUp, VK_CONTROL}},
       0},
      {"0 keydown Alt+x", {{Kind::KeyDown, VK_MENU}, {Kind::KeyDown, 'X'}}, 'x'},
      {"0 keyup Alt+F4", {{Kind::KeyUp, VK_F4}, {Kind::KeyUp, VK_MENU}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<TimedInput> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.line, &events, &error)) << c.line << ": " << error;
    std::vector<std::pair<Kind, uint16_t>> got;
    uint8_t typed = 0;
    for (const TimedInput& e : events) {
      got.push_back({e.event.kind, e.event.vk});
      // Later presses overwrite earlier ones, so a modifier's own character is dropped. With no
      // press at all, as in the keyup case, it stays 0.
      if (e.event.kind == Kind::KeyDown) typed = e.event.ch;
    }
    EXPECT_EQ(got, c.events) << c.line;
    EXPECT_EQ(typed, c.typed) << c.line;
  }
}

TEST(PlatformSettings, ReadsGoodValuesAndNamesTheBadOne) {
  // env is a copy that lives until the call returns, so the pointers handed out by the lookup are
  // valid only during ReadPlatformSettings.
  auto read = [](std::map<std::string, std::string> env, PlatformSettings* s, std::string* error) {
    return ReadPlatformSettings(
        [&](const char* name) -> const char* {
          auto it = env.find(name);
          // Null stands for a variable that is not set.
          return it == env.end() ? nullptr : it->second.c_str();
        },
        s, error);
  };
  PlatformSettings s;
  std::string error;
  ASSERT_TRUE(read({{"W16_SCREEN", "320x200x24"}, {"W16_RUN", "1500ms"}, {"W16_EPOCH", "86400"}},
                   &s, &error));
  // Neither W16_DISPLAY nor DISPLAY was given, so the choice falls on headless.
  EXPECT_EQ(s.display, FindBackend("headless"));
  EXPECT_EQ(*s.width, 320);
  EXPECT_EQ(*s.depth, 24);
  EXPECT_EQ(*s.runMs, 1500u);
  EXPECT_EQ(*s.epoch, 86400);
  // The same settings object is read into again, so the new values must replace those of the first
  // read. DISPLAY alone is enough to choose x11 in a build that has it.
  ASSERT_TRUE(read({{"W16_RUN", "30s"}, {"DISPLAY", ":0"}}, &s, &error));
  EXPECT_EQ(*s.runMs, 30000u);
#if W16_HAVE_X11
  EXPECT_EQ(s.display, FindBackend("x11"));
#endif

  // The last two full numbers are one step outside the signed 32-bit range at either end. A depth
  // of 16, a width of 0 and an unknown time unit are refused too.
  const std::pair<const char*, const char*> bad[] = {
      {"W16_SCREEN", "640x480x16"}, {"W16_SCREEN", "640"},  {"W16_SCREEN", "0x480"},
      {"W16_SCREEN", "99999x2"},    {"W16_RUN", "soon"},    {"W16_RUN", "5h"},
      {"W16_EPOCH", "yesterday"},   {"W16_DISPLAY", "sdl"}, {"W16_EPOCH", "2147483648"},
      {"W16_EPOCH", "-2147483649"}, {"W16_EPOCH", "-"},     {"W16_EPOCH", "--5"},
  };
  for (auto [name, value] : bad) {
    EXPECT_FALSE(read({{name, value}}, &s, &error)) << name << "=" << value;
    // The message must name the variable and quote its value, so a user can tell which setting to
    // change.
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("'") + value + "'"), std::string::npos) << error;
  }
}

// Both ends of the range must be accepted. -2147483648 is the delicate one: its digits without the
// sign do not fit in an int32_t, so they cannot be read into one first and negated after.
TEST(PlatformSettings, TheEpochIsAny32BitTime) {
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0},
      {"-1", -1},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, want] : cases) {
    // A plain variable can be captured by the lambda under any standard, which a structured
    // binding cannot before C++20.
    const char* epoch = text;
    PlatformSettings s;
    std::string error;
    ASSERT_TRUE(ReadPlatformSettings(
        [&](const char* name) { return std::string(name) == "W16_EPOCH" ? epoch : nullptr; }, &s,
        &error))
        << text << ": " << error;
    EXPECT_EQ(s.epoch, want) << text;
  }
}

}  // namespace
}  // namespace w16
