#include "text_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "file_lock.h"

#if __has_include(<unistd.h>) && __has_include(<sys/stat.h>)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "beside_files.h"
#include "file_rights.h"
#define CORVALEN_HAVE_POSIX 1
#endif


namespace corvalen {
namespace {

namespace fs = std::filesystem;

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five undefined bytes, which
// stand for the control characters of the same number.
constexpr std::array<char32_t, 32> kHigh1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; returns false when it is not valid.
bool NextUtf8(std::string_view s, size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  int len = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
    min = 0x10000;
  } else {
    return false;
  }
  if (i + static_cast<size_t>(len) > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<size_t>(len);
  return true;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  char32_t c = 0;
  while (i < s.size())
    if (!NextUtf8(s, i, c)) return false;
  return true;
}

// The scratch file of a write: the target's name, a dot, six hexadecimal
// digits and ".tmp", beside the target.
constexpr size_t kScratchDigits = 6;

fs::path ScratchPath(const fs::path& target) {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<unsigned> dist(0, 0xFFFFFF);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%06x.tmp", dist(gen));
  fs::path p = target;
  p += suffix;
  return p;
}

bool IsScratchNameOf(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + 1 + kScratchDigits + 4 || !name.starts_with(base) || !name.ends_with(".tmp"))
    return false;
  name.remove_prefix(base.size());
  if (name.front() != '.') return false;
  for (size_t i = 1; i <= kScratchDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

#ifdef CORVALEN_HAVE_POSIX
// How many scratch names of their own a user has beside a target
// (OwnScratchPath): enough for a few copies of theirs at work at once, or a
// few writes killed within a minute.
constexpr int kOwnScratchNames = 8;

bool RemovedOwnStaleScratch(const fs::path& path);
fs::path OwnScratchPath(const fs::path& target, int index);

// A fresh file at `path`, never an existing one, open for reading and
// writing: made with `mode` less the umask, or, with `unmasked`, with
// `mode` whatever the umask where it may be (OpenUnmasked).
int MakeFreshFile(const fs::path& path, unsigned mode, bool unmasked, bool* masked) {
  constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  if (unmasked) return OpenUnmasked(path, kFlags, static_cast<mode_t>(mode), masked);
  return ::open(path.c_str(), kFlags, static_cast<mode_t>(mode));
}
#endif

// A write killed between its scratch file and its rename leaves the scratch
// file; the next write of the same file by its user removes those a minute
// old (a younger one may be another copy's write in progress). What another
// user has at such a name is that user's, in a folder others may write:
// it stays. Where the folder's names can't be listed (a folder users may
// only add to, mode 1733), this user's own scratch names are looked at,
// every one.
void RemoveStaleScratchFiles(const fs::path& target) {
  const std::string base = target.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsScratchNameOf(it->path().filename().string(), base)) continue;
#ifdef CORVALEN_HAVE_POSIX
    RemovedOwnStaleScratch(it->path());
#else
    std::error_code e;
    if (!fs::is_regular_file(fs::symlink_status(it->path(), e))) continue;
    const auto written = fs::last_write_time(it->path(), e);
    if (!e && fs::file_time_type::clock::now() - written >= std::chrono::minutes(1)) fs::remove(it->path(), e);
#endif
  }
#ifdef CORVALEN_HAVE_POSIX
  if (ec)
    for (int index = 0; index < kOwnScratchNames; ++index) RemovedOwnStaleScratch(OwnScratchPath(target, index));
#endif
}

#ifdef CORVALEN_HAVE_POSIX

// The `index`-th of this user's own scratch names (0 to kOwnScratchNames -
// 1): the target's name, a dot, six hexadecimal digits that this user's
// number and the index give, and ".tmp". A write takes the first it may
// (MakeOwnScratchFile); one killed meanwhile leaves its scratch file there,
// and the next finds it by that name where this user may not list the
// folder's names (a folder users may only add to, mode 1733). A write
// killed within a minute of another one's kill, or a copy of this user's
// that makes a lock file while another does (before either holds the
// lock), takes the next.
fs::path OwnScratchPath(const fs::path& target, int index) {
  const auto user = static_cast<std::uint32_t>(::geteuid());
  const std::uint32_t mixed = (user * 2654435761u) ^ (static_cast<std::uint32_t>(index) * 0x9E3779B9u);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%06x.tmp", static_cast<unsigned>(mixed >> 8) & 0xFFFFFFu);
  fs::path p = target;
  p += suffix;
  return p;
}

// True when `path` bore a scratch file of this user's that a killed write
// left a minute ago or more, and it was removed: a plain file of one name.
bool RemovedOwnStaleScratch(const fs::path& path) {
  return RemoveWhereJudged(path, [](const struct stat& st) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() && now.tv_sec - st.st_mtim.tv_sec >= 60;
  });
}

}  // namespace

