/*
 * Cuts a profile into lines, looks names up by scanning them and edits them in place. Parse splits
 * the bytes and has Classify derive a kind, a name and a value range from a line's text; lookups
 * then use these derived fields. There is no index: FindSection and SectionEnd bound the scan on
 * each call. Code that changes a line's text must run Classify on it again, and InsertLine and
 * EraseLines look after the final newline.
 */
#include "kernel/profile_file.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace w16::kernel {

namespace {

// No '\n' here, as Parse has already cut there. A stray '\r' can still end a text, as in a last
// line "a=1\r" without newline; it is trimmed off the value but stays in the bytes.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xE9 becomes 0xC9. 0xF7 is the division sign; folding it would make it equal to 0xD7, the
  // multiplication sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // a-grave .. thorn
  switch (c) {
    case 0x9A:
      return 0x8A;  // s-caron
    case 0x9C:
      return 0x8C;  // oe
    case 0x9E:
      return 0x8E;  // z-caron
    case 0xFF:
      return 0x9F;  // y-diaeresis
    default:
      return c;
  }
}

// [begin, end) of text with the blanks at both ends left off.
std::pair<size_t, size_t> TrimmedRange(std::string_view text, size_t begin, size_t end) {
  while (begin < end && kBlanks.find(text[begin]) != std::string_view::npos) ++begin;
  while (end > begin && kBlanks.find(text[end - 1]) != std::string_view::npos) --end;
  return {begin, end};
}

std::string Trimmed(std::string_view text, size_t begin, size_t end) {
  auto [b, e] = TrimmedRange(text, begin, end);
  return std::string(text.substr(b, e - b));
}

}  // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) == FoldCase(static_cast<unsigned char>(y));
  });
}

ProfileFile ProfileFile::Parse(std::string_view bytes) {
  ProfileFile file;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t newline = bytes.find('\n', pos);
    Line line;
    if (newline == std::string_view::npos) {
      line.text = bytes.substr(pos);
      pos = bytes.size();
    } else {
      // An immediate newline at pos 0 has no byte before it; without the first test the index
      // would wrap around. For "a=1\r\n" newline is 4 and the text gets 4 - 0 - 1 = 3 bytes.
      bool crlf = newline > pos && bytes[newline - 1] == '\r';
      line.text = bytes.substr(pos, newline - pos - (crlf ? 1 : 0));
      line.ending = crlf ? "\r\n" : "\n";
      pos = newline + 1;
    }
    Classify(line, file.lines_.empty());
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::string ProfileFile::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.text + line.ending;
  return bytes;
}

void ProfileFile::Classify(Line& line, bool first) {
  std::string_view text = line.text;
  // The mark is skipped for reading but stays in text, so the offsets below count from the start
  // of the whole line, mark included.
  size_t start = first && text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  auto [begin, end] = TrimmedRange(text, start, text.size());
  line.kind = Kind::kOther;
  line.name.clear();
  if (begin == end) {
    line.kind = Kind::kBlank;
  } else if (text[begin] == '[') {
    // A header without its ']' is no header: the line stays as it is, opaque.
    size_t close = text.find(']', begin);
    if (close != std::string_view::npos && close < end) {
      line.kind = Kind::kSection;
      line.name = Trimmed(text, begin + 1, close);
    }
  } else if (text[begin] != ';') {
    // The first '=' splits, so "a=b=c" is key "a" with value "b=c". In "Key = a b " the '=' is at
    // 4 and the trimmed value is [6, 9).
    size_t equals = text.find('=', begin);
    if (equals != std::string_view::npos && equals < end) {
      line.kind = Kind::kKey;
      line.name = Trimmed(text, begin, equals);
      std::tie(line.valueBegin, line.valueEnd) = TrimmedRange(text, equals + 1, end);
    }
  }
}

std::optional<size_t> ProfileFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::kSection && ProfileNamesEqual(lines_[i].name, section)) return i;
  }
  return std::nullopt;
}

