// Another holder of a file's lock (another copy of the program, or another
// user saving into a shared folder), keeping it until it is destroyed.
#pragma once

#include <filesystem>
#include <future>
#include <thread>

#include "shell/conventions/file_lock.h"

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

}  // namespace corvalen::test
