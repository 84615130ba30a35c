// A lock file that the saving user can't take: held by another program, it
// is waited for; held by none, it gives way to a fresh lock file at once, or
// where it can't, the save is refused at once with a message that names it.
// Every save here is another user's than the one whose lock file stands
// (nobody's, when the tests run as root), in a folder open to all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/files/file_lock.h"
#include "shell/files/file_rights.h"
#include "shell/files/text_file.h"
#include "shell/files/working_files.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"
#include "tests/support/traced.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Put;
using Clock = std::chrono::steady_clock;

constexpr int kNone = static_cast<int>(FileError::None);
constexpr int kLocked = static_cast<int>(FileError::Locked);
constexpr int kStaleLock = static_cast<int>(FileError::StaleLock);

// A stale lock file is dealt with at once: far within the lock's wait.
constexpr std::chrono::milliseconds kLongWait{5000};
constexpr std::chrono::milliseconds kAtOnce{2000};

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A file's identity and what may be seen of it without opening it.
struct Seen {
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  uid_t uid = 0;
  bool operator==(const Seen&) const = default;
};
Seen Look(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_mode, st.st_uid};
}

// A mode that keeps the saver out of a lock file the test made: the saver is
// nobody when the tests run as root, else the test's own user, whom only a
// file without any bit keeps out.
mode_t ShutToTheSaver() { return test::MayBeAnotherUser() ? 0600 : 0; }

// A lock file no program holds, which the saver may not open.
void PutShutLockFile(const fs::path& p) {
  Put(p, "");
  fs::permissions(p, fs::perms(ShutToTheSaver()));
}

struct Saved {
  int error = -1;
  std::chrono::milliseconds took{};
};

// Saves "new" into Mill.dat in a child process as nobody, waiting `wait` for
// the lock at most; `before` runs in the child, as nobody, first.
Saved SaveAsNobody(std::chrono::milliseconds wait, std::function<void()> before = {}) {
  test::Signal ready, go;
  test::ChildProcess saver([&] {
    if (before) before();
    SetFileLockWait(wait);
    ready.Say('s');
    go.Hear();
    return static_cast<int>(WriteTextFile("Mill.dat", {"new"}));
  });
  ready.CloseWrite();
  ready.Hear();
  // The save starts after the clock does, however the two processes are
  // run: the time taken is never less than the save's.
  const auto start = Clock::now();
  go.Say('g');
  Saved saved;
  saved.error = saver.Wait();
  saved.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return saved;
}

using StaleCase = test::NamedCase;
class LockFileTheSaverCantTake : public test::SharedMillFolder {};

TEST_P(LockFileTheSaverCantTake, IsWaitedForOnlyWhenHeld) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(
    FileLock, LockFileTheSaverCantTake,
    testing::Values(
        // Left by a program that made it under umask 077, or was killed.
        StaleCase{"HeldByNoOne",
                  [] {
                    PutShutLockFile("Mill.dat.lock");
                    const Saved saved = SaveAsNobody(kLongWait);
                    EXPECT_EQ(saved.error, kNone);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                    EXPECT_EQ(FilesIn("."), std::vector<std::string>{"Mill.dat"});
                  }},
        StaleCase{"HeldByAnotherProgram",
                  [] {
                    Put("Mill.dat.lock", "theirs");
                    fs::permissions("Mill.dat.lock", fs::perms(0600));
                    test::OtherProgramHolding other({"Mill.dat.lock"});
                    ASSERT_TRUE(other.Held());
                    fs::permissions("Mill.dat.lock", fs::perms(ShutToTheSaver()));
                    const Seen before = Look("Mill.dat.lock");
                    const Saved saved = SaveAsNobody(std::chrono::milliseconds(300));
                    EXPECT_EQ(saved.error, kLocked);
                    EXPECT_GE(saved.took, std::chrono::milliseconds(300));
                    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
                    EXPECT_EQ(Look("Mill.dat.lock"), before);
                    fs::permissions("Mill.dat.lock", fs::perms(0600));
                    EXPECT_EQ(Bytes("Mill.dat.lock"), "theirs");
                    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Mill.dat", "Mill.dat.lock"}));
                  }},
        // The saver's own, which it made with no bits at all.
        StaleCase{"TheSaversOwnWithoutAccess",
                  [] {
                    const Saved saved = SaveAsNobody(kLongWait, [] {
                      Put("Mill.dat.lock", "");
                      fs::permissions("Mill.dat.lock", fs::perms(0));
                    });
                    EXPECT_EQ(saved.error, kNone);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                    EXPECT_EQ(FilesIn("."), std::vector<std::string>{"Mill.dat"});
                  }},
        // A link in the lock file's place goes, the file it names stays.
        StaleCase{"ALinkInItsPlace",
                  [] {
                    Put("notes.txt", "notes\n");
                    fs::permissions("notes.txt", fs::perms(0666));
                    fs::create_symlink("notes.txt", "Mill.dat.lock");
                    const Saved saved = SaveAsNobody(kLongWait);
                    EXPECT_EQ(saved.error, kNone);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                    EXPECT_EQ(Bytes("notes.txt"), "notes\n");
                    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Mill.dat", "notes.txt"}));
                  }},
        // Another user's stale lock file in a sticky folder (the saver owns
        // neither) can't be replaced: refused at once, the file named.
        StaleCase{"ThatCantBeReplacedInAStickyFolder",
                  [] {
                    if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root may make a file of another user";
                    fs::permissions(".", fs::perms(01777));
                    Put("Mill.dat.lock", "");
                    ASSERT_EQ(::chown("Mill.dat.lock", test::kAnotherUser, test::kAnotherUser), 0);
                    fs::permissions("Mill.dat.lock", fs::perms(0600));
                    const Seen before = Look("Mill.dat.lock");
                    const Saved saved = SaveAsNobody(kLongWait);
                    EXPECT_EQ(saved.error, kStaleLock);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
                    EXPECT_EQ(Look("Mill.dat.lock"), before);
                    EXPECT_EQ(FilesIn("."), (std::vector<std::string>{"Mill.dat", "Mill.dat.lock"}));
                    EXPECT_EQ(FileErrorMessage(FileError::StaleLock, "Mill.dat"),
                              "The file \"Mill.dat\" was not written: its lock file \"Mill.dat.lock\", which belongs "
                              "to the user number 54321, is held by no program of a user who may change the file, but "
                              "can't be replaced in this folder; it has to be removed. Any earlier file of that name "
                              "is unchanged.");
                  }},
        // Nor another user's link there, which is named as a link.
        StaleCase{"ALinkThatCantBeReplacedInAStickyFolder",
                  [] {
                    if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root may make a link of another user";
                    fs::permissions(".", fs::perms(01777));
                    Put("notes.txt", "notes\n");
                    fs::create_symlink("notes.txt", "Mill.dat.lock");
                    ASSERT_EQ(::lchown("Mill.dat.lock", test::kAnotherUser, test::kAnotherUser), 0);
                    const Saved saved = SaveAsNobody(kLongWait);
                    EXPECT_EQ(saved.error, kStaleLock);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
                    EXPECT_TRUE(fs::is_symlink("Mill.dat.lock"));
                    EXPECT_EQ(FileErrorMessage(FileError::StaleLock, "Mill.dat"),
                              "The file \"Mill.dat\" was not written: a link \"Mill.dat.lock\" of the user number "
                              "54321 to \"notes.txt\" stands where its lock file belongs; it has to be removed. Any "
                              "earlier file of that name is unchanged.");
                  }},
        // Nor in a folder the saver may not write.
        StaleCase{"ThatCantBeReplacedInAFolderNotToBeWritten",
                  [] {
                    fs::create_directory("shop");
                    Put("shop/Mill.dat", "old\r\n");
                    fs::permissions("shop/Mill.dat", fs::perms(0666));
                    PutShutLockFile("shop/Mill.dat.lock");
                    fs::permissions("shop", fs::perms(0555));
                    test::ChildProcess saver([] {
                      SetFileLockWait(kLongWait);
                      const auto start = Clock::now();
                      const FileError error = WriteTextFile("shop/Mill.dat", {"new"});
                      return error == FileError::StaleLock ? (Clock::now() - start < kAtOnce ? 0 : 2) : 1;
                    });
                    EXPECT_EQ(saver.Wait(), 0);
                    fs::permissions("shop", fs::perms(0755));
                    EXPECT_EQ(Bytes("shop/Mill.dat"), "old\r\n");
                    EXPECT_EQ(FilesIn("shop"), (std::vector<std::string>{"Mill.dat", "Mill.dat.lock"}));
                  }},
        // A user's folder is never taken for a lock file, nor removed.
        StaleCase{"AFolderInItsPlace",
                  [] {
                    fs::create_directory("Mill.dat.lock");
                    fs::permissions("Mill.dat.lock", fs::perms(0777));
                    Put("Mill.dat.lock/part.txt", "part\n");
                    const Saved saved = SaveAsNobody(kLongWait);
                    EXPECT_EQ(saved.error, kStaleLock);
                    EXPECT_LT(saved.took, kAtOnce);
                    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
                    EXPECT_EQ(FilesIn("Mill.dat.lock"), std::vector<std::string>{"part.txt"});
                    EXPECT_NE(FileErrorMessage(FileError::StaleLock, "Mill.dat").find("a folder \"Mill.dat.lock\""),
                              std::string::npos);
                  }}),
    test::CaseName);