// Under the first of this user's own scratch names that is free, or bears
// this user's scratch file that a killed write left (removed first); one
// that bears anything else (a younger scratch file of this user's, another
// user's file) is passed over. Under another scratch name where every one
// is taken.
int MakeOwnScratchFile(const fs::path& target, unsigned mode, fs::path& made, bool unmasked, bool* masked) {
  for (int index = 0; index < kOwnScratchNames; ++index) {
    made = OwnScratchPath(target, index);
    int fd = MakeFreshFile(made, mode, unmasked, masked);
    if (fd >= 0 || errno != EEXIST) return fd;
    // A look at what bears the name may leave another word in errno.
    if (!RemovedOwnStaleScratch(made)) continue;
    fd = MakeFreshFile(made, mode, unmasked, masked);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return MakeScratchFile(target, mode, made, unmasked, masked);
}

namespace {

// The file to be replaced, when there is one.
struct Replaced {
  bool exists = false;
  struct stat st {};
};

// A file may be replaced when the user may write it and it has a write bit
// at all: a file without one is marked as not to be changed, and root, whom
// the system lets write anything, leaves it too.
FileError CheckReplaced(const fs::path& target, Replaced& old) {
  if (::stat(target.c_str(), &old.st) != 0) return errno == ENOENT ? FileError::None : FileError::Unwritable;
  old.exists = true;
  if (!S_ISREG(old.st.st_mode)) return FileError::Unwritable;
  if ((old.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return FileError::Unwritable;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return FileError::Unwritable;
  return FileError::None;
}

// The new file's rights as the old file's: its mode, and its access ACL;
// false where the system refused either. The mode gives the owning group
// its own rights (never the ACL's mask) until the ACL is set, so that the
// new file never has wider rights than the old.
bool KeepRights(int fd, const fs::path& target, mode_t mode) {
  const AccessAcl acl = AccessAclOf(target);
  if (!acl.value.empty()) {
    if (const int group = OwningGroupBits(acl.value); group >= 0)
      mode = static_cast<mode_t>((mode & ~static_cast<mode_t>(S_IRWXG)) | static_cast<mode_t>(group));
  }
  if (::fchmod(fd, mode) != 0) return false;
  // Sets the mask, and with it the group bits, as the old file had them; or
  // removes an ACL the new file took from its folder's default, which the
  // old file did not have.
  return (acl.value.empty() && !acl.known) || SetAccessAcl(fd, acl.value);
}

// Why the system refused a write of this thread last (its errno; 0 where
// it told nothing), and the file that write was to replace: for the
// message (WriteFailureReason).
struct Refusal {
  fs::path target;
  int error = 0;
  // A save into the file itself was refused: its folder's file system does
  // not keep the rights of the copy of its earlier bytes (KeptCopyStands);
  // or, where the copy could be made only with the umask applied, the
  // umask (`umask`, where known) took rights from it that no one but the
  // owner the file system shows may give back.
  bool copysRightsNotKept = false;
  bool copysRightsCutByUmask = false;
  std::optional<mode_t> umask;
};
Refusal& LastRefusal() {
  thread_local Refusal refusal;
  return refusal;
}

// `done`; where not, why the system refused is kept (the first refusal of
// a write: what failed after it may have failed for it).
bool Told(bool done) {
  if (!done && LastRefusal().error == 0) LastRefusal().error = errno;
  return done;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Told(false);
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// After the rename, so that the new name survives a power cut. The file is
// in place by now: a folder the system can't sync changes nothing of that.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// --- Writing into the file itself ------------------------------------------
// Where a replace can't keep the file's owner, group, mode or ACL (another
// user's file, a group the user is no member of, a mount that shows every
// file as one user's), or the folder forbids it (a sticky folder and another
// user's file), the new bytes go into the file itself: its owner, group,
// mode and ACL stay as they are. Never into a file that has another name. The old bytes are
// first kept aside, in a copy beside the file under its name and
// ".corvalen-kept" (written under a scratch name, synced and renamed into
// place, so it stands only whole), and the copy is removed once the new bytes
// are synced. A write killed meanwhile leaves the copy: the next open or save
// of the file, holding its lock, puts the old bytes back and removes it.

std::function<void(std::string_view)>& StepHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

void Step(std::string_view step) {
  if (StepHook()) StepHook()(step);
}

bool WriteAt(int fd, const char* data, size_t size, off_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Told(false);
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The file's bytes become `bytes`: written over it from the start in two
// pieces, cut to their length and synced (a kept copy goes only after
// that). JudgeFileBeside knows the lengths and bytes each of these steps
// can leave.
bool Overwrite(int fd, const std::string& bytes) {
  const size_t half = FirstPieceEnd(bytes.size());
  if (!WriteAt(fd, bytes.data(), half, 0)) return false;
  Step("half written");
  if (!WriteAt(fd, bytes.data() + half, bytes.size() - half, static_cast<off_t>(half))) return false;
  if (!Told(::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0)) return false;
  Step("written");
  return Told(::fsync(fd) == 0);
}

// True when this user may remove the kept copy `copy`: a sticky folder lets
// only the copy's owner, the folder's owner (and root) remove it.
bool MayRemove(const fs::path& file, const struct stat& copy) {
  const fs::path folder = FolderOf(file);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  const uid_t me = ::geteuid();
  return (dir.st_mode & S_ISVTX) == 0 || me == 0 || copy.st_uid == me || dir.st_uid == me;
}

// Removes the kept copy `copy` as judged, by its name, where the name still
// bears it; false where the system refused.
bool RemoveJudgedCopy(const fs::path& keptPath, const struct stat& copy) {
  struct stat named {};
  return ::lstat(keptPath.c_str(), &named) != 0 || !SameFile(named, copy) || ::unlink(keptPath.c_str()) == 0 ||
         errno == ENOENT;
}

// The earlier bytes go back into the file open as `fd`, which holds `now`,
// as JudgeFileBeside found it Cut. Every step leaves a file it would find
// so again, for a cut of this step to be put back in turn: first the length
// (cut to the earlier bytes, or those beyond the file's end written on to
// it, which a cut leaves at the end of a page), then each block that
// differs, the last first, whole (a block torn as it is written holds the
// earlier bytes up to a point and what it held before after it).
bool PutEarlierBack(int fd, std::string_view now, std::string_view earlier) {
  const size_t size = now.size();
  if (size > earlier.size() && ::ftruncate(fd, static_cast<off_t>(earlier.size())) != 0) return false;
  if (size < earlier.size() &&
      !WriteAt(fd, earlier.data() + size, earlier.size() - size, static_cast<off_t>(size)))
    return false;
  for (size_t end = std::min(size, earlier.size()); end > 0;) {
    const size_t begin = (end - 1) / kKeptBlock * kKeptBlock;
    if (now.substr(begin, end - begin) != earlier.substr(begin, end - begin)) {
      if (!WriteAt(fd, earlier.data() + begin, end - begin, static_cast<off_t>(begin))) return false;
      Step("block put back");
    }
    end = begin;
  }
  return ::fsync(fd) == 0;
}

// Under the file's lock: the earlier bytes that a cut save kept aside
// (`kept`, as judged) go back into the file where it holds what a cut of that
// save can leave, and the copy is removed. A file that holds anything else
// is left as it stands, and the copy removed where this user may. The copy
// of an earlier file of the name goes where this user may remove it, and is
// never put back. Anything under the copy's name that is not to be trusted
// is passed over. KeptUnreadable when a copy of this file stands that this
// user may not read; KeptCopy when one that has to go back can't be put
// back or removed by this user.
// A copy of an earlier file of the name (Stale) goes where this user may
// remove it, as it was judged.
void RemoveStaleCopy(const fs::path& target, const KeptCopy& kept) {
  const fs::path keptPath = KeptPathOf(target);
  if (kept.state == KeptCopy::State::Stale && MayRemove(keptPath, kept.copy))
    static_cast<void>(RemoveJudgedCopy(keptPath, kept.copy));
}

FileError RestoreKept(const fs::path& target, bool durable, const KeptCopy& kept) {
  RemoveStaleCopy(target, kept);
  if (kept.state != KeptCopy::State::Trusted) return FileError::None;
  const fs::path keptPath = KeptPathOf(target);
  if (!kept.readable) return FileError::KeptUnreadable;
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? FileError::None : FileError::KeptCopy;
  struct stat st {};
  std::string now;
  // Into the file it was judged beside, and no other; judged again on what
  // it holds now.
  const bool same = ::fstat(fd, &st) == 0 && SameFile(st, kept.file);
  const bool read = same && ReadAllOf(fd, now);
  const KeptVerdict verdict = read ? JudgeFileBeside(now, kept.earlier, kept.later) : KeptVerdict::Unknown;
  const bool putBack = verdict == KeptVerdict::Cut;
  FileError error = FileError::None;
  if (!same) {
    // Another file bears the name now: nothing of the copy goes into it.
  } else if (!read) {
    error = FileError::KeptCopy;
  } else if (!MayRemove(keptPath, kept.copy)) {
    // Left for its user or the folder's owner; needed only by a torn file.
    error = putBack ? FileError::KeptCopy : FileError::None;
  } else if (putBack && !PutEarlierBack(fd, now, kept.earlier)) {
    error = FileError::Unwritable;
  } else if (!RemoveJudgedCopy(keptPath, kept.copy)) {
    error = putBack ? FileError::KeptCopy : FileError::None;
  } else if (durable) {
    SyncFolder(FolderOf(target));
  }
  ::close(fd);
  return error;
}

// True when a save may not write into the file of the status `file`: one
// with another name besides, in any folder. Its other names are read and
// saved without this save's lock and never see its kept copy: a read by one
// of them would get the file torn without a word, and a save cut short would
// leave it torn for them. (In a folder others may write, the name may also
// be a second name of a third user's file put there.)
bool SecondNameBarred(const struct stat& file) { return file.st_nlink > 1; }

// What the file open as `fd` held before a save (`earlier`) goes back into
// it, whatever it holds now; synced.
bool PutAllBack(int fd, std::string_view earlier) {
  std::string now;
  return ::lseek(fd, 0, SEEK_SET) == 0 && ReadAllOf(fd, now) && PutEarlierBack(fd, now, earlier);
}

// A save wrote into the file open as `fd`, which another program took away
// from its name meanwhile: what it held goes back into it, and the save is
// not done. ReplacedMeanwhile where another file bears the name now
// (`borne`), RemovedMeanwhile where none does; WrittenElsewhere where what
// it held could not be put back into a file that still has a name.
FileError TakenAwayMeanwhile(int fd, std::string_view earlier, bool borne) {
  struct stat st {};
  if (!PutAllBack(fd, earlier) && !(::fstat(fd, &st) == 0 && st.st_nlink == 0)) return FileError::WrittenElsewhere;
  return borne ? FileError::ReplacedMeanwhile : FileError::RemovedMeanwhile;
}

// A fresh scratch file for the copy of the earlier bytes of the file of the
// status `file` and the access ACL `fileAcl`, beside `target`, given its
// rights, where it stands as the system shows it (KeptCopyStands): -1 where
// none can be made or none stands, and then none is left.
//
// A file system that shows every file as one user's (bindfs
// --force-user) lets no one else change a file's rights once it is made,
// but makes it with the rights it is asked for: there the copy is made
// again, with the rights KeptRightsFor tells for the owner and group the
// first one showed, whatever the umask, and taken where it stands and no
// one but the readers of the file may read it. Where it does not (a mount
// that shows every file of one mode), no copy is made: the save is refused
// before the file is touched (Refusal::copysRightsNotKept; where the copy
// could be made only with the umask applied, and shows the rights the
// umask left it, the umask is the cause).
int MakeKeptCopy(const fs::path& target, const struct stat& file, const std::string& fileAcl, fs::path& scratch) {
  int fd = MakeOwnScratchFile(target, 0600, scratch);
  if (!Told(fd >= 0)) return -1;
  GiveKeptRights(fd, file, fileAcl);
  if (KeptCopyStands(fd, scratch, file, fileAcl, false)) return fd;
  struct stat first {};
  const bool shown = ::fstat(fd, &first) == 0;
  ::close(fd);
  ::unlink(scratch.c_str());
  if (shown) {
    const mode_t mode = KeptRightsFor(file, fileAcl, first.st_uid, first.st_gid).mode;
    bool masked = false;
    fd = MakeOwnScratchFile(target, mode, scratch, true, &masked);
    if (!Told(fd >= 0)) return -1;
    if (KeptCopyStands(fd, scratch, file, fileAcl, true)) return fd;
    struct stat again {};
    const std::optional<mode_t> umask = ProcessUmask();
    const auto cut = [&umask, mode](mode_t shownMode) {
      return shownMode != mode && (umask ? shownMode == (mode & ~*umask) : (shownMode & ~mode) == 0);
    };
    if (masked && ::fstat(fd, &again) == 0 && cut(again.st_mode & 07777)) {
      LastRefusal().copysRightsCutByUmask = true;
      LastRefusal().umask = umask;
    }
    ::close(fd);
    ::unlink(scratch.c_str());
  }
  LastRefusal().copysRightsNotKept = true;
  return -1;
}

// Writes the new bytes into the file itself, the old ones kept aside.
FileError WriteInPlace(const fs::path& target, const Replaced& old, const std::string& bytes, bool durable) {
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return FileError::Unwritable;
  struct stat st {};
  std::string before;
  bool ok = ::fstat(fd, &st) == 0 && SameFile(st, old.st) && !SecondNameBarred(st) && ReadAllOf(fd, before);
  // The old bytes aside, whole before the file is touched.
  fs::path scratch;
  const int keptFd = ok ? MakeKeptCopy(target, st, AccessAclOf(fd).value, scratch) : -1;
  if (!ok || keptFd < 0) {
    ::close(fd);
    return FileError::Unwritable;
  }
  // Headed by the file's identity: the copy goes back into this file alone,
  // and only where it holds what a cut of this save can leave.
  const std::string heading = KeptCopyHeading(fd, before.size(), bytes.size());
  struct stat copy {};
  bool kept = !heading.empty() && WriteAll(keptFd, heading) && WriteAll(keptFd, before) && WriteAll(keptFd, bytes) &&
              Told(::fsync(keptFd) == 0) && ::fstat(keptFd, &copy) == 0;
  kept = Told(::close(keptFd) == 0) && kept;
  Step("kept written");
  const fs::path keptPath = KeptPathOf(target);
  // In the place of anything that stood under the copy's name (passed over
  // as no copy of a save); where this user may not replace it (another
  // user's in a sticky folder, a folder), nothing is written.
  int refused = 0;
  if (kept && ::rename(scratch.c_str(), keptPath.c_str()) != 0) {
    refused = errno;
    kept = false;
  }
  if (!kept) {
    ::unlink(scratch.c_str());
    ::close(fd);
    const bool inTheWay = refused == EPERM || refused == EACCES || refused == EISDIR || refused == ENOTEMPTY ||
                          refused == EEXIST || refused == EBUSY;
    return inTheWay ? FileError::KeptCopy : FileError::Unwritable;
  }
  SyncFolder(FolderOf(target));
  Step("kept");
  ok = Overwrite(fd, bytes);
  // A write that failed part way: the old bytes go back at once.
  if (!ok && !PutAllBack(fd, before)) {
    ::close(fd);
    return FileError::Unwritable;  // the kept copy stays, for the next open to put back
  }
  // The name bears the file written still? Another program (the owner's
  // editor, which saves by a rename and keeps the file as its backup) may
  // have taken the file away from it meanwhile: then the bytes went into a
  // file that no one opens by that name; what it held goes back, and the
  // save is not done. Looked at while the file is open, so that no new file
  // takes its inode.
  FileError error = ok ? FileError::None : FileError::Unwritable;
  if (ok) {
    struct stat named {};
    const bool borne = ::lstat(target.c_str(), &named) == 0 || errno != ENOENT;
    if (!borne || !SameFile(named, st)) error = TakenAwayMeanwhile(fd, before, borne);
  }
  ::close(fd);
  Step("synced");
  // Its own copy, and no file that took its name meanwhile: it belongs to
  // the file it was made for, whether or not that file still bears the name.
  // Where what that file held could not be put back, the copy keeps it.
  if (error != FileError::WrittenElsewhere) static_cast<void>(RemoveJudgedCopy(keptPath, copy));
  if (durable) SyncFolder(FolderOf(target));
  return error;
}

FileError Replace(const fs::path& target, const std::string& bytes, bool durable) {
  if (const FileError restored = RestoreKept(target, durable, JudgeKeptCopy(target)); restored != FileError::None)
    return restored;
  Replaced old;
  if (const FileError refused = CheckReplaced(target, old); refused != FileError::None) return refused;
  RemoveStaleScratchFiles(target);
  // And those of a replace of its stale lock file ("<name>.lock.XXXXXX.tmp"):
  // this user's fresh lock file, or another user's stale one that came out
  // of its place, where that replace was killed.
  RemoveStaleScratchFiles(LockPathOf(target));

  // A fresh file, never an existing one; in the place of an existing file
  // it is the user's alone until it takes that file's mode.
  fs::path scratch;
  const int fd = MakeOwnScratchFile(target, old.exists ? 0600 : 0666, scratch);
  if (!Told(fd >= 0)) return FileError::Unwritable;
  bool ok = true;
  if (old.exists) {
    // The owner where the user may give it (root; the group for a member
    // of it), each only where the new file does not show it already; then
    // the mode, which a change of owner may have cut, and the ACL. Where
    // the new file can't have the old one's owner, group, mode or ACL
    // (another user's file; a mount that shows every file as one user's
    // and lets no one else change that), the bytes go into the old file
    // itself.
    GiveOwnerAndGroup(fd, old.st.st_uid, old.st.st_gid);
    struct stat made {};
    if (::fstat(fd, &made) != 0 || made.st_uid != old.st.st_uid || made.st_gid != old.st.st_gid ||
        !KeepRights(fd, target, old.st.st_mode & 07777)) {
      ::close(fd);
      ::unlink(scratch.c_str());
      return WriteInPlace(target, old, bytes, durable);
    }
  }
  ok = ok && WriteAll(fd, bytes);
  if (ok && durable) ok = Told(::fsync(fd) == 0);
  ok = Told(::close(fd) == 0) && ok;
  if (ok) ok = ::rename(scratch.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(scratch.c_str());
    return FileError::Unwritable;
  }
  if (durable) SyncFolder(FolderOf(target));
  return FileError::None;
}

#else

FileError Replace(const fs::path& target, const std::string& bytes, bool) {
  std::error_code ec;
  if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) return FileError::Unwritable;
  if (fs::exists(target, ec) && (fs::status(target, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
    return FileError::Unwritable;
  RemoveStaleScratchFiles(target);
  fs::path scratch;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 16 && !f; ++attempt) {
    scratch = ScratchPath(target);
    f = std::fopen(scratch.string().c_str(), "wbx");
  }
  if (!f) return FileError::Unwritable;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    const auto mode = fs::status(target, ec).permissions();
    if (!ec) fs::permissions(scratch, mode, ec);
    fs::rename(scratch, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(scratch, ec);
    return FileError::Unwritable;
  }
  return FileError::None;
}

#endif

// The writer: links followed, the file's lock held, the file replaced.
FileError WriteFile(const fs::path& path, const std::vector<std::string>& lines, bool durable) {
#ifdef CORVALEN_HAVE_POSIX
  LastRefusal() = {};
#endif
  const std::string bytes = TextFileBytes(lines);
  fs::path target;
  if (const FileError error = FollowLinks(path, target); error != FileError::None) return error;
  const FileLock lock(target);
  if (!lock) return lock.error();
#ifdef CORVALEN_HAVE_POSIX
  LastRefusal().target = target;
#endif
  const FileError error = Replace(target, bytes, durable);
  // Written; but where another file bears the lock's name by now (put there
  // by a user who may write the folder), another holder may have changed
  // the file meanwhile, and this save may have undone that change.
  if (error == FileError::None && !lock.Kept()) return FileError::LockLost;
  return error;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0 && kHigh1252[b - 0x80]) c = kHigh1252[b - 0x80];
    AppendUtf8(out, c);
  }
  return out;
}

bool EncodeWindows1252(std::string_view utf8, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (!NextUtf8(utf8, i, c)) return false;
    // The five undefined bytes stand for the control characters of their
    // number, and go back as those bytes.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c < 0xA0 && kHigh1252[c - 0x80] == 0)) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    for (size_t k = 0; k < kHigh1252.size(); ++k) {
      if (kHigh1252[k] == c) {
        out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

namespace {

// The file's bytes as they stand. A missing file (or a link to none) is
// Missing; a path the system can't follow (links in a circle, a folder that
// can't be searched) is Unreadable, never an empty file.
#ifdef CORVALEN_HAVE_POSIX
// How often a file found missing on a FUSE file system is looked for again,
// at once and then after a pause that doubles from a millisecond (about an
// eighth of a second in all). There the system finds a name and opens what
// it found in two calls to the file system, and a save that puts a new file
// at the name between the two makes the open find nothing: the name is told
// missing for a moment, though a file bears it all along. Elsewhere a file
// put at a name takes it in one step, and a missing file is told at once.
constexpr int kLooksForAMissingFile = 8;

// The file opened to be read; -1, with errno, where it can't be.
int OpenToRead(const fs::path& path) {
  const auto open = [&path] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); };
  int fd = open();
  if (fd >= 0 || errno != ENOENT) return fd;
  // The file the name leads to, its links followed, is judged by its folder;
  // the name by its own where they can't be (there too a link or file may
  // be found and gone by the time it is looked at).
  fs::path target;
  if (FollowLinksToRead(path, target) != FileError::None) target = path;
  if (!OnFuseFileSystem(FolderOf(target))) {
    errno = ENOENT;
    return -1;
  }
  for (int look = 0; look < kLooksForAMissingFile; ++look) {
    if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1 << (look - 1)));
    Step("looked again");
    if ((fd = open()) >= 0 || errno != ENOENT) break;
  }
  return fd;
}

// Judged as it was opened, and never waited on: what bears the name may
// change hands between a look and the open (a pipe, in a folder others may
// write).
FileError ReadFileBytes(const fs::path& path, std::string& bytes) {
  const int fd = OpenToRead(path);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileError::Missing : FileError::Unreadable;
  struct stat st {};
  FileError error = FileError::None;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    error = FileError::Unreadable;
  } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileSize) {
    error = FileError::TooLarge;
  } else if (!ReadAllOf(fd, bytes)) {
    // It grew past the largest file the program reads while it was read.
    error = bytes.size() > kMaxTextFileSize ? FileError::TooLarge : FileError::Unreadable;
  }
  ::close(fd);
  return error;
}
#else
FileError ReadFileBytes(const fs::path& path, std::string& bytes) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return FileError::Missing;
  if (ec || !fs::is_regular_file(status)) return FileError::Unreadable;
  const auto size = fs::file_size(path, ec);
  if (ec) return FileError::Unreadable;
  if (size > kMaxTextFileSize) return FileError::TooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError::Unreadable;
  bytes.assign(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size()) || in.bad()) return FileError::Unreadable;
  return FileError::None;
}
#endif

