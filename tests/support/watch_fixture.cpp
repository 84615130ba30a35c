// A test program that the watch's tests start as CTest starts one
// (stall_guard_test.cpp): one test of it starts what tests start (a helper
// process that would go on for ever, a daemon that left its session, a
// bindfs mount in the test's folder where the system lets it make one),
// tells the test that started it where they are, and then ends as
// CORVALEN_WATCH_FIXTURE_END says: "hold" (waits for ever, for a kill),
// "pass" or "fail", leaving all of them behind; the other starts nothing
// and passes, and the program's exit then does a check as the leak checker
// of AddressSanitizer does one. Run by anything else, they skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

[[noreturn]] void GoOnForEver() {
  for (;;) ::pause();
}

TEST(Watched, LeavesWhatItStarted) {
  const char* report = std::getenv("CORVALEN_WATCH_FIXTURE_REPORT");
  const char* end = std::getenv("CORVALEN_WATCH_FIXTURE_END");
  if (!report || !end) GTEST_SKIP() << "started by no test of the watch";
  std::fflush(nullptr);
  // A helper, with the test's output open, as a watcher of the test has it.
  const pid_t helper = ::fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) GoOnForEver();
  // A daemon: a session of its own, its parent gone.
  const pid_t starter = ::fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    ::setsid();
    if (::fork() == 0) GoOnForEver();
    ::_exit(0);
  }
  ASSERT_EQ(::waitpid(starter, nullptr, 0), starter);
  // A FUSE file system over the folder "below", on "mnt" (open to this user
  // alone where the system lets only root open it to others).
  std::filesystem::create_directory("below");
  std::filesystem::create_directory("mnt");
  const bool mounted = std::system("bindfs below mnt >/dev/null 2>&1 || "
                                   "bindfs --no-allow-other below mnt >/dev/null 2>&1") == 0;
  const std::string told = std::to_string(::getpid()) + " " + std::to_string(::getppid()) + " " +
                           std::to_string(mounted) + " " + std::filesystem::current_path().string() + "\n";
  const int fd = std::atoi(report);
  ASSERT_EQ(::write(fd, told.data(), told.size()), static_cast<ssize_t>(told.size()));
  ::close(fd);
  const std::string how = end;
  if (how == "hold") GoOnForEver();
  EXPECT_EQ(how, "pass");
}

// A check like the leak checker's, which the program's exit runs after its
// main returned: it asks a process it starts, as the leak checker asks the
// symbolizer it starts, and says "Checked at exit" once answered. The
// process stays until the program ended and its end of their pipe closed,
// and a moment longer.
void CheckAtExit() {
  int ask[2], answer[2];
  if (::pipe(ask) != 0 || ::pipe(answer) != 0) return;
  const pid_t helper = ::fork();
  if (helper == 0) {
    ::close(ask[1]);
    ::close(answer[0]);
    char c = 0;
    if (::read(ask[0], &c, 1) == 1 && ::write(answer[1], "!", 1) == 1) {
      while (::read(ask[0], &c, 1) > 0) {
      }
      const struct timespec moment {0, 500000000};
      ::nanosleep(&moment, nullptr);
    }
    ::_exit(0);
  }
  ::close(ask[0]);
  ::close(answer[1]);
  char c = 0;
  if (helper > 0 && ::write(ask[1], "?", 1) == 1 && ::read(answer[0], &c, 1) == 1) {
    const char said[] = "Checked at exit\n";
    if (::write(STDERR_FILENO, said, sizeof said - 1) < 0) {
      // The test that started the program hears nothing, and says so.
    }
  }
}

TEST(Watched, ChecksAtItsExit) {
  if (!std::getenv("CORVALEN_WATCH_FIXTURE_AT_EXIT")) GTEST_SKIP() << "started by no test of the watch";
  std::atexit(CheckAtExit);
}

}  // namespace