// nobody's copy of the program was killed and left its lock file, open to
// every user, in nobody's folder; then daemon took that lock file's lock.
// Where daemon may write what the lock guards (the file, by its mode or ACL;
// the folder, for the workspace's store), the lock holds nobody back; where
// not, it holds nothing back: nobody takes the lock at once, in a fresh lock
// file that daemon's lock is not on, and in a folder no other user may write,
// that daemon may not write either.
struct ForeignHolderCase {
  const char* name;
  mode_t folder;          // nobody's
  int mill;               // the mode of nobody's Mill.dat; -1: none yet
  bool daemonInTheAcl;    // Mill.dat's ACL lets daemon write it
  bool store;             // the workspace's store lock, which guards the folder
  bool daemonMayWrite;    // what the lock guards
};
void PrintTo(const ForeignHolderCase& c, std::ostream* os) { *os << c.name; }

class ALockHeldByAnotherUser : public testing::TestWithParam<ForeignHolderCase> {
 protected:
  void TearDown() override { SetFileLockWait(std::chrono::milliseconds(0)); }
};

TEST_P(ALockHeldByAnotherUser, HoldsBackOnlyWhereThatUserMayWrite) {
  const ForeignHolderCase& c = GetParam();
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", test::kNobody, test::kNobody), 0);
  fs::permissions(".", fs::perms(c.folder));
  if (c.mill >= 0) {
    Put("Mill.dat", "old\r\n");
    ASSERT_EQ(::chown("Mill.dat", test::kNobody, test::kNobody), 0);
    fs::permissions("Mill.dat", fs::perms(c.mill));
  }
  if (c.daemonInTheAcl) {
    const std::string acl = AclValue({{kAclUserObj, 6, kAclNoId},
                                      {kAclUser, 6, test::kDaemon},
                                      {kAclGroupObj, 4, kAclNoId},
                                      {kAclMask, 6, kAclNoId},
                                      {kAclOther, 4, kAclNoId}});
    if (::setxattr("Mill.dat", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
      GTEST_SKIP() << "this file system keeps no ACLs";
  }
  const fs::path guarded = c.store ? kGeometryStore : "Mill.dat";
  const fs::path lockFile = LockPathOf(guarded);
  Put(lockFile, "");
  ASSERT_EQ(::chown(lockFile.c_str(), test::kNobody, test::kNobody), 0);
  fs::permissions(lockFile, fs::perms(0666));
  const Seen left = Look(lockFile);
  test::OtherProgramHolding daemon({lockFile}, test::kDaemon);
  ASSERT_TRUE(daemon.Held());

  const test::ActingAs nobody(test::kNobody);
  ASSERT_TRUE(nobody.Acting());
  SetFileLockWait(c.daemonMayWrite ? std::chrono::milliseconds(300) : kLongWait);
  const auto start = Clock::now();
  auto lock = c.store ? TakeStoreLock(guarded) : std::make_unique<FileLock>(guarded);
  const auto took = Clock::now() - start;
  if (c.daemonMayWrite) {
    EXPECT_EQ(lock->error(), FileError::Locked);
    EXPECT_EQ(Look(lockFile), left);
    return;
  }
  ASSERT_EQ(lock->error(), FileError::None);
  EXPECT_LT(took, kAtOnce);
  const Seen taken = Look(lockFile);
  EXPECT_NE(taken.ino, left.ino);
  EXPECT_EQ(taken.uid, test::kNobody);
  const bool ownFolder = (c.folder & 022) == 0;
  EXPECT_EQ(taken.mode & 07777, ownFolder ? 0644u : 0666u);
  if (ownFolder) {
    EXPECT_FALSE(daemon.WritesAMegabyteByName());
    EXPECT_EQ(fs::file_size(lockFile), 0u);
  }
  // Held for real: another copy of nobody's is held back.
  EXPECT_FALSE(test::OtherCopyTakesLock(guarded));
  lock.reset();
  EXPECT_FALSE(fs::exists(lockFile));
}

INSTANTIATE_TEST_SUITE_P(
    FileLock, ALockHeldByAnotherUser,
    testing::Values(ForeignHolderCase{"InTheUsersOwnFolder", 0755, 0644, false, false, false},
                    ForeignHolderCase{"InTheUsersOwnFolderBeforeTheFileIsMade", 0755, -1, false, false, false},
                    ForeignHolderCase{"OfTheStoreInTheUsersOwnFolder", 0755, -1, false, true, false},
                    ForeignHolderCase{"InAFolderOpenToAll", 0777, 0644, false, false, false},
                    ForeignHolderCase{"WhoMayWriteTheFile", 0755, 0666, false, false, true},
                    ForeignHolderCase{"WhoMayWriteTheFileByItsAcl", 0755, 0644, true, false, true},
                    ForeignHolderCase{"WhoMayWriteTheFileInAFolderOpenToAll", 0777, 0666, false, false, true},
                    ForeignHolderCase{"OfTheStoreInAFolderOpenToAll", 0777, -1, false, true, true}),
    [](const testing::TestParamInfo<ForeignHolderCase>& info) { return std::string(info.param.name); });

// A lock file left in the user's own folder, held by no one, is made the
// user's alone as it is taken: nobody's own keeps its bytes and stays, with
// no write bit for others; another user's gives way to a fresh one.
TEST(FileLock, ALockFileLeftInTheUsersOwnFolderIsMadeTheirsAlone) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", test::kNobody, test::kNobody), 0);
  fs::permissions(".", fs::perms(0755));
  const std::pair<uid_t, mode_t> left[] = {{test::kNobody, 0666}, {test::kDaemon, 0666}, {test::kDaemon, 0644}};
  for (const auto& [owner, mode] : left) {
    SCOPED_TRACE(testing::Message() << owner << " " << std::oct << mode);
    Put("Mill.dat.lock", "notes\n");
    ASSERT_EQ(::chown("Mill.dat.lock", owner, owner), 0);
    fs::permissions("Mill.dat.lock", fs::perms(mode));
    const Seen before = Look("Mill.dat.lock");
    const bool stays = owner == test::kNobody;
    {
      const test::ActingAs nobody(test::kNobody);
      const FileLock lock("Mill.dat", std::chrono::milliseconds(0));
      ASSERT_TRUE(lock);
      const Seen taken = Look("Mill.dat.lock");
      EXPECT_EQ(taken.mode & 07777, 0644u);
      EXPECT_EQ(taken.uid, test::kNobody);
      EXPECT_EQ(taken.ino == before.ino, stays);
    }
    EXPECT_EQ(fs::exists("Mill.dat.lock"), stays);
    if (stays) {
      EXPECT_EQ(Bytes("Mill.dat.lock"), "notes\n");
    }
    fs::remove("Mill.dat.lock");
  }
}

// The exit codes of copies that take turns at a lock, waited for as each
// ends (-1: killed, or hung): told hung where none of them ended for two
// minutes, however long a round takes in all (the sanitizers on a busy
// machine may make it long). Each copy that ended is a round of the test
// done (RoundDone).
std::vector<int> TurnsTaken(const std::vector<std::unique_ptr<test::ChildProcess>>& copies) {
  std::vector<int> ended;
  for (const auto& copy : copies) {
    ended.push_back(copy->Wait(std::chrono::minutes(2)));
    test::RoundDone();
  }
  return ended;
}

// Copies that change one file at once take turns, each once: meeting one
// stale lock file (every other round), it is replaced once; meeting none,
// the first makes it. Each adds one to a count under the lock, reading it
// and writing it back a moment later: two holders at once would lose a
// count. When all are done no lock file stays, whichever copy took the
// lock first.
TEST(FileLock, CopiesMeetingOneStaleLockFileTakeTurns) {
  fs::permissions(".", fs::perms(0777));
  Put("count", "0");
  fs::permissions("count", fs::perms(0666));
  constexpr int kRounds = 40;
  constexpr int kCopies = 12;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) PutShutLockFile("Mill.dat.lock");
    test::Signal go;
    std::vector<std::unique_ptr<test::ChildProcess>> copies;
    for (int c = 0; c < kCopies; ++c) {
      copies.push_back(std::make_unique<test::ChildProcess>([&go] {
        go.CloseWrite();
        go.Hear();
        const FileLock lock("Mill.dat", std::chrono::seconds(10));
        if (!lock) return 1;
        int count = -1;
        std::ifstream("count") >> count;
        if (count < 0) return 2;  // read while another wrote it
        ::usleep(3000);
        Put("count", std::to_string(count + 1));
        return 0;
      }));
    }
    go.CloseWrite();  // all start together
    ASSERT_EQ(TurnsTaken(copies), std::vector<int>(kCopies, 0))
        << "round " << round << " (-1: none ended for two minutes)";
    ASSERT_EQ(Bytes("count"), std::to_string((round + 1) * kCopies)) << "round " << round;
    // No lock file and no scratch file of a replace is left.
    ASSERT_EQ(FilesIn("."), std::vector<std::string>{"count"}) << "round " << round;
  }
}

