// Two copies of the program started in one folder (two users of one shop
// folder): while one has the geometry workspace open, the other's workspace
// does not open there, and nothing of the other copy touches the working
// store. Another user's file at the store's name is never the workspace's
// drawing; and in a folder the user may not write, the workspace says so
// once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "geometry/model/records.h"
#include "geometry/workspace/form17.h"
#include "shell/calc_window.h"
#include "shell/files/own_file.h"
#include "shell/files/text_file.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_support.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

const QString kInUse = QStringLiteral(
    "The geometry workspace of this folder is open in another copy of the program. Please close it there, or start "
    "the program in another folder.");

// The store as it stands: its bytes, and the file itself (a rewrite would
// be another file, however alike).
struct StoreState {
  QByteArray bytes;
  ino_t inode = 0;
  bool operator==(const StoreState&) const = default;
};

StoreState Store() {
  StoreState s;
  QFile f(QStringLiteral("geometry.dat"));
  if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
  struct stat st {};
  if (::stat("geometry.dat", &st) == 0) s.inode = st.st_ino;
  return s;
}

TEST(WorkspaceOfAnotherCopy, IsNotOpenedAndItsStoreStaysWhole) {
  // The other copy's drawing: circle 1, placed.
  ASSERT_TRUE(WriteBytes(QStringLiteral("geometry.dat"), "1 Circle 1 0 0\r\n"));
  const StoreState before = Store();
  OtherCopyLockHolder other("geometry.dat");  // its workspace is loaded
  ASSERT_TRUE(other.Held());
  int quits = 0;
  Windows::Instance().SetQuit([&] { ++quits; });
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);

  // From the main menu: the menu stays, the workspace does not load.
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Corvalen"));
  EXPECT_EQ(Messages().shown[0].text, kInUse);
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});

  // From a calculator's Navigate menu: the calculator stays.
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command1")), Qt::LeftButton);
  auto* form1 = Windows::Instance().Get<CalcWindow>(QStringLiteral("Form1"));
  ASSERT_NE(form1, nullptr);
  Trigger(form1, "Geometry");
  ASSERT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Messages().LastText(), kInUse);
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form1")});
  EXPECT_EQ(Store(), before);

  // This copy ends: the other's store stays as it was.
  menu->close();
  Settle();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(
      QDir().entryList(QDir::Files | QDir::Hidden, QDir::Name),
      (QStringList{QStringLiteral("alenr.ini"), QStringLiteral("geometry.dat"), QStringLiteral("geometry.dat.lock")}));

  // The other copy closed its workspace: it opens here again.
  other.Release();
  Windows::Instance().Reset();
  Messages().Clear();
  auto* form17 = Windows::Instance().Show(QStringLiteral("Form17"));
  ASSERT_NE(form17, nullptr);
  EXPECT_TRUE(Messages().shown.isEmpty());
  // Held while loaded, and let go of at its unload.
  EXPECT_TRUE(QFile::exists(QStringLiteral("geometry.dat.lock")));
  form17->close();
  Settle();
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat.lock")));
}

// While this copy's workspace is loaded, another copy's lock of the store
// is not to be had.
TEST(WorkspaceOfThisCopy, HoldsTheStoresLockWhileLoaded) {
  auto* form17 = Windows::Instance().Show(QStringLiteral("Form17"));
  ASSERT_NE(form17, nullptr);
  SetFileLockWait(std::chrono::milliseconds(200));  // the other copy's
  {
    OtherCopyLockHolder other("geometry.dat");
    EXPECT_FALSE(other.Held());
  }
  SetFileLockWait(std::chrono::milliseconds(0));
  Windows::Instance().Unload(form17);
  Settle();
  OtherCopyLockHolder other("geometry.dat");
  EXPECT_TRUE(other.Held());
}

// The lock goes with the store: the workspace's Exit lets go of both, and
// the workspace takes the lock again when it shows again, from the main menu
// as from a calculator's Navigate menu.
TEST(WorkspaceOfThisCopy, LetsGoOfTheStoresLockAtExitAndTakesItAgainWhenShown) {
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* geometry = Child<QPushButton>(menu, QStringLiteral("Command8"));
  QTest::mouseClick(geometry, Qt::LeftButton);
  auto* form17 = Windows::Instance().Get<CalcWindow>(QStringLiteral("Form17"));
  ASSERT_NE(form17, nullptr);
  EXPECT_FALSE(OtherCopyTakesLock("geometry.dat"));

  const std::pair<const char*, std::function<void()>> showings[] = {
      {"main menu", [&] { QTest::mouseClick(geometry, Qt::LeftButton); }},
      {"Navigate menu",
       [&] {
         QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command1")), Qt::LeftButton);
         Trigger(Windows::Instance().Get<CalcWindow>(QStringLiteral("Form1")), "Geometry");
       }},
  };
  for (const auto& [by, showAgain] : showings) {
    SCOPED_TRACE(by);
    Trigger(form17, "Exit");
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
    EXPECT_TRUE(OtherCopyTakesLock("geometry.dat"));
    showAgain();
    EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), form17);
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form17")});
    EXPECT_TRUE(Messages().shown.isEmpty());
    EXPECT_FALSE(OtherCopyTakesLock("geometry.dat"));
  }
}

