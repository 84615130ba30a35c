#include "file_lock.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if __has_include(<sys/file.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "beside_files.h"
#include "file_rights.h"
#define CORVALEN_HAVE_FLOCK 1
#endif

#if defined(__linux__) && __has_include(<sys/vfs.h>)
#include <sys/vfs.h>

#include <array>
#include <charconv>
#include <fstream>
#define CORVALEN_HAVE_PROC_LOCKS 1
#endif

namespace corvalen {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kDefaultWait{5000};
// The longest a holder that lets go gives way to its waiters (one that is
// stopped, say, never looks again): on a busy machine the system may run
// none of them for a few tenths of a second.
constexpr std::chrono::milliseconds kGiveWay{500};
std::atomic<long long> gWaitMs{kDefaultWait.count()};

// A thread of this process. (A child process forked while a lock was held
// keeps the list of locks below and the forking thread's id, but not the
// locks: the process tells.)
struct Holder {
  long long process = 0;
  std::thread::id thread;
  bool operator==(const Holder&) const = default;
};

// A lock held: its holder, and the lock file it holds, open.
struct Held {
  Holder holder;
  int fd = -1;
};

Holder ThisThread() {
#ifdef CORVALEN_HAVE_FLOCK
  return {static_cast<long long>(::getpid()), std::this_thread::get_id()};
#else
  return {0, std::this_thread::get_id()};
#endif
}

// The locks this process holds, by lock file, with the thread that holds
// each: that thread may take its lock again.
std::mutex gHeldMutex;
std::map<std::string, Held>& HeldLocks() {
  static std::map<std::string, Held> held;
  return held;
}

// How often a thread of this process took each lock file's lock (not again
// by its holder): a waiter of another thread tells by it that the lock
// changed hands where the lock file and the process that holds it stay.
std::map<std::string, unsigned long>& TakesHere() {
  static std::map<std::string, unsigned long> takes;
  return takes;
}
#ifdef CORVALEN_HAVE_FLOCK
unsigned long TakenHere(const std::string& key) {
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  const auto it = TakesHere().find(key);
  return it != TakesHere().end() ? it->second : 0;
}
#endif

// The lock file by its folder's full path (links on the way to the folder
// followed, the lock file's own name never).
std::string KeyOf(const fs::path& lockPath) {
  std::error_code ec;
  const fs::path abs = fs::absolute(lockPath, ec);
  if (ec) return lockPath.lexically_normal().string();
  const fs::path folder = fs::weakly_canonical(abs.parent_path(), ec);
  return ((ec ? abs.parent_path().lexically_normal() : folder) / abs.filename()).string();
}

#ifdef CORVALEN_HAVE_FLOCK
// A link in a folder that other users may write is followed only when it
// belongs to this user or to the folder's owner: another user could have
// planted it to make a save write over a file of this user's own, as the
// system guards links in sticky folders. Links in a folder only its owner
// may write are followed.
bool MayFollow(const fs::path& link, const struct stat& own) {
  struct stat dir {};
  if (::stat(FolderOf(link).c_str(), &dir) != 0) return true;
  if (!OthersMayWrite(dir)) return true;
  return own.st_uid == ::geteuid() || own.st_uid == dir.st_uid;
}

// One step along a path: what bears the name `p`, opened without following
// it and judged on that descriptor, so that a link another user puts there
// meanwhile is neither taken for the one judged nor followed unjudged.
// `next` is where a link leads. `anyLink`: every link is followed, as a read
// does. What was opened may have gone by the time it is looked at (on a FUSE
// file system, a file that another save renames a new one over): the name
// is opened again.
enum class Step { NoLink, Link, Untrusted, Failed };
Step StepAlong(const fs::path& p, fs::path& next, bool anyLink) {
  int fd = -1;
  struct stat own {};
  bool looked = false;
  for (int look = 0; look < 3 && !looked; ++look) {
    if (fd >= 0) ::close(fd);
    fd = ::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Step::NoLink : Step::Failed;
    looked = ::fstat(fd, &own) == 0;
    if (!looked && errno != ENOENT && errno != ESTALE) break;
  }
  Step step = Step::Failed;
  if (looked) {
    if (!S_ISLNK(own.st_mode)) {
      step = Step::NoLink;
    } else if (!anyLink && !MayFollow(p, own)) {
      step = Step::Untrusted;
    } else {
      std::string to(4096, '\0');
      const ssize_t n = ::readlinkat(fd, "", to.data(), to.size());
      if (n > 0 && static_cast<size_t>(n) < to.size()) {
        to.resize(static_cast<size_t>(n));
        next = to;
        step = Step::Link;
      }
    }
  }
  ::close(fd);
  return step;
}
#endif

}  // namespace

fs::path LockPathOf(const fs::path& file) {
  fs::path p = file;
  p += ".lock";
  return p;
}

std::optional<unsigned long long> LockedInodeOf(std::string_view line, long long* holder) {
  // The first field of the form "major:minor:inode", and the field before it.
  size_t at = 0;
  std::string_view before;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view field = line.substr(at, end - at);
    const size_t first = field.find(':');
    const size_t last = field.rfind(':');
    if (first != std::string_view::npos && first != last) {
      unsigned long long inode = 0;
      const char* digits = field.data() + last + 1;
      const auto [ptr, ec] = std::from_chars(digits, field.data() + field.size(), inode);
      if (ec != std::errc() || ptr != field.data() + field.size() || digits == ptr) return std::nullopt;
      if (holder) {
        long long pid = 0;
        const auto [end, read] = std::from_chars(before.data(), before.data() + before.size(), pid);
        *holder = read == std::errc() && end == before.data() + before.size() && pid > 0 ? pid : 0;
      }
      return inode;
    }
    // Blanks run together: the field before is the last that is not empty.
    if (!field.empty()) before = field;
    at = end + 1;
  }
  return std::nullopt;
}

bool NamesFlockLock(std::string_view line) {
  // The fields after the lock's number ("1:"), a waiter's "->" passed over.
  size_t at = 0;
  int field = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (field++ == 0) {
      if (word.back() != ':') return false;
      continue;
    }
    if (word == "->") continue;
    return word == "FLOCK";
  }
  return false;
}

namespace {

// A lock of the lock's kind as the system lists it: the process that took
// it (0 where the system names none here), and whether that process holds
// it or waits for it (a program that waits in the system's call, which
// this one never does).
struct ListedLock {
  long long process = 0;
  bool waits = false;
};

// The locks of the lock's kind that the system's list of held locks
// (`list`) gives on the file of inode `inode`. The inode alone is matched:
// the device there is the file system's own, which stat does not show for
// every kind of file system.
std::vector<ListedLock> LocksListedOn(std::string_view list, unsigned long long inode) {
  std::vector<ListedLock> listed;
  while (!list.empty()) {
    const size_t end = std::min(list.find('\n'), list.size());
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    long long holder = 0;
    if (LockedInodeOf(line, &holder) != inode || !NamesFlockLock(line)) continue;
    listed.push_back({holder, line.find(" -> ") != std::string_view::npos});
  }
  return listed;
}

}  // namespace

