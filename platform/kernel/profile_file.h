// A profile file held as its lines, each keeping its original bytes and line
// ending, so that an edit rewrites only the lines it touches and every other
// byte of the file comes back out exactly as it went in: comments, unknown
// lines, garbage, CRLF or LF, a missing final newline.
//
// Reading rules: a line whose trimmed text starts with '[' and has a ']' is a
// section header, named by the trimmed text between them; ';' starts a
// comment; any other line with '=' is `key=value`, both sides trimmed. Lines
// before the first header belong to no section. Names match without regard to
// case, and the first matching section, and in it the first matching key, wins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::kernel {

// Section and key names compare without case: ASCII and code page 1252 letters.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

class ProfileFile {
 public:
  static ProfileFile Parse(std::string_view bytes);
  std::string Bytes() const;

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Key names of the first matching section, each name once, in file order.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // Section names, each once, in file order.
  std::vector<std::string> SectionNames() const;

  // Replaces the value of the key's first line in place, or adds `key=value`
  // after the section's last key line, or adds the section at the end.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key from the first matching section.
  void RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name, header and lines.
  void RemoveSection(std::string_view section);

 private:
  enum class Kind { kOther, kBlank, kSection, kKey };
  struct Line {
    std::string text;    // the line's bytes, without its ending
    std::string ending;  // "\n", "\r\n", or "" for a last line without newline
    Kind kind = Kind::kOther;
    std::string name;       // of a section header or key line, trimmed
    size_t valueBegin = 0;  // of a key line: where the trimmed value lies in text
    size_t valueEnd = 0;
  };

  static void Classify(Line& line, bool first);
  std::optional<size_t> FindSection(std::string_view section) const;
  size_t SectionEnd(size_t header) const;  // index past the section's last line
  std::string LineEnding() const;          // the file's dominant line ending
  void InsertLine(size_t at, std::string text);
  void EraseLines(size_t begin, size_t end);

  std::vector<Line> lines_;
};

}  // namespace w16::kernel