#ifdef CORVALEN_HAVE_POSIX
bool SameState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// True while the name bears the file of the status `st`, unchanged since.
bool StillStands(const fs::path& path, const struct stat& st) {
  struct stat now {};
  return ::lstat(path.c_str(), &now) == 0 && SameFileUnchanged(now, st);
}

// How often a read tries for bytes that no save wrote into meanwhile, before
// it waits for the file's lock; and, where the lock is not to be had, before
// it gives the file as it stands.
constexpr int kReadTries = 5;

// One try at reading the file whole: its bytes, and whether they settled (it
// held the same bytes, its state unchanged, when read again) and a kept copy
// stood after they were read.
struct ReadTry {
  bool done = false;  // an error that no further try changes, or no look beside the file to be had
  bool copyStood = false;
  bool settled = false;
};

ReadTry TryReadWhole(const fs::path& path, fs::path& target, std::string& bytes, FileError& error) {
  ReadTry tried;
  struct stat before {};
  const bool looked = ::stat(path.c_str(), &before) == 0;
  error = ReadFileBytes(path, bytes);
  Step("read");
  tried.done = (error != FileError::None && error != FileError::Unreadable) ||
               FollowLinksToRead(path, target) != FileError::None;
  if (tried.done) return tried;
  struct stat st {};
  tried.copyStood = ::lstat(KeptPathOf(target).c_str(), &st) == 0;
  Step("looked");
  std::string again;
  struct stat after {};
  tried.settled = looked && ReadFileBytes(path, again) == error && again == bytes &&
                  ::stat(path.c_str(), &after) == 0 && SameState(before, after);
  return tried;
}

