// The profile reader and writer on any bytes: what is read comes back out
// byte for byte, and a value written is the value read back.
#include <cstdlib>
#include <string>
#include <string_view>

#include "kernel/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using w16::kernel::ProfileFile;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProfileFile file = ProfileFile::Parse(bytes);
  if (file.Bytes() != bytes) std::abort();
  for (const std::string& section : file.SectionNames())
    for (const std::string& key : file.KeyNames(section)) (void)file.Value(section, key);

  // A value such as the dialogs write: one line, kept as given but for blanks at its ends.
  std::string value(bytes.substr(0, 40));
  for (char& c : value)
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '\f' || c == '\v') c = '_';
  file.SetValue("ScreenSaver", "Password", value);
  ProfileFile again = ProfileFile::Parse(file.Bytes());
  if (again.Value("ScreenSaver", "Password") != value) std::abort();
  again.RemoveSection("ScreenSaver");
  if (ProfileFile::Parse(again.Bytes()).Value("ScreenSaver", "Password")) std::abort();
  return 0;
}
