#include "file_rights.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#if defined(__linux__) && __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#define CORVALEN_HAVE_ACL_XATTR 1
#endif

namespace corvalen {
namespace {

[[maybe_unused]] constexpr const char* kAccessAclName = "system.posix_acl_access";

// Reads the attribute by `get`, looking again where it grew meanwhile.
template <typename Get>
AccessAcl ReadAcl(Get get) {
  AccessAcl acl;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) {
      acl.known = errno == ENODATA;
      return acl;
    }
    acl.value.resize(static_cast<size_t>(size));
    const ssize_t read = get(acl.value.data(), acl.value.size());
    if (read >= 0) {
      acl.value.resize(static_cast<size_t>(read));
      acl.known = true;
      return acl;
    }
    if (errno != ERANGE) break;
  }
  acl.value.clear();
  return acl;
}

// The groups of a user: this process's own for its own user, else the
// system's lists; none known for a user the system does not list.
std::vector<gid_t> GroupsOf(uid_t uid) {
  std::vector<gid_t> groups;
  if (uid == ::geteuid()) {
    groups.push_back(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
      std::vector<gid_t> more(static_cast<size_t>(count));
      const int got = ::getgroups(count, more.data());
      if (got > 0) groups.insert(groups.end(), more.begin(), more.begin() + got);
    }
    return groups;
  }
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string buffer(4096, '\0');
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return groups;
  int count = 32;
  for (int attempt = 0; attempt < 4; ++attempt) {
    groups.assign(static_cast<size_t>(count), 0);
    int n = count;
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) >= 0) {
      groups.resize(static_cast<size_t>(n));
      return groups;
    }
    count = std::max(n, count * 2);
  }
  return {found->pw_gid};
}

}  // namespace

AccessAcl AccessAclOf(const std::filesystem::path& file) {
#ifdef CORVALEN_HAVE_ACL_XATTR
  return ReadAcl([&file](char* to, size_t size) { return ::getxattr(file.c_str(), kAccessAclName, to, size); });
#else
  static_cast<void>(file);
  return {};
#endif
}

AccessAcl AccessAclOf(int fd) {
#ifdef CORVALEN_HAVE_ACL_XATTR
  AccessAcl acl = ReadAcl([fd](char* to, size_t size) { return ::fgetxattr(fd, kAccessAclName, to, size); });
  if (acl.known || errno != EBADF) return acl;
  // A descriptor that only names the file (O_PATH): by the system's name of it.
  char name[64];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
  return AccessAclOf(std::filesystem::path(name));
#else
  static_cast<void>(fd);
  return {};
#endif
}

bool SetAccessAcl(int fd, const std::string& value) {
#ifdef CORVALEN_HAVE_ACL_XATTR
  if (value.empty()) return ::fremovexattr(fd, kAccessAclName) == 0 || errno == ENODATA;
  return ::fsetxattr(fd, kAccessAclName, value.data(), value.size(), 0) == 0;
#else
  static_cast<void>(fd);
  return value.empty();
#endif
}

std::vector<AclEntry> AclEntries(const std::string& acl) {
  std::vector<AclEntry> entries;
  const auto word = [&acl](size_t i, int bytes) {
    unsigned v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(acl[i + static_cast<size_t>(k)]);
    return v;
  };
  for (size_t i = 4; i + 8 <= acl.size(); i += 8) entries.push_back({word(i, 2), word(i + 2, 2), word(i + 4, 4)});
  return entries;
}

std::vector<AclEntry> AclEntries(const std::string& acl, mode_t mode) {
  std::vector<AclEntry> entries = AclEntries(acl);
  if (entries.empty())
    entries = {{kAclUserObj, (mode >> 6) & 7u, kAclNoId},
               {kAclGroupObj, (mode >> 3) & 7u, kAclNoId},
               {kAclOther, mode & 7u, kAclNoId}};
  return entries;
}

std::string AclValue(std::vector<AclEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const AclEntry& a, const AclEntry& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
  std::string v;
  const auto put = [&v](unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) v += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const AclEntry& e : entries) {
    put(e.tag, 2);
    put(e.rights, 2);
    put(e.id, 4);
  }
  return v;
}

int OwningGroupBits(const std::string& acl) {
  for (const AclEntry& e : AclEntries(acl))
    if (e.tag == kAclGroupObj) return static_cast<int>((e.rights & 07) << 3);
  return -1;
}