// The file's bytes, whole, and, where a save that wrote into it was cut
// short and left its kept copy, the earlier bytes, put back first where
// this user may. `mayBeTorn`: the file was read as it stands beside a copy
// of a cut save that was passed over, and holds what that cut can leave; or
// it was written into each time it was read, and its lock was not to be had.
//
// A save that writes into the file names its kept copy before it touches
// the file and removes it only once the new bytes are synced: bytes read
// while no copy stands after them are whole where the file still holds
// them. Where it holds others by then (a save began or ended meanwhile: it
// is read again, its state and its bytes alike), they are read again; after
// a few tries (one save after another), and where a copy stands, under the
// file's lock, which every save holds while it writes.
FileError ReadWholeBytes(const fs::path& path, std::string& bytes, bool& mayBeTorn) {
  FileError error = FileError::None;
  fs::path target;
  for (int attempt = 0; attempt < kReadTries; ++attempt) {
    const ReadTry tried = TryReadWhole(path, target, bytes, error);
    if (tried.done || (tried.settled && !tried.copyStood)) return error;
    if (tried.copyStood) break;
  }
  KeptCopy kept;
  FileError restored = FileError::KeptCopy;
  {
    // A save in progress holds the lock: it is waited for. The file is read
    // under it, whole. A thread that holds the lock already (a change that
    // reads the file it writes) takes it again at once.
    const FileLock lock(target);
    kept = JudgeKeptCopy(target);
    if (lock) {
      restored = RestoreKept(target, true, kept);
    } else if (kept.copy.st_uid == ::geteuid()) {
      // This user's own copy of a file that no longer bears the name goes
      // where they may not change the file that does, and so take no lock:
      // no save of theirs can need it.
      RemoveStaleCopy(target, kept);
    }
    if (kept.state == KeptCopy::State::Trusted && restored != FileError::None) {
      // A copy this user can't put back: the earlier bytes are read from
      // it where the file is torn.
      if (!kept.readable) return FileError::KeptUnreadable;
      if (kept.verdict == KeptVerdict::Cut) {
        bytes = std::move(kept.earlier);
        return FileError::None;
      }
    }
    mayBeTorn = kept.state == KeptCopy::State::Unvouched && kept.verdict == KeptVerdict::Cut;
    if (lock) return ReadFileBytes(path, bytes);
  }
  // The lock not had (another holder kept it past the wait, or none can be
  // had here): read as the file stands, once it is unchanged while it is
  // read, and no save of a user who may write it is under way beside it (its
  // copy stands, the file holds neither its earlier nor its new bytes whole,
  // and a writer holds the lock). A copy whose save is over (no writer holds
  // the lock) beside bytes that no cut of it can leave (another tool's edit
  // since) is no save under way: the file is read as it stands. A file that
  // never settles is given as last read, and said to be maybe torn.
  for (int attempt = 0; attempt < kReadTries; ++attempt) {
    const ReadTry tried = TryReadWhole(path, target, bytes, error);
    if (tried.done) return error;
    if (!tried.settled) continue;
    if (!tried.copyStood) return error;
    const KeptCopy beside = JudgeKeptCopy(target);
    if (beside.state != KeptCopy::State::Trusted ||
        (beside.readable && (bytes == beside.earlier || bytes == beside.later)))
      return error;
    // Judged after the bytes were read: a save that wrote into them meanwhile
    // still holds the lock, or was cut and left this copy, which they are a
    // cut of; a later save would have taken this copy's place.
    if (beside.readable && JudgeFileBeside(bytes, beside.earlier, beside.later) == KeptVerdict::Other &&
        !AWriterHoldsTheLock(target) && StillStands(KeptPathOf(target), beside.copy))
      return error;
  }
  mayBeTorn = true;
  return error;
}
#else
FileError ReadWholeBytes(const fs::path& path, std::string& bytes, bool&) { return ReadFileBytes(path, bytes); }
#endif

}  // namespace