std::optional<std::vector<long long>> LockHoldersListed(std::string_view list, unsigned long long inode) {
  std::vector<long long> holding;
  for (const ListedLock& lock : LocksListedOn(list, inode)) {
    if (lock.waits) continue;
    if (lock.process == 0) return std::nullopt;
    holding.push_back(lock.process);
  }
  std::sort(holding.begin(), holding.end());
  holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
  return holding;
}

std::chrono::milliseconds FileLockWait() { return std::chrono::milliseconds(gWaitMs.load()); }

void SetFileLockWait(std::chrono::milliseconds wait) {
  gWaitMs = wait.count() > 0 ? wait.count() : kDefaultWait.count();
}

namespace {

// The links of `path` followed; with `anyLink`, another user's as well.
FileError Follow(const fs::path& path, fs::path& target, bool anyLink) {
  fs::path p = path;
  // As the system does: at most 40 links on the way.
  for (int hops = 0; hops <= 40; ++hops) {
    fs::path next;
#ifdef CORVALEN_HAVE_FLOCK
    const Step step = StepAlong(p, next, anyLink);
    if (step == Step::Failed) return FileError::Unwritable;
    if (step != Step::Link) {
      target = p;
      return step == Step::Untrusted ? FileError::UntrustedLink : FileError::None;
    }
#else
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(p, ec);
    if (ec && s.type() != fs::file_type::not_found) return FileError::Unwritable;
    if (!fs::is_symlink(s)) {
      target = p;
      return FileError::None;
    }
    next = fs::read_symlink(p, ec);
    if (ec) return FileError::Unwritable;
    static_cast<void>(anyLink);
#endif
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return FileError::Unwritable;
}

}  // namespace

FileError FollowLinks(const fs::path& path, fs::path& target) { return Follow(path, target, false); }

FileError FollowLinksToRead(const fs::path& path, fs::path& target) { return Follow(path, target, true); }

#ifdef CORVALEN_HAVE_FLOCK
namespace {

enum class Opened {
  Yes,       // the lock file is open
  Vanished,  // it was removed between two looks: try again at once
  Unopened,  // it is shown, but the system says it is not there as it is opened
             // (`found.st` is what is shown)
  Shut,      // a plain file this user may not open at all
  NoLock,    // something else than a plain file bears its name
  NotToBe,   // it can't be taken now
  NoFolder,  // there is none and none can be made beside the file
};

// What bears the lock file's name, kept without opening it (O_PATH asks no
// access to it): while it is kept, its inode is no other file's, so that
// the file is known again by it after the name has changed hands.
struct Found {
  Descriptor kept;
  struct stat st {};
};

// True when no user but this one may write the folder: its owner is this
// user, and its group and others have no write bit. The lock files this
// holder makes there are writable by their owner alone; elsewhere they are
// open to every user whatever the umask, as another user's copy must be
// able to open them while this copy holds them.
bool OnlyThisUserWrites(const fs::path& folder) {
  struct stat dir {};
  return ::stat(folder.c_str(), &dir) == 0 && dir.st_uid == ::geteuid() && !OthersMayWrite(dir);
}

// True where a lock file beside `lockPath` is to be made with its mode
// whatever the umask (OpenUnmasked): where the file system may keep from its
// maker rights it was not made with (a mount that lets no one but the owner
// it shows change them). On the file systems of this machine its maker owns
// it and gives it its mode at once: there it is made as open(2) makes it,
// and no thread or process is started for it.
bool MadeUnmasked(const fs::path& lockPath) { return !OnThisMachinesFileSystem(FolderOf(lockPath)); }

constexpr int kLockFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// A fresh lock file of the mode `mode` at `lockPath` where nothing bears
// that name, open; -1 with errno EEXIST where something does, or the
// system's error where none can be made. Its name never bears a lock file
// of another mode (shut to others under a private umask, who would take it
// for one no one holds). With `unmasked` it is made there with its mode
// whatever the umask (OpenUnmasked). Otherwise its maker gives it its mode:
// it is made under one of this user's own scratch names beside it
// (MakeOwnScratchFile: the lock file's name, a dot, six hexadecimal digits
// and ".tmp"), given its mode, locked, and only then given its name, in
// one step that fails where a file stands there; so the name never bears
// one its maker does not hold yet either. A maker killed meanwhile leaves
// the scratch file, which its user's next save removes once a minute old,
// where the folder can't be listed too. A scratch file gone before its
// rename (its maker stood still for over a minute, and another copy of
// this user's took it for a killed save's) is made again.
// On a file system that can't rename so (it refuses the flag), the lock
// file is made unmasked: no thread is started on one that can.
int MakeLockFile(const fs::path& lockPath, mode_t mode, bool unmasked) {
  constexpr int kMake = O_RDWR | O_CREAT | O_EXCL | kLockFlags;
  const auto makeUnmasked = [&] {
    const int fd = OpenUnmasked(lockPath, kMake, mode);
    if (fd >= 0) static_cast<void>(::fchmod(fd, mode));
    return fd;
  };
  if (unmasked) return makeUnmasked();
#ifdef RENAME_NOREPLACE
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Where one stands (another holds it, say), no scratch file is made for it.
    struct stat stood {};
    if (::lstat(lockPath.c_str(), &stood) == 0) {
      errno = EEXIST;
      return -1;
    }
    fs::path scratch;
    const int fd = MakeOwnScratchFile(lockPath, mode, scratch);
    if (fd < 0) {
      // Nothing can be made in this folder (the open at the name would
      // fail alike); but a name too long for a scratch name, or one beside
      // scratch names that all bear files, may be made.
      if (errno != ENAMETOOLONG && errno != EEXIST) return -1;
      break;
    }
    static_cast<void>(::fchmod(fd, mode));
    // No one else knows the file yet: this never waits.
    static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, lockPath.c_str(), RENAME_NOREPLACE) == 0) return fd;
    const int refused = errno;
    // Only the file made here goes: in a folder others may write, another
    // file may bear the scratch name by now.
    struct stat made {};
    if (::fstat(fd, &made) == 0)
      RemoveWhereJudged(scratch, [&made](const struct stat& st) { return SameFile(st, made); });
    ::close(fd);
    if (refused == EEXIST) {
      errno = EEXIST;
      return -1;
    }
    if (refused != ENOENT) break;
  }
#endif
  return makeUnmasked();
}

