// Two users who may write a machine's cutting-data file save records into it
// at once, in a sticky folder open to all, while a third user, who may not
// write the file, keeps putting files of their own at its lock file's name,
// or keeps saving the file. Such a file is no lock: no save takes it, so the
// two never hold the file at once, and every save reported done is in the
// file; and that user's save makes nothing beside the file, so it refuses
// none of theirs. In a folder without the sticky bit, where that user may
// put files at the lock file's name whatever the lock (and replace the file
// itself), a save whose lock changed hands meanwhile says so.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/files/file_lock.h"
#include "shell/files/file_rights.h"
#include "shell/files/text_file.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;

// A user of the system's list: the groups the system lists for it are the
// ones the lock's judge of other users knows.
struct ListedUser {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string name;
};

std::optional<ListedUser> Listed(const struct passwd* entry) {
  if (!entry) return std::nullopt;
  return ListedUser{entry->pw_uid, entry->pw_gid, entry->pw_name};
}

// A user whose own group is that of `other`, and not `other`: on Debian,
// "sync", whose group is nobody's.
std::optional<ListedUser> SharingTheGroupOf(const ListedUser& other) {
  std::optional<ListedUser> found;
  ::setpwent();
  while (const struct passwd* entry = ::getpwent())
    if (entry->pw_gid == other.gid && entry->pw_uid != other.uid && entry->pw_uid != 0) {
      found = Listed(entry);
      break;
    }
  ::endpwent();
  return found;
}

// The child process becomes the user, with the groups the system lists and
// `extra`, where given (a group of a folder, which no lock judges).
bool Become(const ListedUser& user, std::optional<gid_t> extra = std::nullopt) {
  if (::initgroups(user.name.c_str(), user.gid) != 0) return false;
  if (extra) {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    groups.push_back(*extra);
    if (::setgroups(groups.size(), groups.data()) != 0) return false;
  }
  return ::setresgid(user.gid, user.gid, user.gid) == 0 && ::setresuid(user.uid, user.uid, user.uid) == 0;
}

// The users of a shared folder: `a` owns Mill.dat and `b` is in its group;
// `c` is in neither. A test that calls ListThreeUsers goes on only where
// `users` is set: it fails where the system lists no user nobody or daemon,
// or daemon is in nobody's group, and is skipped where it lists no user who
// shares nobody's group, or where it may not act as another user.
struct ThreeUsers {
  ListedUser a, b, c;
};
void ListThreeUsers(std::optional<ThreeUsers>& users) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can act as three users";
  const std::optional<ListedUser> a = Listed(::getpwuid(test::kNobody));
  const std::optional<ListedUser> c = Listed(::getpwuid(test::kDaemon));
  ASSERT_TRUE(a && c) << "the system lists no user nobody or daemon";
  const std::optional<ListedUser> b = SharingTheGroupOf(*a);
  if (!b) GTEST_SKIP() << "the system lists no user who shares nobody's group";
  ASSERT_NE(c->gid, a->gid);
  users = ThreeUsers{*a, *b, *c};
}

// Mill.dat, empty, of `a` and a's group, which may write it (0664).
bool PutMillOf(const ListedUser& a) {
  const int fd = ::open("Mill.dat", O_WRONLY | O_CREAT | O_EXCL, 0664);
  if (fd < 0) return false;
  const bool made = ::fchown(fd, a.uid, a.gid) == 0 && ::fchmod(fd, 0664) == 0;
  ::close(fd);
  return made;
}

// The third user renames a fresh file of theirs, open to all, over the lock
// file's name again and again (where the folder lets them; `pause` between
// two), and now and then removes what bears it. Runs until it is killed.
int RenameOverTheLockFile(const ListedUser& user, std::optional<gid_t> extra = std::nullopt,
                          std::chrono::microseconds pause = {}) {
  if (!Become(user, extra)) return 254;
  for (unsigned k = 0;; ++k) {
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    const int fd = ::open("theirs", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
      static_cast<void>(::fchmod(fd, 0666));
      ::close(fd);
    }
    ::rename("theirs", "Mill.dat.lock");
    if (k % 3 == 2) ::unlink("Mill.dat.lock");
  }
  return 0;
}

// The record of a user's `i`th save.
ToolData Record(const std::string& who, int i) {
  return {'I', "Drill " + who, "Tool " + std::to_string(i), "Steel", "100-200", ".001-.003", "1.5"};
}

constexpr int kSaves = 50;

