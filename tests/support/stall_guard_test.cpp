// A long test is told hung by no progress, not by its total time: tests
// that for CORVALEN_STALL_SECONDS do no round are ended, with what they
// started, and their watch ends as failed, saying so; tests that do their
// rounds go on however long they take in all, and the watch ends as they
// end.
#include "tests/support/stall_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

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
        test::WatchForStalls();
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
        test::WatchForStalls();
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

}  // namespace
}  // namespace corvalen
