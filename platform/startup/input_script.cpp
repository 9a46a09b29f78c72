#include "startup/input_script.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "core/quoted.h"
#include "kernel/file_target.h"
#include "w16/user.h"

namespace w16 {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A # begins a comment only at the start of the line or after white space, so "type a#b" types all
// three characters while "type a #b" types just the a.
std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return line.substr(0, i);
  }
  return line;
}

// The carriage return is in the set so that lines ending in CR LF read the same.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Takes digits only, so a sign, a space or an empty string is refused, as is anything longer than
// ten characters. *out is written only on success.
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
  // Other characters, such as punctuation, keep key code 0 and are carried by ch alone.
  uint16_t vk = 0;
  if (std::isalpha(c))
    vk = static_cast<uint16_t>(std::toupper(c));
  else if (std::isdigit(c))
    vk = c;
  else if (c == ' ')
    vk = VK_SPACE;
  return Key(kind, vk, c);
}

}  // namespace

// Tries the named keys, then a single letter or digit, then F1 to F12. The name is lowered first,
// so "A" gives the character a; capitals come from Shift+ in ReadKey. On false, *vk and *ch are
// untouched.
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
  // A lone "f" was already taken as a letter above. "f12" gives VK_F1 + 11, while "f0" and "f13"
  // are refused.
  if (n.size() >= 2 && n[0] == 'f' && ParseNumber(n.substr(1), 12, &f) && f >= 1) {
    *vk = static_cast<uint16_t>(VK_F1 + f - 1);
    *ch = 0;
    return true;
  }
  return false;
}