// `user` saves kSaves records, each tried again while it is refused (as a
// user told "Please try again" would): the number saved, or 255 where a
// save was refused for another reason than the lock file that stands in
// the way or a wait for the lock. Each try counts in `tries`.
int SaveRecords(const ListedUser& user, const std::string& who, test::Progress& tries) {
  if (!Become(user)) return 254;
  SetFileLockWait(std::chrono::seconds(2));
  int done = 0;
  for (int i = 0; i < kSaves; ++i) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const FileChange saved = SaveToolData("Mill.dat", Record(who, i));
      tries.Step();
      if (saved.ok) {
        ++done;
        break;
      }
      const bool lockFile = saved.message.find("\"Mill.dat.lock\"") != std::string::npos;
      const bool waited = saved.message.find("is in use") != std::string::npos;
      if (!lockFile && !waited) {
        std::fprintf(stderr, "%s: %s\n", who.c_str(), saved.message.c_str());
        return 255;
      }
    }
  }
  return done;
}

TEST(CuttingDataOfTwoUsers, LosesNoRecordToTheLockFilesOfAUserWhoMayNotWriteIt) {
  std::optional<ThreeUsers> users;
  ListThreeUsers(users);
  if (!users) return;
  const ListedUser *a = &users->a, *b = &users->b;
  ASSERT_EQ(::chmod(".", 01777), 0);
  ASSERT_TRUE(PutMillOf(*a));
  test::ChildProcess renamer([&users] { return RenameOverTheLockFile(users->c); }, 0);
  test::Progress triesA, triesB;
  test::ChildProcess saverA([&a, &triesA] { return SaveRecords(*a, "A", triesA); }, 0);
  test::ChildProcess saverB([&b, &triesB] { return SaveRecords(*b, "B", triesB); }, 0);
  const int doneA = saverA.Wait(triesA);
  const int doneB = saverB.Wait(triesB);
  EXPECT_TRUE(renamer.KillRunning()) << "the lock file stopped being replaced before the saves ended";
  ASSERT_TRUE(doneA >= 0 && doneA <= kSaves) << doneA;
  ASSERT_TRUE(doneB >= 0 && doneB <= kSaves) << doneB;
  EXPECT_GT(doneA + doneB, 0);

  const TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  int records = 0;
  for (const std::string& line : read.lines) records += ParseToolData(line).has_value();
  EXPECT_EQ(records, doneA + doneB) << "saves reported done: " << doneA << " of A's, " << doneB << " of B's";
}

// `user` saves `each` records once each, each save counted in `saves`: the
// number refused.
int RefusedOf(const ListedUser& user, const std::string& who, int each, test::Progress& saves) {
  if (!Become(user)) return 254;
  int refused = 0;
  for (int i = 0; i < each; ++i) {
    const FileChange saved = SaveToolData("Mill.dat", Record(who, i));
    saves.Step();
    if (!saved.ok) {
      if (refused == 0) std::fprintf(stderr, "%s: %s\n", who.c_str(), saved.message.c_str());
      ++refused;
    }
  }
  return std::min(refused, 250);
}

// Where the file is shared: a sticky folder open to all, or a folder open to
// all on a FUSE file system (bindfs, which can't exchange two names, and
// whose locks the system can't tell the holders of); and how many records
// each writer saves there.
struct SharedPlace {
  const char* name;
  bool fuse;
  mode_t folder;
  int each;
};
void PrintTo(const SharedPlace& p, std::ostream* os) { *os << p.name; }

class AreNeverRefused : public testing::TestWithParam<SharedPlace> {};

