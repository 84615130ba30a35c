// A test of many rounds or cases, which a busy machine may make long in all,
// is told hung by no progress, not by its total time: CTest gives it no
// limit of its own (the long tests of tests/CMakeLists.txt) and sets
// CORVALEN_STALL_SECONDS, and the test main has it watched. The tests then
// run in a child process of the one CTest started, which watches them: when
// for that many seconds no test began or ended and no round was done
// (RoundDone, which ChildProcess::Wait calls for the rounds its child
// counts), they are hung: it says so, kills them and the processes they
// started, and ends as failed. Otherwise it ends as they end. The process
// of the tests keeps no thread and no child of the watch's: it forks and
// waits as it would unwatched. Plain C++ and POSIX, for the plain and the
// widget tests alike.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace corvalen::test {

namespace stall {

inline long long Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the tests tell their watch, in memory both processes share.
struct Shared {
  std::atomic<long long> last;  // when they last went on, in milliseconds of the steady clock
  char running[512];            // the test that runs
};
static_assert(std::atomic<long long>::is_always_lock_free);

// The watch's memory; none where the tests are not watched.
inline Shared*& Watch() {
  static Shared* shared = nullptr;
  return shared;
}

// The processes that descend from `root`, as /proc shows them.
inline std::vector<pid_t> Descendants(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;  // each process, and its parent
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0') continue;
      std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
      std::string line;
      std::getline(stat, line);
      // "pid (name) state ppid ...": the name may hold blanks and brackets.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      long ppid = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2)
        parents.emplace_back(static_cast<pid_t>(pid), static_cast<pid_t>(ppid));
    }
    ::closedir(proc);
  }
  std::vector<pid_t> found{root};
  for (size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, ppid] : parents)
      if (ppid == found[i]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

// Ends as `status` (of waitpid) tells that the tests ended.
[[noreturn]] inline void EndAs(int status) {
  if (WIFSIGNALED(status)) {
    // Killed by the same signal, leaving no core of its own.
    const struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(WTERMSIG(status), SIG_DFL);
    ::kill(::getpid(), WTERMSIG(status));
  }
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The watch of the tests, the process `tests`: ends as they end, or, once
// they are hung, says so, kills them and what they started, and ends as
// failed.
[[noreturn]] inline void WatchTests(pid_t tests, long long seconds) {
  Shared* const shared = Watch();
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(tests, &status, WNOHANG);
    if (ended == tests) EndAs(status);
    if (ended < 0 && errno != EINTR) std::_Exit(1);
    if (Now() - shared->last.load(std::memory_order_relaxed) >= seconds * 1000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const std::string told = "\nHung: no test ended and no round was done for " + std::to_string(seconds) +
                           " seconds (CORVALEN_STALL_SECONDS), in " + std::string(shared->running) + "\n";
  if (::write(STDERR_FILENO, told.data(), told.size()) < 0) {
    // Nothing else can be told.
  }
  // The tests first, so that they start nothing more.
  const std::vector<pid_t> started = Descendants(tests);
  ::kill(tests, SIGKILL);
  for (int sweep = 0; sweep < 5; ++sweep) {
    for (const pid_t pid : sweep == 0 ? started : Descendants(tests)) ::kill(pid, SIGKILL);
    if (Descendants(tests).empty()) break;
  }
  ::waitpid(tests, nullptr, 0);
  std::_Exit(1);
}

}  // namespace stall

// A round of a test done: it goes on.
inline void RoundDone() {
  if (stall::Shared* shared = stall::Watch()) shared->last.store(stall::Now(), std::memory_order_relaxed);
}

// A test begins (and the last one ended), from the test main.
inline void TestBegins(const std::string& name) {
  if (stall::Shared* shared = stall::Watch()) {
    std::snprintf(shared->running, sizeof shared->running, "%s", name.c_str());
    RoundDone();
  }
}

// From the test main, before anything else (a thread it starts would be
// missing in the process of the tests): where CORVALEN_STALL_SECONDS is set
// (to a number of seconds above 0), the tests go on in a child process and
// this process watches them until they end; it never returns. Otherwise,
// or where the watch can't be set up, the tests go on here unwatched.
inline void WatchForStalls() {
  const char* text = std::getenv("CORVALEN_STALL_SECONDS");
  if (!text) return;
  char* end = nullptr;
  const long long seconds = std::strtoll(text, &end, 10);
  if (seconds <= 0 || *end != '\0') return;
  void* memory = ::mmap(nullptr, sizeof(stall::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stall::Watch() = new (memory) stall::Shared{{stall::Now()}, {}};
  const pid_t watch = ::getpid();
  std::fflush(nullptr);
  const pid_t tests = ::fork();
  if (tests < 0) {
    stall::Watch() = nullptr;
    return;
  }
  if (tests == 0) {
    // The tests end with their watch, however it ends.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != watch) std::_Exit(1);
    return;
  }
  stall::WatchTests(tests, seconds);
}

}  // namespace corvalen::test
