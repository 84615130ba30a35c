// Two users who may write a machine's cutting-data file save records into it
// at once, in a sticky folder open to all, while a third user, who may not
// write the file, keeps putting files of their own at its lock file's name.
// Such a file is no lock: no save takes it, so the two never hold the file
// at once, and every save reported done is in the file. (In a folder without
// the sticky bit that user may replace the file itself; nothing is asked of
// the lock there.)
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

}  // namespace
}  // namespace corvalen
