// What the writer keeps beside a file it saves: the lock file (file_lock.h)
// and, while a save writes into the file itself, the copy of its earlier
// bytes ("<name>.corvalen-kept"). POSIX only.
//
// In a folder other users may write, anything under those names may have
// been put there by another user: it is outside input. It is taken for what
// its name says only where it could have come from the program itself, as
// judged on the descriptor it was opened by (never by a name looked up
// before): a plain file that is no second name of another file (one link);
// and, for a kept copy, no larger than two of the largest files the program
// reads and its heading, beside a file that exists, owned by root, by the
// file's owner or by a user whom the file's mode, group or ACL lets write the
// file, as only such a save makes one, and writable by its owner alone, as
// the program makes its copies. Anything else is passed over.
//
// A name is not a file: a kept copy belongs to the one file its save wrote
// into. Its first line names that file by its identity (its inode, and its
// birth time where the file system keeps one) and gives the lengths of the
// two parts behind it: the file's earlier bytes, and the new bytes the save
// wrote into it. The identity is the first check; then the file's bytes are
// judged against the two parts. The earlier bytes go back only into a file
// that holds what a cut of that save, or of its put-back, can leave: at a
// length such a cut leaves, the new bytes up to a point and the earlier
// bytes after it, block by block (JudgeFileBeside). A file
// that holds the new bytes whole needs nothing put back; anything else (a
// later save's bytes, another tool's, a new file that took the old inode's
// number) is read as it stands. A well-made copy whose heading names
// another file than the one that bears the name is of an earlier file of
// the name (Stale): never put back, and removed where this user may, where
// it is of a user who may write the file that bears the name now, or where
// it is this user's own (another tool put a file in its place that its
// maker may not write: its maker's next open or save removes it). Another
// user's copy of such a file is passed over, and stays.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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

