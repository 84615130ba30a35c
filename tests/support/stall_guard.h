// The watch of a test program, which its test main asks for before anything
// else (WatchTheTests). The process that CTest starts, the watch, forks a
// keeper, which forks the process of the tests: they run there, keeping no
// thread and no child of the watch's, and fork and wait as they would
// unwatched. The watch and the keeper are both subreapers of the system: a
// process that the tests started whose parent ended becomes theirs, not the
// system's, a daemon that left its session too. However the tests end
// (passed, failed, crashed, killed, told hung), and whichever of the two is
// killed, the other ends every process below it, unmounts what is mounted
// in the tests' folders (NameFolder) and removes them, and ends: as the
// tests ended, or as failed. The tests end with the keeper, and the keeper
// learns at once that the watch ended: nothing of the tests is left
// running, and CTest, which waits until nothing holds its output open, is
// told their end at once. Where both end at once (CTest kills every process
// below the one it started, past a test's time limit), a sweeper that the
// watch started apart clears the tests' folders. Tests that ran to the end
// say so (TestsDone) before the program's exit begins, and the keeper then
// ends what they left running, saying so: what the exit starts after that
// (the symbolizer that the leak checker of AddressSanitizer starts, which
// ends once the program ended) is not theirs, and is ended without a word
// once the program ended.
//
// A test of many rounds or cases, which a busy machine may make long in all,
// is told hung by no progress, not by its total time: CTest gives it no
// limit of its own (the long tests of tests/CMakeLists.txt) and sets
// CORVALEN_STALL_SECONDS. When for that many seconds no test began or ended
// and no round was done (RoundDone, which ChildProcess::Wait calls for the
// rounds its child counts), the tests are hung: the watch says so, kills
// the keeper and, with it, the tests, and ends them all as above. Plain C++
// and POSIX, with Linux's /proc, for the plain and the widget tests alike.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

namespace corvalen::test {

namespace stall {

inline long long Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A folder of the tests, which they name before they make it and name
// none once they removed it: read only once they ended, named or not as a
// whole however they ended.
struct Folder {
  std::atomic<bool> named;
  bool kept;  // left in place, what is mounted in it unmounted
  char path[4096];
};

// What the tests tell their watch, in memory that it, the keeper and the
// tests share.
struct Shared {
  std::atomic<long long> last;  // when they last went on, in milliseconds of the steady clock
  char running[512];            // the test that runs
  Folder folders[2];            // of the whole run, of the test that runs
  std::atomic<bool> done;       // the tests ran to the end (TestsDone)
  std::atomic<bool> swept;      // and the keeper ended what they left
};
static_assert(std::atomic<long long>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// The watch's memory; none where the tests are not watched.
inline Shared*& Watch() {
  static Shared* shared = nullptr;
  return shared;
}

// The keeper of the tests, as the process of the tests knows it: its
// number, and the reading end of the pipe on which it says that it ended
// what the tests left (TestsDone); none where the tests are not watched.
struct TheirKeeper {
  pid_t pid = 0;
  int said = -1;
};
inline TheirKeeper& Keeper() {
  static TheirKeeper keeper;
  return keeper;
}

// The signal by which the tests tell their keeper that they are done.
constexpr int kTestsDone = SIGUSR1;

// What /proc tells of the process `pid` after its name: "state ppid ...",
// the third field of its status on ("" where it is gone). The name may hold
// blanks and brackets.
inline std::string StatusAfterName(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  return close == std::string::npos ? std::string() : line.substr(close + 1);
}

// The processes that descend from `root`, as /proc shows them; with
// `running`, only those that did not end (those that ended wait to be
// reaped, by a parent that lives on or by this process).
inline std::vector<pid_t> Descendants(pid_t root, bool running = false) {
  std::vector<std::pair<pid_t, pid_t>> parents;  // each process, and its parent
  std::vector<pid_t> ended;
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0') continue;
      const std::string status = StatusAfterName(entry->d_name);
      char state = 0;
      long ppid = 0;
      if (std::sscanf(status.c_str(), " %c %ld", &state, &ppid) == 2) {
        parents.emplace_back(static_cast<pid_t>(pid), static_cast<pid_t>(ppid));
        if (state == 'Z' || state == 'X') ended.push_back(static_cast<pid_t>(pid));
      }
    }
    ::closedir(proc);
  }
  std::vector<pid_t> found{root};
  for (size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, ppid] : parents)
      if (ppid == found[i]) found.push_back(pid);
  found.erase(found.begin());
  if (running)
    std::erase_if(found, [&ended](pid_t pid) { return std::find(ended.begin(), ended.end(), pid) != ended.end(); });
  return found;
}