unsigned EffectiveRights(const AclEntry& entry, const std::vector<AclEntry>& all) {
  if (entry.tag != kAclUser && entry.tag != kAclGroupObj && entry.tag != kAclGroup) return entry.rights & 7;
  for (const AclEntry& e : all)
    if (e.tag == kAclMask) return entry.rights & e.rights & 7;
  return entry.rights & 7;
}

namespace {

// True when a file of the status `file` and the ACL entries `entries` gives
// the right `right` (4 read, 2 write) to the user `uid` (none: a user that
// neither its owner entry nor a named user entry names), a member of the
// groups `groupsOf()` gives; as the system checks it: the owner by the
// owner's entry, a named user by theirs, a member of the owning group or of
// a named group by those entries (any that gives it), everyone else by the
// entry of others; the mask applied.
template <typename Groups>
bool Gives(const std::optional<uid_t>& uid, const Groups& groupsOf, const struct stat& file,
           const std::vector<AclEntry>& entries, unsigned right) {
  const auto gives = [&entries, right](const AclEntry& e) { return (EffectiveRights(e, entries) & right) != 0; };
  if (uid && *uid == file.st_uid) {
    for (const AclEntry& e : entries)
      if (e.tag == kAclUserObj) return gives(e);
    return false;
  }
  if (uid) {
    for (const AclEntry& e : entries)
      if (e.tag == kAclUser && e.id == *uid) return gives(e);
  }
  const std::vector<gid_t> groups = groupsOf();
  const auto member = [&groups](gid_t gid) { return std::find(groups.begin(), groups.end(), gid) != groups.end(); };
  bool inAGroup = false;
  for (const AclEntry& e : entries) {
    const bool matches = (e.tag == kAclGroupObj && member(file.st_gid)) || (e.tag == kAclGroup && member(e.id));
    if (!matches) continue;
    if (gives(e)) return true;
    inAGroup = true;
  }
  if (inAGroup) return false;
  for (const AclEntry& e : entries)
    if (e.tag == kAclOther) return gives(e);
  return false;
}

}  // namespace

bool UserMayWrite(uid_t uid, const struct stat& file, const std::string& acl) {
  if (uid == 0) return true;
  const auto groups = [uid] { return GroupsOf(uid); };
  return Gives(uid, groups, file, AclEntries(acl, file.st_mode), 2);
}

bool EveryReaderMayRead(const struct stat& file, const std::string& fileAcl, const struct stat& other,
                        const std::string& otherAcl) {
  const std::vector<AclEntry> ofFile = AclEntries(fileAcl, file.st_mode), ofOther = AclEntries(otherAcl, other.st_mode);
  // The users and groups the two name.
  std::vector<uid_t> users = {file.st_uid, other.st_uid, ::geteuid()};
  std::vector<gid_t> groups = {file.st_gid, other.st_gid};
  for (const std::vector<AclEntry>* entries : {&ofFile, &ofOther}) {
    for (const AclEntry& e : *entries) {
      if (e.tag == kAclUser) users.push_back(e.id);
      if (e.tag == kAclGroup) groups.push_back(e.id);
    }
  }
  const auto once = [](auto& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  };
  once(users);
  once(groups);
  const auto fits = [&](const std::optional<uid_t>& uid, const auto& groupsOf) {
    return !Gives(uid, groupsOf, file, ofFile, 4) || Gives(uid, groupsOf, other, ofOther, 4);
  };
  // Those named, with their groups (root reads any file).
  for (const uid_t uid : users)
    if (uid != 0 && !fits(uid, [uid] { return GroupsOf(uid); })) return false;
  // Anyone else is told apart by the groups alone: where a member of some
  // groups may read the one and not the other, so may a member of at most
  // two of the groups named (one that lets them read the first, one that
  // keeps them from reading the second), or of none.
  const auto fitsIn = [&fits](std::vector<gid_t> in) { return fits(std::nullopt, [&in] { return in; }); };
  if (!fitsIn({})) return false;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (!fitsIn({groups[i]})) return false;
    for (size_t j = i + 1; j < groups.size(); ++j)
      if (!fitsIn({groups[i], groups[j]})) return false;
  }
  return true;
}