// The two writers save their records while the third user saves the file
// again and again: none of their saves is refused, and the third user's
// saves are, at once, as the saves of a user who may not change the file,
// and never make a file beside it.
TEST_P(AreNeverRefused, WhileAUserWhoMayNotChangeItSaves) {
  const SharedPlace& place = GetParam();
  std::optional<ThreeUsers> users;
  ListThreeUsers(users);
  if (!users) return;
  std::optional<test::BindfsFolder> fuse;
  if (place.fuse) {
    fuse.emplace();
    if (!fuse->Mounted()) GTEST_SKIP() << "bindfs is missing, or this machine mounts no FUSE file system";
  }
  ASSERT_EQ(::chmod(".", place.folder), 0);
  ASSERT_TRUE(PutMillOf(users->a));
  // The three start once the folder is watched. They are forked before the
  // watch's thread runs: a child forked while that thread holds a lock of
  // the allocator (ASan's has no fork handler) would wait for it for ever.
  test::Signal go;

  // The third user: saves until "stop" stands; 0 when each was refused as
  // one of a user who may not change the file, 1 at the first that was not.
  test::ChildProcess outsider(
      [&users, &go] {
        if (go.Hear() != 'g') return 253;
        if (!Become(users->c)) return 254;
        int saves = 0;
        while (::access("stop", F_OK) != 0) {
          const FileChange saved = SaveToolData("Mill.dat", Record("C", saves++));
          if (saved.ok || saved.message.find(": you may not change the file.") == std::string::npos) {
            std::fprintf(stderr, "C: %s\n", saved.ok ? "saved" : saved.message.c_str());
            return 1;
          }
        }
        return saves > 0 ? 0 : 2;
      },
      0);
  test::Progress savesA, savesB;
  test::ChildProcess saverA(
      [&users, &place, &go, &savesA] { return go.Hear() == 'g' ? RefusedOf(users->a, "A", place.each, savesA) : 253; },
      0);
  test::ChildProcess saverB(
      [&users, &place, &go, &savesB] { return go.Hear() == 'g' ? RefusedOf(users->b, "B", place.each, savesB) : 253; },
      0);
  test::FolderWatch made;
  ASSERT_TRUE(made.Watching());
  for (int child = 0; child < 3; ++child) go.Say('g');
  EXPECT_EQ(saverA.Wait(savesA), 0) << "of A's saves refused (-1: none ended for a minute)";
  EXPECT_EQ(saverB.Wait(savesB), 0) << "of B's saves refused (-1: none ended for a minute)";
  test::Put("stop", "");
  EXPECT_EQ(outsider.Wait(), 0);
  int lockFiles = 0;
  std::vector<std::string> theThirdUsers;
  for (const test::FolderWatch::Made& file : made.Stop()) {
    lockFiles += file.name == "Mill.dat.lock";
    if (file.looked && file.owner == users->c.uid) theThirdUsers.push_back(file.name);
  }
  EXPECT_GT(lockFiles, 0);
  EXPECT_EQ(theThirdUsers, std::vector<std::string>{}) << "files the third user made";

  const TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  int records = 0;
  for (const std::string& line : read.lines) records += ParseToolData(line).has_value();
  EXPECT_EQ(records, 2 * place.each);
}

INSTANTIATE_TEST_SUITE_P(CuttingDataOfTwoUsers, AreNeverRefused,
                         testing::Values(SharedPlace{"InAStickyFolder", false, 01777, 200},
                                         SharedPlace{"OnAFuseFileSystem", true, 0777, 300}),
                         [](const testing::TestParamInfo<SharedPlace>& info) { return std::string(info.param.name); });

// --- A user who may write the folder ------------------------------------------

// One save, as its saver tells it: when it began and ended (the system's
// steady clock, the same for every process), the record, and whether it
// was done ('d') or written with its lock lost ('l').
struct Timed {
  long long from = 0, to = 0;
  int record = 0;
  char who = 0;
  char outcome = 0;
};

long long Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

constexpr int kFolderSaves = 100;

// `user`, a member of `group` as well, saves kFolderSaves records, each tried
// again while it is refused (two saves at once may refuse each other), and
// tells each save that was written on `log`: 0, or 255 where one was
// refused again and again.
int SaveTimedRecords(const ListedUser& user, gid_t group, char who, int log) {
  if (!Become(user, group)) return 254;
  SetFileLockWait(std::chrono::seconds(2));
  const std::string name(1, who);
  for (int i = 0; i < kFolderSaves; ++i) {
    Timed timed{0, 0, i, who, 0};
    for (int attempt = 0; attempt < 400 && !timed.outcome; ++attempt) {
      timed.from = Now();
      const FileChange saved = SaveToolData("Mill.dat", Record(name, i));
      timed.to = Now();
      if (saved.ok) timed.outcome = 'd';
      if (saved.message.find("may have been changed by another user meanwhile") != std::string::npos)
        timed.outcome = 'l';
    }
    if (!timed.outcome) return 255;
    if (::write(log, &timed, sizeof timed) != static_cast<ssize_t>(sizeof timed)) return 253;
  }
  return 0;
}

// A folder that the third user may write besides the two writers: open to
// all, of a group they are all in (with the group's bit that passes it on
// to what is made there), or one whose ACL names each of them.
enum class FolderWriters { OpenToAll, OfAGroup, ByItsAcl };
void PrintTo(FolderWriters f, std::ostream* os) {
  *os << (f == FolderWriters::OpenToAll ? "OpenToAll" : f == FolderWriters::OfAGroup ? "OfAGroup" : "ByItsAcl");
}
constexpr gid_t kFolderGroup = 4242;