// nobody, who may not change root's Mill.dat, takes no lock of it: where
// root's copy holds it, nobody waits until it is let go of (what they read
// then is no save's under way), and is refused then, leaving nothing; where
// no one holds it, at once.
TEST(FileLock, AUserWhoMayNotChangeTheFileWaitsForAWriterAndTakesNothing) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can act as another user";
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0644));
  // The time from `start` until nobody has the lock's answer.
  const auto tryAsNobody = [](Clock::time_point start) {
    test::ChildProcess nobody([] {
      const FileLock lock("Mill.dat", kLongWait);
      return static_cast<int>(lock.error());
    });
    const int error = nobody.Wait();
    return std::pair{error, Clock::now() - start};
  };
  {
    test::OtherCopyLockHolder root("Mill.dat");
    ASSERT_TRUE(root.Held());
    const auto start = Clock::now();
    std::thread letGo([&root] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      root.Release();
    });
    const auto [error, took] = tryAsNobody(start);
    letGo.join();
    EXPECT_EQ(error, static_cast<int>(FileError::Unwritable));
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, kAtOnce);
  }
  const auto [error, took] = tryAsNobody(Clock::now());
  EXPECT_EQ(error, static_cast<int>(FileError::Unwritable));
  EXPECT_LT(took, kAtOnce);
  EXPECT_EQ(FilesIn("."), std::vector<std::string>{"Mill.dat"});
}

// The lines of the system's list of held locks, and what is read of them.
TEST(FileLock, ReadsTheInodeOfEachHeldLock) {
  const std::pair<const char*, std::optional<unsigned long long>> lines[] = {
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF", 123456},
      {"1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:123456 0 EOF", 123456},
      {"12: POSIX  ADVISORY  READ 99 00:2f:18446744073709551615 0 EOF", 18446744073709551615ull},
      {"3: OFDLCK ADVISORY  WRITE -1 08:02:77 0 100", 77},
      {"", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1234", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01: 0 EOF", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:12x 0 EOF", std::nullopt},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:18446744073709551616 0 EOF", std::nullopt},
  };
  for (const auto& [line, inode] : lines) EXPECT_EQ(LockedInodeOf(line), inode) << line;
}

// The process that a line of the list names as the holder: none where the
// system shows none it can name here.
TEST(FileLock, ReadsTheHolderOfEachHeldLock) {
  const std::pair<const char*, long long> lines[] = {
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF", 1234},
      {"1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:123456 0 EOF", 1235},
      {"3: OFDLCK ADVISORY  WRITE -1 08:02:77 0 100", 0},
      {"4: FLOCK  ADVISORY  WRITE 0 08:02:77 0 EOF", 0},
      {"5: FLOCK  ADVISORY  WRITE 12x 08:02:77 0 EOF", 0},
      {"08:02:77", 0},
  };
  for (const auto& [line, holder] : lines) {
    long long read = -5;
    EXPECT_TRUE(LockedInodeOf(line, &read).has_value()) << line;
    EXPECT_EQ(read, holder) << line;
  }
}

// Only locks of the lock's kind count as held; record locks, which the
// system keeps apart from it (a waiter's sign among them), do not.
TEST(FileLock, TellsTheLocksOfItsKindFromRecordLocks) {
  const std::pair<const char*, bool> lines[] = {
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF", true},
      {"1: -> FLOCK  ADVISORY  WRITE 1235 fd:01:123456 0 EOF", true},
      {"12: POSIX  ADVISORY  READ 99 00:2f:18 0 EOF", false},
      {"3: OFDLCK ADVISORY  READ -1 08:02:77 0 0", false},
      {"3: -> OFDLCK ADVISORY  WRITE -1 08:02:77 0 0", false},
      {"4: LEASE  ACTIVE    READ 99 08:02:77 0 EOF", false},
      {"FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF", false},
      {"1: FLOCKS ADVISORY  WRITE 1234 fd:01:123456 0 EOF", false},
      {"", false},
  };
  for (const auto& [line, flock] : lines) EXPECT_EQ(NamesFlockLock(line), flock) << line;
}

// The processes that hold a lock, from the whole list: in order and each
// once (a list that changed while it was read may give one lock twice), its
// waiters, record locks and other files' locks left out; nothing where the
// system names no holder.
TEST(FileLock, ReadsTheProcessesThatHoldALock) {
  const std::string held = "6: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF\n";
  const std::pair<std::string, std::optional<std::vector<long long>>> lists[] = {
      {held, std::vector<long long>{1234}},
      {held + "7: FLOCK  ADVISORY  WRITE 1234 fd:01:123456 0 EOF\n", std::vector<long long>{1234}},
      {"1: POSIX  ADVISORY  READ 99 fd:01:123456 0 0\n" + held +
           "6: -> FLOCK  ADVISORY  WRITE 1235 fd:01:123456 0 EOF\n"
           "7: OFDLCK ADVISORY  READ -1 fd:01:123456 0 0\n"
           "8: FLOCK  ADVISORY  WRITE 4321 fd:01:1234567 0 EOF",
       std::vector<long long>{1234}},
      {"2: FLOCK  ADVISORY  READ 2000 fd:01:123456 0 EOF\n3: FLOCK  ADVISORY  READ 1500 fd:01:123456 0 EOF\n",
       std::vector<long long>{1500, 2000}},
      {"", std::vector<long long>{}},
      {"6: -> FLOCK  ADVISORY  WRITE 1235 fd:01:123456 0 EOF\n", std::vector<long long>{}},
      {"6: FLOCK  ADVISORY  WRITE -1 fd:01:123456 0 EOF\n", std::nullopt},
  };
  for (const auto& [list, holding] : lists) EXPECT_EQ(LockHoldersListed(list, 123456), holding) << list;
}

// --- Lock files of users who may not write, waiters' signs, the store's own name ---

// nobody's Mill.dat, which daemon may not write, and daemon's file open to
// all at its lock file's name, held by a program of daemon's or by none: it
// is no lock file. Where the saver may replace it (a folder without the
// sticky bit) it gives way at once to a fresh lock file, which goes when
// the save is done; in a sticky folder the save is refused at once, and the
// message names it and its user.
struct NotAWriterCase {
  const char* name;
  mode_t folder;  // root's, its group nobody's
  bool held;      // by a program of daemon's
};
void PrintTo(const NotAWriterCase& c, std::ostream* os) { *os << c.name; }

class ALockFileOfAUserWhoMayNotWriteTheFile : public testing::TestWithParam<NotAWriterCase> {};

