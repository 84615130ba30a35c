// Who may do what with a file, as the system decides it: the file's mode and
// its access ACL (kept by the system in an extended attribute: a version
// word, then entries of a tag, rights and an id, little-endian). For the
// writer, its lock and the copy of a file's earlier bytes. POSIX only.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvalen {

// A file's access ACL.
struct AccessAcl {
  bool known = false;  // whether the file has one is known
  std::string value;   // empty: it has none
};

// By name (links followed), and by an open descriptor of any kind.
AccessAcl AccessAclOf(const std::filesystem::path& file);
AccessAcl AccessAclOf(int fd);
// Sets or removes (an empty value) the access ACL of an open file; false
// where the system refused.
bool SetAccessAcl(int fd, const std::string& value);

// One entry of an access ACL.
struct AclEntry {
  unsigned tag = 0;
  unsigned rights = 0;  // 4 read, 2 write, 1 run
  unsigned id = 0;
};
inline constexpr unsigned kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08,
                          kAclMask = 0x10, kAclOther = 0x20;
inline constexpr unsigned kAclNoId = 0xFFFFFFFF;

// The entries of an ACL's value; those of a file's mode where it has none.
std::vector<AclEntry> AclEntries(const std::string& acl);
std::vector<AclEntry> AclEntries(const std::string& acl, mode_t mode);
// An ACL's value of entries, in the order the system keeps them.
std::string AclValue(std::vector<AclEntry> entries);

// The owning group's own rights in an ACL, as the group bits of a mode; -1
// when it names none. (With an ACL the group bits of a file's mode are the
// ACL's mask, the most any named user or group gets, not the group's rights.)
int OwningGroupBits(const std::string& acl);

// The rights an entry gives in effect: those of named users and of groups
// cut by the ACL's mask, where it has one.
unsigned EffectiveRights(const AclEntry& entry, const std::vector<AclEntry>& all);

// True when the user `uid` may write a file of the status `file` and the
// access ACL `acl` (empty: none), as the system checks it: its owner by the
// owner's bits, a named user by that entry, a member of the owning group or
// of a named group by those entries (any that gives write), everyone else by
// the bits of others; the mask applied. The groups of this process's own
// user are its own; those of another user, as the system's user and group
// lists give them. Root may write any file.
bool UserMayWrite(uid_t uid, const struct stat& file, const std::string& acl);

// True when every user who may read a file of the status `file` and the
// access ACL `fileAcl` (empty: none) may read one of the status `other` and
// the ACL `otherAcl` too, as the system checks it. Exact: the users either
// names (their owners and named users, with their groups as UserMayWrite
// takes them; root reads any file), and for anyone else every set of at most
// two of the groups either names, and none; a user in more groups than that
// who may read the one and not the other is one of those sets too. Both ways
// round, the two are read by the same users.
bool EveryReaderMayRead(const struct stat& file, const std::string& fileAcl, const struct stat& other,
                        const std::string& otherAcl);

// Gives the open file the owner `uid` and the group `gid` (-1: as it is),
// each only where the file shows another: a mount that shows every file of
// one group (bindfs --force-group) would pass a change to the group it shows
// on to the file below, which has a group of its own there (its folder's).
// Where the owner can't be given, the group still is.
void GiveOwnerAndGroup(int fd, uid_t uid, gid_t gid);

// Opens `path` as open(2) does with `flags` (O_CREAT among them) and
// `mode`, but a file it makes has the mode `mode` as it is made, whatever
// the umask: for a file whose rights may not be changed once it is made (a
// mount that lets no one but the owner it shows change them, bindfs
// --force-user). The umask is the whole process's, and other threads may
// make files meanwhile: it is set aside only for a thread that makes the
// file and whose file-system attributes are its own (unshare), or, where
// the system refuses that (as some sandboxes do), for a child process that
// makes the file and hands it over (where that child ends without handing
// it over, the open fails with EIO: the file may have been made). Where
// neither can be had, the file is made with the umask applied, and
// `masked`, where given, is set.
int OpenUnmasked(const std::filesystem::path& path, int flags, mode_t mode, bool* masked = nullptr);

// The umask of this process as the system tells it, without changing it;
// none where it does not.
std::optional<mode_t> ProcessUmask();

// True when the user `uid` may change a file of the status `file` and the
// access ACL `acl`: root, its owner (who may give the right back to
// themselves whatever its mode says), or a user UserMayWrite lets write it.
// Only such a user's save can have left anything beside the file.
inline bool UserMayChange(uid_t uid, const struct stat& file, const std::string& acl) {
  return uid == 0 || uid == file.st_uid || UserMayWrite(uid, file, acl);
}

}  // namespace corvalen