namespace {

// A line of the script without its comment: its time, its verb (in lower
// case), the words after the verb, and the rest of the line after the verb
// as it was written (what `type` types).
struct ScriptLine {
  uint32_t at = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string rest;
};

using Events = std::vector<InputEvent>;
// Reads one verb's line into events; false with the reason when it cannot.
using VerbReader = bool (*)(const ScriptLine& line, Events* events, std::string* why);

// most is the number of words the verb allows: 2 for a bare position, 3 when a button may follow.
// Coordinates stop at 32767 because they are stored in 16 signed bits.
bool ReadPosition(const ScriptLine& line, size_t most, InputEvent* move, std::string* why) {
  long x = 0, y = 0;
  const std::vector<std::string>& a = line.args;
  if (a.size() < 2 || a.size() > most || !ParseNumber(a[0], 32767, &x) ||
      !ParseNumber(a[1], 32767, &y)) {
    *why = line.verb + " needs a position: " + line.verb + " X Y" +
           (most > 2 ? " [left|right|middle]" : "");
    return false;
  }
  move->kind = InputEvent::Kind::MouseMove;
  move->x = static_cast<int16_t>(x);
  move->y = static_cast<int16_t>(y);
  return true;
}

bool ReadMouseMove(const ScriptLine& line, Events* events, std::string* why) {
  InputEvent move;
  if (!ReadPosition(line, 2, &move, why)) return false;
  events->push_back(move);
  return true;
}

bool ReadClick(const ScriptLine& line, Events* events, std::string* why) {
  InputEvent move;
  if (!ReadPosition(line, 3, &move, why)) return false;
  std::string b = line.args.size() == 3 ? Lower(line.args[2]) : "left";
  static const char* const kButtons[] = {"left", "right", "middle"};
  const auto* found = std::find(std::begin(kButtons), std::end(kButtons), b);
  if (found == std::end(kButtons)) {
    *why = "a button is left, right or middle, not " + Quoted(line.args[2]);
    return false;
  }
  InputEvent e = move;
  // The place in kButtons is the button's number: left 0, right 1, middle 2. Reordering that list
  // would change the events.
  e.button = static_cast<uint8_t>(found - std::begin(kButtons));
  // The move goes first, so the pointer is in place before the button goes down. The down and up
  // events are copies of it and carry the same position.
  events->push_back(move);
  e.kind = InputEvent::Kind::ButtonDown;
  events->push_back(e);
  e.kind = InputEvent::Kind::ButtonUp;
  events->push_back(e);
  return true;
}

// The keys of a combination such as Alt+F4, each pressed: every name
// between the pluses must be a key ("Alt+" names none after the plus).
bool ReadCombination(const std::string& combo, Events* downs, std::string* why) {
  size_t from = 0;
  while (true) {
    // In "Alt+F4" the first turn takes "Alt" and goes on after the plus; the second finds no plus
    // and takes the rest.
    size_t plus = combo.find('+', from);
    std::string name = combo.substr(from, plus == std::string::npos ? plus : plus - from);
    uint16_t vk = 0;
    uint8_t ch = 0;
    // A plus is always a separator, so "+A" and "Alt++" are refused too.
    if (name.empty()) {
      *why = "a key name is missing in " + Quoted(combo);
      return false;
    }
    if (!KeyByName(name, &vk, &ch)) {
      *why = "unknown key " + Quoted(name);
      return false;
    }
    downs->push_back(Key(InputEvent::Kind::KeyDown, vk, ch));
    if (plus == std::string::npos) return true;
    from = plus + 1;
  }
}

// key, keydown and keyup: a key with its modifiers, pressed, released or
// both. Shift+ makes a letter type its capital.
bool ReadKey(const ScriptLine& line, Events* events, std::string* why) {
  if (line.args.size() != 1) {
    *why = line.verb + " needs one key name, e.g. " + line.verb + " Alt+F4";
    return false;
  }
  Events downs;
  if (!ReadCombination(line.args[0], &downs, why)) return false;
  // The last key is the one being typed, so only those before it count as modifiers.
  // ReadCombination succeeds with at least one key, which keeps end() - 1 and back() valid.
  bool shifted = std::any_of(downs.begin(), downs.end() - 1,
                             [](const InputEvent& e) { return e.vk == VK_SHIFT; });
  // Only letters change: Shift+1 still carries the character 1.
  if (shifted && std::isalpha(downs.back().ch))
    downs.back().ch = static_cast<uint8_t>(std::toupper(downs.back().ch));
  if (line.verb != "keyup") events->insert(events->end(), downs.begin(), downs.end());
  if (line.verb != "keydown") {
    // Keys are released in reverse order: Alt+F4 gives Alt down, F4 down, F4 up, Alt up.
    for (auto it = downs.rbegin(); it != downs.rend(); ++it)
      events->push_back(Key(InputEvent::Kind::KeyUp, it->vk, 0));
  }
  return true;
}

bool ReadType(const ScriptLine& line, Events* events, std::string* why) {
  if (line.rest.empty()) {
    *why = "type needs the text to type";
    return false;
  }
  // Works on rest rather than args, so runs of spaces inside the text survive. It goes byte by
  // byte, so a character of several bytes becomes several key pairs. A capital is typed without
  // any Shift event.
  for (unsigned char c : line.rest) {
    events->push_back(KeyForChar(InputEvent::Kind::KeyDown, c));
    events->push_back(KeyForChar(InputEvent::Kind::KeyUp, c));
  }
  return true;
}

bool ReadActivation(const ScriptLine& line, Events* events, std::string* why) {
  if (!line.args.empty()) {
    *why = line.verb + " takes nothing more";
    return false;
  }
  InputEvent e;
  e.kind = line.verb == "activate" ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
  events->push_back(e);
  return true;
}

struct Verb {
  const char* name;
  VerbReader read;
};
// Verbs that share a reader are told apart there by line.verb, so a name changed here must be
// changed in the reader as well.
constexpr Verb kVerbs[] = {
    {"mousemove", ReadMouseMove},
    {"click", ReadClick},
    {"key", ReadKey},
    {"keydown", ReadKey},
    {"keyup", ReadKey},
    {"type", ReadType},
    {"activate", ReadActivation},
    {"deactivate", ReadActivation},
};

const Verb* FindVerb(const std::string& name) {
  for (const Verb& v : kVerbs) {
    if (name == v.name) return &v;
  }
  return nullptr;
}

std::string VerbNames() {
  std::string names;
  for (const Verb& v : kVerbs) names += (names.empty() ? "" : ", ") + std::string(v.name);
  return names;
}

// Splits a line that holds an event; its time may not come before last.
bool SplitLine(const std::string& line, uint32_t last, ScriptLine* out, std::string* why) {
  std::istringstream words(line);
  std::string timeText;
  // With no verb on the line, verb stays empty and ReadLine reports it as an unknown event.
  words >> timeText >> out->verb;
  long at = 0;
  if (!ParseNumber(timeText, 0x7FFFFFFF, &at)) {
    *why = "a time in milliseconds comes first, not " + Quoted(timeText);
    return false;
  }
  // An equal time is allowed, so several lines can act at the same moment.
  if (at < long(last)) {
    *why = "times must not go backwards (" + std::to_string(at) + " after " + std::to_string(last) +
           ")";
    return false;
  }
  out->at = static_cast<uint32_t>(at);
  out->verb = Lower(out->verb);
  // Takes over where the verb ended, keeping the text as written for type; args are then split
  // from a second stream over the same text.
  std::getline(words, out->rest);
  out->rest = Trim(out->rest);
  std::istringstream rest(out->rest);
  for (std::string w; rest >> w;) out->args.push_back(w);
  return true;
}

// One raw line of the script: its events go to out at its time, which
// becomes *last.
bool ReadLine(const std::string& raw, uint32_t* last, std::vector<TimedInput>* out,
              std::string* why) {
  std::string text = Trim(StripComment(raw));
  // Blank and comment lines succeed without touching *last.
  if (text.empty()) return true;
  ScriptLine line;
  if (!SplitLine(text, *last, &line, why)) return false;
  const Verb* verb = FindVerb(line.verb);
  if (!verb) {
    *why = "unknown event " + Quoted(line.verb) + " (" + VerbNames() + ")";
    return false;
  }
  // Collected apart from out, so a line that fails adds none of its events.
  Events events;
  if (!verb->read(line, &events, why)) return false;
  for (const InputEvent& e : events) out->push_back(TimedInput{line.at, e});
  *last = line.at;
  return true;
}

// Far more than any script needs (some half a million events), and little
// enough to hold: a device or a file that keeps growing is refused, not read
// until memory runs out.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The whole of the file at path, or false with the reason: only a regular
// file is read (a directory, FIFO or device is not an empty script, and a
// FIFO with no writer would wait for ever), and at most kMaxScriptBytes.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error) {
  int fd = -1;
  std::string reason;
  switch (kernel::OpenRegularForReading(path, &fd, &reason)) {
    case kernel::OpenResult::kAbsent:
      *error = "cannot read " + Quoted(path) + ": " + std::strerror(ENOENT);
      return false;
    case kernel::OpenResult::kRefused:
      // The reason begins with the path as given; it is echoed quoted.
      if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
      *error = "cannot read " + Quoted(path) + ": " + reason;
      return false;
    case kernel::OpenResult::kOpened:
      break;
  }
  auto fail = [&](const std::string& why) {
    ::close(fd);
    *error = "cannot read " + Quoted(path) + ": " + why;
    return false;
  };
  char buffer[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (text->size() + size_t(n) > kMaxScriptBytes) {
      return fail("larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
    text->append(buffer, size_t(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<TimedInput>* out, std::string* error) {
  // Old contents go even if parsing fails; after a failure out holds the events of the good lines
  // before the bad one.
  out->clear();
  std::istringstream lines(text);
  std::string raw, why;
  uint32_t last = 0;
  // Blank and comment lines are counted too, so the number matches what an editor shows.
  for (int number = 1; std::getline(lines, raw); ++number) {
    if (!ReadLine(raw, &last, out, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool LoadInputScript(const std::string& path, std::vector<TimedInput>* out, std::string* error) {
  std::string text;
  // This error already names the path, so only parse errors get it added below.
  if (!ReadWholeFile(path, &text, error)) return false;
  if (!ParseInputScript(text, out, error)) {
    *error = Quoted(path) + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace w16
