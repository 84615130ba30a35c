#include "beside_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
  if (!S_ISREG(file->st_mode) || found.st_size < 0 || static_cast<std::uintmax_t>(found.st_size) > kMaxTextFileSize)
    return false;
  return found.st_uid == 0 || found.st_uid == file->st_uid || UserMayWrite(found.st_uid, *file, fileAcl);
}

bool ReadAllOf(int fd, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > kMaxTextFileSize) return false;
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
  kept.readable = ReadAllOf(copy.fd, kept.bytes);
  // It grew past what the program reads while it was read: no copy of a save.
  if (!kept.readable && kept.bytes.size() > kMaxTextFileSize) kept.state = KeptCopy::State::Untrusted;
  if (!kept.readable) kept.bytes.clear();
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