namespace {

// A file made with no umask, as OpenUnmasked makes it: its descriptor (or
// -1) and the system's word on the open; `had` false where this way could
// not be had.
struct Unmasked {
  bool had = false;
  int fd = -1;
  int error = 0;
};

// By a thread of its own whose file-system attributes, the umask among
// them, are its own: the umask of the rest of the process stays as it is.
Unmasked OpenInOwnThread(const char* path, int flags, mode_t mode) {
  Unmasked made;
  try {
    std::thread maker([&made, path, flags, mode] {
      if (::unshare(CLONE_FS) != 0) return;
      made.had = true;
      ::umask(0);
      made.fd = ::open(path, flags, mode);
      made.error = errno;
    });
    maker.join();
  } catch (const std::system_error&) {
    // No thread could be started.
  }
  return made;
}

// A message of one word (`word`) and room for one descriptor handed over
// with it (`control`).
struct HandedOver {
  alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  struct msghdr message {};
  explicit HandedOver(struct iovec* word) {
    message.msg_iov = word;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  HandedOver(const HandedOver&) = delete;
  HandedOver& operator=(const HandedOver&) = delete;
};

// By a child process, which hands the open file over by a socket. The
// child calls only what the child of a process with several threads may
// (open, umask, sendmsg): the message is made ready before it is started.
// The socket keeps the message whole and tells its end where the child
// ended without a word (killed, or its send refused): then the file is not
// had, and the system is said to have refused it.
Unmasked OpenInChildProcess(const char* path, int flags, mode_t mode) {
  Unmasked made;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return made;
  int told = 0;
  struct iovec word {&told, sizeof told};
  HandedOver sent(&word);
  struct msghdr& message = sent.message;
  struct cmsghdr* handed = CMSG_FIRSTHDR(&message);
  handed->cmsg_level = SOL_SOCKET;
  handed->cmsg_type = SCM_RIGHTS;
  handed->cmsg_len = CMSG_LEN(sizeof(int));
  const pid_t child = ::fork();
  if (child == 0) {
    ::umask(0);
    const int fd = ::open(path, flags, mode);
    if (fd < 0) {
      told = errno;
      message.msg_control = nullptr;
      message.msg_controllen = 0;
    } else {
      std::memcpy(CMSG_DATA(handed), &fd, sizeof fd);
    }
    ::_exit(::sendmsg(pair[1], &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof told) ? 0 : 1);
  }
  ::close(pair[1]);
  if (child > 0) {
    made.had = true;
    HandedOver received(&word);
    struct msghdr& reply = received.message;
    ssize_t n = 0;
    do {
      n = ::recvmsg(pair[0], &reply, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    const struct cmsghdr* got = n == static_cast<ssize_t>(sizeof told) ? CMSG_FIRSTHDR(&reply) : nullptr;
    if (got && got->cmsg_level == SOL_SOCKET && got->cmsg_type == SCM_RIGHTS &&
        got->cmsg_len == CMSG_LEN(sizeof(int))) {
      std::memcpy(&made.fd, CMSG_DATA(got), sizeof made.fd);
    } else {
      // The child told that the open failed, or ended without a word (it
      // may have made the file, which no one then holds).
      made.error = n == static_cast<ssize_t>(sizeof told) && told != 0 ? told : EIO;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(pair[0]);
  return made;
}

}  // namespace

int OpenUnmasked(const std::filesystem::path& path, int flags, mode_t mode, bool* masked) {
  if (masked) *masked = false;
  // Where a name stands already, an open that makes a file only where none
  // does fails: so it does at once, with no thread or process started (a
  // lock file that another copy holds is tried again and again).
  struct stat st {};
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 && ::lstat(path.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  Unmasked made = OpenInOwnThread(path.c_str(), flags, mode);
  if (!made.had) made = OpenInChildProcess(path.c_str(), flags, mode);
  if (!made.had) {
    if (masked) *masked = true;
    return ::open(path.c_str(), flags, mode);
  }
  if (made.fd < 0) errno = made.error;
  return made.fd;
}

std::optional<mode_t> ProcessUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Umask:")) continue;
    unsigned mask = 0;
    if (std::sscanf(line.c_str() + 6, "%o", &mask) != 1 || mask > 0777) return std::nullopt;
    return static_cast<mode_t>(mask);
  }
  return std::nullopt;
}

void GiveOwnerAndGroup(int fd, uid_t uid, gid_t gid) {
  struct stat shown {};
  if (::fstat(fd, &shown) != 0) return;
  const uid_t toUid = uid == shown.st_uid ? static_cast<uid_t>(-1) : uid;
  const gid_t toGid = gid == shown.st_gid ? static_cast<gid_t>(-1) : gid;
  if (toUid == static_cast<uid_t>(-1) && toGid == static_cast<gid_t>(-1)) return;
  if (::fchown(fd, toUid, toGid) == 0 || toUid == static_cast<uid_t>(-1) || toGid == static_cast<gid_t>(-1)) return;
  static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), toGid));
}

}  // namespace corvalen