TextFile ReadTextFile(const std::filesystem::path& path) {
  TextFile r;
  std::string bytes;
  if ((r.error = ReadWholeBytes(path, bytes, r.mayBeTorn)) != FileError::None) return r;
  r.lines = TextLines(bytes);
  return r;
}

std::vector<std::string> TextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  const std::string text = DecodeText(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& l : lines) {
    joined += l;
    joined += "\r\n";
  }
  // A text that Windows-1252 cannot hold, or whose 1252 bytes would read
  // back as other text (they form UTF-8, or begin like its byte order mark),
  // is written as UTF-8 behind a byte order mark: nothing is lost or changed.
  std::string bytes;
  if (!EncodeWindows1252(joined, bytes) || DecodeText(bytes) != joined) bytes = "\xEF\xBB\xBF" + joined;
  return bytes;
}

#ifdef CORVALEN_HAVE_POSIX
int MakeScratchFile(const std::filesystem::path& target, unsigned mode, std::filesystem::path& made, bool unmasked,
                    bool* masked) {
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    made = ScratchPath(target);
    fd = MakeFreshFile(made, mode, unmasked, masked);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}
#endif

void SetInPlaceStepHook(std::function<void(std::string_view step)> hook) {
#ifdef CORVALEN_HAVE_POSIX
  StepHook() = std::move(hook);
#else
  static_cast<void>(hook);
#endif
}

