// A long test is told hung by no progress, not by its total time: tests
// that for CORVALEN_STALL_SECONDS do no round are ended, with what they
// started, and their watch ends as failed, saying so; tests that do their
// rounds go on however long they take in all, and the watch ends as they
// end. However a test program ends (passed, failed, crashed, killed, its
// watch killed, hung), what its tests started is ended and unmounted, its
// test's folder is gone, and its output closes at once.
#include "tests/support/stall_guard.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/other_user.h"

namespace corvalen {
namespace {

// True once `pid` is gone (or only waits to be reaped), within a minute.
bool EndsSoon(pid_t pid) {
  for (int look = 0; look < 6000; ++look) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    if (close != std::string::npos && line.compare(close, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(StallGuard, EndsATestThatDoesNoRoundAndWhatItStarted) {
  int told[2], said[2];
  ASSERT_EQ(::pipe(told), 0);
  ASSERT_EQ(::pipe(said), 0);
  std::fflush(nullptr);
  test::ChildProcess run(
      [&] {
        ::close(told[0]);
        ::close(said[0]);
        ::dup2(said[1], STDERR_FILENO);
        ::close(said[1]);
        ::setenv("CORVALEN_STALL_SECONDS", "1", 1);
        test::WatchTheTests();
        // The tests, watched: they start a process of their own, which
        // waits for nothing that comes, and do the same.
        const pid_t started = ::fork();
        if (started == 0) {
          for (;;) ::pause();
        }
        const pid_t pids[2] = {::getpid(), started};
        if (::write(told[1], pids, sizeof pids) != sizeof pids) return 2;
        for (;;) ::pause();
      },
      ::geteuid());
  ::close(told[1]);
  ::close(said[1]);
  pid_t pids[2] = {0, 0};
  const bool heard = ::read(told[0], pids, sizeof pids) == sizeof pids;
  ::close(told[0]);
  // Far beyond the second they have.
  EXPECT_EQ(run.Wait(std::chrono::minutes(5)), 1);
  ASSERT_TRUE(heard);
  for (const pid_t pid : pids) {
    EXPECT_TRUE(EndsSoon(pid)) << pid;
    ::kill(pid, SIGKILL);
  }
  std::string output;
  char buffer[256];
  for (ssize_t got; (got = ::read(said[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  ::close(said[0]);
  EXPECT_NE(output.find("Hung: no test ended and no round was done for 1 seconds"), std::string::npos) << output;
}

TEST(StallGuard, LetsATestThatDoesItsRoundsGoOnPastTheStall) {
  std::fflush(nullptr);
  test::ChildProcess going(
      [] {
        ::setenv("CORVALEN_STALL_SECONDS", "2", 1);
        test::WatchTheTests();
        // Three seconds in all, a round every hundredth of one.
        for (int round = 0; round < 300; ++round) {
          test::RoundDone();
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 7;
      },
      ::geteuid());
  // The watch ends as the tests end.
  EXPECT_EQ(going.Wait(std::chrono::minutes(5)), 7);
}

// A helper that runs until its test ends it is told to have ended before
// where it died meanwhile; one still at work is ended.
TEST(AHelper, ThatDiedMeanwhileIsToldWhenItIsEnded) {
  std::fflush(nullptr);
  test::ChildProcess helper(
      []() -> int {
        const struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        for (;;) ::pause();
      },
      ::geteuid());
  const std::vector<pid_t> started = test::stall::Descendants(::getpid());
  ASSERT_EQ(started.size(), 1u);
  ::kill(started[0], SIGSEGV);
  ASSERT_TRUE(EndsSoon(started[0]));
  EXPECT_FALSE(helper.KillRunning());

  test::ChildProcess working([]() -> int { for (;;) ::pause(); }, ::geteuid());
  EXPECT_TRUE(working.KillRunning());
  EXPECT_TRUE(test::stall::Descendants(::getpid()).empty());
}

// A test's folder that can't be removed stays, and the output says so and
// why: as root, one on a file system that can't be written; as another
// user, one in a folder closed to them.
TEST(StallGuard, SaysWhereATestsFolderCantBeRemoved) {
  namespace fs = std::filesystem;
  fs::create_directory("around");
  const bool root = ::geteuid() == 0;
  if (root && ::mount("tmpfs", "around", "tmpfs", 0, nullptr) != 0)
    GTEST_SKIP() << "this machine lets no file system be mounted";
  // Whatever the test comes to, "around" is opened or unmounted again.
  struct Around {
    bool root;
    ~Around() {
      if (root)
        ::umount2("around", MNT_DETACH);
      else
        ::chmod("around", 0755);
    }
  } around{root};
  const std::string folder = (fs::current_path() / "around" / "folder").string();
  fs::create_directories(folder + "/inside");
  std::ofstream(folder + "/inside/file") << "left\n";
  if (root) {
    ASSERT_EQ(::mount(nullptr, "around", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  } else {
    fs::permissions("around", fs::perms(0555));
  }
  std::fflush(stderr);
  const int stderrBefore = ::dup(STDERR_FILENO);
  const int told = ::open("told", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(told, 0);
  ::dup2(told, STDERR_FILENO);
  test::stall::RemoveFolder(folder);
  ::dup2(stderrBefore, STDERR_FILENO);
  ::close(stderrBefore);
  ::close(told);
  std::stringstream said;
  said << std::ifstream("told").rdbuf();
  EXPECT_TRUE(fs::exists(folder));
  EXPECT_EQ(said.str().rfind("Could not remove " + folder + " (", 0), 0u) << said.str();
  EXPECT_NE(said.str().find("), and it stays\n"), std::string::npos) << said.str();
}

// The processes whose environment holds CORVALEN_WATCH_FIXTURE_MARK=`mark`:
// all that descend from a program started with it, which set no other.
std::vector<pid_t> Marked(const std::string& mark) {
  const std::string entry = "CORVALEN_WATCH_FIXTURE_MARK=" + mark;
  std::vector<pid_t> found;
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    const std::string name = process.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environ(process.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(environ, variable, '\0');)
      if (variable == entry) found.push_back(std::stoi(name));
  }
  return found;
}

// The output of a program started with the mark `mark` (from `output`, which
// is closed then) to the end, and its processes to the last, while they go
// on: `closed` once its output closed, `left` the processes of it that stay
// once for 20 seconds no output came and none of them ended.
void FollowToTheEnd(int output, const std::string& mark, std::string& said, bool& closed, std::vector<pid_t>& left) {
  left = Marked(mark);
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < std::chrono::seconds(20)) {
    struct pollfd ready {output, POLLIN, 0};
    if (!closed && ::poll(&ready, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t got = ::read(output, buffer, sizeof buffer);
      if (got > 0) {
        said.append(buffer, got);
        since = std::chrono::steady_clock::now();
      }
      closed = got == 0;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::vector<pid_t> now = Marked(mark);
    if (now.size() != left.size()) since = std::chrono::steady_clock::now();
    left = now;
    if (closed && left.empty()) break;
  }
  ::close(output);
}

const char kLeftRunning[] = "processes of the tests that were left running";

// How a test program ends once its test started a helper, a daemon and a
// mount: by the end its test comes to ("hold": none, it waits), or by
// `signal` sent then to one of its processes; as a long test
// (CORVALEN_STALL_SECONDS) or not.
// kAll: every process of it, stopped and then killed, as CTest ends a test
// past its time limit.
enum class Whom { kNone, kTests, kWatch, kTestsParent, kAll };
struct Ending {
  const char* name;
  const char* end;
  int signal;
  Whom whom;
  const char* stall;
  bool passes;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class AWatchedTestProgram : public testing::TestWithParam<Ending> {};

// Starts the test `test` of the watched fixture program, its output going
// to the pipe `output` and its processes marked with `mark`, in a child
// process that runs `setUp` first: the child, or -1.
pid_t StartFixture(const char* test, const std::string& mark, const int output[2],
                   const std::function<void()>& setUp) {
  std::fflush(nullptr);
  const pid_t started = ::fork();
  if (started == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    setUp();
    ::setenv("CORVALEN_WATCH_FIXTURE_MARK", mark.c_str(), 1);
    const std::string filter = std::string("--gtest_filter=") + test;
    ::execl(CORVALEN_WATCH_FIXTURE, CORVALEN_WATCH_FIXTURE, filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return started;
}

// The program runs as CTest runs one, its output into a pipe; once it has
// ended, that pipe is closed (CTest waits for it), no process that descends
// from it is left, nothing stays mounted in its test's folder and the folder
// is gone; it ends as failed unless its test passed. Each is told by no
// progress: for some seconds no output came and no process of it ended.
TEST_P(AWatchedTestProgram, EndsWithAllItStarted) {
  const Ending& ending = GetParam();
  std::random_device random;
  const std::string mark = std::to_string(::getpid()) + "-" + std::to_string(random());
  int output[2], report[2];
  ASSERT_EQ(::pipe(output), 0);
  ASSERT_EQ(::pipe(report), 0);
  const pid_t started = StartFixture("Watched.LeavesWhatItStarted", mark, output, [&] {
    ::close(report[0]);
    const struct rlimit noCore {};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setenv("CORVALEN_WATCH_FIXTURE_REPORT", std::to_string(report[1]).c_str(), 1);
    ::setenv("CORVALEN_WATCH_FIXTURE_END", ending.end, 1);
    if (ending.stall) {
      ::setenv("CORVALEN_STALL_SECONDS", ending.stall, 1);
    } else {
      ::unsetenv("CORVALEN_STALL_SECONDS");
    }
  });
  ASSERT_GE(started, 0);
  ::close(output[1]);
  ::close(report[1]);
  // Where its test's processes and folder are, once it started them all.
  std::string told;
  char c = 0;
  while (::read(report[0], &c, 1) == 1 && c != '\n') told += c;
  ::close(report[0]);
  pid_t tests = 0, testsParent = 0;
  int mounted = 0;
  std::string folder;
  std::istringstream(told) >> tests >> testsParent >> mounted >> folder;
  const pid_t victim = ending.whom == Whom::kTests         ? tests
                       : ending.whom == Whom::kWatch       ? started
                       : ending.whom == Whom::kTestsParent ? testsParent
                                                           : 0;
  if (victim > 0 && victim != ::getpid()) ::kill(victim, ending.signal);
  if (ending.whom == Whom::kAll) {
    std::vector<pid_t> all = test::stall::Descendants(started);
    all.insert(all.begin(), started);
    for (const pid_t pid : all) ::kill(pid, SIGSTOP);
    for (auto pid = all.rbegin(); pid != all.rend(); ++pid) ::kill(*pid, SIGKILL);
  }

  std::string said;
  bool closed = false;
  std::vector<pid_t> left;
  FollowToTheEnd(output[0], mark, said, closed, left);
  int status = 0;
  bool ended = false;
  for (int look = 0; look < 400 && !(ended = ::waitpid(started, &status, WNOHANG) == started); ++look)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<std::string> mounts = test::stall::MountsUnder(folder);
  const bool folderStays = !folder.empty() && std::filesystem::exists(folder);
  // What it left is ended here, for the tests after this one.
  for (const pid_t pid : Marked(mark)) ::kill(pid, SIGKILL);
  if (!ended) {
    ::kill(started, SIGKILL);
    ::waitpid(started, &status, 0);
  }
  for (auto point = mounts.rbegin(); point != mounts.rend(); ++point) test::stall::Unmount(*point);
  if (folderStays && test::stall::MountsUnder(folder).empty()) test::stall::RemoveFolder(folder);

  ASSERT_FALSE(folder.empty()) << "the test told nothing; it said:\n" << said;
  if (::geteuid() == 0 && std::system("command -v bindfs >/dev/null") == 0) {
    EXPECT_TRUE(mounted) << "root made no bindfs mount";
  }
  EXPECT_TRUE(closed) << "its output stays open; it said:\n" << said;
  EXPECT_TRUE(left.empty()) << left.size() << " of its processes left";
  EXPECT_TRUE(mounts.empty()) << mounts.size() << " mounts left in " << folder << (mounted ? "" : " (never mounted)");
  EXPECT_FALSE(folderStays) << folder;
  EXPECT_TRUE(ended) << "it goes on";
  const bool passed = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_EQ(passed, ending.passes) << said;
  if (ending.signal == SIGSTOP) {
    EXPECT_NE(said.find("Hung: no test ended and no round was done for"), std::string::npos) << said;
  }
  if (ending.whom == Whom::kNone) {
    EXPECT_NE(said.find(kLeftRunning), std::string::npos) << said;
  }
}

// A test program whose tests left nothing running, and whose exit (the leak
// checker's, after its main returned) starts a process that ends by itself
// once the program ended, as AddressSanitizer's leak checker starts a
// symbolizer: the output says nothing was left running, the exit's check is
// done, and nothing of it is left.
TEST(AWatchedTestProgram, IsNotSaidToHaveLeftWhatItsExitStarts) {
  std::random_device random;
  const std::string mark = std::to_string(::getpid()) + "-" + std::to_string(random());
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t started = StartFixture("Watched.ChecksAtItsExit", mark, output, [] {
    ::setenv("CORVALEN_WATCH_FIXTURE_AT_EXIT", "1", 1);
    ::unsetenv("CORVALEN_STALL_SECONDS");
  });
  ASSERT_GE(started, 0);
  ::close(output[1]);
  std::string said;
  bool closed = false;
  std::vector<pid_t> left;
  FollowToTheEnd(output[0], mark, said, closed, left);
  for (const pid_t pid : left) ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(started, &status, 0), started);
  EXPECT_TRUE(closed) << "its output stays open; it said:\n" << said;
  EXPECT_TRUE(left.empty()) << left.size() << " of its processes left";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
  EXPECT_NE(said.find("Checked at exit\n"), std::string::npos) << said;
  EXPECT_EQ(said.find(kLeftRunning), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AWatchedTestProgram,
    testing::Values(Ending{"Passed", "pass", 0, Whom::kNone, nullptr, true},
                    Ending{"Failed", "fail", 0, Whom::kNone, nullptr, false},
                    Ending{"Crashed", "hold", SIGSEGV, Whom::kTests, nullptr, false},
                    Ending{"LongCrashed", "hold", SIGSEGV, Whom::kTests, "300", false},
                    Ending{"LongAborted", "hold", SIGABRT, Whom::kTests, "300", false},
                    Ending{"LongKilled", "hold", SIGKILL, Whom::kTests, "300", false},
                    Ending{"LongTerminated", "hold", SIGTERM, Whom::kTests, "300", false},
                    Ending{"WatchKilled", "hold", SIGKILL, Whom::kWatch, nullptr, false},
                    Ending{"LongWatchKilled", "hold", SIGKILL, Whom::kWatch, "300", false},
                    Ending{"LongTestsParentKilled", "hold", SIGKILL, Whom::kTestsParent, "300", false},
                    Ending{"LongHung", "hold", SIGSTOP, Whom::kTests, "2", false},
                    Ending{"PastItsTimeLimit", "hold", SIGKILL, Whom::kAll, nullptr, false}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvalen
