// Setting options on the command line: "--speed 20" or "--speed=20" for a
// number, "--melt" and "--no-melt" for a check box. They hold for the run
// they are given to and are never written to control.ini. "--defaults" runs
// every setting with an option at its default unless given. Whatever else the
// command line holds is left for the switches, as it was.
#include <algorithm>
#include <cstdio>

#include "host/host.h"

namespace {

constexpr int16_t kMostSettings = 32;
constexpr int16_t kMostQuoted = 20;  // characters of a bad value shown in a message

struct Override {
  BOOL given;
  WORD value;
};
Override Overrides[kMostSettings];
BOOL UseDefaults;  // "--defaults": a setting not given runs at its default

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameText(LPCSTR a, LPCSTR aEnd, LPCSTR b) {
  for (; a < aEnd; ++a, ++b) {
    if (*b == '\0' || *a != *b) return false;
  }
  return *b == '\0';
}

// The row whose option is the text from name to nameEnd, or -1.
int16_t FindOption(LPCSTR name, LPCSTR nameEnd) {
  for (int16_t i = 0; SaverSettings[i].key && i < kMostSettings; ++i) {
    if (SaverSettings[i].option && SameText(name, nameEnd, SaverSettings[i].option)) return i;
  }
  return -1;
}

// Up to kMostQuoted characters of a word, anything unprintable as '?'.
void Quote(LPCSTR word, LPCSTR wordEnd, LPSTR out) {
  int16_t n = 0;
  for (; word < wordEnd && n < kMostQuoted; ++word, ++n) {
    out[n] = *word >= ' ' && *word <= '~' ? *word : '?';
  }
  if (word < wordEnd) out[n++] = '~';
  out[n] = '\0';
}

// A decimal number of 0 to highest: digits only, no sign, no blanks.
bool ParseValue(LPCSTR text, LPCSTR textEnd, WORD highest, WORD* value) {
  if (text == textEnd || textEnd - text > 5) return false;
  DWORD number = 0;
  for (; text < textEnd; ++text) {
    if (*text < '0' || *text > '9') return false;
    number = number * 10 + static_cast<DWORD>(*text - '0');
  }
  if (number > highest) return false;
  *value = static_cast<WORD>(number);
  return true;
}

void CopyCut(LPCSTR text, LPSTR out, int16_t size) {
  if (size <= 0) return;
  int16_t n = 0;
  for (; text[n] && n < size - 1; ++n) out[n] = text[n];
  out[n] = '\0';
}

struct Word {
  LPCSTR begin;
  LPCSTR end;
};

// Past the last word that fits, the rest of the line is one word, kept as it is.
constexpr int16_t kMostWords = 64;

// The words of the command line, at most kMostWords; returns how many.
int16_t SplitWords(LPCSTR commandLine, Word* words) {
  int16_t count = 0;
  for (LPCSTR p = commandLine; *p;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    LPCSTR begin = p;
    if (count == kMostWords - 1) {
      while (*p) ++p;
    } else {
      while (*p && !IsBlank(*p)) ++p;
    }
    words[count++] = {begin, p};
  }
  return count;
}

// The message problem (a format with one %s) about word, cut to errorSize.
void Report(const Word& word, LPCSTR problem, LPSTR error, int16_t errorSize) {
  char message[160];
  char quoted[kMostQuoted + 2];
  Quote(word.begin, word.end, quoted);
  wsprintf(message, problem, static_cast<LPCSTR>(quoted));
  CopyCut(message, error, errorSize);
}

// The row a word "--name", "--name=value" or "--no-name" names, or -1; the
// name ends at *nameEnd, and *negated says "--no-".
int16_t OptionRow(const Word& word, LPCSTR* nameEnd, bool* negated) {
  *negated = false;
  if (word.end - word.begin < 3 || word.begin[0] != '-' || word.begin[1] != '-') return -1;
  LPCSTR name = word.begin + 2;
  *nameEnd = name;
  while (*nameEnd < word.end && **nameEnd != '=') ++*nameEnd;
  int16_t row = FindOption(name, *nameEnd);
  if (row < 0 && *nameEnd - name > 3 && SameText(name, name + 3, "no-")) {
    row = FindOption(name + 3, *nameEnd);
    *negated = true;
  }
  if (row < 0) return -1;
  // "--no-speed" is no option.
  if (*negated && SaverSettings[row].control != SETTING_CHECK_BOX) return -1;
  return row;
}

enum class Taken { kNo, kYes, kBad };

// The setting option at words[*i], with its value (which may be the next
// word, and then *i moves on to it), into Overrides.
Taken TakeOption(const Word* words, int16_t count, int16_t* i, LPSTR error, int16_t errorSize) {
  const Word& word = words[*i];
  LPCSTR nameEnd = nullptr;
  bool negated = false;
  int16_t row = OptionRow(word, &nameEnd, &negated);
  if (row < 0) {
    if (!SameText(word.begin, word.end, "--defaults")) return Taken::kNo;  // left for the switches
    UseDefaults = TRUE;
    return Taken::kYes;
  }
  const SAVERSETTING& s = SaverSettings[row];
  if (s.control == SETTING_CHECK_BOX) {
    if (nameEnd != word.end) {
      Report(word, "%s: this option takes no value", error, errorSize);
      return Taken::kBad;
    }
    Overrides[row] = {TRUE, static_cast<WORD>(negated ? 0 : 1)};
    return Taken::kYes;
  }
  Word value = {nameEnd + 1, word.end};
  if (nameEnd == word.end) {
    if (*i + 1 >= count) {
      Report(word, "%s: needs a number", error, errorSize);
      return Taken::kBad;
    }
    value = words[++*i];
  }
  WORD number;
  if (!ParseValue(value.begin, value.end, s.highest, &number)) {
    char message[160];
    char bad[kMostQuoted + 2];
    Quote(value.begin, value.end, bad);
    wsprintf(message, "--%s: '%s' is not a number from 0 to %u", s.option, static_cast<LPCSTR>(bad),
             s.highest);
    CopyCut(message, error, errorSize);
    return Taken::kBad;
  }
  Overrides[row] = {TRUE, number};
  return Taken::kYes;
}

// The words kept, one blank between each, back into the command line:
// never longer than before.
void JoinKept(LPSTR commandLine, const Word* words, int16_t count, const bool* kept) {
  LPSTR out = commandLine;
  for (int16_t i = 0; i < count; ++i) {
    if (!kept[i]) continue;
    if (out != commandLine) *out++ = ' ';
    for (LPCSTR p = words[i].begin; p < words[i].end; ++p) *out++ = *p;
  }
  *out = '\0';
}

}  // namespace