FileError WriteTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return WriteFile(path, lines, true);
}

FileError WriteWorkingFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return WriteFile(path, lines, false);
}

FileError CreateIfMissing(const std::filesystem::path& path) {
  // Through a link only where a save would follow it.
  fs::path target;
  if (const FileError error = FollowLinks(path, target); error != FileError::None) return error;
#ifdef CORVALEN_HAVE_POSIX
  // Made only where nothing bears the name: whatever came there meanwhile (a
  // link, a pipe) is neither followed nor waited on.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? FileError::None : FileError::Unwritable;
  return ::close(fd) == 0 ? FileError::None : FileError::Unwritable;
#else
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) return FileError::None;
  std::FILE* f = std::fopen(target.string().c_str(), "ab");
  if (!f) return FileError::Unwritable;
  return std::fclose(f) == 0 ? FileError::None : FileError::Unwritable;
#endif
}

FileError RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ec ? FileError::Unwritable : FileError::None;
}

bool HoldsControlCharacter(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x20 || b == 0x7F) return true;
    // U+0080 to U+009F: C2 80 to C2 9F.
    if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return true;
  }
  return false;
}

namespace {

// "5 seconds", "1 second", "0.2 seconds".
std::string WaitText(std::chrono::milliseconds wait) {
  const long long tenths = (wait.count() + 50) / 100;
  std::string number = std::to_string(tenths / 10);
  if (tenths % 10 != 0) number += "." + std::to_string(tenths % 10);
  return number + (tenths == 10 ? " second" : " seconds");
}

#ifdef CORVALEN_HAVE_POSIX
// A user by name, or by number where the system knows no name.
std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string buffer(4096, '\0');
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return "\"" + std::string(found->pw_name) + "\"";
  return "number " + std::to_string(uid);
}

// The link of another user that a save did not follow, in a few words.
std::string UntrustedLinkReason(const fs::path& path) {
  fs::path link;
  const FileError followed = FollowLinks(path, link);
  struct stat st {};
  if (followed != FileError::UntrustedLink || ::lstat(link.c_str(), &st) != 0)
    return "its name is a link that is not followed";
  std::error_code ec;
  const fs::path to = fs::read_symlink(link, ec);
  return "its name \"" + link.string() + "\" is a link of the user " + UserName(st.st_uid) + " to \"" +
         to.string() + "\" in a folder other users may write, and such a link is not followed";
}

// A copy of a file's earlier bytes whose user may not write the file (a
// user who had the right and lost it, or one who never had it: the copy
// does not tell).
constexpr const char* kNotPutBack = " was not put back, as that user may not write the file";