// Closed by its Exit, the workspace of this copy stays closed while another
// copy has the workspace of the folder open: it says so, as when it is
// opened the first time, and nothing of this copy touches the other's store,
// at the end of this copy neither.
TEST(WorkspaceOfThisCopy, ClosedStaysClosedWhileAnotherCopyHasTheFolder) {
  int quits = 0;
  Windows::Instance().SetQuit([&] { ++quits; });
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  auto* form17 = Windows::Instance().Get<CalcWindow>(QStringLiteral("Form17"));
  ASSERT_NE(form17, nullptr);
  Trigger(form17, "Exit");
  OtherCopyLockHolder other("geometry.dat");
  ASSERT_TRUE(other.Held());
  ASSERT_TRUE(WriteBytes(QStringLiteral("geometry.dat"), "1 Circle 1 0 0\r\n"));
  const StoreState before = Store();

  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, kInUse);
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});

  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command1")), Qt::LeftButton);
  Trigger(Windows::Instance().Get<CalcWindow>(QStringLiteral("Form1")), "Geometry");
  ASSERT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Messages().LastText(), kInUse);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form1")});
  EXPECT_EQ(Store(), before);

  // Nothing asked about the other's drawing either.
  menu->close();
  Settle();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Store(), before);
}

// A store left by a copy that ended without closing its workspace is none
// of this copy's drawing: the workspace shows again as its Exit left it,
// empty and without a store.
TEST(WorkspaceOfThisCopy, ShownAgainLeavesNoStoreOfACopyThatEnded) {
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Show(QStringLiteral("Form17")));
  ASSERT_NE(form17, nullptr);
  Trigger(form17, "Exit");
  {
    OtherCopyLockHolder other("geometry.dat");
    ASSERT_TRUE(other.Held());
    ASSERT_TRUE(WriteBytes(QStringLiteral("geometry.dat"), "1 Circle 1 0 0\r\n"));
  }
  ASSERT_EQ(Windows::Instance().Show(QStringLiteral("Form17")), form17);
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 0);
  EXPECT_FALSE(OtherCopyTakesLock("geometry.dat"));
}

// A lock file of the store that no copy holds and this copy can't take, left
// in a folder shared by users: it gives way to a fresh one, and the
// workspace opens.
struct StaleStoreLock {
  const char* name;
  std::function<void()> put;  // GTEST_SKIP where it can't be made
};
void PrintTo(const StaleStoreLock& c, std::ostream* os) { *os << c.name; }

class WorkspaceBesideAStaleLockFile : public testing::TestWithParam<StaleStoreLock> {};

