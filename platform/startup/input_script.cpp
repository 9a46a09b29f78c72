#include "startup/input_script.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "w16/user.h"

namespace w16 {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return line.substr(0, i);
  }
  return line;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool ParseNumber(const std::string& s, long max, long* out) {
  if (s.empty() || s.size() > 10) return false;
  long v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

InputEvent Key(InputEvent::Kind kind, uint16_t vk, uint8_t ch) {
  InputEvent e;
  e.kind = kind;
  e.vk = vk;
  e.ch = ch;
  return e;
}

// A key for a typed character.
InputEvent KeyForChar(InputEvent::Kind kind, uint8_t c) {
  uint16_t vk = 0;
  if (std::isalpha(c)) vk = static_cast<uint16_t>(std::toupper(c));
  else if (std::isdigit(c)) vk = c;
  else if (c == ' ') vk = VK_SPACE;
  return Key(kind, vk, c);
}

}  // namespace

bool KeyByName(const std::string& name, uint16_t* vk, uint8_t* ch) {
  std::string n = Lower(name);
  struct Named {
    const char* name;
    uint16_t vk;
    uint8_t ch;
  };
  static const Named kNames[] = {
      {"enter", VK_RETURN, '\r'}, {"return", VK_RETURN, '\r'}, {"escape", VK_ESCAPE, 27},
      {"esc", VK_ESCAPE, 27},     {"tab", VK_TAB, '\t'},       {"space", VK_SPACE, ' '},
      {"backspace", VK_BACK, 8},  {"delete", VK_DELETE, 0},    {"del", VK_DELETE, 0},
      {"insert", VK_INSERT, 0},   {"left", VK_LEFT, 0},        {"right", VK_RIGHT, 0},
      {"up", VK_UP, 0},           {"down", VK_DOWN, 0},        {"home", VK_HOME, 0},
      {"end", VK_END, 0},         {"pageup", VK_PRIOR, 0},     {"pagedown", VK_NEXT, 0},
      {"shift", VK_SHIFT, 0},     {"ctrl", VK_CONTROL, 0},     {"control", VK_CONTROL, 0},
      {"alt", VK_MENU, 0},
  };
  for (const Named& k : kNames) {
    if (n == k.name) {
      *vk = k.vk;
      *ch = k.ch;
      return true;
    }
  }
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    *vk = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(n[0])));
    *ch = static_cast<uint8_t>(n[0]);
    return true;
  }
  long f = 0;
  if (n.size() >= 2 && n[0] == 'f' && ParseNumber(n.substr(1), 12, &f) && f >= 1) {
    *vk = static_cast<uint16_t>(VK_F1 + f - 1);
    *ch = 0;
    return true;
  }
  return false;
}

bool ParseInputScript(const std::string& text, std::vector<TimedInput>* out, std::string* error) {
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  long last = 0;
  out->clear();
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, raw)) {
    ++number;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string timeText, verb;
    words >> timeText >> verb;
    long at = 0;
    if (!ParseNumber(timeText, 0x7FFFFFFF, &at)) return fail("a time in milliseconds comes first, not '" + timeText + "'");
    if (at < last) return fail("times must not go backwards (" + std::to_string(at) + " after " + std::to_string(last) + ")");
    last = at;
    verb = Lower(verb);
    auto add = [&](InputEvent e) { out->push_back(TimedInput{static_cast<uint32_t>(at), e}); };
    std::vector<std::string> args;
    if (verb != "type")
      for (std::string w; words >> w;) args.push_back(w);

    if (verb == "mousemove" || verb == "click") {
      long x = 0, y = 0;
      size_t need = verb == "click" ? 3 : 2;
      if (args.size() < 2 || args.size() > need || !ParseNumber(args[0], 32767, &x) || !ParseNumber(args[1], 32767, &y))
        return fail(verb + " needs a position: " + verb + " X Y" + (verb == "click" ? " [left|right|middle]" : ""));
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.x = static_cast<int16_t>(x);
      move.y = static_cast<int16_t>(y);
      add(move);
      if (verb == "click") {
        std::string b = args.size() == 3 ? Lower(args[2]) : "left";
        uint8_t button = b == "left" ? 0 : b == "right" ? 1 : b == "middle" ? 2 : 3;
        if (button == 3) return fail("a button is left, right or middle, not '" + args[2] + "'");
        InputEvent e = move;
        e.button = button;
        e.kind = InputEvent::Kind::ButtonDown;
        add(e);
        e.kind = InputEvent::Kind::ButtonUp;
        add(e);
      }
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (args.size() != 1) return fail(verb + " needs one key name, e.g. " + verb + " Alt+F4");
      std::vector<std::string> parts;
      std::string part;
      std::istringstream combo(args[0]);
      while (std::getline(combo, part, '+')) parts.push_back(part);
      if (parts.empty()) return fail("no key named");
      std::vector<InputEvent> downs;
      for (const std::string& p : parts) {
        uint16_t vk;
        uint8_t ch;
        if (!KeyByName(p, &vk, &ch)) return fail("unknown key '" + p + "'");
        downs.push_back(Key(InputEvent::Kind::KeyDown, vk, ch));
      }
      bool shifted = false;
      for (size_t i = 0; i + 1 < parts.size(); ++i) shifted |= downs[i].vk == VK_SHIFT;
      if (shifted && std::isalpha(downs.back().ch)) downs.back().ch = static_cast<uint8_t>(std::toupper(downs.back().ch));
      if (verb != "keyup")
        for (const InputEvent& e : downs) add(e);
      if (verb != "keydown")
        for (auto it = downs.rbegin(); it != downs.rend(); ++it) add(Key(InputEvent::Kind::KeyUp, it->vk, 0));
    } else if (verb == "type") {
      std::string rest;
      std::getline(words, rest);
      rest = Trim(rest);
      if (rest.empty()) return fail("type needs the text to type");
      for (unsigned char c : rest) {
        add(KeyForChar(InputEvent::Kind::KeyDown, c));
        add(KeyForChar(InputEvent::Kind::KeyUp, c));
      }
    } else if (verb == "deactivate" || verb == "activate") {
      if (!args.empty()) return fail(verb + " takes nothing more");
      InputEvent e;
      e.kind = verb == "activate" ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
      add(e);
    } else {
      return fail("unknown event '" + verb + "' (mousemove, click, key, keydown, keyup, type, activate, deactivate)");
    }
  }
  return true;
}

bool LoadInputScript(const std::string& path, std::vector<TimedInput>* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!ParseInputScript(buffer.str(), out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace w16