// The kept copy of a save that was cut short, which this user can't put
// back; or what stands under its name, which this user may not replace.
std::string KeptCopyReason(const fs::path& path) {
  fs::path target;
  if (FollowLinksToRead(path, target) != FileError::None) target = path;
  const fs::path keptPath = KeptPathOf(target);
  const std::string quoted = "\"" + keptPath.string() + "\"";
  struct stat st {};
  if (::lstat(keptPath.c_str(), &st) != 0) return "the copy " + quoted + " of its earlier bytes stood in the way";
  const std::string whose = " of the user " + UserName(st.st_uid);
  const KeptCopy kept = JudgeKeptCopy(target);
  const std::string inTheWay = " stands where the copy of its earlier bytes is kept while it is saved, and you may not "
                               "replace it; ";
  const std::string openOnce = "its user or the folder's owner has to open or save the file once";
  switch (kept.state) {
    case KeptCopy::State::Stale:
      return "the copy " + quoted + whose + " of the earlier bytes of another file that bore its name" + inTheWay +
             "it has to be removed";
    case KeptCopy::State::Unvouched:
      return "the copy " + quoted + whose + " of its earlier bytes, left by a save that was cut short," + kNotPutBack +
             "; it" + inTheWay + "it has to be removed";
    case KeptCopy::State::Trusted:
      if (!kept.readable)
        return "the copy " + quoted + whose + " of its earlier bytes, left by a save that was cut short, can't be "
               "read by you; " + openOnce;
      if (kept.verdict == KeptVerdict::Cut || kept.verdict == KeptVerdict::Unknown)
        return "the copy " + quoted + whose + " of its earlier bytes, left by a save that was cut short, can't be put "
               "back or removed by you; " + openOnce;
      return "the copy " + quoted + whose + " of its earlier bytes, left by a save that was cut short and no longer "
             "needed," + inTheWay + openOnce;
    case KeptCopy::State::None:
    case KeptCopy::State::Untrusted:
      break;
  }
  return (S_ISDIR(st.st_mode) ? "a folder " + quoted : quoted) + whose + ", which is no copy the program made," +
         inTheWay + "it has to be removed";
}

// The copy beside a file that may be torn, which was not put back; where
// none such stands, the writes into the file while it was read.
std::string TornReason(const fs::path& path) {
  fs::path target;
  if (FollowLinksToRead(path, target) != FileError::None) target = path;
  const KeptCopy judged = JudgeKeptCopy(target);
  if (judged.state != KeptCopy::State::Unvouched || judged.verdict != KeptVerdict::Cut)
    return "it was written into each time it was read, and its lock could not be had to read it whole";
  const fs::path kept = KeptPathOf(target);
  struct stat st {};
  const std::string whose = ::lstat(kept.c_str(), &st) == 0 ? " of the user " + UserName(st.st_uid) : "";
  return "the copy \"" + kept.string() + "\"" + whose +
         " of its earlier bytes, left beside it by a save that was cut short," + kNotPutBack;
}

// True when a save writes into the file itself (Replace): a new file of
// this user's could not have its owner and group.
bool SavedInPlace(const struct stat& file, const fs::path& folder) {
  const uid_t me = ::geteuid();
  if (me == 0) return false;
  if (file.st_uid != me) return true;
  if (file.st_gid == ::getegid()) return false;
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISGID) != 0 && dir.st_gid == file.st_gid) return false;
  std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  return std::find(groups.begin(), groups.end(), file.st_gid) == groups.end();
}

// True when the name is longer than its folder takes.
bool NameTooLong(const fs::path& name) {
  const long longest = ::pathconf(FolderOf(name).c_str(), _PC_NAME_MAX);
  return name.filename().string().size() > static_cast<size_t>(longest > 0 ? longest : 255);
}
#else
std::string KeptCopyReason(const fs::path&) { return "the copy of its earlier bytes can't be put back"; }
std::string TornReason(const fs::path&) { return "the copy of its earlier bytes was not put back"; }
std::string UntrustedLinkReason(const fs::path&) { return "its name is a link that is not followed"; }
#endif

// The file a name leads to, its links followed; the name itself where they
// can't be.
fs::path NamedFile(const fs::path& path) {
  fs::path target;
  return FollowLinks(path, target) == FileError::None ? target : path;
}

// "<what> "<path>" could not be written: <why>". A file named by its full
// path keeps it, as the user chose it; one named from the current folder,
// which the user may not know, is named by its name and the full path of its
// folder.
std::string NotWritten(const std::string& what, const fs::path& path, FileError error) {
  std::string named = "\"" + path.string() + "\" could not be written";
  if (!path.is_absolute())
    named = "\"" + path.filename().string() + "\" could not be written in the folder \"" + FullFolderOf(path) + "\"";
  return what + " " + named + ": " + WriteFailureReason(error, path);
}

// The file a save wrote into that no longer bears the name `path`, where
// what it held could not be put back: the copy of that beside the name
// stays, until an open or save of the name finds it of another file and
// removes it.
std::string WrittenElsewhereAccount(const std::string& path) {
  std::string account = "That file, which no longer bears the name, was changed by this save";
#ifdef CORVALEN_HAVE_POSIX
  account += "; what it held is kept in \"" + KeptPathOf(NamedFile(path)).string() + "\", until an open or save of \"" +
             path + "\" removes it";
#endif
  return account + ".";
}

// "<what> "<path>" was written, but ...": a save whose lock file no longer
// bore its name at its end.
std::string LockLostMessage(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\" was written, but its lock file \"" + LockPathOf(NamedFile(path)).string() +
         "\" was replaced or removed while it was saved, as any user who may write the folder can do: the file may "
         "have been changed by another user meanwhile, and either that change or this save may be lost. Check the "
         "file.";
}

}  // namespace

std::string FolderBarredReason(const std::filesystem::path& file) {
#ifdef CORVALEN_HAVE_POSIX
  const fs::path folder = FolderOf(file);
  // A folder removed while the program works in it takes no file.
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0 && st.st_nlink == 0) return "the folder does not exist";
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  if (errno == EROFS) return "the disk it is on can't be written";
  if (errno == ENOENT) return "the folder does not exist";
  return "you may not write in that folder";
#else
  static_cast<void>(file);
  return {};
#endif
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::string FullFolderOf(const std::filesystem::path& file) {
  std::error_code ec;
  fs::path folder = fs::absolute(file, ec).parent_path();
  if (ec) folder = FolderOf(file);
  return folder.lexically_normal().string();
}

std::string OwnerOf(const std::filesystem::path& path) {
#ifdef CORVALEN_HAVE_POSIX
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return "the user " + UserName(st.st_uid);
#else
  static_cast<void>(path);
#endif
  return {};
}

