// Help files: plain text in topics, each with a context number, a title and
// its paragraphs (the format is described in docs/help-format.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace w16::user {

struct HelpTopic {
  uint32_t context = 0;
  std::string title;
  std::string body;  // paragraphs separated by a blank line ("\n\n"), list items by "\n"
};

// Every topic the text holds, in order; lines that fit no rule are kept as
// body text, so a damaged file still shows what it can.
std::vector<HelpTopic> ParseHelpText(const std::string& text);
// The topic with this context in the file; nothing when the file cannot be
// read or has no such topic. Only a regular file is read, without waiting on
// it: anything else (a FIFO, a folder) is named on stderr and read as none.
std::optional<HelpTopic> FindHelpTopic(const std::string& path, uint32_t context);

}  // namespace w16::user
