// The shared writer and what it leaves of the file it replaces: a file the
// user may not change stays as it is, the mode (and owner) stay, a symbolic
// link stays a link to the file it names, and the bytes of lines nobody
// changed are written back as they were.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <sstream>

#include "shell/files/file_lock.h"
#include "shell/files/text_file.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"
#include "tests/support/traced.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Put;
using test::Acl;
using test::AclOf;
using Lines = std::vector<std::string>;

fs::perms Mode(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

// The files of a folder other than those named.
std::vector<std::string> Leftovers(const fs::path& folder, std::initializer_list<std::string> known) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
  }
  return out;
}

struct ModeCase {
  const char* name;
  fs::perms mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// A file that may not be changed: no write bit at all holds for root too.
class ReadOnlyTarget : public testing::TestWithParam<ModeCase> {};

TEST_P(ReadOnlyTarget, IsRefusedAndLeftAsItWas) {
  Put("Mill.dat", "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n");
  fs::permissions("Mill.dat", GetParam().mode);
  EXPECT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::Unwritable);
  EXPECT_EQ(Mode("Mill.dat"), GetParam().mode);
  fs::permissions("Mill.dat", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Bytes("Mill.dat"), "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n");
  EXPECT_TRUE(Leftovers(".", {"Mill.dat"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Writer, ReadOnlyTarget,
                         testing::Values(ModeCase{"ReadOnlyForAll", fs::perms(0444)},
                                         ModeCase{"OwnerReadOnly", fs::perms(0400)},
                                         ModeCase{"ExecutableWithoutWrite", fs::perms(0555)},
                                         ModeCase{"NoBitsAtAll", fs::perms(0)}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

class KeptMode : public testing::TestWithParam<ModeCase> {};

TEST_P(KeptMode, OfTheReplacedFile) {
  Put("Mill.dat", "old\r\n");
  fs::permissions("Mill.dat", GetParam().mode);
  ASSERT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::None);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_EQ(Mode("Mill.dat"), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Writer, KeptMode,
                         testing::Values(ModeCase{"OwnerOnly", fs::perms(0600)},
                                         ModeCase{"GroupReads", fs::perms(0640)},
                                         ModeCase{"GroupWrites", fs::perms(0660)},
                                         ModeCase{"OthersReadNotGroup", fs::perms(0604)}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(Writer, NewFileTakesTheDefaultMode) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ASSERT_EQ(WriteTextFile("new.ini", {"x"}), FileError::None);
  EXPECT_EQ(Mode("new.ini"), fs::perms(0666 & ~mask));
}

TEST(Writer, KeepsTheOwnerWhereItMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("shared.ini", "old\r\n");
  ASSERT_EQ(::chown("shared.ini", 54321, 54322), 0);
  ASSERT_EQ(WriteTextFile("shared.ini", {"new"}), FileError::None);
  struct stat st {};
  ASSERT_EQ(::stat("shared.ini", &st), 0);
  EXPECT_EQ(st.st_uid, 54321u);
  EXPECT_EQ(st.st_gid, 54322u);
}

// A file the owner shares with one named user (setfacl -m u:other:rw on a
// file 0640): the ACL stays, and the owning group gains no right.
TEST(Writer, KeepsTheFilesAccessAcl) {
  constexpr unsigned kAny = 0xFFFFFFFF;
  const std::string acl =
      Acl({{0x01, 6, kAny}, {0x02, 6, test::kAnotherUser}, {0x04, 4, kAny}, {0x10, 6, kAny}, {0x20, 0, kAny}});
  Put("shared.ini", "old\r\n");
  fs::permissions("shared.ini", fs::perms(0640));
  if (::setxattr("shared.ini", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs";
  const fs::perms shown = Mode("shared.ini");  // the group bits show the ACL's mask
  ASSERT_EQ(WriteTextFile("shared.ini", {"new"}), FileError::None);
  EXPECT_EQ(Bytes("shared.ini"), "new\r\n");
  EXPECT_EQ(AclOf("shared.ini"), acl);
  EXPECT_EQ(Mode("shared.ini"), shown);
  // A file without an ACL gets none, whatever its folder would give it.
  Put("plain.ini", "old\r\n");
  fs::permissions("plain.ini", fs::perms(0640));
  ASSERT_EQ(WriteTextFile("plain.ini", {"new"}), FileError::None);
  EXPECT_EQ(AclOf("plain.ini"), "");
  EXPECT_EQ(Mode("plain.ini"), fs::perms(0640));
}

// A link to a file in another folder: the file it names is replaced, in its
// own folder, and the link stays.
TEST(Writer, FollowsSymbolicLinks) {
  fs::create_directories("shared/data");
  Put("shared/data/Mill.dat", "old\r\n");
  fs::permissions("shared/data/Mill.dat", fs::perms(0640));
  fs::create_symlink("shared/data/Mill.dat", "Mill.dat");           // relative to the link's folder
  fs::create_symlink(fs::absolute("Mill.dat"), "shared/link.dat");  // a link to the link
  for (const char* name : {"Mill.dat", "shared/link.dat"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(WriteTextFile(name, {name}), FileError::None);
    EXPECT_TRUE(fs::is_symlink("Mill.dat"));
    EXPECT_EQ(fs::read_symlink("Mill.dat"), "shared/data/Mill.dat");
    EXPECT_TRUE(fs::is_symlink("shared/link.dat"));
    EXPECT_EQ(Bytes("shared/data/Mill.dat"), std::string(name) + "\r\n");
    EXPECT_EQ(Mode("shared/data/Mill.dat"), fs::perms(0640));
    EXPECT_TRUE(Leftovers("shared/data", {"Mill.dat"}).empty());
  }
  // A link to a file that does not exist yet makes that file.
  fs::create_symlink("shared/data/new.ini", "new.ini");
  ASSERT_EQ(WriteTextFile("new.ini", {"a"}), FileError::None);
  EXPECT_TRUE(fs::is_symlink("new.ini"));
  EXPECT_EQ(Bytes("shared/data/new.ini"), "a\r\n");
  // Links that lead round in a circle name no file: refused, left as they are.
  fs::create_symlink("loop2", "loop1");
  fs::create_symlink("loop1", "loop2");
  EXPECT_EQ(WriteTextFile("loop1", {"a"}), FileError::Unwritable);
  EXPECT_TRUE(fs::is_symlink("loop1"));
  EXPECT_TRUE(fs::is_symlink("loop2"));
}

// The five bytes Windows-1252 leaves undefined are letters in other code
// pages: read as themselves, they go back as they came.
TEST(Writer, TheFiveUndefinedBytesWriteBackUnchanged) {
  const std::string odd =
      "I_Dr\x81ll!Carb\x8D"
      "de@St\x8F"
      "el#200-300$.001-.003%^";
  const std::string more = "M_\x90\x9D\xB0!HSS@Al#60-90$.03-.07%^";
  const std::string plain = "I_Drill!HSS@Steel#60-90$.002-.004%^";
  Put("Mill.dat", odd + "\r\n" + more + "\r\n" + plain + "\r\n");
  TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[0], "I_Dr\u0081ll!Carb\u008Dde@St\u008Fel#200-300$.001-.003%^");
  EXPECT_EQ(read.lines[1], "M_\u0090\u009D\u00B0!HSS@Al#60-90$.03-.07%^");
  // One record changed, one added: the others keep every byte.
  read.lines[2] = "I_Drill!HSS@Steel#70-90$.002-.004%^";
  read.lines.push_back("I_Tap!HSS@Brass#50$.01%^");
  ASSERT_EQ(WriteTextFile("Mill.dat", read.lines), FileError::None);
  EXPECT_EQ(Bytes("Mill.dat"),
            odd + "\r\n" + more + "\r\n" + "I_Drill!HSS@Steel#70-90$.002-.004%^\r\nI_Tap!HSS@Brass#50$.01%^\r\n");
}

// A write that was killed before its rename leaves its scratch file; the
// next write of that file removes it once it is a minute old. Scratch files
// of other files, of other names, and fresh ones (another copy's write in
// progress) stay.
TEST(Writer, RemovesItsOwnStaleScratchFiles) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const char* name : {"alenr.ini.0a1b2c.tmp", "alenr.ini.ffffff.tmp", "alenr.ini.123456.tmp",
                           "aleno.ini.0a1b2c.tmp", "alenr.ini.0a1b2.tmp", "alenr.ini.0a1b2g.tmp", "alenr.ini.tmp"}) {
    Put(name, "x");
    fs::last_write_time(name, old);
  }
  Put("alenr.ini.abcdef.tmp", "fresh");
  ASSERT_EQ(WriteTextFile("alenr.ini", {"DMS=0"}), FileError::None);
  auto left = Leftovers(".", {"alenr.ini"});
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"aleno.ini.0a1b2c.tmp", "alenr.ini.0a1b2.tmp", "alenr.ini.0a1b2g.tmp",
                                            "alenr.ini.abcdef.tmp", "alenr.ini.tmp"}));
}

// --- The lock of a file --------------------------------------------------------

using test::OtherLockHolder;

class WriterLock : public testing::Test {
 protected:
  void SetUp() override { SetFileLockWait(std::chrono::milliseconds(200)); }
  void TearDown() override { SetFileLockWait(std::chrono::milliseconds(0)); }
};

TEST_F(WriterLock, ALockKeptByAnotherIsWaitedForThenReported) {
  Put("Mill.dat", "old\r\n");
  {
    OtherLockHolder other("Mill.dat");
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::Locked);
    EXPECT_EQ(Bytes("Mill.dat"), "old\r\n");
    EXPECT_NE(FileErrorMessage(FileError::Locked, "Mill.dat").find("another copy of the program"), std::string::npos);
  }
  // Let go: the write goes through, and the lock file is gone with its holder.
  ASSERT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::None);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  EXPECT_TRUE(Leftovers(".", {"Mill.dat"}).empty());
}

TEST_F(WriterLock, ItsHolderWritesUnderIt) {
  const FileLock lock("Mill.dat");
  ASSERT_TRUE(lock);
  EXPECT_EQ(WriteTextFile("Mill.dat", {"a"}), FileError::None);
  EXPECT_EQ(WriteWorkingFile("Mill.dat", {"b"}), FileError::None);
  EXPECT_EQ(Bytes("Mill.dat"), "b\r\n");
}

TEST_F(WriterLock, EveryNameOfAFileHasItsOneLock) {
  fs::create_directory("shared");
  fs::create_symlink("shared/Mill.dat", "Mill.dat");
  OtherLockHolder other("shared/Mill.dat");
  ASSERT_TRUE(other.Held());
  EXPECT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::Locked);
  EXPECT_FALSE(fs::exists("shared/Mill.dat"));
}

