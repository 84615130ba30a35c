#include "beside_files.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <vector>

#include "file_rights.h"
#include "text_file.h"

namespace corvalen {
namespace fs = std::filesystem;

Descriptor::~Descriptor() {
  if (fd >= 0) ::close(fd);
}

namespace {

// What statfs tells of a FUSE file system.
constexpr long kFuseSuperMagic = 0x65735546;

// The shape a kept copy has where the program made it: see beside_files.h.
bool ShapedAsKeptCopy(const struct stat& found, const struct stat& file) {
  if (!S_ISREG(file.st_mode) || found.st_size < 0 || static_cast<std::uintmax_t>(found.st_size) > kMaxKeptCopy)
    return false;
  // Writable by its owner alone (with an ACL, no entry gives write).
  return !OthersMayWrite(found);
}

}  // namespace

bool TrustedBesideFile(const struct stat& found, const struct stat* file, const std::string& fileAcl) {
  if (!S_ISREG(found.st_mode) || found.st_nlink != 1) return false;
  if (!file) return true;
  return ShapedAsKeptCopy(found, *file) && UserMayChange(found.st_uid, *file, fileAcl);
}

bool OnFuseFileSystem(const fs::path& path) {
  struct statfs system {};
  return ::statfs(path.c_str(), &system) == 0 && system.f_type == kFuseSuperMagic;
}

bool OnThisMachinesFileSystem(const fs::path& path) {
  static constexpr std::array<unsigned long, 11> kLocal = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0xF2F52010,  // f2fs
      0x2FC12FC1,  // zfs
      0xCA451A4E,  // bcachefs
      0x52654973,  // reiserfs
      0x3153464A,  // jfs
      0x01021994,  // tmpfs
      0x858458F6,  // ramfs
      0x794C7630,  // overlay
  };
  struct statfs system {};
  if (::statfs(path.c_str(), &system) != 0) return false;
  const auto type = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFul;
  return std::find(kLocal.begin(), kLocal.end(), type) != kLocal.end();
}

namespace {

// A file's identity as a kept copy names it: its inode, and its birth time
// where the file system keeps one. A file made under the name later is
// another inode, or, where the system gave the old inode's number again, was
// born later. The copy lies beside the file, on its file system: the device
// is the same, and its number may change from one start of the machine to
// the next, so it is not named.
struct KeptIdentity {
  unsigned long long inode = 0;
  bool born = false;
  long long seconds = 0;
  unsigned nanoseconds = 0;
};

std::optional<KeptIdentity> IdentityOf(int fd) {
  KeptIdentity id;
  struct statx x {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &x) == 0) {
    id.inode = x.stx_ino;
    id.born = (x.stx_mask & STATX_BTIME) != 0;
    id.seconds = x.stx_btime.tv_sec;
    id.nanoseconds = x.stx_btime.tv_nsec;
    return id;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  id.inode = st.st_ino;
  return id;
}

constexpr std::string_view kHeadingStart = "Corvalen kept copy of inode ";
constexpr std::string_view kBorn = " born ";
constexpr std::string_view kBornUnknown = "unknown";

constexpr std::string_view kEarlierAnd = " earlier and ";
constexpr std::string_view kNewBytes = " new bytes\r\n";

std::string HeadingOf(const KeptIdentity& id, size_t earlier, size_t later) {
  char born[48] = "unknown";
  if (id.born) std::snprintf(born, sizeof born, "%lld.%09u", id.seconds, id.nanoseconds);
  return std::string(kHeadingStart) + std::to_string(id.inode) + std::string(kBorn) + born + ", " +
         std::to_string(earlier) + std::string(kEarlierAnd) + std::to_string(later) + std::string(kNewBytes);
}

// Takes the digits at the front of `text` into `value`.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& value, size_t exactDigits = 0) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 20 || (exactDigits > 0 && digits != exactDigits)) return false;
  if (std::from_chars(text.data(), text.data() + digits, value).ec != std::errc()) return false;
  text.remove_prefix(digits);
  return true;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

// A heading at the start of `copy`: the identity it names and the lengths of
// the two parts behind it; `copy` then holds what follows it.
struct Heading {
  KeptIdentity id;
  size_t earlier = 0;
  size_t later = 0;
};

std::optional<Heading> ReadHeading(std::string_view& copy) {
  std::string_view rest = copy.substr(0, static_cast<size_t>(kMaxKeptHeading));
  Heading h;
  KeptIdentity& id = h.id;
  if (!TakeText(rest, kHeadingStart) || !TakeNumber(rest, id.inode) || !TakeText(rest, kBorn)) return std::nullopt;
  if (!TakeText(rest, kBornUnknown)) {
    id.born = true;
    const bool before1970 = TakeText(rest, "-");
    if (!TakeNumber(rest, id.seconds) || !TakeText(rest, ".") || !TakeNumber(rest, id.nanoseconds, 9))
      return std::nullopt;
    if (before1970) id.seconds = -id.seconds;
  }
  if (!TakeText(rest, ", ") || !TakeNumber(rest, h.earlier) || !TakeText(rest, kEarlierAnd) ||
      !TakeNumber(rest, h.later) || !TakeText(rest, kNewBytes))
    return std::nullopt;
  copy.remove_prefix(static_cast<size_t>(rest.data() - copy.data()));
  return h;
}

// The length of the bytes `a` and `b` begin with alike.
size_t CommonStart(std::string_view a, std::string_view b) {
  const size_t most = std::min(a.size(), b.size());
  return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(most), b.begin()).first -
                             a.begin());
}

}  // namespace