// Opens the lock file, making it of the mode `mode` when there is none
// (MakeLockFile): `made` tells which; `found` is what bears its name when
// it can't be opened. Never waits (O_NONBLOCK: a pipe of that name would
// hold the open up) and never follows a link.
Opened OpenLockFile(const fs::path& lockPath, mode_t mode, bool unmasked, int& fd, bool& made, Found& found) {
  made = false;
  fd = MakeLockFile(lockPath, mode, unmasked);
  if (fd >= 0) {
    made = true;
    return Opened::Yes;
  }
  const bool stood = errno == EEXIST;
  // A folder this user may not write may still hold a lock file to take.
  if (!stood && errno != EACCES && errno != EPERM && errno != EROFS) return Opened::NoFolder;
  // Not there as it is opened: removed since the name was found borne (its
  // holder let go of it). Where the name shows a file after that (`found.st`),
  // it is another holder's fresh one, or one that a system shows and says is
  // not there as it is opened (a mount that shows a file removed below it):
  // the waiter tells which by whether the same file is shown look after look.
  const auto notThere = [&] {
    if (!stood) return Opened::NoFolder;
    return ::lstat(lockPath.c_str(), &found.st) == 0 ? Opened::Unopened : Opened::Vanished;
  };
  found.kept.fd = ::open(lockPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (found.kept.fd < 0) return errno == ENOENT ? notThere() : Opened::NoFolder;
  if (::fstat(found.kept.fd, &found.st) != 0) return Opened::NotToBe;
  // Removed since it was opened (its holder let go of it): no name bears it.
  // (On a FUSE file system what is kept this way does not keep its inode
  // from the next file made there, which would then be taken for it.)
  if (S_ISREG(found.st.st_mode) && found.st.st_nlink == 0) return stood ? Opened::Vanished : Opened::NoFolder;
  // A second name of another file is no lock file: a waiter's byte and its
  // holder's cut would go into that file.
  if (!TrustedBesideFile(found.st)) return Opened::NoLock;
  // Any access serves for the lock.
  for (const int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
    fd = ::open(lockPath.c_str(), access | kLockFlags);
    if (fd >= 0) break;
    // Removed since it was looked at, or a mount that still shows a file
    // removed below it.
    if (errno == ENOENT) return notThere();
    if (errno != EACCES && errno != EPERM) return Opened::NotToBe;
  }
  if (fd < 0) return Opened::Shut;
  // Judged again on what was opened.
  struct stat held {};
  const bool looked = ::fstat(fd, &held) == 0;
  const bool same = looked && SameFile(held, found.st) && held.st_nlink != 0;
  if (!same || !TrustedBesideFile(held)) {
    ::close(fd);
    fd = -1;
    if (!same) return looked ? Opened::Vanished : Opened::NotToBe;
    found.st = held;
    return Opened::NoLock;
  }
  return Opened::Yes;
}

// True when the name still stands for the file open as `fd`.
bool StillNamed(int fd, const fs::path& lockPath, struct stat& held) {
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && SameFile(held, named);
}

#ifdef CORVALEN_HAVE_PROC_LOCKS
// File systems whose every lock the system of this machine keeps itself. On
// a network file system a lock may be held from another machine, out of
// sight here. Told by the lock file's folder: the lock file itself may not
// be there yet.
bool LocksKeptHere(const fs::path& lockPath) { return OnThisMachinesFileSystem(FolderOf(lockPath)); }
#endif

// What a lock guards: the file (links followed), or the folder it is in.
struct Guarded {
  fs::path file;
  LockGuards guards = LockGuards::TheFile;
};

// The status and access ACL of what a lock guards: the file, or its folder
// where the lock guards the folder or there is no file yet (who may write
// the folder may make the file). False where it can't be looked at. A link
// put in the file's place since its links were followed is judged as a
// link, which every user may write: the lock is waited for.
bool StatusOfGuarded(const Guarded& guarded, struct stat& st, std::string& acl) {
  Descriptor what;
  if (guarded.guards == LockGuards::TheFile) {
    what.fd = ::open(guarded.file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (what.fd < 0 && errno != ENOENT) return false;
  }
  if (what.fd < 0) what.fd = ::open(FolderOf(guarded.file).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (what.fd < 0 || ::fstat(what.fd, &st) != 0) return false;
  const AccessAcl read = AccessAclOf(what.fd);
  // A file system that keeps no ACLs: the mode alone tells.
  const bool none = !read.known && errno == ENOTSUP;
  acl = read.value;
  return read.known || none;
}

#ifdef CORVALEN_HAVE_PROC_LOCKS
// The users a process runs as (its real, effective, saved and file-access
// user ids), as the system's status of it gives them; none where that can't
// be told (a process that has ended, or one the system hides).
std::vector<uid_t> UsersOfProcess(long long pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Uid:")) continue;
    std::vector<uid_t> users;
    const char* at = line.data() + 4;
    const char* const end = line.data() + line.size();
    for (;;) {
      while (at < end && (*at == ' ' || *at == '\t')) ++at;
      uid_t uid = 0;
      const auto [next, read] = std::from_chars(at, end, uid);
      if (read != std::errc() || next == at) break;
      users.push_back(uid);
      at = next;
    }
    return at == end && users.size() == 4 ? users : std::vector<uid_t>{};
  }
  return {};
}
#endif

// Who holds the lock of a lock file, as far as the system tells it.
enum class Holders {
  None,      // no program
  NoWriter,  // only programs of users who may not write what the lock guards
  Writer,    // a program of a user who may, or one that can't be told
};

#ifdef CORVALEN_HAVE_PROC_LOCKS
// The system's list of the locks held on this machine (/proc/locks), each
// with its file's inode and the process that took it ("1: FLOCK ADVISORY
// WRITE 1234 fd:01:123456 0 EOF", a waiter's line with "->" after the
// number), the record locks that waiters show themselves by (and any
// another program takes) among them, which the system keeps apart from the
// lock. Nothing where it can't be read.
std::optional<std::string> ListOfHeldLocks() {
  std::ifstream locks("/proc/locks");
  if (!locks) return std::nullopt;
  std::ostringstream list;
  list << locks.rdbuf();
  if (locks.bad()) return std::nullopt;
  return std::move(list).str();
}
#endif

// The processes that hold a lock file's lock (LockHoldersListed), as a
// waiter tells by them that the lock changed hands; nothing where they
// can't be told, or none is listed.
using HoldingProcesses = std::optional<std::vector<long long>>;

// Who holds the lock file's lock, from the system's list of held locks. A
// waiter's line counts as well. A match of another file makes this copy
// wait, or it is another lock of a user who may not write here. Of shared
// locks, any holder who may write counts. `holding`, where given, is set to
// the processes that hold it.
Holders HoldersOf(const fs::path& lockPath, const struct stat& file, const Guarded& guarded,
                  HoldingProcesses* holding = nullptr) {
  if (holding) holding->reset();
#ifdef CORVALEN_HAVE_PROC_LOCKS
  if (!LocksKeptHere(lockPath)) return Holders::Writer;
  const std::optional<std::string> list = ListOfHeldLocks();
  if (!list) return Holders::Writer;
  if (holding) {
    *holding = LockHoldersListed(*list, file.st_ino);
    if (*holding && (*holding)->empty()) holding->reset();
  }
  std::vector<long long> holders;
  for (const ListedLock& lock : LocksListedOn(*list, file.st_ino)) {
    if (lock.process == 0) return Holders::Writer;
    holders.push_back(lock.process);
  }
  if (holders.empty()) return Holders::None;
  struct stat st {};
  std::string acl;
  if (!StatusOfGuarded(guarded, st, acl)) return Holders::Writer;
  for (const long long holder : holders) {
    const std::vector<uid_t> users = UsersOfProcess(holder);
    if (users.empty()) return Holders::Writer;
    for (const uid_t user : users)
      if (UserMayWrite(user, st, acl)) return Holders::Writer;
  }
  return Holders::NoWriter;
#else
  static_cast<void>(lockPath);
  static_cast<void>(file);
  static_cast<void>(guarded);
  return Holders::Writer;
#endif
}

// True where the owner of what bears the lock file's name (`lockFile`) may
// write what the lock guards: root, this user, the owner of what it guards,
// and a user whom its mode, group or ACL lets write it. Where what it
// guards can't be looked at, the lock file counts: it is waited for, never
// broken.
bool OwnerMayWrite(const struct stat& lockFile, const Guarded& guarded) {
  const uid_t owner = lockFile.st_uid;
  if (owner == ::geteuid()) return true;
  struct stat st {};
  std::string acl;
  if (!StatusOfGuarded(guarded, st, acl)) return true;
  return UserMayChange(owner, st, acl);
}

// True where this user may change what a lock guards (UserMayChange): only
// such a user makes or takes its lock. What can't be looked at is looked at
// again a moment later (on a FUSE file system the file that another save
// renames away can't be, while its name passes to the new one); where it
// still can't be, they may change it only where the system says they may
// write it. Nor may they change a file that the system itself says they may
// not write, unless it is their own.
bool ThisUserMayChange(const Guarded& guarded) {
  struct stat st {};
  std::string acl;
  bool looked = StatusOfGuarded(guarded, st, acl);
  for (int look = 1; look < 3 && !looked; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    looked = StatusOfGuarded(guarded, st, acl);
  }
  if (!looked) return ::faccessat(AT_FDCWD, guarded.file.c_str(), W_OK, AT_EACCESS) == 0;
  const uid_t me = ::geteuid();
  if (me == 0 || me == st.st_uid) return true;
  if (guarded.guards == LockGuards::TheFile && S_ISREG(st.st_mode) &&
      ::faccessat(AT_FDCWD, guarded.file.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
    return false;
  return UserMayWrite(me, st, acl);
}

// Who holds a lock as its waiter sees it: the lock file, the processes
// that hold its lock where the system tells them, and how often a thread of
// this process took it. The lock changed hands where any of these changed
// (the processes, where they were told both times).
struct Hands {
  dev_t device = 0;
  ino_t inode = 0;
  HoldingProcesses processes;
  unsigned long takenHere = 0;
  bool ChangedSince(const Hands& before) const {
    return device != before.device || inode != before.inode || takenHere != before.takenHere ||
           (processes && before.processes && *processes != *before.processes);
  }
};

// A wait for a lock that others hold: over once one holder has kept it for
// `wait`, counted from when the lock last changed hands (or was first seen
// held: a waiter that the system did not run for a while may find it just
// taken), so that a lock that keeps changing hands is waited for until this
// waiter has it, and one that a holder keeps (a copy that hangs, another
// program) is given up. A look that sees the lock held ends the wait only
// where it began once the wait had passed: a waiter that the system did not
// run between its look and its verdict (a busy machine) looks again, as
// the lock may have changed hands meanwhile.
class LockWait {
 public:
  explicit LockWait(std::chrono::milliseconds wait) : wait_(wait), deadline_(Clock::now() + wait) {}
  // A look at the lock begins: what it sees held, it sees so from now on.
  void Look() {
    lookedAt_ = Clock::now();
    seenInLook_ = false;
  }
  // The lock seen held by `hands`, in this look. A look that learned of no
  // process holding the lock file seen before (its holder let go between
  // the look's try and its reading of the list) keeps those learned last:
  // whoever holds it next is told from them.
  void Held(Hands hands) {
    if (seen_ && !hands.processes && hands.device == seen_->device && hands.inode == seen_->inode)
      hands.processes = seen_->processes;
    if (!seen_ || hands.ChangedSince(*seen_)) ChangedHands();
    seen_ = std::move(hands);
    seenInLook_ = true;
  }
  // Its holder let go of it (and removed its lock file).
  void ChangedHands() { deadline_ = Clock::now() + wait_; }
  bool Over() const { return seenInLook_ ? lookedAt_ >= deadline_ : Clock::now() >= deadline_; }

 private:
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds wait_;
  Clock::time_point deadline_;
  std::optional<Hands> seen_;
  Clock::time_point lookedAt_;
  bool seenInLook_ = false;
};

#ifdef CORVALEN_HAVE_PROC_LOCKS
// True while a program of a user who may change what the lock guards holds
// the lock file at `lockPath` (one whose lock counts), or one whose holder
// can't be told; `hands`, where given, is then set to who holds it.
bool AWriterHoldsNow(const fs::path& lockPath, const Guarded& guarded, Hands* hands = nullptr) {
  const Descriptor found(::open(lockPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  HoldingProcesses holding;
  const bool holds = found.fd >= 0 && ::fstat(found.fd, &st) == 0 && TrustedBesideFile(st) &&
                     OwnerMayWrite(st, guarded) && HoldersOf(lockPath, st, guarded, &holding) == Holders::Writer;
  if (holds && hands) *hands = {st.st_dev, st.st_ino, std::move(holding), 0};
  return holds;
}
#endif

// A lock that a user who may change what it guards holds is waited for by a
// user who may not, who takes nothing: what they read of the file then is
// no save's under way. It is waited for as a lock is (LockWait); where the
// holders can't be told, not at all.
void WaitWhileAWriterHolds(const fs::path& lockPath, const Guarded& guarded, LockWait& waited) {
#ifdef CORVALEN_HAVE_PROC_LOCKS
  if (!LocksKeptHere(lockPath)) return;
  for (;;) {
    waited.Look();
    Hands hands;
    if (!AWriterHoldsNow(lockPath, guarded, &hands)) break;
    waited.Held(hands);
    if (waited.Over()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
#else
  static_cast<void>(lockPath);
  static_cast<void>(guarded);
  static_cast<void>(waited);
#endif
}

// A waiter's sign: a record lock of the open lock file on its first byte
// (for reading where it was opened for reading, else for writing), which
// the system keeps apart from the lock itself and lets go of as the file is
// closed. Where another waiter's sign stands, this one is not needed. Signs
// are shown only on a file system of this machine: on a network file system
// the lock itself may be a record lock, which a sign would hold back.
bool SignsKeptApart(const fs::path& lockPath) {
#if defined(CORVALEN_HAVE_PROC_LOCKS) && defined(F_OFD_SETLK)
  return LocksKeptHere(lockPath);
#else
  static_cast<void>(lockPath);
  return false;
#endif
}

#ifdef F_OFD_SETLK
struct flock FirstByte(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return range;
}
#endif

void Sign(int fd) {
#ifdef F_OFD_SETLK
  struct flock sign = FirstByte((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY ? F_WRLCK : F_RDLCK);
  static_cast<void>(::fcntl(fd, F_OFD_SETLK, &sign));
#else
  static_cast<void>(fd);
#endif
}

// The sign of the waiter that now holds the lock taken away.
void Unsign(int fd) {
#ifdef F_OFD_SETLK
  struct flock sign = FirstByte(F_UNLCK);
  static_cast<void>(::fcntl(fd, F_OFD_SETLK, &sign));
#else
  static_cast<void>(fd);
#endif
}

// True when another waiter's sign stands on the lock file open as `fd`.
bool SignedFor(int fd) {
#ifdef F_OFD_SETLK
  struct flock sign = FirstByte(F_WRLCK);
  return ::fcntl(fd, F_OFD_GETLK, &sign) == 0 && sign.l_type != F_UNLCK;
#else
  static_cast<void>(fd);
  return false;
#endif
}

// A holder that lets go of a lock that others wait for (the lock file open
// as `fd`) gives way to them: it lets go, and keeps the lock file open
// until every waiter has looked again (a waiter keeps its sign on the lock
// file it waited on until it has tried the one that bears the name now) or
// one of them holds it (where it still bears its name), kGiveWay at most.
// So the next change of the file that this thread makes does not take the
// lock before them, however long the system takes to run them.
void GiveWay(int fd) {
#ifdef CORVALEN_HAVE_PROC_LOCKS
  static_cast<void>(::flock(fd, LOCK_UN));
  const auto heldByAWaiter = [fd] {
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_nlink == 0) return false;
    const std::optional<std::string> list = ListOfHeldLocks();
    if (!list) return false;
    const std::optional<std::vector<long long>> holding = LockHoldersListed(*list, now.st_ino);
    return !holding || !holding->empty();
  };
  const auto until = std::chrono::steady_clock::now() + kGiveWay;
  while (SignedFor(fd) && !heldByAWaiter() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#else
  static_cast<void>(fd);
#endif
}

// Why this thread's last lock was refused as one that a lock file stands
// in the way of (StaleLock), for the message: the lock file, whether the
// file system can't exchange two names, and whether it was one this user
// may not open, whose holders the system can't tell.
struct StaleRefusal {
  std::string key;
  bool fileSystem = false;
  bool unknownHolders = false;
  // Shown in the folder, but never there as it was opened, until the wait
  // was over (a mount whose view of the folder is out of date).
  bool unopened = false;
};
StaleRefusal& LastStaleRefusal() {
  thread_local StaleRefusal refusal;
  return refusal;
}

enum class Replaced {
  Taken,           // the fresh lock file bears the name and is held
  Refused,         // the stale one can't be replaced here
  Unexchangeable,  // nor on this file system, which can't exchange two names
  Again,           // the name changed meanwhile: look again
};

// True where the system refused an exchange of two names as one this file
// system can't make.
bool ExchangeUnknownHere(int refused) {
  return refused == EINVAL || refused == ENOSYS || refused == EOPNOTSUPP || refused == ENOTSUP;
}

// A lock file that no one holds, or only users who may not write what it
// guards, one of such a user, or no lock file at all (a pipe, a link, ...)
// gives way to a fresh lock file of the mode `mode`, made beside it under
// one of this user's own scratch names (MakeOwnScratchFile: where a replace
// killed meanwhile leaves it, or the stale file, this user's next save
// finds it, in a folder it can't list too) and locked before it bears the
// name. `stale` is kept open by the caller, so that no other file takes
// its inode.
//
// The replace never takes a lock file that another holder holds: a rename
// would take whatever bears the name when it runs, and by then a writer may
// have taken the stale file (locked it, and found it still named), or the
// name may have passed to another holder's fresh lock file. So the fresh
// file and what bears the name are exchanged in one step (renameat2 with
// RENAME_EXCHANGE), and what came out of the place is judged after it: the
// stale file, held still by no one whose lock counts, is removed, and the
// fresh one stays, held; anything else (the stale file taken meanwhile, or
// another file) goes back in its place by a second exchange, and this
// holder looks again. That judge can't miss a holder: a holder takes a lock
// file by locking it first and then finding it named, so whoever holds the
// stale file as its lock locked it before the exchange and shows in the
// system's list of held locks, and whoever locks it after finds it unnamed
// and looks again. The fresh file, out of its place between two exchanges,
// is held by this holder alone: others wait on it, and find it unnamed.
// Copies that meet one stale file replace it one at a time where they can
// (each holds the lock of the folder meanwhile, a few system calls), and
// only while it still bears the name. That lock only makes them take
// turns: the judge does not need it. Where the folder can't be opened to be
// locked (one this user may not read the names of, mode 1733, say), they go
// on without it: one that exchanged another's fresh file out would see it
// held, and put it back. A file system that can't exchange two names has
// no sound replace: there the stale file stays, and the change is refused.
Replaced ReplaceStale(const fs::path& lockPath, const struct stat& stale, mode_t mode, bool unmasked,
                      const Guarded& guarded, int& fd) {
  fd = -1;
#ifdef RENAME_EXCHANGE
  // Its lock is let go of as it is closed. A folder that can't be opened so
  // (one this user may not read the names of, or any the system refuses):
  // the replace goes on without it.
  const Descriptor folderLock(::open(FolderOf(lockPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderLock.fd >= 0 && ::flock(folderLock.fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR))
    return Replaced::Again;
  struct stat named {};
  if (::lstat(lockPath.c_str(), &named) != 0 || !SameFile(named, stale)) return Replaced::Again;

  fs::path scratch;
  fd = MakeOwnScratchFile(lockPath, mode, scratch, unmasked);
  // A folder this user may not write.
  if (fd < 0) return Replaced::Refused;
  static_cast<void>(::fchmod(fd, mode));
  // No one else knows the file yet: this never waits.
  static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
  struct stat fresh {};
  const bool known = ::fstat(fd, &fresh) == 0;
  const auto drop = [&fd](Replaced result) {
    ::close(fd);
    fd = -1;
    return result;
  };
  // What bears the scratch name goes only where it is `mine` (this copy's
  // fresh file, or the stale one that came out): in a folder others may
  // write, another file may bear the name by now.
  const auto dropWithScratch = [&](Replaced result, const struct stat& mine) {
    RemoveWhereJudged(scratch, [&mine](const struct stat& st) { return SameFile(st, mine); });
    return drop(result);
  };
  // Not known, not judged: left to this user's next save, which removes it
  // once a minute old.
  if (!known) return drop(Replaced::Again);
  // A lock held by a user who may write what it guards.
  const auto counts = [&] {
    return TrustedBesideFile(stale) && OwnerMayWrite(stale, guarded) &&
           HoldersOf(lockPath, stale, guarded) == Holders::Writer;
  };
  // Stale still: a plain file may have been taken by a user who may open it.
  const auto staleStill = [&](const struct stat& seen) { return SameFile(seen, stale) && !counts(); };

  // Other copies change the name only by making a lock file where there is
  // none and by removing their own: what came out goes back in a turn or two.
  constexpr int kTurns = 8;
  for (int turn = 0; turn < kTurns; ++turn) {
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, lockPath.c_str(), RENAME_EXCHANGE) != 0) {
      const int refused = errno;
      if (turn == 0) {
        // Gone meanwhile: look again. A sticky folder and another user's
        // file, a disk that can't be written, a file system that can't
        // exchange two names (EINVAL, or no such call): refused.
        if (refused == ENOENT) return dropWithScratch(Replaced::Again, fresh);
        return dropWithScratch(ExchangeUnknownHere(refused) ? Replaced::Unexchangeable : Replaced::Refused, fresh);
      }
      // The name was removed meanwhile (its holder let go of it): what came
      // out goes back where it is free, unless it is this copy's own or the
      // stale one.
      struct stat out {};
      if (::lstat(scratch.c_str(), &out) != 0) return drop(Replaced::Again);
      if (SameFile(out, fresh) || staleStill(out)) return dropWithScratch(Replaced::Again, out);
      static_cast<void>(::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, lockPath.c_str(), RENAME_NOREPLACE));
      return drop(Replaced::Again);
    }
    struct stat out {};
    if (::lstat(scratch.c_str(), &out) != 0) return drop(Replaced::Again);
    // This copy's own came back: what stood in the place is there again.
    if (SameFile(out, fresh)) return dropWithScratch(Replaced::Again, fresh);
    if (staleStill(out)) {
      RemoveWhereJudged(scratch, [&out](const struct stat& st) { return SameFile(st, out); });
      struct stat held {};
      if (!StillNamed(fd, lockPath, held)) return drop(Replaced::Again);
      return Replaced::Taken;
    }
    // Anything else goes back in its place.
  }
  return drop(Replaced::Again);
#else
  static_cast<void>(lockPath);
  static_cast<void>(stale);
  static_cast<void>(mode);
  static_cast<void>(unmasked);
  static_cast<void>(guarded);
  return Replaced::Unexchangeable;
#endif
}

// True where the file system of the lock file can exchange two names in one
// step, as a replace of a stale lock file does: tried on two scratch files
// of this holder's beside it, under this user's own scratch names (the
// second takes the next), which a probe killed meanwhile leaves where this
// user's next save finds them. Where none can be made, it is not known,
// and taken as true.
bool ExchangesNames(const fs::path& lockPath) {
#ifdef RENAME_EXCHANGE
  fs::path first, second;
  const Descriptor one(MakeOwnScratchFile(lockPath, 0600, first));
  const Descriptor two(one.fd >= 0 ? MakeOwnScratchFile(lockPath, 0600, second) : -1);
  struct stat made[2] {};
  const bool knownOne = one.fd >= 0 && ::fstat(one.fd, &made[0]) == 0;
  const bool known = two.fd >= 0 && ::fstat(two.fd, &made[1]) == 0 && knownOne;
  const bool exchanges = !known ||
                         ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0 ||
                         !ExchangeUnknownHere(errno);
  // Either name bears either file by now; what another user may have put
  // there meanwhile stays.
  const auto ours = [&made](const struct stat& st) { return SameFile(st, made[0]) || SameFile(st, made[1]); };
  for (const fs::path* name : {&first, &second})
    if (!name->empty()) RemoveWhereJudged(*name, ours);
  return exchanges;
#else
  static_cast<void>(lockPath);
  return false;
#endif
}

// True where the system tells who holds a lock of the lock file.
bool HoldersTold(const fs::path& lockPath) {
#ifdef CORVALEN_HAVE_PROC_LOCKS
  return LocksKeptHere(lockPath);
#else
  static_cast<void>(lockPath);
  return false;
#endif
}

// True once a file has stood as it is (its mode among the rest) for a
// moment: a lock file that a holder has just made under a private umask
// is shut to others until the holder gives it its mode, at once.
bool StoodAMoment(const struct stat& st) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long since = (now.tv_sec - st.st_ctim.tv_sec) * 1000 + (now.tv_nsec - st.st_ctim.tv_nsec) / 1000000;
  return since >= 500;
}

}  // namespace
#endif

FileLock::FileLock(const fs::path& file) : FileLock(file, FileLockWait(), LockGuards::TheFile) {}

FileLock::FileLock(const fs::path& file, std::chrono::milliseconds wait, LockGuards guards, LockBeside beside) {
  fs::path target = file;
  if (beside == LockBeside::TheTarget && (error_ = FollowLinks(file, target)) != FileError::None) return;
  const fs::path lockPath = LockPathOf(target);
  key_ = KeyOf(lockPath);
  {
    const std::lock_guard<std::mutex> guard(gHeldMutex);
    const auto it = HeldLocks().find(key_);
    if (it != HeldLocks().end() && it->second.holder == ThisThread()) return;  // taken again by its holder
  }
#ifdef CORVALEN_HAVE_FLOCK
  thread_local std::minstd_rand jitter{std::random_device{}()};
  LockWait waited(wait);
  const Guarded guarded{target, guards};
  // A user who may not change the file makes no lock file and takes none: a
  // lock of theirs would hold back no one, and one they made would stand in
  // the way of those who may, where it can't be replaced.
  if (guards == LockGuards::TheFile && !ThisUserMayChange(guarded)) {
    WaitWhileAWriterHolds(lockPath, guarded, waited);
    error_ = FileError::Unwritable;
    return;
  }
  const bool aloneHere = OnlyThisUserWrites(FolderOf(lockPath));
  const mode_t mode = aloneHere ? 0644 : 0666;
  const bool unmasked = MadeUnmasked(lockPath);
  signs_ = SignsKeptApart(lockPath);
  // Where no other user may write the folder, a lock file of another user's
  // or that others may write is made this user's alone as it is taken;
  // where that can't be done, it is taken as it stands.
  bool asItStands = !aloneHere;
  // The lock file waited on, kept open from one look to the next: the
  // waiter's sign stays on it meanwhile, and a maker that another copy beat
  // to the lock (`waitingMade`) stays its maker, and removes it when it lets
  // go. Closed, with the sign, as the waiting ends.
  int waiting = -1;
  bool waitingMade = false;
  // Whether the file system can exchange two names, tried once.
  std::optional<bool> exchangeTried;
  // A look that found the lock file gone (as it opened it, or, where it
  // locked it, no longer named) saw a holder let go meanwhile: a change of
  // hands. The wait is counted anew, and such a look never ends it, however
  // long the system held this one since: a few in a row are followed by
  // another at once (the lock may be free, or another's fresh one, which is
  // waited for as any), more as a waiter looks. One file shown look after
  // look that is never there as it is opened is no change of hands, but a
  // mount that shows a lock file removed below it: it is waited for as a
  // holder, and where it still is so when the wait is over, the save is
  // refused saying so.
  constexpr int kGoneAtOnce = 2;
  int goneInARow = 0;
  // The file shown at the last look, where it was not there as it was
  // opened.
  struct stat shownUnopened {};
  bool unopenedBefore = false;
  const auto exchanges = [&] {
    if (!exchangeTried) exchangeTried = ExchangesNames(lockPath);
    return *exchangeTried;
  };
  const auto stopWaiting = [&waiting] {
    if (waiting >= 0) ::close(waiting);
    waiting = -1;
  };
  // The lock file waited on until its holder let go of it, and its sign
  // with it, kept until the lock file that bears the name now has been
  // tried: that holder gives way till then.
  Descriptor letGo;
  const auto leaveLetGo = [&letGo] {
    if (letGo.fd >= 0) ::close(letGo.fd);
    letGo.fd = -1;
  };
  for (;;) {
    waited.Look();
    int fd = -1;
    bool made = false;
    Found found;
    struct stat named {};
    Opened opened = Opened::Yes;
    // The lock file was judged as it was first opened, and waited on since.
    bool judged = false;
    if (waiting >= 0 && StillNamed(waiting, lockPath, named)) {
      fd = std::exchange(waiting, -1);
      made = waitingMade;
      judged = true;
    } else {
      // Its name gone, the lock file waited on was let go of by its holder.
      if (waiting >= 0) {
        waited.ChangedHands();
        leaveLetGo();
        letGo.fd = std::exchange(waiting, -1);
      }
      opened = OpenLockFile(lockPath, mode, unmasked, fd, made, found);
    }
    if (opened == Opened::NoFolder) {
      error_ = FileError::Unwritable;
      return;
    }
    bool again = opened == Opened::Vanished || opened == Opened::Unopened;
    bool changedHands = opened == Opened::Vanished;
    if (opened == Opened::Unopened) {
      changedHands = !unopenedBefore || !SameFileUnchanged(found.st, shownUnopened);
      shownUnopened = found.st;
    }
    unopenedBefore = opened == Opened::Unopened;
    // What bears the lock file's name and is to give way to a fresh lock
    // file of this holder's; kept open meanwhile (`found`, or `stood`), so
    // that no other file takes its inode.
    std::optional<struct stat> stale;
    Descriptor stood;
    // A lock file not this user's alone, which is to be made so.
    bool notOwnAlone = false;
    // The processes that hold a lock file this user may not open.
    HoldingProcesses holding;
    if (opened == Opened::NoLock ||
        (opened == Opened::Shut && (!OwnerMayWrite(found.st, guarded) ||
                                    HoldersOf(lockPath, found.st, guarded, &holding) != Holders::Writer))) {
      // No lock file at all, one of a user who may not write what it
      // guards, or one held by no one who may: a user's folder stays; the
      // rest gives way.
      if (S_ISDIR(found.st.st_mode)) {
        LastStaleRefusal() = {key_, false, false};
        error_ = FileError::StaleLock;
        return;
      }
      stale = found.st;
    }
    // A lock file this user may not open, where the system can't tell who
    // holds it (a file system of another kind, which may be shared with
    // other machines), is waited for; but where it could never be replaced
    // (a file system that can't exchange two names), waiting helps nothing.
    if (opened == Opened::Shut && !stale && !HoldersTold(lockPath) && StoodAMoment(found.st) &&
        !exchanges()) {
      stopWaiting();
      LastStaleRefusal() = {key_, true, true};
      error_ = FileError::StaleLock;
      return;
    }
    if (opened == Opened::Shut && !stale) waited.Held({found.st.st_dev, found.st.st_ino, holding, TakenHere(key_)});
    if (opened == Opened::Yes && !made && !judged && !OwnerMayWrite(found.st, guarded)) {
      // A lock file of a user who may not write what it guards is none: it
      // is not locked, and gives way.
      stale = found.st;
      stood.fd = std::exchange(fd, -1);
    } else if (opened == Opened::Yes) {
      struct stat held {};
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The holder before removed the lock file while this one waited on
        // it: the lock file that stands now is the one to hold.
        if (!StillNamed(fd, lockPath, held)) {
          changedHands = again = true;
          if (judged) {
            // Let go of by its holder: kept, with the sign, as above.
            static_cast<void>(::flock(fd, LOCK_UN));
            leaveLetGo();
            letGo.fd = std::exchange(fd, -1);
          }
        } else if (made || asItStands ||
                   (held.st_uid == ::geteuid() &&
                    (!OthersMayWrite(held) || ::fchmod(fd, held.st_mode & 07777 & ~(S_IWGRP | S_IWOTH)) == 0))) {
          // This user's own, in a folder others may write, is opened to them
          // as it is taken: one left shut (made by hand under a private
          // umask, say) would be taken by them for one no one holds.
          if (!made && !aloneHere && held.st_uid == ::geteuid() && (held.st_mode & 07777) != mode)
            static_cast<void>(::fchmod(fd, mode));
          if (judged) Unsign(fd);
          fd_ = fd;
          made_ = made;
          break;
        } else {
          // Another user's: let go of, and a fresh one put in its place.
          static_cast<void>(::flock(fd, LOCK_UN));
          stale = held;
          stood.fd = std::exchange(fd, -1);
          notOwnAlone = true;
        }
      } else if (errno != EWOULDBLOCK && errno != EINTR) {
        // A file system that keeps no locks: the change goes on unguarded.
        if (judged) Unsign(fd);
        fd_ = fd;
        made_ = made;
        break;
      } else if (::fstat(fd, &held) == 0 && HoldersOf(lockPath, held, guarded, &holding) == Holders::NoWriter) {
        // Held only by users who may not write what it guards: no lock.
        stale = held;
        stood.fd = std::exchange(fd, -1);
      } else {
        // Waited on, with a sign that it is (shown at each look: where
        // another waiter's stood in its way, that one may have gone since).
        waited.Held({held.st_dev, held.st_ino, std::move(holding), TakenHere(key_)});
        if (signs_) Sign(fd);
        waiting = std::exchange(fd, -1);
        waitingMade = made;
      }
      if (fd >= 0) ::close(fd);
    }
    if (stale) {
      const Replaced replaced = ReplaceStale(lockPath, *stale, mode, unmasked, guarded, fd);
      if (replaced == Replaced::Refused || replaced == Replaced::Unexchangeable) {
        if (!notOwnAlone) {
          stopWaiting();
          LastStaleRefusal() = {key_, replaced == Replaced::Unexchangeable, false};
          error_ = FileError::StaleLock;
          return;
        }
        asItStands = true;
        again = true;
      }
      if (replaced == Replaced::Taken) {
        stopWaiting();
        fd_ = fd;
        made_ = true;
        break;
      }
    }
    if (changedHands) waited.ChangedHands();
    const bool gone = changedHands || opened == Opened::Unopened;
    goneInARow = gone ? goneInARow + 1 : 0;
    if (!changedHands && waited.Over()) {
      stopWaiting();
      // One file shown, and not there as it was opened, look after look.
      if (opened == Opened::Unopened) {
        LastStaleRefusal() = {key_, false, false, true};
        error_ = FileError::StaleLock;
        return;
      }
      error_ = FileError::Locked;
      return;
    }
    if (!again || goneInARow > kGoneAtOnce) {
      leaveLetGo();
      std::this_thread::sleep_for(std::chrono::milliseconds(2 + jitter() % 5));
    }
  }
#else
  static_cast<void>(wait);
  static_cast<void>(guards);
#endif
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  HeldLocks()[key_] = {ThisThread(), fd_};
  ++TakesHere()[key_];
  owner_ = true;
}

bool AWriterHoldsTheLock(const fs::path& file) {
#ifdef CORVALEN_HAVE_PROC_LOCKS
  fs::path target = file;
  if (FollowLinksToRead(file, target) != FileError::None) return true;
  const fs::path lockPath = LockPathOf(target);
  return !LocksKeptHere(lockPath) || AWriterHoldsNow(lockPath, Guarded{target, LockGuards::TheFile});
#else
  static_cast<void>(file);
  return true;
#endif
}

bool FileLock::Kept() const {
  if (error_ != FileError::None) return false;
#ifdef CORVALEN_HAVE_FLOCK
  int fd = fd_;
  if (!owner_) {
    const std::lock_guard<std::mutex> guard(gHeldMutex);
    const auto it = HeldLocks().find(key_);
    fd = it != HeldLocks().end() ? it->second.fd : -1;
  }
  // Another copy that replaces a stale lock file may have taken this one
  // out of its place for a moment, and put it back at once.
  struct stat held {};
  for (int look = 0; look < 3; ++look) {
    if (StillNamed(fd, key_, held)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
#else
  return true;
#endif
}

std::string LockInTheWayReason(const fs::path& file, LockGuards guards, LockBeside beside) {
  fs::path target = file;
  if (beside == LockBeside::TheTarget && FollowLinks(file, target) != FileError::None) target = file;
  const fs::path lockPath = LockPathOf(target);
  const std::string quoted = "\"" + lockPath.string() + "\"";
  const std::string whose = OwnerOf(lockPath);
#ifdef CORVALEN_HAVE_FLOCK
  const StaleRefusal& refusal = LastStaleRefusal();
  const bool told = refusal.key == KeyOf(lockPath);
  if (told && refusal.unopened)
    return "its lock file " + quoted + " is shown in this folder, but the file system this folder is on said it " +
           "was not there each time it was opened (its view of the folder may be out of date); please try again " +
           "in a while";
  struct stat st {};
  if (::lstat(lockPath.c_str(), &st) != 0) return "its lock file " + quoted + " stood in the way";
  if (S_ISDIR(st.st_mode))
    return "a folder " + quoted + " of " + whose + " stands where its lock file belongs; it has to be removed";
  // Where the file system can't exchange two names, it is the cause, not
  // the folder.
  const std::string cause =
      told && refusal.fileSystem ? ", and the file system this folder is on can't replace it in one step" : "";
  const std::string belongs = "stands where its lock file belongs" + cause + "; it has to be removed";
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    return "a link " + quoted + " of " + whose + " to \"" + fs::read_symlink(lockPath, ec).string() + "\" " + belongs;
  }
  if (!TrustedBesideFile(st)) return quoted + " of " + whose + ", which is no lock file, " + belongs;
  const std::string mayWrite = guards == LockGuards::TheFolder ? "write in this folder" : "change the file";
  if (told && refusal.unknownHolders)
    return "its lock file " + quoted + ", which belongs to " + whose + ", stands in the way: you may not open it, " +
           "and the file system this folder is on can't replace it in one step; it has to be removed";
  const std::string replaced = told && refusal.fileSystem
                                   ? "the file system this folder is on can't replace it in one step"
                                   : "can't be replaced in this folder";
  if (!OwnerMayWrite(st, Guarded{target, guards}))
    return "its lock file " + quoted + ", which belongs to " + whose + ", who may not " + mayWrite + ", " +
           (told && refusal.fileSystem ? "stands in the way, and " : "") + replaced + "; it has to be removed";
  return "its lock file " + quoted + ", which belongs to " + whose + ", is held by no program of a user who may " +
         mayWrite + ", but " + replaced + "; it has to be removed";
#else
  static_cast<void>(guards);
  return "its lock file " + quoted + " stood in the way";
#endif
}

FileLock::~FileLock() {
  if (!owner_) return;
  {
    const std::lock_guard<std::mutex> guard(gHeldMutex);
    HeldLocks().erase(key_);
  }
#ifdef CORVALEN_HAVE_FLOCK
  struct stat held {};
  const bool named = StillNamed(fd_, key_, held);
  // Another waits: its turn comes before this thread's next change of the
  // file.
  const bool waitedFor = signs_ && named && SignedFor(fd_);
  // Removed while still held, so that no later holder locks a file that is
  // gone from the folder. A lock file that was there before stays as it is.
  if (made_ && named) ::unlink(key_.c_str());
  if (waitedFor) GiveWay(fd_);
  ::close(fd_);
#endif
}

}  // namespace corvalen
