// The workspace's store is the program's own name: its lock lies beside
// that name. In a shared folder whose owner made "geometry.dat" a link to a
// file of the user's own folder, neither the workspace's opening and Exit
// nor the shut-down makes, changes or removes a lock file beside the file
// the link names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "geometry/workspace/form17.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_support.h"
#include "tests/support/other_user.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

namespace fs = std::filesystem;

// What may be seen of a file or folder: its identity, mode, size and the
// time it last changed (a folder's, as a name is made or removed in it).
struct Seen {
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  long long changed = 0;
  bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) { *os << s.ino << " " << std::oct << s.mode << std::dec << " " << s.size; }

Seen Look(const char* path) {
  struct stat st {};
  if (::lstat(path, &st) != 0) return {};
  return {st.st_ino, st.st_mode & 07777, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

struct StoreLinkCase {
  mode_t folder;      // the shared folder, its owner another user
  bool lockFileThere;  // the user's lock file beside the link's target
};
void PrintTo(const StoreLinkCase& c, std::ostream* os) { *os << std::oct << c.folder << " " << c.lockFileThere; }

class StoreNameLinkedByTheFolderOwner : public testing::TestWithParam<StoreLinkCase> {};

TEST_P(StoreNameLinkedByTheFolderOwner, TakesNoLockBesideTheFileItNames) {
  const StoreLinkCase& c = GetParam();
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  // The user's own folder with a file, and where given the user's own lock
  // file of it, open to the group.
  ASSERT_EQ(::mkdir("home", 0755), 0);
  ASSERT_EQ(::chown("home", kNobody, kNobody), 0);
  ASSERT_TRUE(WriteBytes(QStringLiteral("home/precious.txt"), "precious\n"));
  ASSERT_EQ(::chown("home/precious.txt", kNobody, kNobody), 0);
  if (c.lockFileThere) {
    ASSERT_TRUE(WriteBytes(QStringLiteral("home/precious.txt.lock"), ""));
    ASSERT_EQ(::chown("home/precious.txt.lock", kNobody, kNobody), 0);
    ASSERT_EQ(::chmod("home/precious.txt.lock", 0664), 0);
  }
  // The shared folder, another user's (its group nobody's, for 2775), and
  // its owner's link at the store's name.
  const std::string precious = fs::absolute("home/precious.txt").string();
  ASSERT_EQ(::symlink(precious.c_str(), "geometry.dat"), 0);
  ASSERT_EQ(::lchown("geometry.dat", kAnotherUser, kAnotherUser), 0);
  ASSERT_EQ(::chown(".", kAnotherUser, kNobody), 0);
  ASSERT_EQ(::chmod(".", c.folder), 0);
  const Seen home = Look("home");
  const Seen lockFile = Look("home/precious.txt.lock");

  {
    const ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Acting());
    Form11* menu = StartMainMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
    Settle();
    if (auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")))) {
      Trigger(form17, "Exit");
      Settle();
    }
    // The shut-down.
    menu->close();
    Settle();
  }
  EXPECT_EQ(Look("home/precious.txt.lock"), lockFile);
  EXPECT_EQ(Look("home"), home) << "a lock file was made or removed beside the link's target";
  EXPECT_EQ(FileBytes(QStringLiteral("home/precious.txt")), QByteArray("precious\n"));
}

INSTANTIATE_TEST_SUITE_P(Workspace, StoreNameLinkedByTheFolderOwner,
                         testing::Values(StoreLinkCase{0777, true}, StoreLinkCase{0777, false},
                                         StoreLinkCase{02775, true}, StoreLinkCase{02775, false},
                                         StoreLinkCase{01777, true}, StoreLinkCase{01777, false}),
                         [](const testing::TestParamInfo<StoreLinkCase>& info) {
                           const StoreLinkCase& c = info.param;
                           const std::string folder = c.folder == 0777 ? "OpenFolder"
                                                      : c.folder == 02775 ? "GroupFolder"
                                                                          : "StickyFolder";
                           return folder + (c.lockFileThere ? "WithTheUsersLockFile" : "WithoutALockFile");
                         });

}  // namespace
}  // namespace corvalen::test
