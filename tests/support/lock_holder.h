// Other holders of a file's lock (another copy of the program, or another
// user saving into a shared folder): one keeping it until it is destroyed,
// or another copy trying once for it.
#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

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
