// Work done as another user where the tests may be one (by another process,
// or by this one for a while): users who share a folder, and copies of the
// program beside the one under test. Plain C++ and POSIX, for the plain and
// the widget tests alike.
#pragma once

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "tests/support/stall_guard.h"

namespace corvalen::test {

// The user "nobody", and another user who owns nothing on the machine.
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kAnotherUser = 54321;
// The system's user daemon: a user of the machine who may write none of
// the tests' files unless a test lets it.
inline constexpr uid_t kDaemon = 1;

// Only root may act as another user; others act as themselves. (Root acting
// as another user for a while, ActingAs below, is root all the same.)
inline bool MayBeAnotherUser() { return ::getuid() == 0; }

// Becomes `uid` (its group too) when root may; false when it failed.
inline bool BecomeUser(uid_t uid) {
  if (!MayBeAnotherUser()) return true;
  return ::setresuid(-1, 0, -1) == 0 && ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 &&
         ::setresuid(uid, uid, uid) == 0;
}

// The test process acts as `uid` (as a member of `groups` and of the
// group of the same number) until this goes: its effective ids change, and
// root's come back. For a window driven as another user would; only root
// may, others go on as themselves.
class ActingAs {
 public:
  explicit ActingAs(uid_t uid = kNobody, std::vector<gid_t> groups = {}) {
    if (!(root_ = MayBeAnotherUser())) return;
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0 && ::getgroups(count, groups_.data()) != count) groups_.clear();
    gid_ = ::getegid();
    acting_ = ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(-1, uid, -1) == 0 &&
              ::setresuid(-1, uid, -1) == 0;
  }
  ~ActingAs() {
    if (!root_) return;
    const bool back = ::setresuid(-1, 0, -1) == 0 && ::setresgid(-1, gid_, -1) == 0 &&
                      ::setgroups(groups_.size(), groups_.data()) == 0;
    if (!back) ::abort();  // the tests after this one would run as another user
  }
  ActingAs(const ActingAs&) = delete;
  ActingAs& operator=(const ActingAs&) = delete;

  bool Acting() const { return acting_; }

 private:
  std::vector<gid_t> groups_;
  gid_t gid_ = 0;
  bool root_ = false;
  bool acting_ = false;
};

// The rounds a child process has done, counted where the test sees them
// (memory shared across the fork): a child of many rounds is told hung by
// none done for a long time, not by how long all of them took, which a busy
// machine may make long. Made before the child is started.
class Progress {
 public:
  Progress() {
    void* shared = ::mmap(nullptr, sizeof(Count), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared != MAP_FAILED) count_ = new (shared) Count(0);
  }
  ~Progress() {
    if (count_) ::munmap(count_, sizeof(Count));
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // A round done (by the child).
  void Step() {
    if (count_) count_->fetch_add(1, std::memory_order_relaxed);
  }
  unsigned long Rounds() const { return count_ ? count_->load(std::memory_order_relaxed) : 0; }

 private:
  using Count = std::atomic<unsigned long>;
  Count* count_ = nullptr;
};

// `body` in a child process as `uid` (as this user when not root) with
// `mask` as its umask; its value is the child's exit code.
class ChildProcess {
 public:
  explicit ChildProcess(std::function<int()> body, uid_t uid = kNobody, mode_t mask = 022) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::umask(mask);
      ::_exit(BecomeUser(uid) ? body() : 125);
    }
  }
  ~ChildProcess() { Kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  void Kill() {
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ended_ = true;
  }
  // Kills a child that runs until the test ends it (a helper at work beside
  // the test's own): true when it was still running then, false when it had
  // ended before (it died, or gave up), and the test saw none of its work
  // from then on.
  bool KillRunning() {
    if (pid_ <= 0 || ended_) return false;
    if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
      ended_ = true;
      return false;
    }
    Kill();
    return true;
  }

  // True once the child is stopped (by a signal it raised at a step, as the
  // system holds a process), within `limit`; it is killed where it ended or
  // was not stopped by then.
  bool WaitStopped(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    if (pid_ <= 0 || ended_) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      const pid_t seen = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
      if (seen == pid_ && WIFSTOPPED(status)) return true;
      if (seen == pid_ || seen < 0) {
        ended_ = true;
        return false;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        Kill();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A stopped child goes on.
  void Continue() {
    if (pid_ > 0 && !ended_) ::kill(pid_, SIGCONT);
  }

  // The child's exit code once it has ended; -1 when it was killed, or did
  // not end within `limit` (it is then killed: it hung).
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    return WaitWhile([&] { return std::chrono::steady_clock::now() < deadline; });
  }
  // The same for a child that counts its rounds in `progress`: it hung when
  // it did none for `stall`, however long it takes in all. Its rounds are
  // the test's (RoundDone).
  int Wait(const Progress& progress, std::chrono::milliseconds stall = std::chrono::seconds(60)) {
    unsigned long seen = progress.Rounds();
    auto since = std::chrono::steady_clock::now();
    return WaitWhile([&] {
      const auto now = std::chrono::steady_clock::now();
      if (const unsigned long rounds = progress.Rounds(); rounds != seen) {
        seen = rounds;
        since = now;
        RoundDone();
      }
      return now - since < stall;
    });
  }

 private:
  // The child's exit code once it has ended, waiting while `goOn` holds;
  // -1 when it was killed, or when `goOn` stopped holding first (it is then
  // killed).
  int WaitWhile(const std::function<bool()>& goOn) {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (!goOn()) {
        Kill();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  bool ended_ = false;
};

// A pipe between a test and its child: one side says a byte, the other
// waits for it (or for the pipe to close).
class Signal {
 public:
  Signal() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Signal() {
    CloseRead();
    CloseWrite();
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Say(char c) {
    const ssize_t n = ::write(fds_[1], &c, 1);
    static_cast<void>(n);
  }
  // The byte said; 0 when the other side closed without a word.
  char Hear() {
    char c = 0;
    for (;;) {
      const ssize_t n = ::read(fds_[0], &c, 1);
      if (n >= 0 || errno != EINTR) return n == 1 ? c : 0;
    }
  }
  // The byte said within `limit`; 0 when none came by then, or the other
  // side closed without a word.
  char HearWithin(std::chrono::milliseconds limit) {
    struct pollfd ready {fds_[0], POLLIN, 0};
    for (;;) {
      const int n = ::poll(&ready, 1, static_cast<int>(limit.count()));
      if (n > 0) return Hear();
      if (n == 0 || errno != EINTR) return 0;
    }
  }
  void CloseRead() {
    if (fds_[0] >= 0) ::close(fds_[0]);
    fds_[0] = -1;
  }
  void CloseWrite() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace corvalen::test