std::string KeptCopyHeading(int file, size_t earlier, size_t later) {
  const std::optional<KeptIdentity> id = IdentityOf(file);
  return id ? HeadingOf(*id, earlier, later) : std::string();
}

std::optional<KeptBytes> KeptBytesOf(std::string_view copy, int file, bool* stale) {
  if (stale) *stale = false;
  const std::optional<Heading> named = ReadHeading(copy);
  // Its parts as its heading gives them, neither larger than a file the
  // program reads: a copy of any other shape is none of the program's.
  if (!named || named->earlier > kMaxTextFileSize || named->later > kMaxTextFileSize ||
      copy.size() != named->earlier + named->later)
    return std::nullopt;
  const std::optional<KeptIdentity> id = IdentityOf(file);
  // A birth time known on one side only (a file system that has since begun
  // or ceased to tell it) leaves the inode to tell.
  const bool same = id && id->inode == named->id.inode &&
                    (!id->born || !named->id.born ||
                     (id->seconds == named->id.seconds && id->nanoseconds == named->id.nanoseconds));
  if (!same) {
    if (stale) *stale = true;
    return std::nullopt;
  }
  return KeptBytes{copy.substr(0, named->earlier), copy.substr(named->earlier)};
}

namespace {

// A length that a cut of the save, or of its put-back, can leave the file
// at (see beside_files.h).
bool CutLength(size_t size, size_t earlier, size_t later) {
  if (size == earlier || size == later) return true;
  if (size < std::min(earlier, later) || size > std::max(earlier, later)) return false;
  return size % kKeptBlock == 0 || size == FirstPieceEnd(later);
}

}  // namespace