TEST_P(ALockFileOfAUserWhoMayNotWriteTheFile, IsNoLock) {
  const NotAWriterCase& c = GetParam();
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", 0, test::kNobody), 0);
  ASSERT_EQ(::chmod(".", c.folder), 0);
  Put("Mill.dat", "old\r\n");
  ASSERT_EQ(::chown("Mill.dat", test::kNobody, test::kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0644), 0);
  ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, test::kDaemon));
  const Seen theirs = Look("Mill.dat.lock");
  std::optional<test::OtherProgramHolding> daemon;
  if (c.held) {
    daemon.emplace(std::vector<fs::path>{"Mill.dat.lock"}, test::kDaemon);
    ASSERT_TRUE(daemon->Held());
  }
  const Saved saved = SaveAsNobody(kLongWait);
  EXPECT_LT(saved.took, kAtOnce);
  if (c.folder & S_ISVTX) {
    EXPECT_EQ(saved.error, kStaleLock);
    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
    EXPECT_EQ(Look("Mill.dat.lock"), theirs);
    EXPECT_NE(FileErrorMessage(FileError::StaleLock, "Mill.dat")
                  .find("its lock file \"Mill.dat.lock\", which belongs to the user \"daemon\", who may not change "
                        "the file, can't be replaced in this folder; it has to be removed"),
              std::string::npos)
        << FileErrorMessage(FileError::StaleLock, "Mill.dat");
  } else {
    EXPECT_EQ(saved.error, kNone);
    EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
    EXPECT_EQ(FilesIn("."), std::vector<std::string>{"Mill.dat"});
  }
}

INSTANTIATE_TEST_SUITE_P(FileLock, ALockFileOfAUserWhoMayNotWriteTheFile,
                         testing::Values(NotAWriterCase{"InAFolderOpenToAll", 0777, false},
                                         NotAWriterCase{"HeldInAFolderOpenToAll", 0777, true},
                                         NotAWriterCase{"InAGroupFolder", 02775, false},
                                         NotAWriterCase{"HeldInAGroupFolder", 02775, true},
                                         NotAWriterCase{"InAStickyFolder", 01777, false},
                                         NotAWriterCase{"HeldInAStickyFolder", 01777, true}),
                         [](const testing::TestParamInfo<NotAWriterCase>& info) { return std::string(info.param.name); });

// True while a waiter's sign stands on the lock file: a record lock of the
// system on its first byte.
bool WaiterSignStands(const fs::path& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock sign {};
  sign.l_type = F_WRLCK;
  sign.l_whence = SEEK_SET;
  sign.l_start = 0;
  sign.l_len = 1;
  const bool stands = ::fcntl(fd, F_OFD_GETLK, &sign) == 0 && sign.l_type != F_UNLCK;
  ::close(fd);
  return stands;
}

// daemon's lock file, held by a program of daemon's, who may write Mill.dat:
// nobody's save waits for it, showing that it waits while it does. Given up
// or ended with the lock, the wait leaves daemon's file as it was: no byte
// is written into it, and the sign is gone.
class AWaitForAnotherUsersLock : public testing::TestWithParam<mode_t> {};

TEST_P(AWaitForAnotherUsersLock, LeavesNoSignInTheirLockFile) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", 0, test::kNobody), 0);
  ASSERT_EQ(::chmod(".", GetParam()), 0);
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, test::kDaemon));
  Put("Mill.dat.lock", "theirs\n");
  const Seen theirs = Look("Mill.dat.lock");
  std::optional<test::OtherProgramHolding> daemon;
  daemon.emplace(std::vector<fs::path>{"Mill.dat.lock"}, test::kDaemon);
  ASSERT_TRUE(daemon->Held());

  // Given up.
  EXPECT_EQ(SaveAsNobody(std::chrono::milliseconds(500)).error, kLocked);
  EXPECT_EQ(Bytes("Mill.dat.lock"), "theirs\n");
  EXPECT_FALSE(WaiterSignStands("Mill.dat.lock"));

  // Ended with the lock, once daemon's program lets go of it.
  test::ChildProcess saver([] {
    SetFileLockWait(kLongWait);
    return static_cast<int>(WriteTextFile("Mill.dat", {"new"}));
  });
  bool signed_ = false;
  for (const auto until = Clock::now() + kAtOnce; !signed_ && Clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    signed_ = WaiterSignStands("Mill.dat.lock");
  }
  EXPECT_TRUE(signed_) << "the waiter shows no sign";
  EXPECT_EQ(Bytes("Mill.dat.lock"), "theirs\n");
  daemon.reset();
  EXPECT_EQ(saver.Wait(), kNone);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(Bytes("Mill.dat.lock"), "theirs\n");
  EXPECT_EQ(Look("Mill.dat.lock"), theirs);
  EXPECT_FALSE(WaiterSignStands("Mill.dat.lock"));
}

INSTANTIATE_TEST_SUITE_P(FileLock, AWaitForAnotherUsersLock, testing::Values(0777, 02775, 01777),
                         [](const testing::TestParamInfo<mode_t>& info) {
                           return info.param == 0777 ? std::string("InAFolderOpenToAll")
                                  : info.param == 02775 ? std::string("InAGroupFolder")
                                                        : std::string("InAStickyFolder");
                         });

// In a folder open to all: Mill.dat of nobody's, which daemon may not
// write, and a count that copies add one to under its lock.
void PutNobodysFileAndACount() {
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  ASSERT_EQ(::chown("Mill.dat", test::kNobody, test::kNobody), 0);
  ASSERT_EQ(::chmod("Mill.dat", 0644), 0);
  Put("count", "0");
  fs::permissions("count", fs::perms(0666));
}

// `copies` copies that wait for `go`, then each take the lock of Mill.dat
// and add one to the count, reading it and writing it back a moment later
// (two holders at once would lose a count).
std::vector<std::unique_ptr<test::ChildProcess>> CountingCopies(test::Signal& go, int copies) {
  std::vector<std::unique_ptr<test::ChildProcess>> started;
  for (int c = 0; c < copies; ++c) {
    started.push_back(std::make_unique<test::ChildProcess>([&go] {
      go.CloseWrite();
      go.Hear();
      const FileLock lock("Mill.dat", std::chrono::seconds(10));
      if (!lock) return 1;
      int count = -1;
      std::ifstream("count") >> count;
      if (count < 0) return 2;
      ::usleep(3000);
      Put("count", std::to_string(count + 1));
      return 0;
    }));
  }
  return started;
}

// Copies that meet one lock file of a user who may not write the file all
// replace it at once: one of them does, and each adds one to the count.
TEST(FileLock, CopiesMeetingALockFileOfAUserWhoMayNotWriteTakeTurns) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_NO_FATAL_FAILURE(PutNobodysFileAndACount());
  constexpr int kRounds = 20;
  constexpr int kCopies = 12;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, test::kDaemon));
    test::Signal go;
    const std::vector<std::unique_ptr<test::ChildProcess>> copies = CountingCopies(go, kCopies);
    go.CloseWrite();
    ASSERT_EQ(TurnsTaken(copies), std::vector<int>(kCopies, 0))
        << "round " << round << " (-1: none ended for two minutes)";
    ASSERT_EQ(Bytes("count"), std::to_string((round + 1) * kCopies)) << "round " << round;
    ASSERT_EQ(FilesIn("."), (std::vector<std::string>{"Mill.dat", "count"})) << "round " << round;
  }
}

// Copies that meet one lock file held only by a user who may not write the
// file replace it, while that user's program lets go of it at a moment of
// its own: some copies then take the lock file as it stands while others
// exchange it out of its place. An exchange that took a lock file another
// copy holds puts it back; no two copies hold the file at once (a count
// each adds one to under the lock loses nothing).
TEST(FileLock, CopiesReplacingALockFileThatIsLetGoMeanwhileTakeTurns) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_NO_FATAL_FAILURE(PutNobodysFileAndACount());
  constexpr int kRounds = 20;
  constexpr int kCopies = 12;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, test::kNobody));
    auto daemon = std::make_unique<test::OtherProgramHolding>(std::vector<fs::path>{"Mill.dat.lock"}, test::kDaemon);
    ASSERT_TRUE(daemon->Held());
    test::Signal go;
    const std::vector<std::unique_ptr<test::ChildProcess>> copies = CountingCopies(go, kCopies);
    go.CloseWrite();
    ::usleep(static_cast<useconds_t>(round % 5) * 1000);
    daemon.reset();
    ASSERT_EQ(TurnsTaken(copies), std::vector<int>(kCopies, 0))
        << "round " << round << " (-1: none ended for two minutes)";
    ASSERT_EQ(Bytes("count"), std::to_string((round + 1) * kCopies)) << "round " << round;
    fs::remove("Mill.dat.lock");
  }
}

// --- A lock that keeps changing hands ---------------------------------------

// The saves of copies that run at once, seen from all of them (memory shared
// across the fork): when each save began, had the lock, and ended, its lock
// let go of (and the waiters given way to) or given up; in nanoseconds of
// the system's steady clock, which every process shares.
class SavesSeen {
 public:
  struct Save {
    long long began = 0;
    long long held = 0;  // 0: given up
    long long ended = 0;
  };
  explicit SavesSeen(size_t count) : count_(count) {
    void* shared = ::mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    saves_ = static_cast<Save*>(shared);
    std::uninitialized_value_construct_n(saves_, count);
  }
  ~SavesSeen() {
    if (saves_) ::munmap(saves_, Bytes());
  }
  SavesSeen(const SavesSeen&) = delete;
  SavesSeen& operator=(const SavesSeen&) = delete;