std::string FileErrorMessage(FileError error, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  switch (error) {
    case FileError::None:
      return {};
    case FileError::Missing:
      return "The file " + quoted + " does not exist.";
    case FileError::TooLarge:
      return "The file " + quoted + " is too large to be a file of this program.";
    case FileError::Unreadable:
      return "The file " + quoted + " could not be read.";
    case FileError::Unwritable:
      return NotWritten("The file", path, error) + ". Any earlier file of that name is unchanged.";
    case FileError::Locked:
      return "The file " + quoted + " is in use by another copy of the program or another user: it was not written "
             "after one of them kept it for " + WaitText(FileLockWait()) + ", and any earlier file of that name is unchanged. "
             "Please try again.";
    case FileError::StaleLock:
      return "The file " + quoted + " was not written: " + LockInTheWayReason(path) +
             ". Any earlier file of that name is unchanged.";
    case FileError::UntrustedLink:
      return "The file " + quoted + " was not written: " + UntrustedLinkReason(path) +
             ". Any earlier file of that name is unchanged.";
    case FileError::KeptCopy:
      return "The file " + quoted + " was not written: " + KeptCopyReason(path) +
             ". Any earlier file of that name is unchanged.";
    case FileError::KeptUnreadable:
      return "The file " + quoted + " could not be read: " + KeptCopyReason(path) + ".";
    case FileError::LockLost:
      return LockLostMessage("The file", path);
    case FileError::ReplacedMeanwhile:
      return NotWritten("The file", path, error) + ". The file that now bears its name was left as it is; save again.";
    case FileError::RemovedMeanwhile:
      return NotWritten("The file", path, error) + ". Saving again makes it anew.";
    case FileError::WrittenElsewhere:
      return NotWritten("The file", path, error) + ". " + WrittenElsewhereAccount(path) + " Save again.";
  }
  return {};
}

std::string TornFileMessage(const std::string& path) {
  return "The file \"" + path + "\" may be torn: " + TornReason(path) +
         ". It is shown as it stands; check it before you rely on it.";
}

std::string WriteFailureReason(FileError error, const std::filesystem::path& path) {
  if (error == FileError::TooLarge) return "the file is too large to be a file of this program";
  if (error == FileError::Locked)
    return "another copy of the program or another user had it in use for " + WaitText(FileLockWait());
  if (error == FileError::StaleLock) return LockInTheWayReason(path);
  if (error == FileError::UntrustedLink) return UntrustedLinkReason(path);
  if (error == FileError::KeptCopy || error == FileError::KeptUnreadable) return KeptCopyReason(path);
  if (error == FileError::ReplacedMeanwhile)
    return "the file was replaced by another program while it was being saved";
  if (error == FileError::RemovedMeanwhile) return "another program removed the file while it was being saved";
  if (error == FileError::WrittenElsewhere)
    return "another program moved the file away from its name while it was being saved, and what it held could not "
           "be put back into it";
  const std::string unreadable = "the file can't be read to keep its earlier bytes";
#ifdef CORVALEN_HAVE_POSIX
  fs::path target;
  if (FollowLinks(path, target) != FileError::None)
    return NameTooLong(path) ? "its name is too long for a file" : "its name leads round in a circle of links";
  const std::string name = target == path ? "its name" : "the name of the file it links to";
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return "something that is not a file bears its name";
    // A file the user may not write is told as such, whether or not they
    // may read it.
    const bool writable = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    const int refused = errno;
    if (error == FileError::Unreadable && writable) return unreadable;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "the file is read-only";
    if (!writable) return refused == EROFS ? "the disk it is on can't be written" : "you may not change the file";
  }
  const fs::path folder = FolderOf(target);
  if (std::string barred = FolderBarredReason(target); !barred.empty()) return barred;
  if (NameTooLong(ScratchPath(target))) return name + " is too long for the scratch file written beside it";
  if (exists && SavedInPlace(st, folder)) {
    if (SecondNameBarred(st))
      return "the file has another name besides and belongs to the user " + UserName(st.st_uid) +
             "; a save writes into no file that has another name, as its other names are read and saved without "
             "this save's lock";
    if (::faccessat(AT_FDCWD, target.c_str(), R_OK, AT_EACCESS) != 0) return unreadable;
    if (NameTooLong(KeptPathOf(target))) return name + " is too long for the copy of its earlier bytes kept beside it";
  }
  // What the system told of the write that failed, where it was of this
  // file.
  const Refusal& refused = LastRefusal();
  const bool told = error == FileError::Unwritable && !refused.target.empty() && refused.target == target;
  if (told && refused.copysRightsCutByUmask) {
    char mask[8] = "";
    if (refused.umask) std::snprintf(mask, sizeof mask, " %04o", static_cast<unsigned>(*refused.umask));
    return "your umask" + std::string(mask) +
           " takes rights from the copy of its earlier bytes kept beside it that those who may read the file need, "
           "and on the file system this folder is on no one but the owner it shows may give them back";
  }
  if (told && refused.copysRightsNotKept)
    return "the file system this folder is on does not keep the rights a save gives the copy of its earlier bytes "
           "kept beside it";
  if (told && refused.error == EDQUOT) return "your share of the disk is used up";
  struct statvfs disk {};
  if ((told && refused.error == ENOSPC) || (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0))
    return "the disk is full";
#else
  static_cast<void>(path);
#endif
  if (error == FileError::Unreadable) return unreadable;
  return "the system refused to write it";
}

std::string SaveErrorMessage(FileError error, const std::filesystem::path& path) {
  if (error == FileError::Unreadable)
    return NotWritten("The file", path, error) + ". Any earlier file of that name is unchanged.";
  return FileErrorMessage(error, path.string());
}

std::string SettingsErrorMessage(FileError error, const std::filesystem::path& path) {
  if (error == FileError::LockLost) return LockLostMessage("The settings file", path.string());
  if (error == FileError::ReplacedMeanwhile)
    return NotWritten("The settings file", path, error) +
           ". The program goes on with the settings it has; the file that now bears its name was left as it is.";
  if (error == FileError::RemovedMeanwhile)
    return NotWritten("The settings file", path, error) +
           ". The program goes on with the settings it has, and its next save of them makes the file anew.";
  if (error == FileError::WrittenElsewhere)
    return NotWritten("The settings file", path, error) + ". The program goes on with the settings it has. " +
           WrittenElsewhereAccount(path.string());
  return NotWritten("The settings file", path, error) +
         ". The program goes on with the settings it has; any earlier file of that name is unchanged.";
}

}  // namespace corvalen
