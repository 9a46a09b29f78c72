/*
 * Decides which files are savers by reading their ELF headers, and never runs them. A scan goes
 * through the folders in order and passes each visible entry to ReadSaverName, which walks from
 * the ELF header to the section table, the name table and finally the description, then checks the
 * text. A failed check at any step yields nullopt, so a file that is no saver is passed over
 * without an error. Nothing is cached between calls, so each scan reads the disk afresh.
 */
#include "saver_catalog.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace saverctl {

namespace {

// Built at run time so that this program's own file does not carry it.
std::string Marker() { return std::string("SCRNSAVE") + " :"; }

// Ignores case. The size test comes first because std::equal here takes no end for b and would
// read past a shorter one.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Exactly size bytes at offset, or false.
bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    // pread may return fewer bytes than asked, hence the loop. It leaves the descriptor's position
    // alone, so every offset counts from the start of the file.
    ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero means end of file: a header pointing beyond the file's end fails here.
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// The contents of the program's .w16_description section (w16/module.h),
// found from the ELF header and the section headers: a few kilobytes read
// from any file, however large, and nothing from what is not a program.
template <typename Header, typename Section>
std::optional<std::string> DescriptionOf(int fd, const Header& header) {
  // Sizes come from the file itself, so these limits bound what gets allocated before anything is
  // read.
  constexpr size_t kMaxSections = 4096, kMaxNames = 1 << 16, kMaxDescription = 256;
  // The table is read straight into an array of Section, so the entry size must match exactly. The
  // last test keeps the index into sections in range.
  if (header.e_shentsize != sizeof(Section) || header.e_shnum == 0 ||
      header.e_shnum > kMaxSections || header.e_shstrndx >= header.e_shnum)
    return std::nullopt;
  std::vector<Section> sections(header.e_shnum);
  if (!ReadAt(fd, sections.data(), sections.size() * sizeof(Section), header.e_shoff))
    return std::nullopt;
  const Section& names = sections[header.e_shstrndx];
  if (names.sh_size == 0 || names.sh_size > kMaxNames) return std::nullopt;
  std::string nameTable(names.sh_size, '\0');
  if (!ReadAt(fd, nameTable.data(), nameTable.size(), names.sh_offset)) return std::nullopt;
  const std::string wanted = ".w16_description";
  for (const Section& section : sections) {
    // Comparing 17 characters, the 16 of the name and its terminator, rejects longer names such as
    // ".w16_description2". The offset test comes first because compare throws when the position
    // lies past the end.
    if (section.sh_name >= nameTable.size() ||
        nameTable.compare(section.sh_name, wanted.size() + 1, wanted.c_str(), wanted.size() + 1) !=
            0)
      continue;
    // The first section of this name decides; a later one is not tried.
    if (section.sh_type != SHT_PROGBITS || section.sh_size == 0 ||
        section.sh_size > kMaxDescription)
      return std::nullopt;
    std::string bytes(section.sh_size, '\0');
    if (!ReadAt(fd, bytes.data(), bytes.size(), section.sh_offset)) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

std::optional<std::string> ReadDescriptionSection(int fd) {
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(fd, ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
    return std::nullopt;
  // Programs of this machine only: its byte order is the one saverctl reads.
  const unsigned char native =
      std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  if (ident[EI_DATA] != native) return std::nullopt;
  if (ident[EI_CLASS] == ELFCLASS64) {
    Elf64_Ehdr header;
    if (!ReadAt(fd, &header, sizeof header, 0)) return std::nullopt;
    return DescriptionOf<Elf64_Ehdr, Elf64_Shdr>(fd, header);
  }
  if (ident[EI_CLASS] == ELFCLASS32) {
    Elf32_Ehdr header;
    if (!ReadAt(fd, &header, sizeof header, 0)) return std::nullopt;
    return DescriptionOf<Elf32_Ehdr, Elf32_Shdr>(fd, header);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSaverName(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
    return std::nullopt;
  // Should the path have become a FIFO since stat, O_NONBLOCK keeps open from waiting for a
  // writer.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> section = ReadDescriptionSection(fd);
  close(fd);
  if (!section) return std::nullopt;
  // The description: the marker, then a printable name, then its terminator.
  const std::string marker = Marker();
  if (section->compare(0, marker.size(), marker) != 0) return std::nullopt;
  size_t end = section->find('\0', marker.size());
  // The marker takes 10 bytes, so for "Dripfall" the terminator is at 18 and the name has 8
  // characters. Empty names and those over 64 are refused; bytes after the terminator are ignored.
  if (end == std::string::npos || end == marker.size() || end - marker.size() > 64)
    return std::nullopt;
  std::string name = section->substr(marker.size(), end - marker.size());
  for (char c : name)
    if (!std::isprint(static_cast<unsigned char>(c))) return std::nullopt;
  return name;
}

std::vector<Saver> FindSavers(const std::vector<std::string>& folders) {
  std::vector<Saver> found;
  for (const std::string& folder : folders) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting makes the winner among files with the same name the
    // same on every run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      std::string path = folder + "/" + n;
      // Folder order is priority: with "Dripfall" already found, a "dripfall" from a later folder
      // is dropped.
      if (auto name = ReadSaverName(path); name && !FindSaver(found, *name))
        found.push_back({*name, path});
    }
  }
  // Byte order, so capitals sort before small letters: "Zed" precedes "apple".
  std::sort(found.begin(), found.end(),
            [](const Saver& a, const Saver& b) { return a.name < b.name; });
  return found;
}

// Returns a copy, so the result stays valid when the caller passes a temporary list, as Lookup
// does.
std::optional<Saver> FindSaver(const std::vector<Saver>& savers, const std::string& name) {
  for (const Saver& s : savers)
    if (SameName(s.name, name)) return s;
  return std::nullopt;
}

}  // namespace saverctl