  bool Shared() const { return saves_ != nullptr; }
  Save& operator[](size_t i) { return saves_[i]; }
  const Save& operator[](size_t i) const { return saves_[i]; }
  static long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  }

 private:
  size_t Bytes() const { return count_ * sizeof(Save); }
  size_t count_;
  Save* saves_ = nullptr;
};

// Every try for a lock of the system and every letting go of one (flock)
// that the copies of a test make, as each makes it: while one is told
// (Told), each call of this process and of those forked from it since is
// written down, with the copy that made it (`Copy`, set by each copy), in
// memory shared across the fork. The calls go to the system as ever.
class TriesSeen {
 public:
  struct Try {
    long long before = 0;  // when the call began, and when it ended
    long long after = 0;
    int copy = -1;
    int operation = 0;
    int error = 0;  // 0: done
  };
  TriesSeen() {
    void* shared = ::mmap(nullptr, sizeof(Seen), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    seen_ = new (shared) Seen{};
    Told() = this;
  }
  ~TriesSeen() {
    if (Told() == this) Told() = nullptr;
    if (seen_) ::munmap(seen_, sizeof(Seen));
  }
  TriesSeen(const TriesSeen&) = delete;
  TriesSeen& operator=(const TriesSeen&) = delete;

  bool Shared() const { return seen_ != nullptr; }
  // All were written down: none was past the room for them.
  bool Whole() const { return seen_->count.load() <= kTries; }
  // The calls of one copy, in the order it made them.
  std::vector<Try> Of(int copy) const {
    std::vector<Try> of;
    for (int i = 0; i < std::min(seen_->count.load(), kTries); ++i)
      if (seen_->tries[i].copy == copy) of.push_back(seen_->tries[i]);
    std::sort(of.begin(), of.end(), [](const Try& a, const Try& b) { return a.before < b.before; });
    return of;
  }

  static TriesSeen*& Told() {
    static TriesSeen* told = nullptr;
    return told;
  }
  static int& Copy() {
    static int copy = -1;
    return copy;
  }
  void Write(const Try& call) {
    const int at = seen_->count.fetch_add(1);
    if (at < kTries) seen_->tries[at] = call;
  }

 private:
  static constexpr int kTries = 1 << 18;
  struct Seen {
    std::atomic<int> count;
    Try tries[kTries];
  };
  Seen* seen_ = nullptr;
};

}  // namespace
}  // namespace corvalen

// The system's flock, as the program and the tests call it, with the calls
// of the copies of a test written down where a TriesSeen is told.
extern "C" int flock(int fd, int operation) noexcept {
  using corvalen::SavesSeen;
  using corvalen::TriesSeen;
  const long long before = SavesSeen::Now();
  const long done = ::syscall(SYS_flock, fd, operation);
  const int error = done == 0 ? 0 : errno;
  if (TriesSeen* told = TriesSeen::Told(); told && TriesSeen::Copy() >= 0)
    told->Write({before, SavesSeen::Now(), TriesSeen::Copy(), operation, error});
  errno = error;
  return static_cast<int>(done);
}

namespace corvalen {
namespace {

// How long a save of SavingCopies holds the lock before it writes.
constexpr std::chrono::milliseconds kSaveHoldsFor{10};

// Copies of the program of `count` users (other users where the tests may
// act as them) that each save into Mill.dat `saves` times in a loop, each
// save holding the lock a moment (kSaveHoldsFor) before it writes, as a
// change does (reading the file, changing it, saving it), seen in `seen`, their tries
// for the lock in `tries`. Each copy first runs `ready(c)` (where it sets
// its wait for the lock, say). A copy ends with 0; 1 where a lock was
// refused otherwise than as kept by another, 2 where a write failed.
class SavingCopies {
 public:
  SavingCopies(int count, int saves, SavesSeen& seen, const std::function<void(int)>& ready) {
    for (int c = 0; c < count; ++c) {
      progress_.push_back(std::make_unique<test::Progress>());
      test::Progress& done = *progress_.back();
      const uid_t user = test::MayBeAnotherUser() ? test::kAnotherUser + static_cast<uid_t>(c) : ::geteuid();
      copies_.push_back(std::make_unique<test::ChildProcess>(
          [&, c, saves] {
            TriesSeen::Copy() = c;
            ready(c);
            for (int i = 0; i < saves; ++i) {
              SavesSeen::Save& save = seen[static_cast<size_t>(c * saves + i)];
              save.began = SavesSeen::Now();
              {
                const FileLock lock("Mill.dat");
                if (lock) {
                  save.held = SavesSeen::Now();
                  std::this_thread::sleep_for(kSaveHoldsFor);
                  if (WriteTextFile("Mill.dat", {std::to_string(c) + " " + std::to_string(i)}) != FileError::None)
                    return 2;
                } else if (lock.error() != FileError::Locked) {
                  return 1;
                }
              }
              save.ended = SavesSeen::Now();
              done.Step();
            }
            return 0;
          },
          user));
    }
  }
  // Each copy ended with 0: it is told hung by no save ended for a minute.
  void ExpectEachEnded() {
    for (size_t c = 0; c < copies_.size(); ++c)
      EXPECT_EQ(copies_[c]->Wait(*progress_[c]), 0) << "copy " << c << " (-1: no save ended for a minute)";
  }

