// What the writer keeps beside a file it saves: the lock file (file_lock.h)
// and, while a save writes into the file itself, the copy of its earlier
// bytes ("<name>.corvalen-kept"). POSIX only.
//
// In a folder other users may write, anything under those names may have
// been put there by another user: it is outside input. It is taken for what
// its name says only where it could have come from the program itself, as
// judged on the descriptor it was opened by (never by a name looked up
// before): a plain file that is no second name of another file (one link);
// and, for a kept copy, no larger than the largest file the program reads
// and its heading, beside a file that exists, owned by root, by the file's
// owner or by a user whom the file's mode, group or ACL lets write the file,
// as only such a save makes one, and writable by its owner alone, as the
// program makes its copies. Anything else is passed over.
//
// A name is not a file: a kept copy belongs to the one file its save wrote
// into. Its first line names that file by its identity (its inode, and its
// birth time where the file system keeps one), and it goes back only into
// the file that bears that identity, never into a file made or put under
// the name since.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text_file.h"

namespace corvalen {

// A file descriptor, closed when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int opened) : fd(opened) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// True when the two are the one file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The trust rule. `found`: what was opened under the name beside the file;
// `file`: the file itself with its access ACL (empty: none), or none where
// only the first part of the rule applies (a lock file, which any user of
// the folder may make).
bool TrustedBesideFile(const struct stat& found, const struct stat* file = nullptr, const std::string& fileAcl = {});

// Reads an open file to its end; false where it could not be read or holds
// more than `most` bytes.
bool ReadAllOf(int fd, std::string& bytes, std::uintmax_t most = kMaxTextFileSize);

// The first line of a kept copy of the file open as `file` (a descriptor of
// any kind): "Corvalen kept copy of inode 1234 born 1797319981.131361134",
// or "born unknown" where the file system keeps no birth time, and CR LF.
std::string KeptCopyHeading(int file);
// The longest heading.
inline constexpr std::uintmax_t kMaxKeptHeading = 96;
// The bytes of a kept copy behind its heading, when `copy` begins with the
// heading of a kept copy of `file`; nothing otherwise. `stale` tells the
// heading of another file apart from no heading at all.
std::optional<std::string_view> KeptBytesOf(std::string_view copy, int file, bool* stale = nullptr);

// The name of the copy of a file's earlier bytes.
std::filesystem::path KeptPathOf(const std::filesystem::path& file);

// What stands under the kept copy's name of a file.
struct KeptCopy {
  enum class State {
    None,       // nothing: the file is as it stands
    Trusted,    // a copy left by a save of this file that was cut short
    Stale,      // the copy of an earlier file of the name: never put back, removed where one may
    Untrusted,  // anything else: passed over
  };
  State state = State::None;
  bool readable = false;  // a trusted copy whose bytes were read
  std::string bytes;      // its bytes behind its heading, when read
  struct stat copy {};    // the copy as it was judged
  struct stat file {};    // the file beside it, when there is one
};

// Opens what stands under the kept copy's name of `file` (never following a
// link, never waiting on a pipe), judges it and reads a trusted copy's bytes
// where this user may.
KeptCopy JudgeKeptCopy(const std::filesystem::path& file);

// The rights of a kept copy made by this user as the copy of a file of the
// status `file` and the access ACL `fileAcl`: its owner alone may write it;
// the file's owning group, its owner, named users and groups and others may
// read it where the file's effective rights (the mask applied) let them
// read the file, and no one else may.
void GiveKeptRights(int fd, const struct stat& file, const std::string& fileAcl);

}  // namespace corvalen
