#include "file_rights.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

bool UserMayWrite(uid_t uid, const struct stat& file, const std::string& acl) {
  if (uid == 0) return true;
  const std::vector<AclEntry> entries = AclEntries(acl, file.st_mode);
  const auto writes = [&entries](const AclEntry& e) { return (EffectiveRights(e, entries) & 2) != 0; };
  if (uid == file.st_uid) {
    for (const AclEntry& e : entries)
      if (e.tag == kAclUserObj) return writes(e);
    return false;
  }
  for (const AclEntry& e : entries)
    if (e.tag == kAclUser && e.id == uid) return writes(e);
  const std::vector<gid_t> groups = GroupsOf(uid);
  const auto member = [&groups](gid_t gid) { return std::find(groups.begin(), groups.end(), gid) != groups.end(); };
  bool inAGroup = false;
  for (const AclEntry& e : entries) {
    const bool matches = (e.tag == kAclGroupObj && member(file.st_gid)) || (e.tag == kAclGroup && member(e.id));
    if (!matches) continue;
    if (writes(e)) return true;
    inAGroup = true;
  }
  if (inAGroup) return false;
  for (const AclEntry& e : entries)
    if (e.tag == kAclOther) return writes(e);
  return false;
}

}  // namespace corvalen