 private:
  std::vector<std::unique_ptr<test::Progress>> progress_;
  std::vector<std::unique_ptr<test::ChildProcess>> copies_;
};

// The holds of the lock by each copy, from its tries and saves: when it may
// have held the lock (from the start of the try that took it to the end of
// its letting go, or of the save where the lock file was let go of as it was
// closed), and when it surely held it (from the end of that try to the
// start of its letting go, or to the end of the moment the save held it).
struct Hold {
  long long mayFrom, mayTo, sureFrom, sureTo;
};
std::vector<std::vector<Hold>> HoldsOf(const SavesSeen& seen, const TriesSeen& tries, int copies, int saves) {
  std::vector<std::vector<Hold>> holds(static_cast<size_t>(copies));
  for (int c = 0; c < copies; ++c) {
    const std::vector<TriesSeen::Try> of = tries.Of(c);
    int save = 0;
    for (size_t t = 0; t < of.size(); ++t) {
      if (of[t].operation != (LOCK_EX | LOCK_NB) || of[t].error != 0) continue;
      while (save + 1 < saves && seen[static_cast<size_t>(c * saves + save)].ended < of[t].before) ++save;
      const SavesSeen::Save& in = seen[static_cast<size_t>(c * saves + save)];
      const long long heldTo = in.held + std::chrono::nanoseconds(kSaveHoldsFor).count();
      Hold hold{of[t].before, in.ended, of[t].after, in.held != 0 ? heldTo : of[t].after};
      for (size_t u = t + 1; u < of.size() && of[u].before <= in.ended; ++u) {
        if (of[u].operation != LOCK_UN) continue;
        hold.mayTo = of[u].after;
        hold.sureTo = of[u].before;
        break;
      }
      holds[static_cast<size_t>(c)].push_back(hold);
    }
  }
  return holds;
}

// True where the save `refused` of copy `copy` was given up as the lock's
// rule allows: one holder kept the lock for the wait as the save saw it, from
// one of its looks that found the lock held (where the wait was last counted
// from) to the last, however late the system ran it between its looks (a
// copy that let go and took the lock again meanwhile is one holder to it).
// Each look sees the holder in the system's list of held locks between its
// try and the next look's; one that sees none there keeps the holder it saw
// before. Judged as the save may have seen it: each look sees any copy that
// may hold the lock meanwhile, or none where no copy surely holds it.
bool GivenUpAsTheRuleSays(const SavesSeen::Save& refused, int copy, const TriesSeen& tries,
                          const std::vector<std::vector<Hold>>& holds, std::chrono::milliseconds wait) {
  // Its looks that found the lock held: each sees the list between `from`
  // and `to`.
  struct Look {
    long long at, from, to;
  };
  std::vector<Look> looks;
  bool lastHeld = false;  // its last try found the lock held
  for (const TriesSeen::Try& t : tries.Of(copy)) {
    if (t.before < refused.began || t.before > refused.ended) continue;
    lastHeld = t.operation == (LOCK_EX | LOCK_NB) && t.error == EWOULDBLOCK;
    if (!lastHeld) continue;
    if (!looks.empty()) looks.back().to = t.before;
    looks.push_back({t.before, t.after, refused.ended});
  }
  if (looks.empty()) return true;  // nothing to judge by
  // Given up at its last look that found the lock held, or (where a look
  // after it found the lock file let go of) as late as the save ended.
  const long long verdict = lastHeld ? looks.back().at : refused.ended;
  const auto noneSurely = [&holds](const Look& look) {
    std::vector<std::pair<long long, long long>> sure;
    for (const auto& of : holds)
      for (const Hold& h : of)
        if (h.sureTo > look.from && h.sureFrom < look.to) sure.emplace_back(h.sureFrom, h.sureTo);
    std::sort(sure.begin(), sure.end());
    long long covered = look.from;
    for (const auto& [from, to] : sure) {
      if (from > covered) return true;
      covered = std::max(covered, to);
    }
    return covered < look.to;
  };
  const long long waitNs = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  for (size_t p = 0; p < holds.size(); ++p) {
    const auto mayHold = [&](const Look& look) {
      return std::any_of(holds[p].begin(), holds[p].end(),
                         [&look](const Hold& h) { return h.mayTo > look.from && h.mayFrom < look.to; });
    };
    // The looks from the last back that may all have seen this copy.
    for (size_t k = looks.size(); k-- > 0;) {
      if (!mayHold(looks[k]) && !noneSurely(looks[k])) break;
      if (verdict - looks[k].at >= waitNs) return true;
    }
  }
  return false;
}

// Copies of the program of five users save into one file in loops, each
// holding its lock a moment before it writes, as a change does (reading
// the file, changing it, saving it): the lock keeps changing hands, and a save that waits for
// it, however long in all, is given up only where one holder kept the lock
// for the wait as that save saw it (a save on a busy machine may); never
// while it saw the lock change hands. Each copy's saves are counted as they
// end: a copy is told hung by none ended for a minute. Where a lock file
// stands for good (left by a killed copy), each save takes it as it stands;
// elsewhere each makes its own.
struct ChangingHandsCase {
  const char* name;
  bool lockFileStays;
};
void PrintTo(const ChangingHandsCase& c, std::ostream* os) { *os << c.name; }

class ALockChangingHands : public testing::TestWithParam<ChangingHandsCase> {};

TEST_P(ALockChangingHands, IsWaitedForTillASaveHasIt) {
  static constexpr int kCopies = 5;
  static constexpr int kSaves = 60;
  static constexpr std::chrono::milliseconds kWait{200};
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  if (GetParam().lockFileStays) {
    ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, ::geteuid()));
  }
  SavesSeen seen(static_cast<size_t>(kCopies * kSaves));
  ASSERT_TRUE(seen.Shared());
  TriesSeen tries;
  ASSERT_TRUE(tries.Shared());
  test::Signal go;
  SavingCopies copies(kCopies, kSaves, seen, [&go](int) {
    go.CloseWrite();
    go.Hear();
    SetFileLockWait(kWait);
  });
  go.CloseWrite();
  copies.ExpectEachEnded();
  ASSERT_TRUE(tries.Whole()) << "more tries for the lock than could be written down";

  const std::vector<std::vector<Hold>> holds = HoldsOf(seen, tries, kCopies, kSaves);
  int givenUp = 0;
  int whileItChangedHands = 0;
  for (int i = 0; i < kCopies * kSaves; ++i) {
    const SavesSeen::Save& refused = seen[static_cast<size_t>(i)];
    if (refused.held != 0 || refused.ended == 0) continue;
    ++givenUp;
    whileItChangedHands += !GivenUpAsTheRuleSays(refused, i / kSaves, tries, holds, kWait);
  }
  EXPECT_EQ(whileItChangedHands, 0) << "of " << kCopies * kSaves << " saves given up while the lock changed hands ("
                                    << givenUp << " given up in all)";
}

INSTANTIATE_TEST_SUITE_P(FileLock, ALockChangingHands,
                         testing::Values(ChangingHandsCase{"MadeBySaves", false},
                                         ChangingHandsCase{"LeftByAKilledCopy", true}),
                         [](const testing::TestParamInfo<ChangingHandsCase>& info) {
                           return std::string(info.param.name);
                         });

// A copy waiting for the lock that the system does not run for a while
// between its look at the lock and what it makes of it, as on a busy
// machine: here the system holds it 300 ms at least, past its wait of
// 200 ms, after it signs the lock file it waits on, having seen the lock
// held. Meanwhile the lock changes hands: the copy of another user that
// holds it lets go, and another, which waited for it, has it (or, after the
// last, none). So with four copies in turn: at each look the waiter finds
// the lock in other hands, or free, and it waits till it has the lock,
// however late the system runs it. Where the lock file
// stays for good (left by a killed copy), the hands are told by the
// processes that hold it. A lock another program keeps is given up all the
// same.
TEST(FileLock, AWaiterTheSystemDoesNotRunAfterItsLookLooksAgain) {
  static constexpr int kHolders = 4;
  static constexpr std::chrono::milliseconds kWait{200};
  static constexpr std::chrono::milliseconds kStood{300};
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  // The waiter: 0 where it took the lock, 3 where it was given up.
  const auto waiter = [] {
    SetFileLockWait(kWait);
    const FileLock lock("Mill.dat");
    return lock ? 0 : lock.error() == FileError::Locked ? 3 : 4;
  };
  for (const bool lockFileStays : {false, true}) {
    SCOPED_TRACE(lockFileStays ? "a lock file that stays" : "a lock file made by each holder");
    if (lockFileStays) {
      ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, ::geteuid()));
    }
    // Each holder tells which it is as it has the lock, and keeps it till
    // it is told to let go.
    test::Signal has, go;
    std::vector<std::unique_ptr<test::Signal>> letGo;
    for (int h = 0; h < kHolders; ++h) letGo.push_back(std::make_unique<test::Signal>());
    std::vector<std::unique_ptr<test::ChildProcess>> holders;
    for (int h = 0; h < kHolders; ++h) {
      const uid_t user = test::MayBeAnotherUser() ? test::kAnotherUser + static_cast<uid_t>(h) : ::geteuid();
      holders.push_back(std::make_unique<test::ChildProcess>(
          [&, h] {
            has.CloseRead();
            go.CloseWrite();
            letGo[static_cast<size_t>(h)]->CloseWrite();
            SetFileLockWait(std::chrono::minutes(1));
            if (h > 0) go.Hear();
            const FileLock lock("Mill.dat");
            if (!lock) return 1;
            has.Say(static_cast<char>('0' + h));
            letGo[static_cast<size_t>(h)]->Hear();
            return WriteTextFile("Mill.dat", {std::to_string(h)}) == FileError::None ? 0 : 2;
          },
          user));
    }
    has.CloseWrite();
    for (auto& l : letGo) l->CloseRead();
    // Each holder's exit status, waited for once.
    std::vector<std::optional<int>> ended(kHolders);
    const auto end = [&](char holder) {
      std::optional<int>& of = ended[static_cast<size_t>(holder - '0')];
      if (!of) of = holders[static_cast<size_t>(holder - '0')]->Wait(std::chrono::minutes(1));
      return *of;
    };
    char holding = has.HearWithin(std::chrono::minutes(1));
    ASSERT_EQ(holding, '0');
    go.CloseWrite();

    int changes = 0;
    bool handsChangedEachTime = true;
    std::vector<bool> told(kHolders, false);
    const auto tell = [&](char holder) {
      told[static_cast<size_t>(holder - '0')] = true;
      letGo[static_cast<size_t>(holder - '0')]->Say('g');
    };
    const auto handsChangeWhileItStands = [&](const test::EndedCall& call) {
      if (call.number != SYS_fcntl || call.args[1] != F_OFD_SETLK || holding == 0) return test::AfterCall::GoOn;
      const auto stopped = std::chrono::steady_clock::now();
      tell(holding);
      // The one told lets go: seen by the next holder having the lock, or,
      // after the last (whose write may be slow on a busy machine), by its
      // end. A holder that still held the lock at the waiter's next look
      // would be the one it saw before, which it rightly gives up on.
      if (++changes < kHolders) {
        holding = has.HearWithin(std::chrono::minutes(1));
      } else {
        static_cast<void>(end(holding));
        holding = 0;
      }
      handsChangedEachTime = handsChangedEachTime && (changes == kHolders || holding != 0);
      std::this_thread::sleep_until(stopped + kStood);
      return test::AfterCall::GoOn;
    };
    const int waited = test::RunTraced(waiter, ::geteuid(), 022, handsChangeWhileItStands);
    if (waited == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    EXPECT_TRUE(handsChangedEachTime);
    EXPECT_EQ(changes, kHolders) << "the lock changed hands while the waiter stood";
    EXPECT_EQ(waited, 0) << "(3: given up while the lock changed hands)";
    for (int h = 0; h < kHolders; ++h)
      if (!told[static_cast<size_t>(h)]) tell(static_cast<char>('0' + h));
    for (int h = 0; h < kHolders; ++h) EXPECT_EQ(end(static_cast<char>('0' + h)), 0) << "holder " << h;
    fs::remove("Mill.dat.lock");
  }

  // Another program keeps the lock: the waiter is given up.
  Put("Mill.dat.lock", "");
  test::OtherProgramHolding other({"Mill.dat.lock"});
  ASSERT_TRUE(other.Held());
  const auto stands = [](const test::EndedCall& call) {
    if (call.number == SYS_fcntl && call.args[1] == F_OFD_SETLK) std::this_thread::sleep_for(kStood);
    return test::AfterCall::GoOn;
  };
  EXPECT_EQ(test::RunTraced(waiter, ::geteuid(), 022, stands), 3);
}