// A copy killed while it held the lock: the system let go of it, and the
// lock file it left is taken over by the next writer (and left where it is:
// only the copy that made a lock file removes it).
TEST_F(WriterLock, ALockLeftByAKilledCopyIsTakenOver) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FileLock lock("Mill.dat");
    ::_exit(lock ? 0 : 1);  // killed: no destructor runs
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists("Mill.dat.lock"));
  EXPECT_EQ(WriteTextFile("Mill.dat", {"new"}), FileError::None);
  EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
  // One another user left, which this user may not write: locked all the same.
  if (::geteuid() == 0) {
    Put("Mill.dat.lock", "");
    ASSERT_EQ(::chown("Mill.dat.lock", 54321, 54321), 0);
    fs::permissions("Mill.dat.lock", fs::perms(0444));
    EXPECT_EQ(WriteTextFile("Mill.dat", {"again"}), FileError::None);
    EXPECT_EQ(Bytes("Mill.dat"), "again\r\n");
  }
}

// --- A folder shared by users ---------------------------------------------------
// The folder and the cutting-data file are open to all (0777, 0666). The
// save is another user's (nobody's, when the tests run as root) than the one
// whose lock file stands, made by a copy of the program or left by hand.

// Saves "new" into Mill.dat in a child process as nobody, waiting `wait` for
// the lock at most; its value is the FileError the save gave. The saves are
// taken for hung (-1) past `limit`: far past what they take on a loaded
// machine under the sanitizers.
int SaveAsNobody(std::chrono::milliseconds wait, int times = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  test::ChildProcess saver([wait, times] {
    SetFileLockWait(wait);
    for (int i = 0; i < times; ++i)
      if (const FileError e = WriteTextFile("Mill.dat", {"new"}); e != FileError::None) return static_cast<int>(e);
    return 0;
  });
  return saver.Wait(limit);
}