class AFolderWriterBreakingTheLock : public testing::TestWithParam<FolderWriters> {};

// There the third user, who may not write the file, keeps putting files of
// their own at its lock file's name while the two writers save records: no
// lock can stop them (they may remove the file itself), and two saves may
// then write the file at once. A save whose lock changed hands says so, and
// every record lost was one whose save met such a save meanwhile: no save
// that said it was done, with no save that said so under way, lost its
// record.
TEST_P(AFolderWriterBreakingTheLock, EverySaveThatCouldHaveLostARecordSaysSo) {
  std::optional<ThreeUsers> users;
  ListThreeUsers(users);
  if (!users) return;
  switch (GetParam()) {
    case FolderWriters::OpenToAll:
      ASSERT_EQ(::chmod(".", 0777), 0);
      break;
    case FolderWriters::OfAGroup:
      ASSERT_EQ(::chown(".", 0, kFolderGroup), 0);
      ASSERT_EQ(::chmod(".", 02775), 0);
      break;
    case FolderWriters::ByItsAcl: {
      ASSERT_EQ(::chmod(".", 0755), 0);
      const std::string acl = AclValue({{kAclUserObj, 7, kAclNoId},
                                        {kAclUser, 7, users->a.uid},
                                        {kAclUser, 7, users->b.uid},
                                        {kAclUser, 7, users->c.uid},
                                        {kAclGroupObj, 5, kAclNoId},
                                        {kAclMask, 7, kAclNoId},
                                        {kAclOther, 5, kAclNoId}});
      if (::setxattr(".", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs";
      break;
    }
  }
  ASSERT_TRUE(PutMillOf(users->a));
  test::ChildProcess renamer(
      [&users] { return RenameOverTheLockFile(users->c, kFolderGroup, std::chrono::microseconds(6000)); }, 0);
  int logs[2][2];
  ASSERT_EQ(::pipe(logs[0]), 0);
  ASSERT_EQ(::pipe(logs[1]), 0);
  test::ChildProcess saverA([&] { return SaveTimedRecords(users->a, kFolderGroup, 'A', logs[0][1]); }, 0);
  test::ChildProcess saverB([&] { return SaveTimedRecords(users->b, kFolderGroup, 'B', logs[1][1]); }, 0);
  ::close(logs[0][1]);
  ::close(logs[1][1]);
  std::vector<Timed> saves;
  for (const auto& log : logs) {
    Timed timed;
    while (::read(log[0], &timed, sizeof timed) == static_cast<ssize_t>(sizeof timed)) {
      saves.push_back(timed);
      test::RoundDone();
    }
    ::close(log[0]);
  }
  EXPECT_EQ(saverA.Wait(std::chrono::seconds(240)), 0);
  EXPECT_EQ(saverB.Wait(std::chrono::seconds(240)), 0);
  EXPECT_TRUE(renamer.KillRunning()) << "the lock file stopped being replaced before the saves ended";

  const TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  int lostLocks = 0, lostRecords = 0, unexplained = 0;
  for (const Timed& save : saves) {
    lostLocks += save.outcome == 'l';
    const std::string line = ToolDataLine(Record(std::string(1, save.who), save.record));
    if (std::find(read.lines.begin(), read.lines.end(), line) != read.lines.end()) continue;
    ++lostRecords;
    if (save.outcome != 'd') continue;
    const bool met = std::any_of(saves.begin(), saves.end(), [&save](const Timed& other) {
      return other.outcome == 'l' && other.from < save.to && save.from < other.to;
    });
    unexplained += !met;
  }
  EXPECT_EQ(saves.size(), 2u * kFolderSaves);
  EXPECT_GT(lostLocks, 0) << "no lock changed hands";
  EXPECT_EQ(unexplained, 0) << "of " << lostRecords << " records lost, with " << lostLocks << " locks lost";
}

INSTANTIATE_TEST_SUITE_P(CuttingDataOfTwoUsers, AFolderWriterBreakingTheLock,
                         testing::Values(FolderWriters::OpenToAll, FolderWriters::OfAGroup, FolderWriters::ByItsAcl),
                         [](const testing::TestParamInfo<FolderWriters>& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

}  // namespace
}  // namespace corvalen
