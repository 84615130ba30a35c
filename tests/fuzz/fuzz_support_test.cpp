// The fuzz targets' scratch folder is gone when their run ends, however it
// ends: an exit (a run of -runs=N), _exit (libFuzzer's end of a run that
// found something or timed out), an abort, a kill; and the folder of a run
// that ended unwatched goes as the next run makes its own. A run makes a
// folder of its own beside whatever stands at its name.
#include "tests/fuzz/fuzz_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/other_user.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;

fs::path ScratchOf(pid_t pid) { return fuzz::ScratchBase() / (std::string(fuzz::kScratchPrefix) + std::to_string(pid)); }

// True once `folder` is gone, within a second.
bool GoneSoon(const fs::path& folder) {
  for (int look = 0; look < 200; ++look) {
    if (!fs::exists(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(FuzzScratchFolder, IsGoneHoweverTheRunEnds) {
  const char* const ends[] = {"exit", "_exit", "abort", "kill"};
  for (const std::string end : ends) {
    SCOPED_TRACE(end);
    // The run tells its number once its folder holds an input, and ends
    // when told to.
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    test::Signal go;
    std::fflush(nullptr);
    test::ChildProcess run(
        [&told, &go, end] {
          ::close(told[0]);
          go.CloseWrite();
          fuzz::WriteBytes(fuzz::ScratchFolder() / "input", "x");
          const pid_t self = ::getpid();
          if (::write(told[1], &self, sizeof self) != sizeof self) return 1;
          go.Hear();
          if (end == "exit") std::exit(0);
          if (end == "_exit") ::_exit(70);
          if (end == "abort") {
            const struct rlimit noCore {};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::abort();
          }
          for (;;) ::pause();
        },
        ::geteuid());
    ::close(told[1]);
    go.CloseRead();
    pid_t pid = 0;
    const bool heard = ::read(told[0], &pid, sizeof pid) == sizeof pid;
    ::close(told[0]);
    ASSERT_TRUE(heard);
    const fs::path folder = ScratchOf(pid);
    EXPECT_TRUE(fs::exists(folder / "input"));
    go.Say('g');
    if (end == "kill") {
      run.Kill();
    } else {
      run.Wait();
    }
    EXPECT_TRUE(GoneSoon(folder)) << folder;
  }
}

TEST(FuzzScratchFolder, OfARunThatEndedIsRemovedByTheNext) {
  // The folder of a run whose process is gone (a child that ended), and
  // that of a run that goes on (this process's).
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const fs::path left = ScratchOf(gone);
  fs::create_directories(left);
  fuzz::WriteBytes(left / "input", "x");
  // One made beside a folder that stood at its name.
  const fs::path leftBeside = left.string() + "-1";
  fs::create_directories(leftBeside);
  const fs::path running = ScratchOf(::getpid());
  fs::create_directories(running);

  std::fflush(nullptr);
  test::ChildProcess next([] { return fs::exists(fuzz::ScratchFolder()) ? 0 : 1; }, ::geteuid());
  EXPECT_EQ(next.Wait(), 0);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(leftBeside));
  EXPECT_TRUE(fs::exists(running));
  fs::remove_all(running);
}

TEST(FuzzScratchFolder, IsMadeAfreshBesideAFolderOfAnotherUserAtItsName) {
  // What a run of another user leaves where the process ids come round again,
  // or another process namespace shows the same id.
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can leave a folder of another user";
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  std::fflush(nullptr);
  test::ChildProcess run(
      [&told] {
        ::close(told[0]);
        const struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const fs::path left = ScratchOf(::getpid());
        if (::mkdir(left.c_str(), 0755) != 0 || ::chown(left.c_str(), test::kAnotherUser, test::kAnotherUser) != 0)
          return 2;
        const pid_t self = ::getpid();
        if (::write(told[1], &self, sizeof self) != sizeof self) return 3;
        if (!test::BecomeUser(test::kNobody)) return 4;
        fuzz::WriteBytes(fuzz::ScratchFolder() / "input", "x");
        return fuzz::ScratchFolder() != left && fuzz::ReadBytes(fuzz::ScratchFolder() / "input") == "x" ? 0 : 5;
      },
      ::geteuid());
  ::close(told[1]);
  pid_t pid = 0;
  const bool heard = ::read(told[0], &pid, sizeof pid) == sizeof pid;
  ::close(told[0]);
  EXPECT_EQ(run.Wait(), 0);
  ASSERT_TRUE(heard);
  // The other user's folder stays as it was.
  const fs::path left = ScratchOf(pid);
  EXPECT_TRUE(fs::is_directory(left));
  EXPECT_TRUE(fs::is_empty(left));
  fs::remove_all(left);
}

}  // namespace
}  // namespace corvalen