size_t ProfileFile::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::kSection) ++i;
  return i;
}

std::string ProfileFile::LineEnding() const {
  size_t crlf = 0;
  size_t lf = 0;
  for (const Line& line : lines_) {
    if (line.ending == "\r\n") ++crlf;
    if (line.ending == "\n") ++lf;
  }
  // A tie goes to "\n", which also covers an empty file and one whose single line has no ending.
  return crlf > lf ? "\r\n" : "\n";
}

std::optional<std::string> ProfileFile::Value(std::string_view section,
                                              std::string_view key) const {
  std::optional<size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kKey && ProfileNamesEqual(line.name, key)) {
      // An empty value comes back as an empty string, so callers can tell "key=" from a key that
      // is not there.
      return line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    }
  }
  return std::nullopt;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  std::optional<size_t> header = FindSection(section);
  if (!header) return names;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Kind::kKey) continue;
    auto same = [&](const std::string& name) { return ProfileNamesEqual(name, line.name); };
    if (std::none_of(names.begin(), names.end(), same)) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ProfileFile::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind != Kind::kSection) continue;
    auto same = [&](const std::string& name) { return ProfileNamesEqual(name, line.name); };
    if (std::none_of(names.begin(), names.end(), same)) names.push_back(line.name);
  }
  return names;
}

void ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  std::string keyLine = std::string(key) + "=" + std::string(value);
  std::optional<size_t> header = FindSection(section);
  if (!header) {
    // A new section is set off from the one before it by a blank line, so the
    // file stays easy to read and edit by hand.
    if (!lines_.empty() && lines_.back().kind != Kind::kBlank) InsertLine(lines_.size(), "");
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), keyLine);
    return;
  }
  // Starting at the header puts the first key of an empty section right below it. Otherwise the
  // new line follows the last key: with keys at 1 and 2 and a blank line at 3, it goes in at 3 and
  // the blank moves down.
  size_t lastKey = *header;
  for (size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i) {
    Line& line = lines_[i];
    if (line.kind != Kind::kKey) continue;
    if (ProfileNamesEqual(line.name, key)) {
      // Only the value changes: the key's spelling and the blanks around stay.
      line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
      // The new value may differ in length, so the stored range has to be derived again.
      Classify(line, i == 0);
      return;
    }
    lastKey = i;
  }
  InsertLine(lastKey + 1, keyLine);
}

void ProfileFile::RemoveKey(std::string_view section, std::string_view key) {
  std::optional<size_t> header = FindSection(section);
  if (!header) return;
  // Walks backwards so an erase shifts just the lines already visited. With the header at 0 and
  // the end at 3, i takes 2 and then 1.
  for (size_t i = SectionEnd(*header); i-- > *header + 1;) {
    if (lines_[i].kind == Kind::kKey && ProfileNamesEqual(lines_[i].name, key)) {
      EraseLines(i, i + 1);
    }
  }
}

void ProfileFile::RemoveSection(std::string_view section) {
  // Each pass erases the header it found, so the loop ends once no match is left.
  while (std::optional<size_t> header = FindSection(section)) {
    EraseLines(*header, SectionEnd(*header));
  }
}

void ProfileFile::InsertLine(size_t at, std::string text) {
  Line line;
  line.text = std::move(text);
  line.ending = LineEnding();
  // A file that ended without a newline still does: the new last line takes
  // that place and the line before it gets an ending.
  if (at > 0 && lines_[at - 1].ending.empty()) std::swap(line.ending, lines_[at - 1].ending);
  Classify(line, at == 0);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void ProfileFile::EraseLines(size_t begin, size_t end) {
  // Keep a missing final newline missing when the last line goes.
  if (end == lines_.size() && begin > 0 && lines_[end - 1].ending.empty()) {
    // "[a]\nx=1" without x thus becomes "[a]", not "[a]\n".
    lines_[begin - 1].ending.clear();
  }
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace w16::kernel