TEST_P(WorkspaceBesideAStaleLockFile, Opens) {
  ASSERT_EQ(::chmod(".", 0777), 0);
  GetParam().put();
  if (IsSkipped() || HasFatalFailure()) return;
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  auto* form17 = Windows::Instance().Loaded(QStringLiteral("Form17"));
  ASSERT_NE(form17, nullptr);
  // The workspace's own lock file, open to every user, gone when it closes.
  struct stat st {};
  ASSERT_EQ(::lstat("geometry.dat.lock", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  Windows::Instance().Unload(form17);
  Settle();
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat.lock")));
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, WorkspaceBesideAStaleLockFile,
    testing::Values(
        // A pipe, which no user, root neither, takes for a lock file.
        StaleStoreLock{"APipeOfAnotherUser",
                       [] {
                         ASSERT_EQ(::mkfifo("geometry.dat.lock", 0600), 0);
                         if (MayBeAnotherUser()) {
                           ASSERT_EQ(::chown("geometry.dat.lock", kAnotherUser, kAnotherUser), 0);
                         }
                       }},
        // A plain file this user may not open (root may open any).
        StaleStoreLock{"AFileThisUserMayNotOpen",
                       [] {
                         if (::geteuid() == 0) GTEST_SKIP() << "root may open any file";
                         ASSERT_TRUE(WriteBytes(QStringLiteral("geometry.dat.lock"), ""));
                         ASSERT_EQ(::chmod("geometry.dat.lock", 0), 0);
                       }}),
    [](const testing::TestParamInfo<StaleStoreLock>& info) { return std::string(info.param.name); });

// What stands where the store's lock file belongs and can't give way to a
// fresh one: a folder, which no copy removes, or, in a sticky folder,
// another user's link or a lock file of theirs that no program holds and
// this user may not open. Nothing was written: the workspace says that it
// can't open, which file of whom stands in the way and that it has to be
// removed, and stays closed; what stands there stays.
struct LockInTheWay {
  const char* name;
  mode_t folder;
  std::function<int()> put;  // as the other user
  const char* told;          // what the message names
  bool ownersLink = false;   // the folder's owner made the store's name a link
};
void PrintTo(const LockInTheWay& c, std::ostream* os) { *os << c.name; }

class WorkspaceBesideALockFileItCantReplace : public testing::TestWithParam<LockInTheWay> {};

TEST_P(WorkspaceBesideALockFileItCantReplace, SaysSoAndStaysClosed) {
  const LockInTheWay& c = GetParam();
  if (!MayBeAnotherUser() && (c.folder & S_ISVTX)) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", c.folder), 0);
  if (c.ownersLink) {
    ASSERT_EQ(::symlink("precious.txt", "geometry.dat"), 0);
  }
  {
    ChildProcess other(c.put, kAnotherUser);
    ASSERT_EQ(other.Wait(), 0);
  }
  struct stat before {};
  ASSERT_EQ(::lstat("geometry.dat.lock", &before), 0);
  const ActingAs nobody(kNobody);
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  ASSERT_EQ(Messages().shown.size(), 1);
  const QString told = Messages().shown[0].text;
  EXPECT_TRUE(told.startsWith(QStringLiteral("The geometry workspace can't open here"))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("not written"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("it has to be removed"))) << told.toStdString();
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
  struct stat after {};
  ASSERT_EQ(::lstat("geometry.dat.lock", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, WorkspaceBesideALockFileItCantReplace,
    testing::Values(
        LockInTheWay{"AFolder", 0777, [] { return ::mkdir("geometry.dat.lock", 0755); },
                     "a folder \"geometry.dat.lock\" of the user "},
        // The lock lies beside the store's own name, never beside what a
        // link there names: the message names the lock file in the way.
        LockInTheWay{"AFolderBesideTheFolderOwnersLink", 0777, [] { return ::mkdir("geometry.dat.lock", 0755); },
                     "a folder \"geometry.dat.lock\" of the user ", true},
        LockInTheWay{"AnotherUsersLinkInAStickyFolder", 01777,
                     [] { return ::symlink("elsewhere.lock", "geometry.dat.lock"); },
                     "a link \"geometry.dat.lock\" of the user number 54321 to \"elsewhere.lock\" stands where"},
        LockInTheWay{"AnotherUsersLockFileThisUserMayNotOpenInAStickyFolder", 01777,
                     [] {
                       const int fd = ::open("geometry.dat.lock", O_WRONLY | O_CREAT | O_EXCL, 0600);
                       return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                     },
                     "its lock file \"geometry.dat.lock\", which belongs to the user number 54321, is held by no "
                     "program"}),
    [](const testing::TestParamInfo<LockInTheWay>& info) { return std::string(info.param.name); });

// --- Another user's file at the store's name -------------------------------------

// A drawing of another user's own: circle 1 of diameter 3 at (7, 7).
std::string Theirs() {
  geometry::EntityRecord circle =
      geometry::CircleRecord(geometry::NumberField(3), geometry::TypedField("7"), geometry::TypedField("7"));
  circle.number = 1;
  return geometry::WriteEntityRecord(circle) + "\r\n";
}

// Run as the other user: a file of theirs, open to all, made at `name` only
// where nothing bears it; 0 when made.
int PlantTheirs(const char* name = "geometry.dat") {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd < 0) return 1;
  const std::string bytes = Theirs();
  const bool ok = ::fchmod(fd, 0666) == 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  return ::close(fd) == 0 && ok ? 0 : 2;
}

// Run as the other user: a file of theirs put in the place of the store by
// a rename; 0 when done.
int ReplaceTheStore() { return PlantTheirs("theirs.tmp") || ::rename("theirs.tmp", "geometry.dat"); }

// `body` in a child process as `uid`: its exit code.
int As(uid_t uid, std::function<int()> body) {
  ChildProcess other(std::move(body), uid);
  return other.Wait();
}

// What the workspace says of a file of `whose` in the place of its store.
QString ReplacedBy(const char* whose) {
  return QStringLiteral("The workspace's drawing \"geometry.dat\" in the folder \"%1\" was replaced from outside the "
                        "program: the file \"geometry.dat\", which belongs to %2, now bears its name. The workspace "
                        "reads nothing of it and writes nothing into it, and removes no file of another user's; it has "
                        "to be removed by its user or the folder's owner, and File > New then starts a new drawing.")
      .arg(QDir::currentPath(), QString::fromLatin1(whose));
}

uid_t OwnerOfStore() {
  struct stat st {};
  return ::lstat("geometry.dat", &st) == 0 ? st.st_uid : uid_t(-1);
}

// "&Place It" of a circle of diameter 1 at (x, 1).
void PlaceCircle(geometry::Form17* form17, const char* x = "1") {
  form17->ToolbarButton(QStringLiteral("Circle"))->trigger();
  Box(form17, "Text3")->setText(QStringLiteral("1"));
  Box(form17, "Text1")->setText(QString::fromLatin1(x));
  Box(form17, "Text2")->setText(QStringLiteral("1"));
  Click(form17, "Command1");
}

// The workspace opened from the main menu (`menu`, where given), and a
// circle placed in it; none where it did not open, or said anything.
geometry::Form17* WorkspaceWithACircle(Form11** menu = nullptr) {
  Form11* started = StartMainMenu();
  if (menu) *menu = started;
  if (!started) return nullptr;
  QTest::mouseClick(Child<QPushButton>(started, QStringLiteral("Command8")), Qt::LeftButton);
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  if (form17) PlaceCircle(form17);
  return form17 && form17->Store().tables().EntityTotal() == 1 && Messages().shown.isEmpty() ? form17 : nullptr;
}

// No circle of the other user's drawing among the workspace's entities.
bool DrawsNothingOfTheirs(geometry::Form17* form17) {
  for (const auto& c : form17->Store().tables().CircleData)
    if (c.radius == 1.5) return false;
  return true;
}

// What another user put at the store's name, or left there: a store of
// their copy, killed with its workspace open (its lock file, held by no
// one, stays beside it), or a file of theirs of any kind. The workspace
// removes only a store that a copy of this user's program can have left,
// as the shut-down does: anything else stays as its user made it, in a
// folder this user may write into as in a sticky one, whichever way the
// workspace opens. The workspace stays closed, without a drawing, and says
// once each time which file of whom stands in the way; it says that a copy
// of the program can have left it only where one can have (a store of a
// copy that ended leaves its lock file), never of a file that is no store.
enum class SharedFolder {
  OpenToAll,  // 0777
  OfAGroup,   // 2775, of the other user's group, which this user is in
  WithAnAcl,  // 0755 and an ACL entry for each of the two users
  Sticky,     // 1777
};
enum class PutThere { KilledCopysStore, PlainFile, LargeFile, Pipe, Link, SecondNameOfAThirdUsersFile };

struct OthersAtTheName {
  const char* name;
  SharedFolder folder;
  PutThere what;
  bool afterExit;  // the workspace was open here before, and closed by its Exit
};
void PrintTo(const OthersAtTheName& c, std::ostream* os) { *os << c.name; }

constexpr unsigned kAnyId = 0xFFFFFFFF;
// The system's user bin, of the group bin.
constexpr uid_t kBin = 2;

// What stands at the store's name, and what its link names or its other
// name holds: all that a removal or a write would change.
struct AtTheName {
  struct stat st {};
  bool stands = false;
  std::string bytes;  // of a plain file, or of the third user's file
  std::string linksTo;
  bool operator==(const AtTheName& o) const {
    return stands == o.stands && st.st_ino == o.st.st_ino && st.st_mode == o.st.st_mode &&
           st.st_uid == o.st.st_uid && st.st_size == o.st.st_size && st.st_nlink == o.st.st_nlink &&
           bytes == o.bytes && linksTo == o.linksTo;
  }
};

AtTheName WhatStandsAtTheName() {
  AtTheName at;
  at.stands = ::lstat("geometry.dat", &at.st) == 0;
  if (at.stands && S_ISREG(at.st.st_mode)) at.bytes = FileBytes(QStringLiteral("geometry.dat")).toStdString();
  if (at.stands && S_ISLNK(at.st.st_mode)) {
    char to[256] = {};
    const ssize_t n = ::readlink("geometry.dat", to, sizeof to - 1);
    at.linksTo.assign(to, n > 0 ? size_t(n) : 0);
  }
  return at;
}

class AnotherUsersFileAtTheStoresName : public testing::TestWithParam<OthersAtTheName> {};

TEST_P(AnotherUsersFileAtTheStoresName, StaysAndIsNamedWithItsUser) {
  const OthersAtTheName& c = GetParam();
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  // In a folder of a group, the other user is one whose groups the system
  // knows (bin, of the group bin), so that the program may tell that user
  // may write there: a lock file of a user who may not would be no lock.
  const uid_t planter = c.folder == SharedFolder::OfAGroup ? kBin : kAnotherUser;
  std::vector<gid_t> groups;
  switch (c.folder) {
    case SharedFolder::OpenToAll:
      ASSERT_EQ(::chmod(".", 0777), 0);
      break;
    case SharedFolder::OfAGroup:
      ASSERT_EQ(::chown(".", 0, kBin), 0);
      ASSERT_EQ(::chmod(".", 02775), 0);
      groups = {kBin};
      break;
    case SharedFolder::WithAnAcl: {
      ASSERT_EQ(::chmod(".", 0755), 0);
      const std::string acl = Acl({{0x01, 7, kAnyId}, {0x02, 7, kNobody}, {0x02, 7, kAnotherUser},
                                   {0x04, 5, kAnyId}, {0x10, 7, kAnyId}, {0x20, 5, kAnyId}});
      if (::setxattr(".", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs";
      break;
    }
    case SharedFolder::Sticky:
      ASSERT_EQ(::chmod(".", 01777), 0);
      break;
  }
  // The third user's file that the other user gives a second name.
  if (c.what == PutThere::SecondNameOfAThirdUsersFile) {
    ASSERT_TRUE(WriteBytes(QStringLiteral("daemons.txt"), "daemon's own\r\n"));
    ASSERT_EQ(::chown("daemons.txt", kDaemon, kDaemon), 0);
    ASSERT_EQ(::chmod("daemons.txt", 0666), 0);
  }
  const ActingAs nobody(kNobody, groups);
  ASSERT_TRUE(nobody.Acting());
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* geometry = Child<QPushButton>(menu, QStringLiteral("Command8"));
  if (c.afterExit) {
    QTest::mouseClick(geometry, Qt::LeftButton);
    Trigger(Windows::Instance().Get<CalcWindow>(QStringLiteral("Form17")), "Exit");
    ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  }
  {
    ChildProcess other(
        [&c] {
          switch (c.what) {
            case PutThere::KilledCopysStore: {
              // Its workspace open, a circle placed, killed.
              const FileLock lock("geometry.dat");
              if (!lock || WriteWorkingFile("geometry.dat", {" 1  0  0  1 Circle"}) != FileError::None) return 1;
              ::_exit(0);
            }
            case PutThere::PlainFile:
              return PlantTheirs();
            case PutThere::LargeFile: {
              const int fd = ::open("geometry.dat", O_WRONLY | O_CREAT | O_EXCL, 0644);
              return fd >= 0 && ::ftruncate(fd, 3 * 1024 * 1024) == 0 && ::close(fd) == 0 ? 0 : 1;
            }
            case PutThere::Pipe:
              return ::mkfifo("geometry.dat", 0644);
            case PutThere::Link:
              return PlantTheirs("precious.txt") != 0 || ::symlink("precious.txt", "geometry.dat") != 0 ? 1 : 0;
            case PutThere::SecondNameOfAThirdUsersFile:
              return ::link("daemons.txt", "geometry.dat");
          }
          return 1;
        },
        planter);
    ASSERT_EQ(other.Wait(), 0);
  }
  const AtTheName before = WhatStandsAtTheName();
  ASSERT_TRUE(before.stands);
  const std::string daemons = c.what == PutThere::SecondNameOfAThirdUsersFile ? Bytes("daemons.txt") : "";
  const std::string precious = c.what == PutThere::Link ? Bytes("precious.txt") : "";
  const QString whose = c.what == PutThere::SecondNameOfAThirdUsersFile ? QStringLiteral("the user \"daemon\"")
                        : planter == kBin                               ? QStringLiteral("the user \"bin\"")
                                                                        : QStringLiteral("the user number 54321");

  for (int asked = 1; asked <= 2; ++asked) {
    SCOPED_TRACE(asked);
    QTest::mouseClick(geometry, Qt::LeftButton);
    ASSERT_EQ(Messages().shown.size(), asked);
    const QString told = Messages().shown.last().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The geometry workspace can't open here: "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"geometry.dat\"")) && told.contains(whose)) << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("ended while its workspace was open")),
              c.what == PutThere::KilledCopysStore)
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("left by a copy"))) << told.toStdString();
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
    auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
    EXPECT_TRUE(!form17 || form17->Store().tables().EntityTotal() == 0);
    EXPECT_TRUE(WhatStandsAtTheName() == before);
  }
  // Nor does the shut-down remove it.
  menu->close();
  Settle();
  EXPECT_EQ(Messages().shown.size(), 2) << Messages().LastText().toStdString();
  EXPECT_TRUE(WhatStandsAtTheName() == before);
  if (!daemons.empty()) {
    EXPECT_EQ(Bytes("daemons.txt"), daemons);
  }
  if (!precious.empty()) {
    EXPECT_EQ(Bytes("precious.txt"), precious);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, AnotherUsersFileAtTheStoresName,
    testing::Values(
        OthersAtTheName{"KilledCopysStoreInAFolderOpenToAll", SharedFolder::OpenToAll, PutThere::KilledCopysStore,
                        false},
        OthersAtTheName{"KilledCopysStoreInAFolderOpenToAllAfterItsExit", SharedFolder::OpenToAll,
                        PutThere::KilledCopysStore, true},
        OthersAtTheName{"KilledCopysStoreInAGroupFolder", SharedFolder::OfAGroup, PutThere::KilledCopysStore, false},
        OthersAtTheName{"KilledCopysStoreInAStickyFolder", SharedFolder::Sticky, PutThere::KilledCopysStore, false},
        OthersAtTheName{"KilledCopysStoreInAStickyFolderAfterItsExit", SharedFolder::Sticky,
                        PutThere::KilledCopysStore, true},
        OthersAtTheName{"PlainFileInAFolderOpenToAll", SharedFolder::OpenToAll, PutThere::PlainFile, false},
        OthersAtTheName{"PlainFileInAnAclFolderAfterItsExit", SharedFolder::WithAnAcl, PutThere::PlainFile, true},
        OthersAtTheName{"PlainFileInAStickyFolderAfterItsExit", SharedFolder::Sticky, PutThere::PlainFile, true},
        OthersAtTheName{"LargeFileInAFolderOpenToAll", SharedFolder::OpenToAll, PutThere::LargeFile, false},
        OthersAtTheName{"LargeFileInAnAclFolderAfterItsExit", SharedFolder::WithAnAcl, PutThere::LargeFile, true},
        OthersAtTheName{"PipeInAGroupFolder", SharedFolder::OfAGroup, PutThere::Pipe, false},
        OthersAtTheName{"PipeInAFolderOpenToAllAfterItsExit", SharedFolder::OpenToAll, PutThere::Pipe, true},
        OthersAtTheName{"LinkInAnAclFolder", SharedFolder::WithAnAcl, PutThere::Link, false},
        OthersAtTheName{"LinkInAFolderOpenToAllAfterItsExit", SharedFolder::OpenToAll, PutThere::Link, true},
        OthersAtTheName{"SecondNameOfAThirdUsersFileInAFolderOpenToAll", SharedFolder::OpenToAll,
                        PutThere::SecondNameOfAThirdUsersFile, false},
        OthersAtTheName{"SecondNameOfAThirdUsersFileInAGroupFolderAfterItsExit", SharedFolder::OfAGroup,
                        PutThere::SecondNameOfAThirdUsersFile, true}),
    [](const testing::TestParamInfo<OthersAtTheName>& info) { return std::string(info.param.name); });

// A program plants a file at the store's name at the moment the workspace
// has removed what stood there and puts its own store in place: once, or
// at every try. The workspace never takes it for its store. A file of
// another user's stays as its user made it, in a folder open to all as in a
// sticky one: the workspace stays closed and says once whose file took the
// name, and that no copy of the program left it. Only one that a copy of
// this user's program can have left goes, as at the shut-down, and the
// workspace opens on a store of its own.
struct TakenCase {
  const char* name;
  mode_t folder;
  uid_t planter;
  bool atEveryTry;
  bool opens;
};
void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

class StoreNameTakenWhileTheWorkspaceOpens : public testing::TestWithParam<TakenCase> {};

TEST_P(StoreNameTakenWhileTheWorkspaceOpens, NeverOpensOnTheirFile) {
  const TakenCase& c = GetParam();
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", c.folder), 0);
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  int planted = 0;
  SetOwnFileStepHook([&](std::string_view) {
    if (planted > 0 && !c.atEveryTry) return;
    ChildProcess other([] { return PlantTheirs(); }, c.planter);
    if (other.Wait() == 0) ++planted;
  });
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  SetOwnFileStepHook(nullptr);
  ASSERT_GT(planted, 0);
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  if (c.opens) {
    ASSERT_NE(form17, nullptr);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(OwnerOfStore(), kNobody);
    PlaceCircle(form17);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
    EXPECT_EQ(OwnerOfStore(), kNobody);
    return;
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  const QString told = Messages().shown[0].text;
  EXPECT_TRUE(told.startsWith(QStringLiteral(
      "The geometry workspace can't open here: the file \"geometry.dat\", which belongs to the user number 54321, "
      "took the name of the workspace's drawing in the folder \"")))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("while the workspace opened, so no copy of the program left it.")))
      << told.toStdString();
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
  EXPECT_TRUE(!form17 || form17->Store().tables().EntityTotal() == 0);
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());
}

INSTANTIATE_TEST_SUITE_P(
    Workspace, StoreNameTakenWhileTheWorkspaceOpens,
    testing::Values(TakenCase{"InAStickyFolder", 01777, kAnotherUser, false, false},
                    TakenCase{"InAFolderOpenToAll", 0777, kAnotherUser, false, false},
                    TakenCase{"InAFolderOpenToAllAtEveryTry", 0777, kAnotherUser, true, false},
                    TakenCase{"ByThisUserInAFolderOpenToAll", 0777, kNobody, false, true}),
    [](const testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

// The same by timing, as another user's program would try it: it watches
// for the store's lock file and plants its file the moment the lock file
// appears, time after time. Whichever way each try goes, none of the
// drawing is written into that file, nothing of it is drawn, and where the
// workspace stays closed it says whose file stands in the way, and never
// that a copy of the program left it.
class StorePlantedWhenItsLockAppears : public testing::TestWithParam<mode_t> {};

TEST_P(StorePlantedWhenItsLockAppears, NeverGetsTheDrawing) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", GetParam()), 0);
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* geometry = Child<QPushButton>(menu, QStringLiteral("Command8"));
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE(attempt);
    ::unlink("geometry.dat");
    ::unlink("geometry.dat.lock");
    Messages().Clear();
    Signal watching;
    ChildProcess other(
        [&watching] {
          watching.Say('w');
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          struct stat st {};
          while (::lstat("geometry.dat.lock", &st) != 0)
            if (std::chrono::steady_clock::now() > until) return 3;
          return PlantTheirs();
        },
        kAnotherUser);
    ASSERT_EQ(watching.Hear(), 'w');
    const ActingAs nobody(kNobody);
    QTest::mouseClick(geometry, Qt::LeftButton);
    auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
    if (form17 && form17->isVisible()) {
      EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
      PlaceCircle(form17);
      EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
      EXPECT_TRUE(DrawsNothingOfTheirs(form17));
    } else {
      ASSERT_EQ(Messages().shown.size(), 1);
      const QString told = Messages().shown[0].text;
      EXPECT_TRUE(told.contains(QStringLiteral("\"geometry.dat\", which belongs to the user number 54321,")))
          << told.toStdString();
      EXPECT_FALSE(told.contains(QStringLiteral("left by a copy"))) << told.toStdString();
    }
    EXPECT_GE(other.Wait(), 0) << "the other user's program died, or hung";
    // Their file, where it stands, is as they made it.
    if (OwnerOfStore() == kAnotherUser) {
      EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());
    }
    if (form17) Windows::Instance().Unload(form17);
    Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Workspace, StorePlantedWhenItsLockAppears, testing::Values(01777, 0777),
                         [](const testing::TestParamInfo<mode_t>& info) {
                           return std::string(info.param & S_ISVTX ? "InAStickyFolder" : "InAFolderOpenToAll");
                         });

// In a folder open to all, another user puts a file of theirs in the place
// of the workspace's store while the workspace is open. The workspace reads
// nothing of it, writes nothing into it and does not remove it: the next
// command that uses the store says once what took the store's place and
// whose it is, the ones after that beep, File > New too; what that user
// then writes into their file is never drawn; and once that user has
// removed it, File > New starts a drawing in a store of the workspace's
// own.
TEST(StoreReplacedWhileTheWorkspaceIsOpen, IsNeitherReadNorWritten) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", 0777), 0);
  const ActingAs nobody(kNobody);
  auto* form17 = WorkspaceWithACircle();
  ASSERT_NE(form17, nullptr) << Messages().LastText().toStdString();

  const auto asThem = [](std::function<int()> body) { return As(kAnotherUser, std::move(body)); };
  ASSERT_EQ(asThem(ReplaceTheStore), 0);
  PlaceCircle(form17, "2");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text, ReplacedBy("the user number 54321"));
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);

  // Told once: the commands after it beep.
  ASSERT_EQ(asThem([] {
              const int fd = ::open("geometry.dat", O_WRONLY | O_APPEND);
              const std::string more = Theirs();
              const bool ok = fd >= 0 && ::write(fd, more.data(), more.size()) == ssize_t(more.size());
              return ok && ::close(fd) == 0 ? 0 : 1;
            }),
            0);
  PlaceCircle(form17, "3");
  Trigger(form17, "MM");
  EXPECT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().beeps, 3);
  EXPECT_TRUE(Item(form17, "InchTo")->isChecked());
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
  EXPECT_TRUE(DrawsNothingOfTheirs(form17));
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs() + Theirs());

  // File > New removes no file of theirs: told already, it beeps.
  Trigger(form17, "NewGeo");
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(Messages().beeps, 4);
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs() + Theirs());

  // Their file gone: a new drawing, in a store of its own.
  ASSERT_EQ(asThem([] { return ::unlink("geometry.dat"); }), 0);
  Trigger(form17, "NewGeo");
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(OwnerOfStore(), kNobody);
  PlaceCircle(form17);
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
  EXPECT_EQ(OwnerOfStore(), kNobody);
}

