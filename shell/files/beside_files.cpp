#include "beside_files.h"

#include <fcntl.h>
#include <unistd.h>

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

bool TrustedBesideFile(const struct stat& found, const struct stat* file, const std::string& fileAcl) {
  if (!S_ISREG(found.st_mode) || found.st_nlink != 1) return false;
  if (!file) return true;
  if (!S_ISREG(file->st_mode) || found.st_size < 0 ||
      static_cast<std::uintmax_t>(found.st_size) > kMaxTextFileSize + kMaxKeptHeading)
    return false;
  // Writable by its owner alone. With an ACL the group bits are its mask, the
  // most any named user or group gets: without a write bit there, no entry
  // gives write.
  if ((found.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  return found.st_uid == 0 || found.st_uid == file->st_uid || UserMayWrite(found.st_uid, *file, fileAcl);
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

std::string HeadingOf(const KeptIdentity& id) {
  char born[48] = "unknown";
  if (id.born) std::snprintf(born, sizeof born, "%lld.%09u", id.seconds, id.nanoseconds);
  return std::string(kHeadingStart) + std::to_string(id.inode) + std::string(kBorn) + born + "\r\n";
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

// The identity a heading at the start of `copy` names, and the bytes behind it.
std::optional<KeptIdentity> ReadHeading(std::string_view& copy) {
  std::string_view rest = copy.substr(0, static_cast<size_t>(kMaxKeptHeading));
  KeptIdentity id;
  if (!TakeText(rest, kHeadingStart) || !TakeNumber(rest, id.inode) || !TakeText(rest, kBorn)) return std::nullopt;
  if (!TakeText(rest, kBornUnknown)) {
    id.born = true;
    const bool before1970 = TakeText(rest, "-");
    if (!TakeNumber(rest, id.seconds) || !TakeText(rest, ".") || !TakeNumber(rest, id.nanoseconds, 9))
      return std::nullopt;
    if (before1970) id.seconds = -id.seconds;
  }
  if (!TakeText(rest, "\r\n")) return std::nullopt;
  copy.remove_prefix(static_cast<size_t>(rest.data() - copy.data()));
  return id;
}

}  // namespace

std::string KeptCopyHeading(int file) {
  const std::optional<KeptIdentity> id = IdentityOf(file);
  return id ? HeadingOf(*id) : std::string();
}

std::optional<std::string_view> KeptBytesOf(std::string_view copy, int file, bool* stale) {
  if (stale) *stale = false;
  const std::optional<KeptIdentity> named = ReadHeading(copy);
  if (!named) return std::nullopt;
  const std::optional<KeptIdentity> id = IdentityOf(file);
  // A birth time known on one side only (a file system that has since begun
  // or ceased to tell it) leaves the inode to tell.
  const bool same = id && id->inode == named->inode &&
                    (!id->born || !named->born ||
                     (id->seconds == named->seconds && id->nanoseconds == named->nanoseconds));
  if (!same) {
    if (stale) *stale = true;
    return std::nullopt;
  }
  return copy;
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
  // The file beside it: a copy with no file makes none.
  const Descriptor beside(::open(file.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW));
  if (beside.fd < 0 || ::fstat(beside.fd, &kept.file) != 0) return kept;
  if (!TrustedBesideFile(kept.copy, &kept.file, AccessAclOf(beside.fd).value)) return kept;
  kept.state = KeptCopy::State::Trusted;
  if (!mayRead) return kept;
  std::string bytes;
  if (!ReadAllOf(copy.fd, bytes, kMaxTextFileSize + kMaxKeptHeading)) {
    // It grew past what the program reads while it was read: no copy of a save.
    if (bytes.size() > kMaxTextFileSize + kMaxKeptHeading) kept.state = KeptCopy::State::Untrusted;
    return kept;
  }
  // The file its heading names, and no other.
  bool stale = false;
  const std::optional<std::string_view> behind = KeptBytesOf(bytes, beside.fd, &stale);
  if (!behind || behind->size() > kMaxTextFileSize) {
    kept.state = stale ? KeptCopy::State::Stale : KeptCopy::State::Untrusted;
    return kept;
  }
  kept.readable = true;
  kept.bytes.assign(*behind);
  return kept;
}

void GiveKeptRights(int fd, const struct stat& file, const std::string& fileAcl) {
  static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), file.st_gid));
  struct stat kept {};
  if (::fstat(fd, &kept) != 0) return;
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
  unsigned mask = 0, ownGroup = 0;
  for (const auto& [uid, rights] : users)
    if (uid != kept.st_uid) {
      to.push_back({kAclUser, rights, uid});
      mask |= rights;
    }
  for (const auto& [gid, rights] : groups) {
    if (gid == kept.st_gid) {
      ownGroup = rights;
    } else {
      to.push_back({kAclGroup, rights, gid});
    }
    mask |= rights;
  }
  to.push_back({kAclGroupObj, ownGroup, kAclNoId});
  to.push_back({kAclMask, mask, kAclNoId});
  // Without ACLs: the file's own mode, which keeps its group and others.
  static_cast<void>(::fchmod(fd, static_cast<mode_t>(0600 | (ownGroup << 3) | other)));
  static_cast<void>(SetAccessAcl(fd, AclValue(std::move(to))));
}

}  // namespace corvalen