BOOL TakeSaverOptions(LPSTR commandLine, LPSTR error, int16_t errorSize) {
  for (Override& o : Overrides) o = {FALSE, 0};
  UseDefaults = FALSE;
  if (error && errorSize > 0) error[0] = '\0';
  if (!commandLine) return TRUE;

  Word words[kMostWords];
  const int16_t count = SplitWords(commandLine, words);
  bool kept[kMostWords];
  bool taken = false;
  for (int16_t i = 0; i < count; ++i) {
    kept[i] = true;
    const int16_t optionWord = i;
    Taken t = TakeOption(words, count, &i, error, errorSize);
    if (t == Taken::kBad) return FALSE;
    if (t == Taken::kNo) continue;
    for (int16_t w = optionWord; w <= i; ++w) kept[w] = false;  // the option and its value
    taken = true;
  }
  if (taken) JoinKept(commandLine, words, count, kept);
  return TRUE;
}

void ApplySaverOptions() {
  for (int16_t i = 0; SaverSettings[i].key && i < kMostSettings; ++i) {
    const SAVERSETTING& s = SaverSettings[i];
    if (Overrides[i].given)
      *s.field = Overrides[i].value;
    else if (UseDefaults && s.option)
      *s.field = s.defaultValue;
  }
}

// The setting options for -help, from the settings table: a line each.
LPCSTR W16ProgramOptionsHelp() {
  static char text[2048];
  size_t used = 0;
  auto add = [&](LPCSTR format, auto... values) {
    int n = std::snprintf(text + used, sizeof text - used, format, values...);
    if (n > 0) used = std::min(sizeof text - 1, used + static_cast<size_t>(n));
  };
  text[0] = '\0';
  char name[64];
  for (int16_t i = 0; SaverSettings[i].key && i < kMostSettings; ++i) {
    const SAVERSETTING& s = SaverSettings[i];
    if (!s.option) continue;
    if (s.control == SETTING_CHECK_BOX) {
      std::snprintf(name, sizeof name, "--[no-]%s", s.option);
      add("  %-17s %s, default %s\n", name, s.key, s.defaultValue ? "on" : "off");
    } else {
      std::snprintf(name, sizeof name, "--%s N", s.option);
      add("  %-17s %s, 0 to %u, default %u\n", name, s.key, s.highest, s.defaultValue);
    }
  }
  add("  %-17s every setting not given runs at its default, not control.ini's\n", "--defaults");
  return text;
}