// A copy waiting for a lock file that stays (left by a killed copy), whose
// look finds the lock held but, by the time it reads the system's list of
// held locks, its holder gone: the system did not run it between the two
// (here it is held there past its wait of 200 ms). Another copy then takes
// the lock: the waiter, which last learned of the first holder, sees the
// lock change hands, and waits till it has it.
TEST(FileLock, AWaiterThatFindsTheHolderGoneInItsLookSeesTheNextHolderAsAChangeOfHands) {
  static constexpr std::chrono::milliseconds kWait{200};
  static constexpr std::chrono::milliseconds kStood{300};
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  ASSERT_TRUE(test::LeaveLockFiles({"Mill.dat.lock"}, ::geteuid()));
  // Each holder takes the lock once told to, says so, and keeps it till it
  // is told to let go (it then ends).
  struct Turn {
    test::Signal take, has, letGo;
  };
  Turn turns[2];
  std::vector<std::unique_ptr<test::ChildProcess>> holders;
  for (int h = 0; h < 2; ++h) {
    Turn& turn = turns[h];
    holders.push_back(std::make_unique<test::ChildProcess>(
        [&turn] {
          turn.take.CloseWrite();
          turn.has.CloseRead();
          turn.letGo.CloseWrite();
          SetFileLockWait(std::chrono::minutes(1));
          turn.take.Hear();
          const FileLock lock("Mill.dat");
          if (!lock) return 1;
          turn.has.Say('h');
          turn.letGo.Hear();
          return 0;
        },
        test::MayBeAnotherUser() ? test::kAnotherUser + static_cast<uid_t>(h) : ::geteuid()));
    turn.take.CloseRead();
    turn.has.CloseWrite();
    turn.letGo.CloseRead();
  }
  turns[0].take.Say('t');
  ASSERT_EQ(turns[0].has.HearWithin(std::chrono::minutes(1)), 'h');

  const auto waiter = [] {
    SetFileLockWait(kWait);
    const FileLock lock("Mill.dat");
    return lock ? 0 : lock.error() == FileError::Locked ? 3 : 4;
  };
  // The waiter's tries that found the lock held, and what happened since.
  int refused = 0;
  enum class Stage { FirstHolderHolds, FirstHolderGone, NextHolderHolds, NextHolderSeen } stage{};
  Clock::time_point firstSeen;
  bool ranAsPlanned = true;
  const auto letGo = [&](int h) {
    turns[h].letGo.Say('g');
    ranAsPlanned = holders[static_cast<size_t>(h)]->Wait(std::chrono::minutes(1)) == 0 && ranAsPlanned;
  };
  const auto plan = [&](const test::EndedCall& call) {
    const bool signs = call.number == SYS_fcntl && call.args[1] == F_OFD_SETLK;
    if (call.number == SYS_flock && call.args[1] == (LOCK_EX | LOCK_NB) && call.returned == -EWOULDBLOCK &&
        ++refused <= 2) {
      if (refused == 1) {
        firstSeen = Clock::now();
      } else {
        // Its second look found the lock held: the holder lets go before
        // the waiter reads the list, past the wait since its first look.
        letGo(0);
        std::this_thread::sleep_until(firstSeen + kStood);
        stage = Stage::FirstHolderGone;
      }
    } else if (signs && stage == Stage::FirstHolderGone) {
      // It found no holder listed: another copy takes the lock.
      turns[1].take.Say('t');
      ranAsPlanned = turns[1].has.HearWithin(std::chrono::minutes(1)) == 'h' && ranAsPlanned;
      stage = Stage::NextHolderHolds;
    } else if (signs && stage == Stage::NextHolderHolds) {
      // It saw the next holder: that one lets go.
      letGo(1);
      stage = Stage::NextHolderSeen;
    }
    return test::AfterCall::GoOn;
  };
  const int waited = test::RunTraced(waiter, ::geteuid(), 022, plan);
  if (waited == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  EXPECT_TRUE(ranAsPlanned);
  EXPECT_EQ(stage, Stage::NextHolderSeen);
  EXPECT_EQ(waited, 0) << "(3: given up while the lock changed hands)";
}

// A save that the system does not run for a while right after it found the
// lock file standing (here it is held there past its wait of 300 ms),
// meanwhile the holder lets go of the lock and removes its lock file: its
// next look, with its wait over, finds the lock file gone. That is no
// sign of a folder shown out of date, but a change of hands: it looks again
// at once, and takes the lock that is free; or, where another save has
// taken it meanwhile, waits for that one as for any holder; or, where the
// lock changes hands that way at look after look (each holder lets go as
// the save finds its lock file, and the next takes the lock as the save
// finds it gone), goes on till it has the lock.
struct LetGoMeanwhileCase {
  const char* name;
  int takers;        // the holders that take the lock as the save finds it gone
  bool heldTillSeen;  // the last lets go once the save finds its lock held
};
void PrintTo(const LetGoMeanwhileCase& c, std::ostream* os) { *os << c.name; }

class ALockLetGoOfWhileTheSaveStandsStill : public testing::TestWithParam<LetGoMeanwhileCase> {};

TEST_P(ALockLetGoOfWhileTheSaveStandsStill, IsTakenByTheSave) {
  static constexpr int kHolders = 4;
  static constexpr std::chrono::milliseconds kWait{300};
  static constexpr std::chrono::milliseconds kStood{600};
  const LetGoMeanwhileCase& param = GetParam();
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  // Each holder saves once told to: it takes the lock, says so, and keeps it
  // till it is told to let go, then writes its number and ends.
  struct Turn {
    test::Signal take, has, letGo;
  };
  Turn turns[kHolders];
  std::vector<std::unique_ptr<test::ChildProcess>> holders;
  for (int h = 0; h < kHolders; ++h) {
    Turn& turn = turns[h];
    holders.push_back(std::make_unique<test::ChildProcess>(
        [&turns, &turn, h] {
          // The ends of the others' pipes, which the holders forked before
          // this one closed, are not kept open here.
          for (Turn& other : turns)
            if (&other != &turn)
              for (test::Signal* signal : {&other.take, &other.has, &other.letGo}) {
                signal->CloseRead();
                signal->CloseWrite();
              }
          turn.take.CloseWrite();
          turn.has.CloseRead();
          turn.letGo.CloseWrite();
          SetFileLockWait(std::chrono::minutes(1));
          // Not told to save: ends at once.
          if (turn.take.Hear() != 't') return 3;
          const FileLock lock("Mill.dat");
          if (!lock) return 1;
          turn.has.Say('h');
          turn.letGo.Hear();
          return WriteTextFile("Mill.dat", {"holder " + std::to_string(h)}) == FileError::None ? 0 : 2;
        },
        test::MayBeAnotherUser() ? test::kAnotherUser + static_cast<uid_t>(h) : ::geteuid()));
    turn.take.CloseRead();
    turn.has.CloseWrite();
    turn.letGo.CloseRead();
  }
  std::vector<std::optional<int>> ended(kHolders);
  bool ranAsPlanned = true;
  int holding = -1;
  const auto take = [&](int h) {
    turns[h].take.Say('t');
    ranAsPlanned = turns[h].has.HearWithin(std::chrono::minutes(1)) == 'h' && ranAsPlanned;
    holding = h;
  };
  // The holder lets go, and its lock file is gone once it ended.
  const auto letGo = [&] {
    turns[holding].letGo.Say('g');
    ended[static_cast<size_t>(holding)] = holders[static_cast<size_t>(holding)]->Wait(std::chrono::minutes(1));
    ranAsPlanned = ended[static_cast<size_t>(holding)] == 0 && !fs::exists("Mill.dat.lock") && ranAsPlanned;
    holding = -1;
  };
  take(0);

  const auto saver = [] {
    SetFileLockWait(kWait);
    return static_cast<int>(WriteTextFile("Mill.dat", {"saved"}));
  };
  const auto named = [](const test::EndedCall& call) {
    return fs::path(test::NameOfCall(call, 1)).filename() == "Mill.dat.lock";
  };
  int next = 1;  // the next holder to take the lock
  bool stoodStill = false;
  // A holder took the lock as the save found it gone: the save's look at
  // what the name shows then finds the fresh lock file, which its next look
  // finds again.
  bool justTaken = false;
  const auto plan = [&](const test::EndedCall& call) {
    const bool lastHeldTillSeen = param.heldTillSeen && holding == param.takers;
    if (justTaken && call.number == SYS_newfstatat && named(call)) {
      justTaken = false;
    } else if (holding >= 0 && !lastHeldTillSeen && call.number == SYS_newfstatat && call.returned == 0 &&
               named(call)) {
      // The save found the lock file standing: its holder lets go, the
      // first while the save stands still past its wait.
      const auto stopped = Clock::now();
      stoodStill = stoodStill || holding == 0;
      const bool first = holding == 0;
      letGo();
      if (first) std::this_thread::sleep_until(stopped + kStood);
    } else if (holding < 0 && next <= param.takers && call.number == SYS_openat && call.returned == -ENOENT &&
               named(call)) {
      // It found the lock file gone: the next holder takes the lock.
      take(next++);
      justTaken = true;
    } else if (lastHeldTillSeen && call.number == SYS_flock && call.returned == -EWOULDBLOCK) {
      // It found that one's lock held, and waits for it: that one lets go.
      letGo();
    }
    return test::AfterCall::GoOn;
  };
  const int saved = test::RunTraced(saver, ::geteuid(), 022, plan);
  if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
  const bool planDone = stoodStill && holding < 0 && next == param.takers + 1;
  if (holding >= 0) letGo();
  for (int h = 0; h < kHolders; ++h)
    if (!ended[static_cast<size_t>(h)]) {
      turns[h].take.CloseWrite();
      turns[h].letGo.CloseWrite();
      ended[static_cast<size_t>(h)] = holders[static_cast<size_t>(h)]->Wait(std::chrono::minutes(1));
    }
  EXPECT_TRUE(ranAsPlanned);
  EXPECT_TRUE(planDone) << "holding " << holding << ", next " << next;
  EXPECT_EQ(saved, kNone) << "(" << kLocked << ": given up as held, " << kStaleLock << ": told stale)";
  EXPECT_EQ(Bytes("Mill.dat"), "saved\r\n");
  EXPECT_FALSE(fs::exists("Mill.dat.lock"));
  for (int h = 0; h < kHolders; ++h)
    EXPECT_EQ(ended[static_cast<size_t>(h)], h <= param.takers ? 0 : 3) << "holder " << h << " (3: not told to save)";
}

INSTANTIATE_TEST_SUITE_P(FileLock, ALockLetGoOfWhileTheSaveStandsStill,
                         testing::Values(LetGoMeanwhileCase{"Free", 0, false},
                                         LetGoMeanwhileCase{"TakenByAnotherMeanwhile", 1, true},
                                         LetGoMeanwhileCase{"ChangingHandsAtEachLook", 3, false}),
                         [](const testing::TestParamInfo<LetGoMeanwhileCase>& info) {
                           return std::string(info.param.name);
                         });

// A copy that lets go of the lock while another copy waits for it gives way
// to it: by the time its lock is gone, the waiter holds the lock, and the
// copy can't take it again at once. (Unless the system did not run the
// waiter at all while the copy gave way, half a second: such a round tells
// nothing.) Each round the copy makes the lock file, as a save does where
// none stands.
TEST(FileLock, ACopyThatLetsGoLetsTheCopyWaitingTakeItFirst) {
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  const uid_t other = test::MayBeAnotherUser() ? test::kAnotherUser : ::geteuid();
  int told = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_FALSE(fs::exists("Mill.dat.lock"));
    auto mine = std::make_unique<FileLock>("Mill.dat");
    ASSERT_TRUE(*mine);
    test::Signal taken, release;
    test::ChildProcess waiter(
        [&taken, &release] {
          taken.CloseRead();
          release.CloseWrite();
          SetFileLockWait(std::chrono::minutes(1));
          const FileLock lock("Mill.dat");
          taken.Say(lock ? 't' : 'f');
          release.Hear();
          return 0;
        },
        other);
    taken.CloseWrite();
    release.CloseRead();
    // Waiting: its sign stands.
    bool signed_ = false;
    for (const auto until = Clock::now() + std::chrono::minutes(1); !signed_ && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      signed_ = WaiterSignStands("Mill.dat.lock");
    }
    ASSERT_TRUE(signed_) << "the waiter shows no sign";
    const auto start = Clock::now();
    mine.reset();
    const auto gaveWay = Clock::now() - start;
    const bool againAtOnce = static_cast<bool>(FileLock("Mill.dat", std::chrono::milliseconds(0)));
    if (gaveWay < std::chrono::milliseconds(400)) {
      ++told;
      EXPECT_FALSE(againAtOnce) << "taken again before the waiter";
    }
    EXPECT_EQ(taken.Hear(), 't');
    release.Say('r');
    EXPECT_EQ(waiter.Wait(), 0);
  }
  EXPECT_GT(told, 0) << "the system ran no waiter while the copy gave way";
}

