/*
 * Looks up one help topic by its number in a plain text file. FindHelpTopic reads the file into
 * memory, ParseHelpText splits it into topics at their header lines, and BodyBuilder reflows the
 * lines of each body into paragraphs. Nothing is kept between calls, so each lookup reads and
 * parses the file again.
 */
#include "user/help_file.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "kernel/file_target.h"

namespace w16::user {

namespace {

// Text past this many bytes is ignored rather than refused, so a topic beyond it is not found.
constexpr size_t kMaxFileSize = 1 << 20;

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// "[topic 9000]" gives 9000.
std::optional<uint32_t> TopicHeader(const std::string& line) {
  static const std::string kOpen = "[topic ";
  // The two extra characters are at least one for the number and the closing bracket, so "[topic
  // ]" is no header.
  if (line.size() < kOpen.size() + 2 || line.compare(0, kOpen.size(), kOpen) != 0 ||
      line.back() != ']')
    return std::nullopt;
  std::string number = Trim(line.substr(kOpen.size(), line.size() - kOpen.size() - 1));
  // Ten digits are enough for 4294967295, the largest 32-bit value, and cannot overflow the 64-bit
  // sum. The check after the loop refuses 4294967296 and above.
  if (number.empty() || number.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : number) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// Joins the lines of each paragraph; a line that starts with "- " is a list
// item and stands on a line of its own.
class BodyBuilder {
 public:
  void Line(const std::string& raw) {
    std::string line = Trim(raw);
    if (line.empty()) {
      // The break is just noted here and written with the next text, so blank lines at the start
      // or end leave no trace and several in a row count as one.
      gap_ = !body_.empty();
      inParagraph_ = false;
      return;
    }
    bool item = line.rfind("- ", 0) == 0;
    // The lines "a", "b", a blank, "- c", "- d" become "a b", an empty line, then "- c" and "- d"
    // on their own lines. A plain line after an item joins that item.
    if (!body_.empty()) {
      if (gap_)
        body_ += "\n\n";
      else if (item || !inParagraph_)
        body_ += "\n";
      else
        body_ += " ";
    }
    gap_ = false;
    inParagraph_ = true;
    body_ += line;
  }
  std::string Take() { return std::move(body_); }

 private:
  std::string body_;
  bool gap_ = false;
  bool inParagraph_ = false;
};

}  // namespace

std::vector<HelpTopic> ParseHelpText(const std::string& text) {
  std::vector<HelpTopic> topics;
  std::istringstream in(text);
  std::string raw;
  BodyBuilder body;
  bool inTopic = false, expectTitle = false;
  auto finish = [&] {
    if (inTopic) topics.back().body = body.Take();
  };
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trim(raw);
    // Skipped before anything else sees it, so a comment inside a paragraph does not split it as a
    // blank line would.
    if (!line.empty() && line[0] == '#') continue;
    if (auto context = TopicHeader(line)) {
      // Must come before the push_back: the collected body belongs to the topic that is still
      // last.
      finish();
      topics.push_back(HelpTopic{*context, "", ""});
      inTopic = true;
      expectTitle = true;
      continue;
    }
    if (!inTopic) continue;
    // A title counts just as the first text after the header; later, a line starting with "title:"
    // is part of the body.
    if (expectTitle && line.rfind("title:", 0) == 0) {
      topics.back().title = Trim(line.substr(6));
      expectTitle = false;
      continue;
    }
    if (!line.empty()) expectTitle = false;
    body.Line(raw);
  }
  finish();
  return topics;
}

std::optional<HelpTopic> FindHelpTopic(const std::string& path, uint32_t context) {
  int fd = -1;
  std::string error;
  switch (kernel::OpenRegularForReading(path, &fd, &error)) {
    case kernel::OpenResult::kAbsent:
      return std::nullopt;
    case kernel::OpenResult::kRefused:
      // A refused file is reported, while an absent one quietly gives no topic.
      std::fprintf(stderr, "w16: help: %s\n", error.c_str());
      return std::nullopt;
    case kernel::OpenResult::kOpened:
      break;
  }
  std::string text(kMaxFileSize, '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = read(fd, text.data() + got, text.size() - got);
    // An interrupted read is tried again; end of file or another error ends the loop with what has
    // arrived.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(got);
  // If a number occurs twice, the first topic in the file wins.
  for (HelpTopic& t : ParseHelpText(text))
    if (t.context == context) return std::move(t);
  return std::nullopt;
}

}  // namespace w16::user