KeptVerdict JudgeFileBeside(std::string_view file, std::string_view earlier, std::string_view later) {
  if (file == later) return KeptVerdict::Done;
  if (file == earlier) return KeptVerdict::Earlier;
  const size_t size = file.size();
  if (!CutLength(size, earlier.size(), later.size())) return KeptVerdict::Other;
  for (size_t begin = 0; begin < size; begin += kKeptBlock) {
    const size_t end = std::min(begin + kKeptBlock, size);
    const std::string_view block = file.substr(begin, end - begin);
    // The earlier bytes as far as they go alike in this block (a put-back
    // of it torn)...
    const size_t earlierUpTo = begin + CommonStart(block, earlier.substr(std::min(begin, earlier.size())));
    // ...then the new bytes as far as they go alike...
    const size_t newUpTo =
        earlierUpTo + CommonStart(file.substr(earlierUpTo, end - earlierUpTo),
                                  later.substr(std::min(earlierUpTo, later.size())));
    // ...and the earlier bytes from a point on to its end.
    size_t earlierFrom = end;
    while (earlierFrom > begin && earlierFrom <= earlier.size() && file[earlierFrom - 1] == earlier[earlierFrom - 1])
      --earlierFrom;
    if (earlierFrom > newUpTo) return KeptVerdict::Other;
  }
  return KeptVerdict::Cut;
}

bool RemoveWhereJudged(const fs::path& path, const std::function<bool(const struct stat&)>& judge) {
  const Descriptor found(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (found.fd < 0 || ::fstat(found.fd, &st) != 0 || !judge(st)) return false;
  struct stat named {};
  return ::lstat(path.c_str(), &named) == 0 && SameFile(named, st) && ::unlink(path.c_str()) == 0;
}

bool ReadAllOf(int fd, std::string& bytes, std::uintmax_t most) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > most) return false;
  }
}

fs::path KeptPathOf(const fs::path& file) {
  fs::path p = file;
  p += ".corvalen-kept";
  return p;
}