// One copy keeps the lock while other copies try for it again and again,
// each giving up: a save that waits for it is given up once that copy has
// kept it for the wait, with nothing written; the others' tries are no
// change of hands.
TEST(FileLock, ALockOneCopyKeepsIsGivenUpWhileOthersTryForIt) {
  fs::permissions(".", fs::perms(0777));
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", fs::perms(0666));
  test::OtherCopyLockHolder keeper("Mill.dat");
  ASSERT_TRUE(keeper.Held());
  std::vector<std::unique_ptr<test::ChildProcess>> others;
  for (int c = 0; c < 3; ++c)
    others.push_back(std::make_unique<test::ChildProcess>(
        [c] {
          // One try, or a wait of a few milliseconds, again and again.
          while (::access("stop", F_OK) != 0) {
            const FileLock lock("Mill.dat", std::chrono::milliseconds(c * 5));
            if (lock) return 1;
          }
          return 0;
        },
        test::MayBeAnotherUser() ? test::kAnotherUser + static_cast<uid_t>(c) : ::geteuid()));
  const Saved saved = SaveAsNobody(std::chrono::milliseconds(300));
  Put("stop", "");
  for (auto& copy : others) EXPECT_EQ(copy->Wait(), 0);
  EXPECT_EQ(saved.error, kLocked);
  EXPECT_GE(saved.took, std::chrono::milliseconds(300));
  EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
}

// The lock of a name that is the program's own (the workspace's store) lies
// beside that name, and follows no link there: a link at the name, even the
// folder owner's, leaves the file it names and its folder as they are.
TEST(FileLock, BesideItsOwnNameFollowsNoLink) {
  fs::create_directory("home");
  Put("home/precious.txt", "precious\n");
  Put("home/precious.txt.lock", "");
  fs::permissions("home/precious.txt.lock", fs::perms(0664));
  fs::create_symlink(fs::absolute("home/precious.txt"), kGeometryStore);
  struct stat before {};
  ASSERT_EQ(::stat("home", &before), 0);
  {
    const auto store = TakeStoreLock();
    ASSERT_TRUE(*store);
    EXPECT_TRUE(fs::is_regular_file(LockPathOf(kGeometryStore)));
  }
  EXPECT_FALSE(fs::exists(LockPathOf(kGeometryStore)));
  struct stat after {};
  ASSERT_EQ(::stat("home", &after), 0);
  EXPECT_TRUE(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
      << "a lock file was made or removed beside the link's target";
  EXPECT_EQ(fs::status("home/precious.txt.lock").permissions(), fs::perms(0664));
  EXPECT_TRUE(fs::is_symlink(kGeometryStore));
}

}  // namespace
}  // namespace corvalen
