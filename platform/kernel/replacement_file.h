// Writing a file that replaces another whole or not at all, so that readers
// see the old file or the new one and a writer killed part way leaves nothing
// readable behind. On Linux the new contents go into an unnamed file in the
// target's folder, which only gets a name when it is complete; where the file
// system has no unnamed files, a named temporary (mode 0600, hidden beside the
// target) is used instead, and one left by a killed writer is removed by the
// next write to the same target. Either way the writer holds a lock on its
// temporary, which is how a later writer tells a dead writer's file from a
// live one's.
#pragma once

#include <sys/types.h>

#include <string>

namespace w16::kernel {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { Discard(); }  // a file not committed is thrown away
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Starts the file that will replace target, which must be a regular file or
  // a name not yet taken (see ResolveWriteTarget). mode is the mode it gets.
  bool Begin(const std::string& target, mode_t mode, std::string* error);
  // Where the contents go, between Begin and Commit.
  int fd() const { return fd_; }
  // Writes all of data to fd(); false (errno set) when it could not.
  bool Write(const void* data, size_t size);
  // Makes the contents durable and puts them in place of the target.
  bool Commit(std::string* error);
  void Discard();

  // For tests: behave as on a file system without unnamed files.
  static void UseNamedTemporaries(bool named);

 private:
  std::string target_;
  std::string temporary_;  // its name while it has one
  int fd_ = -1;
  mode_t mode_ = 0600;
};

// The prefix of the temporaries written for target ("dir/.name.w16-").
std::string TemporaryPrefix(const std::string& target);

}  // namespace w16::kernel