// In a folder open to all, nobody puts a file of theirs in the place of the
// store of root's workspace while it is open. File > New, and File > Open of
// a drawing, remove no file of another user's, root's neither: the first
// says what stands there and whose it is, and that its user or the
// folder's owner has to remove it; once, and then it beeps. Once its user
// has removed it, the command starts its drawing in a store of the
// workspace's own.
class AnotherUsersFileInTheStoresPlace : public testing::TestWithParam<const char*> {};

TEST_P(AnotherUsersFileInTheStoresPlace, StaysAndIsNamedByANewDrawing) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", 0777), 0);
  ASSERT_TRUE(WriteBytes(QStringLiteral("mine.geo"), QByteArray("I\r\n") + QByteArray::fromStdString(Theirs())));
  auto* form17 = WorkspaceWithACircle();
  ASSERT_NE(form17, nullptr) << Messages().LastText().toStdString();
  ASSERT_EQ(As(kNobody, ReplaceTheStore), 0);

  const std::string command = GetParam();
  const auto run = [&] {
    if (command == "OpenIt") Dialogs().openAnswers << QDir::current().filePath(QStringLiteral("mine.geo"));
    Trigger(form17, command.c_str());
  };
  for (int asked = 1; asked <= 2; ++asked) {
    SCOPED_TRACE(asked);
    run();
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().shown[0].text, ReplacedBy("the user \"nobody\""));
    EXPECT_EQ(Messages().beeps, asked);
    EXPECT_EQ(OwnerOfStore(), kNobody);
    EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());
  }

  ASSERT_EQ(As(kNobody, [] { return ::unlink("geometry.dat"); }), 0);
  run();
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(OwnerOfStore(), 0u);
  EXPECT_EQ(form17->Store().tables().EntityTotal(), command == "OpenIt" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Workspace, AnotherUsersFileInTheStoresPlace, testing::Values("NewGeo", "OpenIt"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Closed by its Exit and shown again, the workspace has no store until a
// command makes one. A file that another user puts at the store's name
// meanwhile is none of the workspace's: the first command that would make
// the store (Place It, File > New, File > Open) names it and its user once,
// in the one wording of the opening, a link as a file, and neither removes
// it nor writes into it (nor through it); the commands after that beep, and
// nothing of it is drawn. Once its user has removed it, the workspace makes
// its store again.
struct CommandOnTheirs {
  const char* command;
  bool link;  // a link to a file of theirs; else the file itself
};
void PrintTo(const CommandOnTheirs& c, std::ostream* os) { *os << c.command << (c.link ? " on a link" : ""); }
std::string CommandOnTheirsName(const testing::TestParamInfo<CommandOnTheirs>& info) {
  return std::string(info.param.command) + (info.param.link ? "OnALink" : "");
}

class FilePutAfterTheWorkspacesExit : public testing::TestWithParam<CommandOnTheirs> {};

TEST_P(FilePutAfterTheWorkspacesExit, IsNamedOnceAndStaysAsItsUserMadeIt) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", 0777), 0);
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(WriteBytes(QStringLiteral("mine.geo"), QByteArray("I\r\n") + QByteArray::fromStdString(Theirs())));
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* geometry = Child<QPushButton>(menu, QStringLiteral("Command8"));
  QTest::mouseClick(geometry, Qt::LeftButton);
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  ASSERT_NE(form17, nullptr);
  Trigger(form17, "Exit");
  QTest::mouseClick(geometry, Qt::LeftButton);
  ASSERT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form17")});
  ASSERT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  const auto asThem = [](std::function<int()> body) {
    ChildProcess other(std::move(body), kAnotherUser);
    return other.Wait();
  };
  const bool link = GetParam().link;
  ASSERT_EQ(asThem([link] {
              if (!link) return PlantTheirs();
              return PlantTheirs("theirs.txt") != 0 || ::symlink("theirs.txt", "geometry.dat") != 0 ? 1 : 0;
            }),
            0);

  const std::string command = GetParam().command;
  if (command == "OpenIt") Dialogs().openAnswers << QDir::current().filePath(QStringLiteral("mine.geo"));
  if (command == "PlaceIt") {
    PlaceCircle(form17);
  } else {
    Trigger(form17, command.c_str());
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  const QString told = Messages().shown[0].text;
  EXPECT_TRUE(told.contains(QString::fromLatin1(link ? "a link" : "the file") +
                            QStringLiteral(" \"geometry.dat\", which belongs to the user number 54321, took the name "
                                           "of the workspace's drawing")))
      << told.toStdString();
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());

  // Told once: the commands after it beep.
  const int beeps = Messages().beeps;
  PlaceCircle(form17, "2");
  Trigger(form17, "NewGeo");
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(Messages().beeps, beeps + 2);
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 0);
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());

  // Their file gone, the workspace's store is made again.
  ASSERT_EQ(asThem([] { return ::unlink("geometry.dat"); }), 0);
  PlaceCircle(form17);
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
  EXPECT_EQ(OwnerOfStore(), kNobody);
  if (link) {
    EXPECT_EQ(FileBytes(QStringLiteral("theirs.txt")).toStdString(), Theirs());
  }
}