KeptCopy JudgeKeptCopy(const fs::path& file) {
  KeptCopy kept;
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  const fs::path name = KeptPathOf(file);
  // Read where this user may; judged all the same where not.
  Descriptor copy(::open(name.c_str(), O_RDONLY | kFlags));
  const bool mayRead = copy.fd >= 0;
  if (!mayRead && errno != ENOENT) copy.fd = ::open(name.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
  if (copy.fd < 0) {
    // A name this user may not even look at is no copy this user can use.
    kept.state = errno == ENOENT ? KeptCopy::State::None : KeptCopy::State::Untrusted;
    return kept;
  }
  kept.state = KeptCopy::State::Untrusted;
  if (::fstat(copy.fd, &kept.copy) != 0) return kept;
  // The file beside it, read where this user may: a copy with no file makes
  // none.
  Descriptor beside(::open(file.c_str(), O_RDONLY | kFlags));
  const bool fileReadable = beside.fd >= 0;
  if (!fileReadable) beside.fd = ::open(file.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
  if (beside.fd < 0 || ::fstat(beside.fd, &kept.file) != 0) return kept;
  if (!TrustedBesideFile(kept.copy) || !ShapedAsKeptCopy(kept.copy, kept.file)) return kept;
  // Made by one who may not write the file (its rights taken away since
  // the cut, or never given): such a copy may be the genuine copy of a cut
  // save, or not.
  const bool vouched = UserMayChange(kept.copy.st_uid, kept.file, AccessAclOf(beside.fd).value);
  if (!mayRead) {
    if (vouched) kept.state = KeptCopy::State::Trusted;
    return kept;
  }
  std::string bytes;
  // It grew past what the program reads while it was read, or can't be read:
  // no copy of a save, or one that can't be used.
  if (!ReadAllOf(copy.fd, bytes, kMaxKeptCopy)) {
    if (vouched && bytes.size() <= kMaxKeptCopy) kept.state = KeptCopy::State::Trusted;
    return kept;
  }
  // Of the file its heading names, and no other. A copy of this user's own
  // of a file that no longer bears the name is that file's, whoever may
  // write the one there now (another tool put it in its place): its maker
  // removes it.
  bool stale = false;
  const std::optional<KeptBytes> parts = KeptBytesOf(bytes, beside.fd, &stale);
  if (!parts) {
    if (stale && (vouched || kept.copy.st_uid == ::geteuid())) kept.state = KeptCopy::State::Stale;
    return kept;
  }
  kept.state = vouched ? KeptCopy::State::Trusted : KeptCopy::State::Unvouched;
  kept.readable = true;
  kept.earlier.assign(parts->earlier);
  kept.later.assign(parts->later);
  std::string now;
  if (fileReadable && S_ISREG(kept.file.st_mode) && ReadAllOf(beside.fd, now))
    kept.verdict = JudgeFileBeside(now, kept.earlier, kept.later);
  return kept;
}

KeptRights KeptRightsFor(const struct stat& file, const std::string& fileAcl, uid_t owner, gid_t group) {
  // Each one's rights to read the file, in effect; no one but the copy's
  // owner gets more.
  const std::vector<AclEntry> from = AclEntries(fileAcl, file.st_mode);
  std::map<unsigned, unsigned> users, groups;
  unsigned other = 0;
  for (const AclEntry& e : from) {
    const unsigned read = EffectiveRights(e, from) & 4u;
    if (e.tag == kAclUserObj) users[file.st_uid] |= read;
    if (e.tag == kAclUser) users[e.id] |= read;
    if (e.tag == kAclGroupObj) groups[file.st_gid] |= read;
    if (e.tag == kAclGroup) groups[e.id] |= read;
    if (e.tag == kAclOther) other = read;
  }
  std::vector<AclEntry> to = {{kAclUserObj, 6, kAclNoId}, {kAclOther, other, kAclNoId}};
  // The copy's own group, where the file names it not, as others: its
  // members who read the file as others read the copy so.
  unsigned mask = 0, ownGroup = other;
  for (const auto& [uid, rights] : users)
    if (uid != owner) {
      to.push_back({kAclUser, rights, uid});
      mask |= rights;
    }
  for (const auto& [gid, rights] : groups) {
    if (gid == group) {
      ownGroup = rights;
    } else {
      to.push_back({kAclGroup, rights, gid});
    }
    mask |= rights;
  }
  mask |= ownGroup;
  to.push_back({kAclGroupObj, ownGroup, kAclNoId});
  to.push_back({kAclMask, mask, kAclNoId});
  // Without ACLs: the file's own mode, which keeps its group and others.
  return {static_cast<mode_t>(0600 | (ownGroup << 3) | other), AclValue(std::move(to))};
}

void GiveKeptRights(int fd, const struct stat& file, const std::string& fileAcl) {
  GiveOwnerAndGroup(fd, static_cast<uid_t>(-1), file.st_gid);
  struct stat kept {};
  if (::fstat(fd, &kept) != 0) return;
  const KeptRights rights = KeptRightsFor(file, fileAcl, kept.st_uid, kept.st_gid);
  static_cast<void>(::fchmod(fd, rights.mode));
  static_cast<void>(SetAccessAcl(fd, rights.acl));
}

bool KeptCopyStands(int fd, const fs::path& name, const struct stat& file, const std::string& fileAcl, bool exactly) {
  // As the system shows it by the descriptor and by its name alike.
  struct stat shown {};
  struct stat named {};
  if (::fstat(fd, &shown) != 0 || ::lstat(name.c_str(), &named) != 0 || !SameFile(shown, named) ||
      shown.st_uid != named.st_uid || shown.st_gid != named.st_gid || shown.st_mode != named.st_mode)
    return false;
  // Taken for the program's copy by the readers' own rule.
  if (!TrustedBesideFile(shown, &file, fileAcl)) return false;
  const std::string acl = AccessAclOf(fd).value;
  const auto read = [&file, &shown, exactly](const std::string& ofFile, const std::string& ofCopy) {
    return EveryReaderMayRead(file, ofFile, shown, ofCopy) &&
           (!exactly || EveryReaderMayRead(shown, ofCopy, file, ofFile));
  };
  if (!read(fileAcl, acl)) return false;
  // A FUSE file system shows and keeps ACLs, but the system checks them
  // there only where the file system asks it to (bindfs does not): there the
  // modes alone decide as well.
  struct statfs system {};
  return (::fstatfs(fd, &system) == 0 && system.f_type != kFuseSuperMagic) || read({}, {});
}

}  // namespace corvalen
