// Two users who may write a machine's cutting-data file save records into it
// at once, in a sticky folder open to all, while a third user, who may not
// write the file, keeps putting files of their own at its lock file's name,
// or keeps saving the file. Such a file is no lock: no save takes it, so the
// two never hold the file at once, and every save reported done is in the
// file; and that user's save makes nothing beside the file, so it refuses
// none of theirs. (In a folder without the sticky bit that user may replace
// the file itself; nothing is asked of the lock there.)
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/files/file_lock.h"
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

// The child process becomes the user, with the groups the system lists.
bool Become(const ListedUser& user) {
  return ::initgroups(user.name.c_str(), user.gid) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
         ::setresuid(user.uid, user.uid, user.uid) == 0;
}

// The record of a user's `i`th save.
ToolData Record(const std::string& who, int i) {
  return {'I', "Drill " + who, "Tool " + std::to_string(i), "Steel", "100-200", ".001-.003", "1.5"};
}

constexpr int kSaves = 50;

// `user` saves kSaves records, each tried again while it is refused (as a
// user told "Please try again" would): the number saved, or 255 where a
// save was refused for another reason than the lock file that stands in
// the way or a wait for the lock.
int SaveRecords(const ListedUser& user, const std::string& who) {
  if (!Become(user)) return 254;
  SetFileLockWait(std::chrono::seconds(2));
  int done = 0;
  for (int i = 0; i < kSaves; ++i) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const FileChange saved = SaveToolData("Mill.dat", Record(who, i));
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
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can act as three users";
  const std::optional<ListedUser> a = Listed(::getpwuid(test::kNobody));
  const std::optional<ListedUser> c = Listed(::getpwuid(test::kDaemon));
  ASSERT_TRUE(a && c) << "the system lists no user nobody or daemon";
  const std::optional<ListedUser> b = SharingTheGroupOf(*a);
  if (!b) GTEST_SKIP() << "the system lists no user who shares nobody's group";
  ASSERT_NE(c->gid, a->gid);

  ASSERT_EQ(::chmod(".", 01777), 0);
  {
    const int fd = ::open("Mill.dat", O_WRONLY | O_CREAT | O_EXCL, 0664);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, a->uid, a->gid), 0);
    ASSERT_EQ(::fchmod(fd, 0664), 0);
    ::close(fd);
  }
  // The third user: a fresh file of theirs, open to all, renamed over the
  // lock file's name again and again (where it is free, or theirs), and now
  // and then removed (where it is theirs). Runs until it is killed.
  test::ChildProcess renamer(
      [] {
        for (unsigned k = 0;; ++k) {
          const int fd = ::open("theirs", O_WRONLY | O_CREAT | O_TRUNC, 0666);
          if (fd >= 0) {
            static_cast<void>(::fchmod(fd, 0666));
            ::close(fd);
          }
          ::rename("theirs", "Mill.dat.lock");
          if (k % 3 == 2) ::unlink("Mill.dat.lock");
        }
        return 0;
      },
      c->uid);
  test::ChildProcess saverA([&a] { return SaveRecords(*a, "A"); }, 0);
  test::ChildProcess saverB([&b] { return SaveRecords(*b, "B"); }, 0);
  const int doneA = saverA.Wait(std::chrono::seconds(240));
  const int doneB = saverB.Wait(std::chrono::seconds(240));
  renamer.Kill();
  ASSERT_TRUE(doneA >= 0 && doneA <= kSaves) << doneA;
  ASSERT_TRUE(doneB >= 0 && doneB <= kSaves) << doneB;
  EXPECT_GT(doneA + doneB, 0);

  const TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  int records = 0;
  for (const std::string& line : read.lines) records += ParseToolData(line).has_value();
  EXPECT_EQ(records, doneA + doneB) << "saves reported done: " << doneA << " of A's, " << doneB << " of B's";
}

// The users of a sticky folder open to all: `a` owns Mill.dat (0664) and `b`
// is in its group; `c` is in neither. Skipped where the system lists no such
// users.
struct ThreeUsers {
  ListedUser a, b, c;
};
std::optional<ThreeUsers> StickyFolderOfThreeUsers() {
  const std::optional<ListedUser> a = Listed(::getpwuid(test::kNobody));
  const std::optional<ListedUser> c = Listed(::getpwuid(test::kDaemon));
  if (!a || !c) return std::nullopt;
  const std::optional<ListedUser> b = SharingTheGroupOf(*a);
  if (!b || c->gid == a->gid) return std::nullopt;
  if (::chmod(".", 01777) != 0) return std::nullopt;
  const int fd = ::open("Mill.dat", O_WRONLY | O_CREAT | O_EXCL, 0664);
  if (fd < 0) return std::nullopt;
  const bool made = ::fchown(fd, a->uid, a->gid) == 0 && ::fchmod(fd, 0664) == 0;
  ::close(fd);
  if (!made) return std::nullopt;
  return ThreeUsers{*a, *b, *c};
}

constexpr int kEach = 200;

// `user` saves kEach records once each: the number refused.
int RefusedOf(const ListedUser& user, const std::string& who) {
  if (!Become(user)) return 254;
  int refused = 0;
  for (int i = 0; i < kEach; ++i) {
    const FileChange saved = SaveToolData("Mill.dat", Record(who, i));
    if (!saved.ok) {
      if (refused == 0) std::fprintf(stderr, "%s: %s\n", who.c_str(), saved.message.c_str());
      ++refused;
    }
  }
  return refused;
}

// The two writers save 200 records each while the third user saves the file
// again and again: none of their saves is refused, and the third user's
// saves are, at once, as the saves of a user who may not change the file,
// and never make its lock file.
TEST(CuttingDataOfTwoUsers, AreNeverRefusedWhileAUserWhoMayNotChangeItSaves) {
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can act as three users";
  const std::optional<ThreeUsers> users = StickyFolderOfThreeUsers();
  if (!users) GTEST_SKIP() << "the system lists no user nobody, daemon, or one who shares nobody's group";
  test::FolderWatch made;
  ASSERT_TRUE(made.Watching());

  // The third user: saves until "stop" stands; 0 when each was refused as
  // one of a user who may not change the file, 1 at the first that was not.
  test::ChildProcess outsider(
      [&users] {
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
  test::ChildProcess saverA([&users] { return RefusedOf(users->a, "A"); }, 0);
  test::ChildProcess saverB([&users] { return RefusedOf(users->b, "B"); }, 0);
  EXPECT_EQ(saverA.Wait(std::chrono::seconds(240)), 0) << "of A's saves refused";
  EXPECT_EQ(saverB.Wait(std::chrono::seconds(240)), 0) << "of B's saves refused";
  test::Put("stop", "");
  EXPECT_EQ(outsider.Wait(), 0);
  int lockFiles = 0, theThirdUsers = 0;
  for (const test::FolderWatch::Made& file : made.Stop()) {
    if (file.name != "Mill.dat.lock") continue;
    ++lockFiles;
    theThirdUsers += file.looked && file.owner == users->c.uid;
  }
  EXPECT_GT(lockFiles, 0);
  EXPECT_EQ(theThirdUsers, 0) << "lock files the third user made, of " << lockFiles;

  const TextFile read = ReadTextFile("Mill.dat");
  ASSERT_TRUE(read.ok());
  int records = 0;
  for (const std::string& line : read.lines) records += ParseToolData(line).has_value();
  EXPECT_EQ(records, 2 * kEach);
}

}  // namespace
}  // namespace corvalen