using SharedFolderCase = test::NamedCase;
class SharedFolder : public test::SharedMillFolder {};

TEST_P(SharedFolder, SavesNeitherFailNorHang) { GetParam().run(); }

constexpr int kNone = static_cast<int>(FileError::None);
constexpr std::chrono::milliseconds kShortWait{300};

INSTANTIATE_TEST_SUITE_P(
    Writer, SharedFolder,
    testing::Values(
        // A copy run with umask 077 holds the lock a moment: its lock file
        // is open to every user, and the other's save waits and goes through.
        SharedFolderCase{"TheLockFileOfACopyWithAPrivateUmask",
                         [] {
                           test::OtherCopyLockHolder other("Mill.dat", test::kAnotherUser, 077);
                           ASSERT_TRUE(other.Held());
                           EXPECT_EQ(Mode("Mill.dat.lock"), fs::perms(0666));
                           std::thread release([&other] {
                             std::this_thread::sleep_for(std::chrono::milliseconds(100));
                             other.Release();
                           });
                           EXPECT_EQ(SaveAsNobody(std::chrono::seconds(5)), kNone);
                           release.join();
                           EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                         }},
        // Another program's lock files, which this user may only read,
        // come and go under the saves: a lock file gone between two looks
        // is looked for again. The saves meet the churn hundreds of times,
        // each meeting a few milliseconds: under the sanitizers on a loaded
        // machine they take some 20 s, and are given two minutes. Only
        // root can have them made by another user: a user who is not root
        // would make them their own, real locks held almost all the time.
        SharedFolderCase{"LockFilesThatVanishBetweenOpens",
                         [] {
                           if (!test::MayBeAnotherUser())
                             GTEST_SKIP() << "only root can make files of other users and act as them";
                           // Runs until the saves are done (killed then).
                           test::ChildProcess churn(
                               [] {
                                 for (;;) {
                                   const int fd = ::open("Mill.dat.lock", O_RDWR | O_CREAT | O_EXCL, 0644);
                                   if (fd < 0) continue;
                                   ::flock(fd, LOCK_EX);
                                   ::usleep(100);
                                   ::unlink("Mill.dat.lock");
                                   ::close(fd);
                                 }
                                 return 0;
                               },
                               test::kAnotherUser);
                           EXPECT_EQ(SaveAsNobody(std::chrono::seconds(5), 100, std::chrono::minutes(2)), kNone);
                           EXPECT_TRUE(churn.KillRunning()) << "the lock files stopped coming and going first";
                         }},
        // A pipe that nobody may write in the lock file's place: the save
        // neither hangs on it nor takes it for a lock; it is no lock file,
        // and gives way to one.
        SharedFolderCase{"APipeInPlaceOfTheLockFile",
                         [] {
                           ASSERT_EQ(::mkfifo("Mill.dat.lock", 0444), 0);
                           EXPECT_EQ(SaveAsNobody(kShortWait), kNone);
                           EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                           EXPECT_TRUE(Leftovers(".", {"Mill.dat"}).empty());
                         }},
        // A lock file nobody may open at all, and that no program holds:
        // it gives way to a fresh one.
        SharedFolderCase{"ALockFileThatCantBeOpened",
                         [] {
                           Put("Mill.dat.lock", "");
                           fs::permissions("Mill.dat.lock", fs::perms(0));
                           EXPECT_EQ(SaveAsNobody(kShortWait), kNone);
                           EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                           EXPECT_TRUE(Leftovers(".", {"Mill.dat"}).empty());
                         }},
        // The user's own file that happens to bear the lock file's name
        // stays, with what it holds.
        SharedFolderCase{"TheUsersOwnLockFileIsKept",
                         [] {
                           Put("Mill.dat.lock", "notes\n");
                           fs::permissions("Mill.dat.lock", fs::perms(0666));
                           EXPECT_EQ(SaveAsNobody(std::chrono::seconds(5)), kNone);
                           EXPECT_EQ(Bytes("Mill.dat"), "new\r\n");
                           EXPECT_EQ(Bytes("Mill.dat.lock"), "notes\n");
                         }}),
    test::CaseName);