// The mount points at `folder` and below it, as this process's mount table
// shows them (/proc/self/mountinfo), in the order they were mounted.
inline std::vector<std::string> MountsUnder(const std::string& folder) {
  std::vector<std::string> found;
  if (folder.empty()) return found;
  std::ifstream table("/proc/self/mountinfo");
  for (std::string line; std::getline(table, line);) {
    // "id parent major:minor root point ...", the point's blanks, tabs,
    // newlines and backslashes written as octal escapes.
    size_t at = 0;
    for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
    if (at == std::string::npos) continue;
    const std::string written = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
    std::string point;
    const auto octal = [&written](size_t i) { return i < written.size() && written[i] >= '0' && written[i] <= '7'; };
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
        point += static_cast<char>((written[i + 1] - '0') * 64 + (written[i + 2] - '0') * 8 + (written[i + 3] - '0'));
        i += 3;
      } else {
        point += written[i];
      }
    }
    if (point == folder || point.starts_with(folder + "/")) found.push_back(point);
  }
  return found;
}

// Unmounts the file system at `point` lazily (it goes from the tree at
// once, and for good once nothing uses it): as root, or by fusermount for a
// FUSE file system of a user who is not. True when it is gone.
inline bool Unmount(const std::string& point) {
  if (::umount2(point.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) == 0) return true;
  for (const char* tool : {"fusermount3", "fusermount"}) {
    const pid_t run = ::fork();
    if (run == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execlp(tool, tool, "-u", "-z", point.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (run > 0 && ::waitpid(run, &status, 0) == run && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  }
  return false;
}

// Says `text` on the tests' output (CTest's), where the test says what it
// did.
inline void Tell(const std::string& text) {
  if (::write(STDERR_FILENO, text.data(), text.size()) < 0) {
    // Nothing else can be told.
  }
}

// Removes `folder` with all in it; for a user who is not root, who may
// remove only what is in the folders they may write, the folders in it that
// a test closed are opened to them first (root may remove all as it stands).
// Where it stays, or part of it (a file system that can't be written, a
// folder the user may not write it in), says so and why.
inline void RemoveFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(folder, ec);
  std::error_code looked;
  if (ec && ::geteuid() != 0 && fs::is_directory(fs::symlink_status(folder, looked))) {
    std::vector<fs::path> folders{folder};
    for (size_t i = 0; i < folders.size(); ++i) {
      ::chmod(folders[i].c_str(), S_IRWXU);
      for (fs::directory_iterator it(folders[i], looked), end; !looked && it != end; it.increment(looked))
        if (it->symlink_status(looked).type() == fs::file_type::directory) folders.push_back(it->path());
    }
    fs::remove_all(folder, ec);
  }
  if (ec) Tell("Could not remove " + folder + " (" + ec.message() + "), and it stays\n");
}

// Unmounts what is mounted at `folder` and in it, and removes the folder
// unless `kept`; says what it unmounted, and what it could not. True when
// nothing stays mounted there.
inline bool ClearFolder(const std::string& folder, bool kept) {
  const std::vector<std::string> mounts = MountsUnder(folder);
  std::string unmounted;
  for (auto point = mounts.rbegin(); point != mounts.rend(); ++point)
    if (Unmount(*point)) unmounted += " " + *point;
  if (!unmounted.empty()) Tell("Unmounted what the tests left mounted:" + unmounted + "\n");
  if (const std::vector<std::string> stay = MountsUnder(folder); !stay.empty()) {
    Tell("Could not unmount " + stay.back() + ", and " + folder + " stays\n");
    return false;
  }
  if (!kept) RemoveFolder(folder);
  return true;
}

// Clears the tests' folders (ClearFolder) and names them none once done.
inline void ClearTheirFolders() {
  for (Folder& folder : Watch()->folders)
    if (folder.named.load(std::memory_order_acquire) && ClearFolder(folder.path, folder.kept))
      folder.named.store(false, std::memory_order_release);
}

// Waits up to `milliseconds` for one of the signals `waited` (blocked):
// the signal, or 0 when none came.
inline int WaitForSignal(const sigset_t& waited, long milliseconds) {
  const struct timespec limit {milliseconds / 1000, (milliseconds % 1000) * 1000000};
  const int got = ::sigtimedwait(&waited, nullptr, &limit);
  return got > 0 ? got : 0;
}

inline sigset_t SignalSet(std::initializer_list<int> numbers) {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int number : numbers) ::sigaddset(&set, number);
  return set;
}

// The sweeper of the tests' folders, apart from the watch, the keeper and
// the tests (not below them: a process started by the watch before it is a
// subreaper, whose parent ended at once), in a session of its own, holding
// nothing of theirs open but the reading end of `ends`, whose writing end
// only the watch and the keeper hold: once they both ended, however (CTest
// ends a test past its time limit by killing every process below the one
// it started, the watch and the keeper too), it clears the tests' folders
// and ends.
[[noreturn]] inline void Sweep(int ends) {
  ::setsid();
  ::dup2(ends, 3);
  ::close_range(4, ~0U, 0);
  const int null = ::open("/dev/null", O_RDWR);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  if (null > 3) ::close(null);
  const sigset_t none = SignalSet({});
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int number : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::signal(number, SIG_IGN);
  char byte = 0;
  for (ssize_t got; (got = ::read(3, &byte, 1)) != 0;)
    if (got < 0 && errno != EINTR) break;
  ClearTheirFolders();
  std::_Exit(0);
}

// Ends every process below this one, a subreaper (those whose parent ended
// are its own, however they left), but `spared` (none where 0), and reaps
// them; `spared` too where it ends meanwhile (`sparedEnded` then, its
// status of waitpid in `status`). Returns how many of them were left
// running: the most it found at once that had not ended by themselves.
inline size_t EndAllBelow(pid_t spared, bool& sparedEnded, int& status) {
  const sigset_t child = SignalSet({SIGCHLD});
  size_t ended = 0, fewest = SIZE_MAX;
  for (long long since = Now();;) {
    int reapedStatus = 0;
    for (pid_t reaped; (reaped = ::waitpid(-1, &reapedStatus, WNOHANG)) > 0;) {
      if (reaped != spared) continue;
      sparedEnded = true;
      status = reapedStatus;
    }
    // Those that ended wait for their parents, or were reaped above; the
    // spared process's children that ended among them, which it reaps.
    std::vector<pid_t> left = Descendants(::getpid(), true);
    std::erase(left, spared);
    if (left.empty() && (spared != 0 || Descendants(::getpid()).empty())) break;
    ended = std::max(ended, left.size());
    // Told stuck by no process ending for ten seconds (one waiting for the
    // system for ever).
    if (left.size() < fewest) {
      fewest = left.size();
      since = Now();
    }
    if (Now() - since > 10000) {
      std::string pids;
      for (const pid_t pid : left.empty() ? Descendants(::getpid()) : left) pids += " " + std::to_string(pid);
      Tell("The tests left processes that do not end:" + pids + "\n");
      break;
    }
    for (const pid_t pid : left) ::kill(pid, SIGKILL);
    WaitForSignal(child, 20);
  }
  return ended;
}

// Says that `ended` processes the tests left running were ended, where any.
inline void TellLeftRunning(size_t ended) {
  if (ended > 0) Tell("Ended " + std::to_string(ended) + " processes of the tests that were left running\n");
}

// Ends every process below this one and reaps them (EndAllBelow); then
// unmounts what is mounted in the tests' folders and removes them. Says
// what it ended, unless the keeper ended what the tests left once they were
// done (what is left now, the program's exit started after that), and what
// it unmounted, and what it could not.
inline void EndAllTheyStarted() {
  bool unused = false;
  int status = 0;
  const size_t ended = EndAllBelow(0, unused, status);
  if (!Watch()->swept.load(std::memory_order_acquire)) TellLeftRunning(ended);
  ClearTheirFolders();
}

// Ends killed by `signal`, leaving no core of its own.
[[noreturn]] inline void EndBy(int signal) {
  const struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::signal(signal, SIG_DFL);
  const sigset_t set = SignalSet({signal});
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::kill(::getpid(), signal);
  std::_Exit(1);
}

// Ends as `status` (of waitpid) tells that the tests ended.
[[noreturn]] inline void EndAs(int status) {
  if (WIFSIGNALED(status)) EndBy(WTERMSIG(status));
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// The signals that end the keeper (SIGTERM too when the watch ends).
inline sigset_t KeepersEnds() { return SignalSet({SIGTERM, SIGINT, SIGHUP, SIGQUIT}); }

// The keeper of the tests, the process `tests` (its child), below the watch:
// once they are done (TestsDone), it ends what they left running, saying
// so, and tells them on `answer`; once they ended, or the watch ended, or
// the keeper is told to end, it ends all they started and ends as they
// ended, or as failed.
[[noreturn]] inline void Keep(pid_t tests, pid_t watch, int answer) {
  Shared* const shared = Watch();
  sigset_t waited = KeepersEnds();
  ::sigaddset(&waited, SIGCHLD);
  ::sigaddset(&waited, kTestsDone);
  for (;;) {
    int status = 0;
    for (pid_t ended; (ended = ::waitpid(-1, &status, WNOHANG)) > 0;) {
      if (ended != tests) continue;
      EndAllTheyStarted();
      EndAs(status);
    }
    if (::getppid() != watch) {
      EndAllTheyStarted();
      std::_Exit(1);
    }
    // The tests are done and wait: what runs below the keeper now, but
    // their process, they left. The program's exit (its leak check among
    // it) begins only once they are told that it ended.
    if (answer >= 0 && shared->done.load(std::memory_order_acquire)) {
      bool testsEnded = false;
      TellLeftRunning(EndAllBelow(tests, testsEnded, status));
      shared->swept.store(true, std::memory_order_release);
      if (::write(answer, "", 1) < 0) {
        // The tests ended meanwhile.
      }
      ::close(answer);
      answer = -1;
      if (testsEnded) {
        EndAllTheyStarted();
        EndAs(status);
      }
    }
    if (const int signal = WaitForSignal(waited, 200); signal != 0 && signal != SIGCHLD && signal != kTestsDone) {
      EndAllTheyStarted();
      EndBy(signal);
    }
  }
}

// The watch of the keeper, its child `keeper`: once the keeper ended (the
// tests ended, or the keeper was killed), it ends all the tests started and
// ends as the keeper ended; once the tests are hung (no progress for
// `seconds`, where above 0), it says so, kills the keeper and with it the
// tests, ends all they started and ends as failed.
[[noreturn]] inline void WatchKeeper(pid_t keeper, long long seconds) {
  Shared* const shared = Watch();
  const sigset_t child = SignalSet({SIGCHLD});
  for (;;) {
    int status = 0;
    for (pid_t ended; (ended = ::waitpid(-1, &status, WNOHANG)) > 0;) {
      if (ended != keeper) continue;
      EndAllTheyStarted();
      EndAs(status);
    }
    if (seconds > 0 && Now() - shared->last.load(std::memory_order_relaxed) >= seconds * 1000) {
      Tell("\nHung: no test ended and no round was done for " + std::to_string(seconds) +
           " seconds (CORVALEN_STALL_SECONDS), in " + std::string(shared->running) + "\n");
      ::kill(keeper, SIGKILL);
      ::waitpid(keeper, nullptr, 0);
      EndAllTheyStarted();
      std::_Exit(1);
    }
    WaitForSignal(child, 200);
  }
}

}  // namespace stall

// A round of a test done: it goes on.
inline void RoundDone() {
  if (stall::Shared* shared = stall::Watch()) shared->last.store(stall::Now(), std::memory_order_relaxed);
}

// From the test main once the tests ran, before it returns (and before the
// program's exit, with the leak check of a sanitizer build, begins): the
// tests are done. Their keeper ends what they left running, saying so, and
// this returns once it did; what the exit starts after that is not the
// tests' (the leak checker's symbolizer), and is ended without a word once
// the program ended.
inline void TestsDone() {
  stall::Shared* shared = stall::Watch();
  stall::TheirKeeper& keeper = stall::Keeper();
  if (!shared || keeper.said < 0) return;
  shared->done.store(true, std::memory_order_release);
  ::kill(keeper.pid, stall::kTestsDone);
  char byte = 0;
  while (::read(keeper.said, &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(keeper.said);
  keeper.said = -1;
}

// A test begins (and the last one ended), from the test main.
inline void TestBegins(const std::string& name) {
  if (stall::Shared* shared = stall::Watch()) {
    std::snprintf(shared->running, sizeof shared->running, "%s", name.c_str());
    RoundDone();
  }
}

// The folders that the tests make: one for the whole run, one for the test
// that runs.
enum class TestsFolder { kRun, kTest };

// From the test main: the tests' folder `which` is `path` (absolute; "" for
// none). However the tests end, what is mounted in it is unmounted and it is
// removed, unless `kept`. Named before it is made, and named none once the
// tests removed it.
inline void NameFolder(TestsFolder which, const std::string& path, bool kept = false) {
  stall::Shared* shared = stall::Watch();
  if (!shared) return;
  stall::Folder& folder = shared->folders[static_cast<int>(which)];
  folder.named.store(false, std::memory_order_release);
  if (path.empty() || path.size() >= sizeof folder.path) return;
  std::snprintf(folder.path, sizeof folder.path, "%s", path.c_str());
  folder.kept = kept;
  folder.named.store(true, std::memory_order_release);
}

// From the test main at the end of a test: what is mounted in its folder
// `path` (by a test that ended before it unmounted it) is unmounted, the
// folder removed unless `kept`, and named none once nothing stays mounted
// there.
inline void EndTestFolder(const std::string& path, bool kept = false) {
  if (stall::ClearFolder(path, kept)) NameFolder(TestsFolder::kTest, "");
}

// From the test main, before anything else (a thread it starts would be
// missing in the process of the tests): the tests go on in a process of
// their own, which a keeper and this process, their watch, end with all
// they started; this returns in that process alone. Where
// CORVALEN_STALL_SECONDS is set (to a number of seconds above 0), the watch
// ends them once they are hung. Where the watch can't be set up, the tests
// go on here unwatched.
inline void WatchTheTests() {
  long long seconds = 0;
  if (const char* text = std::getenv("CORVALEN_STALL_SECONDS")) {
    char* end = nullptr;
    seconds = std::strtoll(text, &end, 10);
    if (*end != '\0') seconds = 0;
  }
  void* memory = ::mmap(nullptr, sizeof(stall::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stall::Watch() = new (memory) stall::Shared{{stall::Now()}, {}, {}, {false}, {false}};
  // The sweeper first, apart (it waits for the pipe to close).
  int sweeping[2] = {-1, -1};
  if (::pipe2(sweeping, O_CLOEXEC) == 0) {
    std::fflush(nullptr);
    const pid_t starter = ::fork();
    if (starter == 0) {
      if (::fork() == 0) stall::Sweep(sweeping[0]);
      std::_Exit(0);
    }
    if (starter > 0) ::waitpid(starter, nullptr, 0);
    ::close(sweeping[0]);
  }
  // The watch and the keeper wait for a signal (their children ending
  // among them) where the tests have the signals and mask they had.
  sigset_t mask;
  ::sigprocmask(SIG_SETMASK, nullptr, &mask);
  struct sigaction childEnds {}, reapedBySystem {};
  childEnds.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &childEnds, &reapedBySystem);
  const sigset_t child = stall::SignalSet({SIGCHLD});
  ::sigprocmask(SIG_BLOCK, &child, nullptr);
  const auto unwatched = [&] {
    if (sweeping[1] >= 0) ::close(sweeping[1]);
    stall::Watch() = nullptr;
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    ::sigaction(SIGCHLD, &reapedBySystem, nullptr);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  };
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return unwatched();
  const pid_t watch = ::getpid();
  std::fflush(nullptr);
  const pid_t keeper = ::fork();
  if (keeper < 0) return unwatched();
  if (keeper == 0) {
    sigset_t ends = stall::KeepersEnds();
    ::sigaddset(&ends, stall::kTestsDone);
    ::sigprocmask(SIG_BLOCK, &ends, nullptr);
    // The keeper learns that the watch ended, however it ended.
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 ||
        ::getppid() != watch)
      std::_Exit(1);
    const pid_t kept = ::getpid();
    // The keeper's word that it ended what the tests left (TestsDone;
    // without the pipe, it ends that with all else once they ended).
    int said[2] = {-1, -1};
    if (::pipe2(said, O_CLOEXEC) != 0) said[0] = said[1] = -1;
    const pid_t tests = ::fork();
    if (tests < 0) std::_Exit(1);
    if (tests == 0) {
      // The tests end with their keeper, however it ends.
      if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != kept) std::_Exit(1);
      if (sweeping[1] >= 0) ::close(sweeping[1]);
      if (said[1] >= 0) ::close(said[1]);
      stall::Keeper() = {kept, said[0]};
      ::sigaction(SIGCHLD, &reapedBySystem, nullptr);
      ::sigprocmask(SIG_SETMASK, &mask, nullptr);
      return;
    }
    if (said[0] >= 0) ::close(said[0]);
    stall::Keep(tests, watch, said[1]);
  }
  stall::WatchKeeper(keeper, seconds);
}

}  // namespace corvalen::test
