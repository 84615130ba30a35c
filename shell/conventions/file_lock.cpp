#include "file_lock.h"

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#if __has_include(<sys/file.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#define CORVALEN_HAVE_FLOCK 1
#endif

namespace corvalen {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kDefaultWait{5000};
constexpr std::chrono::milliseconds kGiveWay{20};
std::atomic<long long> gWaitMs{kDefaultWait.count()};

// A thread of this process. (A child process forked while a lock was held
// keeps the list of locks below and the forking thread's id, but not the
// locks: the process tells.)
struct Holder {
  long long process = 0;
  std::thread::id thread;
  bool operator==(const Holder&) const = default;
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
std::map<std::string, Holder>& Held() {
  static std::map<std::string, Holder> held;
  return held;
}

fs::path LockPathOf(const fs::path& target) {
  fs::path p = target;
  p += ".lock";
  return p;
}

// The lock file by its folder's full path (links on the way to the folder
// followed, the lock file's own name never).
std::string KeyOf(const fs::path& lockPath) {
  std::error_code ec;
  const fs::path abs = fs::absolute(lockPath, ec);
  if (ec) return lockPath.lexically_normal().string();
  const fs::path folder = fs::weakly_canonical(abs.parent_path(), ec);
  return ((ec ? abs.parent_path().lexically_normal() : folder) / abs.filename()).string();
}

// A link in a folder that other users may write (its group or others have
// the write bit; with an ACL those bits are its mask) is followed only when
// it belongs to this user or to the folder's owner: another user could have
// planted it to make a save write over a file of this user's own, as the
// system guards links in sticky folders. Links in a folder only its owner
// may write are followed.
bool MayFollow(const fs::path& link) {
#ifdef CORVALEN_HAVE_FLOCK
  const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat dir {};
  struct stat own {};
  if (::stat(folder.c_str(), &dir) != 0 || ::lstat(link.c_str(), &own) != 0) return true;
  if ((dir.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return own.st_uid == ::geteuid() || own.st_uid == dir.st_uid;
#else
  static_cast<void>(link);
  return true;
#endif
}

}  // namespace

std::chrono::milliseconds FileLockWait() { return std::chrono::milliseconds(gWaitMs.load()); }

void SetFileLockWait(std::chrono::milliseconds wait) {
  gWaitMs = wait.count() > 0 ? wait.count() : kDefaultWait.count();
}

FileError FollowLinks(const fs::path& path, fs::path& target) {
  fs::path p = path;
  // As the system does: at most 40 links on the way.
  for (int hops = 0; hops <= 40; ++hops) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(p, ec);
    if (ec && s.type() != fs::file_type::not_found) return FileError::Unwritable;
    if (!fs::is_symlink(s)) {
      target = p;
      return FileError::None;
    }
    if (!MayFollow(p)) {
      target = p;
      return FileError::UntrustedLink;
    }
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return FileError::Unwritable;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return FileError::Unwritable;
}

#ifdef CORVALEN_HAVE_FLOCK
namespace {

enum class Opened {
  Yes,       // the lock file is open
  Vanished,  // it was removed between two looks: try again at once
  NotToBe,   // it can't be taken now: not a plain file, or no access to it
  NoFolder,  // there is none and none can be made beside the file
};

// Opens the lock file, making it when there is none: `made` tells which.
// Never waits (O_NONBLOCK: a pipe of that name would hold the open up) and
// never follows a link.
Opened OpenLockFile(const fs::path& lockPath, int& fd, bool& made) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  made = false;
  fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
  if (fd >= 0) {
    // Open to every user whatever the umask: another user's copy must be
    // able to open it while this copy holds it.
    made = true;
    static_cast<void>(::fchmod(fd, 0666));
    return Opened::Yes;
  }
  const bool stood = errno == EEXIST;
  // A folder this user may not write may still hold a lock file to take.
  if (!stood && errno != EACCES && errno != EPERM && errno != EROFS) return Opened::NoFolder;
  struct stat named {};
  if (::lstat(lockPath.c_str(), &named) != 0) return errno == ENOENT && stood ? Opened::Vanished : Opened::NoFolder;
  if (!S_ISREG(named.st_mode)) return Opened::NotToBe;
  // Any access serves for the lock.
  for (const int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
    fd = ::open(lockPath.c_str(), access | kFlags);
    if (fd >= 0) break;
    if (errno == ENOENT) return stood ? Opened::Vanished : Opened::NoFolder;
    if (errno != EACCES && errno != EPERM) return Opened::NotToBe;
  }
  if (fd < 0) return Opened::NotToBe;
  struct stat held {};
  if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    ::close(fd);
    fd = -1;
    return Opened::NotToBe;
  }
  return Opened::Yes;
}

// True when the name still stands for the file open as `fd`.
bool StillNamed(int fd, const fs::path& lockPath, struct stat& held) {
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace
#endif

FileLock::FileLock(const fs::path& file) : FileLock(file, FileLockWait()) {}

FileLock::FileLock(const fs::path& file, std::chrono::milliseconds wait) {
  fs::path target;
  if ((error_ = FollowLinks(file, target)) != FileError::None) return;
  const fs::path lockPath = LockPathOf(target);
  key_ = KeyOf(lockPath);
  {
    const std::lock_guard<std::mutex> guard(gHeldMutex);
    const auto it = Held().find(key_);
    if (it != Held().end() && it->second == ThisThread()) return;  // taken again by its holder
  }
#ifdef CORVALEN_HAVE_FLOCK
  thread_local std::minstd_rand jitter{std::random_device{}()};
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int fd = -1;
    bool made = false;
    const Opened opened = OpenLockFile(lockPath, fd, made);
    if (opened == Opened::NoFolder) {
      error_ = FileError::Unwritable;
      return;
    }
    bool again = opened == Opened::Vanished;
    if (opened == Opened::Yes) {
      struct stat held {};
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The holder before removed the lock file while this one waited on
        // it: the lock file that stands now is the one to hold.
        if (StillNamed(fd, lockPath, held)) {
          fd_ = fd;
          made_ = made;
          sizeWhenTaken_ = held.st_size;
          break;
        }
        again = true;
      } else if (errno != EWOULDBLOCK && errno != EINTR) {
        // A file system that keeps no locks: the change goes on unguarded.
        fd_ = fd;
        made_ = made;
        break;
      } else if (::fstat(fd, &held) == 0) {
        // A waiter grows the lock file by a byte: its holder gives way when
        // it lets go. A lock file this user may not write shows no sign.
        const int signalled = ::ftruncate(fd, held.st_size + 1);
        static_cast<void>(signalled);
      }
      ::close(fd);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error_ = FileError::Locked;
      return;
    }
    if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(2 + jitter() % 5));
  }
#else
  static_cast<void>(wait);
#endif
  const std::lock_guard<std::mutex> guard(gHeldMutex);
  Held()[key_] = ThisThread();
  owner_ = true;
}

FileLock::~FileLock() {
  if (!owner_) return;
  {
    const std::lock_guard<std::mutex> guard(gHeldMutex);
    Held().erase(key_);
  }
#ifdef CORVALEN_HAVE_FLOCK
  struct stat held {};
  const bool named = StillNamed(fd_, key_, held);
  const bool waitedFor = named && held.st_size > sizeWhenTaken_;
  if (made_ && named) {
    // Removed while still held, so that no later holder locks a file that
    // is gone from the folder.
    ::unlink(key_.c_str());
  } else if (waitedFor) {
    // A lock file that was there before keeps its bytes: the signs of the
    // waiters go.
    const int restored = ::ftruncate(fd_, sizeWhenTaken_);
    static_cast<void>(restored);
  }
  ::close(fd_);
  // Another waited: its turn comes before this thread's next change of the
  // file (a waiter looks again every few milliseconds).
  if (waitedFor) std::this_thread::sleep_for(kGiveWay);
#endif
}

}  // namespace corvalen