// True when users other than its owner may write a file or folder: its
// group or others have the write bit (with an ACL those bits are its mask,
// the most any named user or group gets).
inline bool OthersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// True when the two are the one file.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the two are the one file, unchanged in between (its inode's
// change time: a file made where another was removed may take its inode).
inline bool SameFileUnchanged(const struct stat& a, const struct stat& b) {
  return SameFile(a, b) && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The trust rule. `found`: what was opened under the name beside the file;
// `file`: the file itself with its access ACL (empty: none), or none where
// only the first part of the rule applies (a lock file, which any user of
// the folder may make).
bool TrustedBesideFile(const struct stat& found, const struct stat* file = nullptr, const std::string& fileAcl = {});

// Removes what bears `path` where `judge` takes it, judged on what was
// opened there (the name not followed, no pipe waited on) and held open
// until it is removed, so that no other file takes its number meanwhile;
// and only while the name still bears it just before. True when it was
// removed.
bool RemoveWhereJudged(const std::filesystem::path& path, const std::function<bool(const struct stat&)>& judge);

// Reads an open file to its end; false where it could not be read or holds
// more than `most` bytes.
bool ReadAllOf(int fd, std::string& bytes, std::uintmax_t most = kMaxTextFileSize);

// The first line of a kept copy of the file open as `file` (a descriptor of
// any kind), whose `earlier` bytes and then `later` (new) bytes follow it:
// "Corvalen kept copy of inode 1234 born 1797319981.131361134, 120 earlier
// and 150 new bytes", or "born unknown" where the file system keeps no birth
// time, and CR LF. Empty where the file can't be looked at.
std::string KeptCopyHeading(int file, size_t earlier, size_t later);
// The longest heading.
inline constexpr std::uintmax_t kMaxKeptHeading = 192;
// The largest kept copy: its heading and two files of the largest size.
inline constexpr std::uintmax_t kMaxKeptCopy = 2 * kMaxTextFileSize + kMaxKeptHeading;

// The two parts of a kept copy behind its heading.
struct KeptBytes {
  std::string_view earlier;  // the file's bytes before the save
  std::string_view later;    // the bytes the save wrote into it
};
// The parts of `copy` when it is a kept copy of `file` (a heading naming
// that file, and the two parts of the lengths it gives, each no larger than
// the largest file the program reads); nothing otherwise. `stale` tells a
// well-made copy of another file apart from anything else.
std::optional<KeptBytes> KeptBytesOf(std::string_view copy, int file, bool* stale = nullptr);

// What a file's bytes are beside a kept copy of its earlier bytes.
enum class KeptVerdict {
  Unknown,  // not judged: the copy or the file could not be read
  Earlier,  // the earlier bytes whole: nothing to put back
  Done,     // the new bytes whole: the save was done, nothing goes back
  Cut,      // torn by a cut of the save: the earlier bytes go back
  Other,    // anything else: read as it stands
};
// The blocks a save's bytes reach the disk by, or a kill leaves them in:
// the system's pages.
inline constexpr size_t kKeptBlock = 4096;
// A save writes the new bytes over the file in two pieces from its start,
// the first ending here; then sets the file's length to theirs; then syncs
// it.
inline constexpr size_t FirstPieceEnd(size_t later) { return later / 2; }
// What a cut can leave of the file:
// - A kill between two of those steps: the new bytes up to the end of a
//   piece and the earlier bytes after it, the file as long as the earlier
//   bytes, or as the end of a piece that grew it.
// - A kill within a piece: the same, cut at a page's end, as the system
//   copies a write into the file (and grows it) a page at a time.
// - A power cut before the sync (ext4 with data=ordered, and file systems
//   alike): each page as the disk last had it, the new, the earlier or one
//   a kill cut, each on its own, in any order; and the file as long as the
//   system last wrote its length down, which it does only once the pages
//   below that length are written: one of the lengths above, or a page's
//   end up to which a growing file was written.
// - A put-back cut in turn (PutEarlierBack): it sets the length first, to
//   the earlier one, growing a shorter file (the new length, after a power
//   cut) a page at a time as a save does; then writes each block that
//   differs whole, which a power cut may tear within (at a sector of it,
//   or anywhere, as a block a save's piece ends in is cut anywhere): the
//   earlier bytes up to a point, then what the block held before.
// So a cut leaves the file
// - as long as the earlier or the new bytes; or as long as a page's end
//   between the two (a save or a put-back that grew the file, cut); or,
//   where the save's first piece grows the file, as long as that piece;
// - with each block of it holding the earlier bytes up to a point (a torn
//   put-back; none elsewhere), then the new bytes up to a point, then the
//   earlier bytes to its end.
// That is Cut. A file of any other length (another tool's edit that took a
// line away, say), or with any other block, is Other.
KeptVerdict JudgeFileBeside(std::string_view file, std::string_view earlier, std::string_view later);

// The name of the copy of a file's earlier bytes.
std::filesystem::path KeptPathOf(const std::filesystem::path& file);

// What stands under the kept copy's name of a file.
struct KeptCopy {
  enum class State {
    None,       // nothing: the file is as it stands
    Trusted,    // a copy left by a save of this file that was cut short
    Stale,      // the copy of an earlier file of the name, of a user who may write the file or this
                // user's own: never put back, removed where one may
    Unvouched,  // a copy of this file whose user may not write it: passed over, and told
    Untrusted,  // anything else: passed over
  };
  State state = State::None;
  bool readable = false;  // a copy whose parts were read (Trusted or Unvouched)
  std::string earlier;    // its parts, when read
  std::string later;
  KeptVerdict verdict = KeptVerdict::Unknown;  // the file judged against them, where both were read
  struct stat copy {};    // the copy as it was judged
  struct stat file {};    // the file beside it, when there is one
};

// Opens what stands under the kept copy's name of `file` (never following a
// link, never waiting on a pipe), judges it, reads its parts where this user
// may, and judges the file's bytes against them where this user may read it.
KeptCopy JudgeKeptCopy(const std::filesystem::path& file);

// The rights of a kept copy of the owner `owner` and the group `group` as the
// copy of a file of the status `file` and the access ACL `fileAcl`: its
// owner alone may write it; the file's owning group, its owner, named users
// and groups and others may read it where the file's effective rights (the
// mask applied) let them read the file, and no one else may; the copy's own
// group, where the file names it not, as others. The mode, which gives the
// copy's group and others their rights without an ACL, and the ACL.
struct KeptRights {
  mode_t mode = 0600;
  std::string acl;
};
KeptRights KeptRightsFor(const struct stat& file, const std::string& fileAcl, uid_t owner, gid_t group);

// Gives a kept copy made by this user the file's group where it may, and
// then the rights KeptRightsFor tells for the owner and group it shows.
void GiveKeptRights(int fd, const struct stat& file, const std::string& fileAcl);

// True where `path` is on a FUSE file system (bindfs, say); false where that
// can't be told.
bool OnFuseFileSystem(const std::filesystem::path& path);

// True where `path` is on a file system that the system of this machine
// keeps itself (ext4, xfs, tmpfs, ...): every lock on it is held on this
// machine, where the system lists it, and whoever makes a file there owns
// it and may give it any rights afterwards. False for any other (FUSE, a
// network file system) and where it can't be told.
bool OnThisMachinesFileSystem(const std::filesystem::path& path);

// True when the kept copy open as `fd`, under the scratch name `name`, as
// the system shows it by both, stands as the copy of a file of the status
// `file` and the access ACL `fileAcl`: every user who may read the file takes
// it for the program's copy (TrustedBesideFile, the rule the readers judge
// by) and may read it; with `exactly`, no one else may read it either. Where
// a file system keeps not the rights a copy is given (a mount that shows
// every file as one user's, or of one mode), it may show them otherwise.
bool KeptCopyStands(int fd, const std::filesystem::path& name, const struct stat& file, const std::string& fileAcl,
                    bool exactly);

}  // namespace corvalen