INSTANTIATE_TEST_SUITE_P(Workspace, FilePutAfterTheWorkspacesExit,
                         testing::Values(CommandOnTheirs{"PlaceIt", false}, CommandOnTheirs{"NewGeo", false},
                                         CommandOnTheirs{"OpenIt", false}, CommandOnTheirs{"PlaceIt", true},
                                         CommandOnTheirs{"NewGeo", true}),
                         CommandOnTheirsName);

// The workspace has said that it reads nothing of another user's file that
// took its store's place, and writes nothing into it: the file stays at the
// shut-down too, whichever command met it first. A link in its place is
// told as such a file, in the same words.
class FileInTheStoresPlace : public testing::TestWithParam<CommandOnTheirs> {};

TEST_P(FileInTheStoresPlace, IsNamedFirstAndStaysAtTheShutDown) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as two users";
  ASSERT_EQ(::chmod(".", 0777), 0);
  int quits = 0;
  Windows::Instance().SetQuit([&] { ++quits; });
  const ActingAs nobody(kNobody);
  Form11* menu = nullptr;
  auto* form17 = WorkspaceWithACircle(&menu);
  ASSERT_NE(form17, nullptr) << Messages().LastText().toStdString();
  const bool link = GetParam().link;
  ChildProcess other(
      [link] {
        if (!link) return ReplaceTheStore() != 0;
        return PlantTheirs("theirs.txt") || ::symlink("theirs.txt", "theirs.tmp") ||
               ::rename("theirs.tmp", "geometry.dat");
      },
      kAnotherUser);
  ASSERT_EQ(other.Wait(), 0);

  const std::string command = GetParam().command;
  if (command == "PlaceIt") {
    PlaceCircle(form17, "2");
  } else {
    Trigger(form17, command.c_str());
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().shown[0].text.contains(
      QString::fromLatin1(link ? "a link" : "the file") +
      QStringLiteral(" \"geometry.dat\", which belongs to the user number 54321, now bears its name. The workspace "
                     "reads nothing of it and writes nothing into it")))
      << Messages().LastText().toStdString();
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);

  menu->close();
  Settle();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(OwnerOfStore(), kAnotherUser);
  EXPECT_EQ(FileBytes(QStringLiteral("geometry.dat")).toStdString(), Theirs());
}

