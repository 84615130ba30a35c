// Other holders of a file's lock (another copy of the program, or another
// user saving into a shared folder): one keeping it until it is destroyed,
// another program holding lock files by hand, or another copy trying once
// for it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "shell/files/file_lock.h"
#include "tests/support/other_user.h"

namespace corvalen::test {

class OtherLockHolder {
 public:
  explicit OtherLockHolder(const std::filesystem::path& file)
      : thread_([this, file] {
          const FileLock lock(file);
          held_.set_value(static_cast<bool>(lock));
          release_.get_future().wait();
        }) {}
  ~OtherLockHolder() {
    release_.set_value();
    thread_.join();
  }
  OtherLockHolder(const OtherLockHolder&) = delete;
  OtherLockHolder& operator=(const OtherLockHolder&) = delete;

  // True once the lock is held (false when it could not be had).
  bool Held() { return held_.get_future().get(); }

 private:
  std::promise<bool> held_;
  std::promise<void> release_;
  std::thread thread_;
};

// Another copy of the program holding a file's lock: a child process, as
// `uid` (when the tests run as root) with `mask` as its umask, holding it
// until Release.
class OtherCopyLockHolder {
 public:
  explicit OtherCopyLockHolder(const std::filesystem::path& file, uid_t uid = ::geteuid(), mode_t mask = 022)
      : child_(
            [this, file] {
              held_.CloseRead();
              release_.CloseWrite();
              const FileLock lock(file);
              held_.Say(lock ? '1' : '0');
              release_.Hear();
              return 0;
            },
            uid, mask) {
    held_.CloseWrite();
    release_.CloseRead();
  }
  ~OtherCopyLockHolder() { Release(); }
  OtherCopyLockHolder(const OtherCopyLockHolder&) = delete;
  OtherCopyLockHolder& operator=(const OtherCopyLockHolder&) = delete;

  // True once the lock is held (false when it could not be had).
  bool Held() { return child_.Started() && held_.Hear() == '1'; }
  // The lock let go of, as the copy's holder lets go of it.
  void Release() {
    // Said, not only closed: a child forked meanwhile holds the pipe open.
    release_.Say('r');
    release_.CloseWrite();
    child_.Wait();
  }

 private:
  Signal held_;
  Signal release_;
  ChildProcess child_;
};

// Another program holding the system's lock of lock files by hand: a child
// process as `uid` that opens each of them (for writing where it may, else
// for reading) and holds its lock until this goes.
class OtherProgramHolding {
 public:
  explicit OtherProgramHolding(std::vector<std::filesystem::path> lockFiles, uid_t uid = ::geteuid())
      : child_(
            [this, lockFiles] {
              held_.CloseRead();
              ask_.CloseWrite();
              std::vector<int> fds;
              bool all = true;
              for (const auto& lockFile : lockFiles) {
                int fd = ::open(lockFile.c_str(), O_RDWR);
                if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY);
                all = all && fd >= 0 && ::flock(fd, LOCK_EX) == 0;
                fds.push_back(fd);
              }
              held_.Say(all ? '1' : '0');
              while (ask_.Hear() == 'w') {
                // A megabyte into each: through what it holds, and by its
                // name where that user may open it for writing.
                const std::string megabyte(1 << 20, 'x');
                bool byName = false;
                for (size_t i = 0; i < fds.size(); ++i) {
                  const ssize_t held = ::write(fds[i], megabyte.data(), megabyte.size());
                  static_cast<void>(held);
                  const int named = ::open(lockFiles[i].c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK);
                  if (named < 0) continue;
                  byName = byName || ::write(named, megabyte.data(), megabyte.size()) > 0;
                  ::close(named);
                }
                held_.Say(byName ? '1' : '0');
              }
              return 0;
            },
            uid) {
    held_.CloseWrite();
    ask_.CloseRead();
  }
  ~OtherProgramHolding() {
    ask_.Say('r');
    child_.Wait();
  }
  OtherProgramHolding(const OtherProgramHolding&) = delete;
  OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;

  // True once every lock is held.
  bool Held() { return held_.Hear() == '1'; }
  // Writes a megabyte into each lock file; true when it could write into
  // one by its name.
  bool WritesAMegabyteByName() {
    ask_.Say('w');
    return held_.Hear() == '1';
  }

 private:
  Signal held_;
  Signal ask_;
  ChildProcess child_;
};

// The lock files that a killed copy of `owner`'s left in the current folder,
// open to every user (0666), empty. Their group is the one a copy of that
// user makes files with: this user's own where that is the owner (whose
// group need not be numbered as the user), else the group of the owner's
// number (only root gives files away).
inline bool LeaveLockFiles(std::initializer_list<const char*> names, uid_t owner) {
  const gid_t group = owner == ::geteuid() ? ::getegid() : static_cast<gid_t>(owner);
  for (const char* name : names) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool made = ::fchown(fd, owner, group) == 0 && ::fchmod(fd, 0666) == 0;
    ::close(fd);
    if (!made) return false;
  }
  return true;
}

// Another copy of the program trying once for a file's lock, and letting go
// of it as it ends: true when it had the lock.
inline bool OtherCopyTakesLock(const std::filesystem::path& file) {
  ChildProcess child(
      [file] {
        const FileLock lock(file, std::chrono::milliseconds(0));
        return lock ? 0 : 1;
      },
      ::geteuid());
  return child.Wait() == 0;
}

}  // namespace corvalen::test