TEST(Writer, ALockNotHadIsReportedAsTheFileInUseAndTheWait) {
  SetFileLockWait(std::chrono::milliseconds(5000));
  const std::string message = FileErrorMessage(FileError::Locked, "Mill.dat");
  EXPECT_EQ(message,
            "The file \"Mill.dat\" is in use by another copy of the program or another user: it was not written after "
            "one of them kept it for 5 seconds, and any earlier file of that name is unchanged. Please try again.");
  SetFileLockWait(std::chrono::milliseconds(200));
  EXPECT_NE(FileErrorMessage(FileError::Locked, "Mill.dat").find("kept it for 0.2 seconds"), std::string::npos);
  SetFileLockWait(std::chrono::milliseconds(0));
}

// Why a settings file could not be written, in the message that names it
// and its folder.
TEST(Writer, TellsWhyASettingsFileCouldNotBeWritten) {
  const std::string folder = fs::current_path().string();
  fs::create_directory("alenr.ini");
  EXPECT_EQ(SettingsErrorMessage(FileError::Unwritable, "alenr.ini"),
            "The settings file \"alenr.ini\" could not be written in the folder \"" + folder +
                "\": something that is not a file bears its name. The program goes on with the settings it has; any "
                "earlier file of that name is unchanged.");
  Put("aleno.ini", "");
  fs::permissions("aleno.ini", fs::perms(0444));
  EXPECT_EQ(WriteFailureReason(FileError::Unwritable, "aleno.ini"), "the file is read-only");
  SetFileLockWait(std::chrono::milliseconds(200));
  EXPECT_EQ(WriteFailureReason(FileError::Locked, "aleno.ini"),
            "another copy of the program or another user had it in use for 0.2 seconds");
  SetFileLockWait(std::chrono::milliseconds(0));
  // Another user's folder (this one, to nobody; when the tests don't run as
  // root, a folder made read-only to this user).
  fs::create_directory("theirs");
  fs::permissions("theirs", fs::perms(test::MayBeAnotherUser() ? 0755 : 0555));
  test::ChildProcess other([] {
    const std::string why = WriteFailureReason(FileError::Unwritable, "theirs/boltcirc.ini");
    return why == "you may not write in that folder" ? 0 : 1;
  });
  EXPECT_EQ(other.Wait(), 0);
  fs::permissions("theirs", fs::perms(0755));
  // A file of another user's that nobody may neither read nor write: a save
  // that could not read it is told that they may not change it.
  if (test::MayBeAnotherUser()) {
    Put("alent.ini", "");
    fs::permissions("alent.ini", fs::perms(0600));
    test::ChildProcess nobody([] {
      return WriteFailureReason(FileError::Unreadable, "alent.ini") == "you may not change the file" ? 0 : 1;
    });
    EXPECT_EQ(nobody.Wait(), 0);
  }
}