INSTANTIATE_TEST_SUITE_P(Workspace, FileInTheStoresPlace,
                         testing::Values(CommandOnTheirs{"PlaceIt", false}, CommandOnTheirs{"NewGeo", false},
                                         CommandOnTheirs{"PlaceIt", true}),
                         CommandOnTheirsName);

// --- A folder the user may not write ----------------------------------------------

// Started in a folder the user may not write, the workspace opens and says
// once, as it opens, that it can keep no drawing or settings there and
// where to start the program instead. Nothing more is told: neither of its
// settings file nor at each "&Place It", which beeps.
TEST(WorkspaceInAFolderTheUserMayNotWrite, SaysSoOnceAsItOpens) {
  // As root, the user nobody in root's folder; otherwise this user, the
  // folder's write bits taken away for the test.
  ASSERT_EQ(::chmod(".", MayBeAnotherUser() ? 0755 : 0555), 0);
  struct Writable {
    ~Writable() { ::chmod(".", 0755); }
  } writableAfter;
  const ActingAs nobody(kNobody);
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  Messages().Clear();
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  ASSERT_NE(form17, nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form17")});
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text,
            QStringLiteral("The geometry workspace can keep no drawing or settings in the folder \"%1\": you may not "
                           "write in that folder. Please start the program in a folder you may write.")
                .arg(QDir::currentPath()));
  EXPECT_EQ(Messages().shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(Messages().beeps, 1);

  PlaceCircle(form17);
  PlaceCircle(form17, "2");
  EXPECT_EQ(Messages().shown.size(), 1) << Messages().LastText().toStdString();
  EXPECT_EQ(Messages().beeps, 3);
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 0);
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
}

