// Two copies of the program started in one folder (two users of one shop
// folder): while one has the geometry workspace open, the other's workspace
// does not open there, and nothing of the other copy touches the working
// store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>

#include "geometry/workspace/form17.h"
#include "shell/calc_window.h"
#include "shell/conventions/text_file.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_support.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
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

// Another user's copy was killed with its workspace open: its store stays
// in the folder, that user's file, and its lock file, held by no one. The
// store goes before this copy's workspace writes anything, whichever way
// the workspace opens; where this user may not remove it (a sticky folder),
// the workspace stays closed and says once which file of whom stands in
// the way, and nothing of that drawing is shown.
struct LeftStoreCase {
  const char* name;
  mode_t folder;
  bool afterExit;  // the workspace was open here before, and closed by its Exit
};
void PrintTo(const LeftStoreCase& c, std::ostream* os) { *os << c.name; }

class StoreOfAnotherUsersKilledCopy : public testing::TestWithParam<LeftStoreCase> {};

TEST_P(StoreOfAnotherUsersKilledCopy, GoesOrKeepsTheWorkspaceClosed) {
  const LeftStoreCase& c = GetParam();
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chmod(".", c.folder), 0);
  const ActingAs nobody(kNobody);
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* geometry = Child<QPushButton>(menu, QStringLiteral("Command8"));
  if (c.afterExit) {
    QTest::mouseClick(geometry, Qt::LeftButton);
    Trigger(Windows::Instance().Get<CalcWindow>(QStringLiteral("Form17")), "Exit");
    ASSERT_TRUE(Messages().shown.isEmpty());
  }
  {
    // The other user's copy: its workspace open, a circle placed, killed.
    ChildProcess other(
        [] {
          const FileLock lock("geometry.dat");
          if (!lock || WriteWorkingFile("geometry.dat", {" 1  0  0  1 Circle"}) != FileError::None) return 1;
          ::_exit(99);
        },
        kAnotherUser);
    ASSERT_EQ(other.Wait(), 99);
  }
  const StoreState before = Store();
  ASSERT_FALSE(before.bytes.isEmpty());

  QTest::mouseClick(geometry, Qt::LeftButton);
  auto* form17 = qobject_cast<geometry::Form17*>(Windows::Instance().Loaded(QStringLiteral("Form17")));
  if (c.folder & S_ISVTX) {
    ASSERT_EQ(Messages().shown.size(), 1);
    const QString told = Messages().shown[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("\"geometry.dat\", which belongs to the user number 54321,")))
        << told.toStdString();
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
    EXPECT_TRUE(!form17 || form17->Store().tables().EntityTotal() == 0);
    EXPECT_EQ(Store(), before);
    // Asked again, it says so again, once.
    QTest::mouseClick(geometry, Qt::LeftButton);
    EXPECT_EQ(Messages().shown.size(), 2);
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
  } else {
    ASSERT_NE(form17, nullptr);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form17")});
    EXPECT_EQ(form17->Store().tables().EntityTotal(), 0);
    // This user's store now, which Place It writes.
    Box(form17, "Text3")->setText(QStringLiteral("1"));
    Box(form17, "Text1")->setText(QStringLiteral("1"));
    Box(form17, "Text2")->setText(QStringLiteral("1"));
    Click(form17, "Command1");
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(form17->Store().tables().EntityTotal(), 1);
    struct stat st {};
    ASSERT_EQ(::stat("geometry.dat", &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
  }
}

INSTANTIATE_TEST_SUITE_P(Workspace, StoreOfAnotherUsersKilledCopy,
                         testing::Values(LeftStoreCase{"InAFolderOpenToAll", 0777, false},
                                         LeftStoreCase{"InAFolderOpenToAllAfterItsExit", 0777, true},
                                         LeftStoreCase{"InAStickyFolder", 01777, false},
                                         LeftStoreCase{"InAStickyFolderAfterItsExit", 01777, true}),
                         [](const testing::TestParamInfo<LeftStoreCase>& info) { return std::string(info.param.name); });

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

// A folder in the lock file's place is no lock file, and no copy removes a
// user's folder: the workspace says so and does not open.
TEST(WorkspaceBesideAFolderInPlaceOfItsLockFile, SaysSoAndStaysClosed) {
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("geometry.dat.lock")));
  Form11* menu = StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().shown[0].text,
            QString::fromStdString(FileErrorMessage(FileError::StaleLock, "geometry.dat")));
  EXPECT_NE(Messages().shown[0].text.indexOf(QStringLiteral("a folder \"geometry.dat.lock\"")), -1);
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form17")), nullptr);
  EXPECT_EQ(VisibleWindows(), QStringList{QStringLiteral("Form11")});
  EXPECT_TRUE(QFileInfo(QStringLiteral("geometry.dat.lock")).isDir());
}

}  // namespace
}  // namespace corvalen::test