TEST_F(WriterLock, NoLockBesideAFileInAFolderThatCantBeWritten) {
  EXPECT_EQ(WriteTextFile("no/such/folder/Mill.dat", {"x"}), FileError::Unwritable);
  const FileLock lock("no/such/folder/Mill.dat");
  EXPECT_EQ(lock.error(), FileError::Unwritable);
}

// Saves into a folder on this machine's own file system start no thread or
// process of their own, under a private umask too: there a lock file is
// given its rights at once after it is made (open to every user where others
// may write the folder). Each save is traced call by call, in a folder
// others may write and in one of this user's alone.
TEST(Writer, SavesIntoAnOrdinaryFolderStartNoThreadOrProcess) {
  struct Folder {
    const char* name;
    fs::perms mode;
    mode_t lockMode;
  };
  for (const Folder& folder : {Folder{"shared", fs::perms(0777), 0666}, Folder{"own", fs::perms(0755), 0644}}) {
    SCOPED_TRACE(folder.name);
    fs::create_directory(folder.name);
    fs::permissions(folder.name, folder.mode);
    const fs::path file = fs::path(folder.name) / "Mill.dat";
    const auto saves = [&file, &folder] {
      for (int save = 0; save < 20; ++save)
        if (WriteTextFile(file, {"save " + std::to_string(save)}) != FileError::None) return 1;
      const FileLock lock(file);
      struct stat made {};
      if (!lock || ::stat((file.string() + ".lock").c_str(), &made) != 0) return 2;
      return (made.st_mode & 07777) == folder.lockMode ? 0 : 3;
    };
    int calls = 0;
    std::vector<long> started;
    const auto count = [&calls, &started](const test::EndedCall& call) {
      ++calls;
      for (const long starts : {SYS_clone, SYS_clone3, SYS_fork, SYS_vfork, SYS_unshare})
        if (call.number == starts) started.push_back(call.number);
      return test::AfterCall::GoOn;
    };
    const int saved = test::RunTraced(saves, ::geteuid(), 077, count);
    if (saved == test::kNoTrace) GTEST_SKIP() << "this machine lets no process be traced";
    EXPECT_EQ(saved, 0);
    EXPECT_GT(calls, 20 * 5);
    EXPECT_EQ(started, std::vector<long>{}) << "calls that start a thread or process, or give one a umask of its own";
    EXPECT_EQ(Bytes(file), "save 19\r\n");
  }
}

}  // namespace
}  // namespace corvalen