// nobody's copy of the program was killed with its workspace open and a
// save of Mill.dat under way: its store and its two lock files, open to
// every user, stay in nobody's own folder, and daemon, who may not write
// there, takes the lock files' locks. They hold nothing back: nobody's
// workspace opens with no word of another copy, on a lock file that daemon
// may not write and whose lock daemon does not hold.
TEST(WorkspaceInTheUsersOwnFolder, OpensPastTheLocksOfAUserWhoMayNotWriteThere) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(".", 0755), 0);
  ASSERT_TRUE(WriteBytes(QStringLiteral("geometry.dat"), ""));
  ASSERT_EQ(::chown("geometry.dat", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("geometry.dat", 0644), 0);
  ASSERT_TRUE(LeaveLockFiles({"geometry.dat.lock", "Mill.dat.lock"}, kNobody));
  OtherProgramHolding daemonsStoreLock({"geometry.dat.lock"}, kDaemon);
  OtherProgramHolding daemonsMillLock({"Mill.dat.lock"}, kDaemon);
  ASSERT_TRUE(daemonsStoreLock.Held());
  ASSERT_TRUE(daemonsMillLock.Held());

  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  ASSERT_NE(form17, nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form17")});
  PlaceCircle(form17);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);

  // The lock file is nobody's alone, and daemon's megabyte goes elsewhere.
  struct stat st {};
  ASSERT_EQ(::lstat("geometry.dat.lock", &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_FALSE(daemonsStoreLock.WritesAMegabyteByName());
  ASSERT_EQ(::lstat("geometry.dat.lock", &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // The workspace holds the lock for real.
  EXPECT_FALSE(OtherCopyTakesLock("geometry.dat"));
  Windows::Instance().Unload(form17);
  Settle();
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat.lock")));
}

}  // namespace
}  // namespace corvalen::test
