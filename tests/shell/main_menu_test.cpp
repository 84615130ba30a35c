// The main menu's buttons, the windows and files they bring, and the
// shut-down.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/files/file_lock.h"
#include "shell/files/text_file.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/other_user.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

// Tests the main menu window by clicking it: each calculator button hides the menu and shows one
// named window, some buttons create or keep a data file in the working folder, and closing the
// menu by its exit button or its close box unloads every loaded window once, runs the quit hook
// once and removes "geometry.dat". Windows::Instance() is the registry all these tests share: they
// register windows in it, set its quit hook and read which windows are loaded. Each test starts
// with test::StartMainMenu, and test::Settle lets queued events run before the checks. The last
// group acts as other users in a shared folder to check which "geometry.dat" the shut-down
// removes.
const QByteArray kBoltDefaults = "Rounding = 4\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime = 3\r\nDirection = CCW\r\n";
// What the bolt circle window writes back when it unloads with its defaults.
const QByteArray kBoltWritten = "Rounding=4\r\nX+\r\nY+\r\nX-\r\nY-\r\nTime=  3\r\nDirection=  CCW\r\n";

// --- The calculator buttons -------------------------------------------------------

struct ButtonCase {
  // The objectName of the menu's QPushButton to click, found with test::Child.
  const char* button;
  // The name under which Windows::Instance() holds the calculator; it is also the test's name
  // suffix.
  const char* form;
  // The expected window title, compared exactly, so spaces count: the mill title has two before
  // "Mill".
  const char* caption;
};

// Gives gtest a readable name for the case in failure output, in place of a byte dump of the
// struct.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button << " " << c.form; }

class MenuButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(MenuButton, HidesTheMenuAndShowsItsCalculator) {
  const ButtonCase& c = GetParam();
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(test::Child<QPushButton>(menu, QString::fromUtf8(c.button)), Qt::LeftButton);
  test::Settle();

  // Loaded gives null for a window that was never created, hence the ASSERT before calc is used.
  Form* calc = Windows::Instance().Loaded(QString::fromUtf8(c.form));
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->windowTitle(), QString::fromUtf8(c.caption));
  // Only the calculator may be visible; the menu is hidden but still loaded, as the Form11 check
  // below shows.
  EXPECT_EQ(test::VisibleWindows(), QStringList{QString::fromUtf8(c.form)});
  EXPECT_TRUE(QTest::qWaitForWindowActive(calc));
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))) << "the menu stays loaded";
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuButton,
    testing::Values(ButtonCase{"Command1", "Form1", "Corvalen 3.0.5- Solutions To Right Triangles"},
                    ButtonCase{"Command2", "Form2", "Corvalen 3.0.5- Solutions To Oblique Triangles"},
                    ButtonCase{"Command3", "Form8", "Corvalen 3.0.5- Solutions To Bolt Circles"},
                    ButtonCase{"Command4", "Form12", "Corvalen 3.0.5- Solutions To Sine Plates"},
                    ButtonCase{"Command6", "Form16", "Corvalen 3.0.5- Solutions To Polygons"},
                    ButtonCase{"Command8", "Form17", "Corvalen 3.0.5- Geometry"},
                    ButtonCase{"Command7", "Form19", "Corvalen 3.0.5-  Mill Speeds and Feeds"}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.form); });

// --- Files the windows create when they load ----------------------------------------

struct LoadFileCase {
  const char* name;
  const char* button;
  const char* file;
  // With "-" nothing is written before the click, so the case sees what the window does when the
  // name is absent.
  QByteArray before;  // "-" for no file
  QByteArray after;
};

void PrintTo(const LoadFileCase& c, std::ostream* os) { *os << c.name; }

class LoadFile : public testing::TestWithParam<LoadFileCase> {};

TEST_P(LoadFile, IsCreatedOrKept) {
  const LoadFileCase& c = GetParam();
  const QString file = QString::fromUtf8(c.file);
  // Writes the starting content only for cases that give one.
  if (c.before != "-") {
    ASSERT_TRUE(test::WriteBytes(file, c.before));
  }
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(test::Child<QPushButton>(menu, QString::fromUtf8(c.button)), Qt::LeftButton);
  test::Settle();
  ASSERT_TRUE(QFile::exists(file));
  // Compared byte for byte, CRLF line ends included.
  EXPECT_EQ(test::FileBytes(file), c.after);
}

// Traced: a missing boltcirc.ini, or a short one of 2 lines where 7 are read, ends as
// kBoltDefaults, while a whole 7-line one is kept unchanged; geometry.dat ends empty whether it
// was missing or held a record; Mill.dat is created empty when missing and kept when present.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, LoadFile,
    testing::Values(LoadFileCase{"BoltSettingsMissing", "Command3", "boltcirc.ini", "-", kBoltDefaults},
                    LoadFileCase{"BoltSettingsShort", "Command3", "boltcirc.ini", "Rounding = 7\r\nX+\r\n",
                                 kBoltDefaults},
                    LoadFileCase{"BoltSettingsWhole", "Command3", "boltcirc.ini",
                                 "Rounding = 6\r\nA\r\nB\r\nC\r\nD\r\nTime = 12\r\nDirection = CW\r\n",
                                 "Rounding = 6\r\nA\r\nB\r\nC\r\nD\r\nTime = 12\r\nDirection = CW\r\n"},
                    LoadFileCase{"GeometryStoreMissing", "Command8", "geometry.dat", "-", ""},
                    LoadFileCase{"GeometryStoreEmptied", "Command8", "geometry.dat", " 1  0  0  1 Circle\r\n", ""},
                    LoadFileCase{"CuttingDataMissing", "Command7", "Mill.dat", "-", ""},
                    LoadFileCase{"CuttingDataKept", "Command7", "Mill.dat", "data\r\n", "data\r\n"}),
    [](const testing::TestParamInfo<LoadFileCase>& info) { return std::string(info.param.name); });

// --- Shut-down -------------------------------------------------------------------

// A window that counts its unloads and, like the calculators, asks for the
// main menu when it unloads.
class CountingWindow : public Form {
 public:
  // The name "Counting" matches the registration in ShutDown::SetUp; the line edit named "Text1"
  // is its central widget.
  CountingWindow() : Form(QStringLiteral("Counting")) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1"));
    setCentralWidget(box);
  }
  // Asking for Form11 while unloading copies the calculators; the tests check that this request
  // does not leave the menu loaded or shown after the shut-down.
  void Unload() override {
    ++unloads;
    Windows::Instance().Show(QStringLiteral("Form11"));
  }
  // Static so the count outlives the window; SetUp resets it to 0 for each test.
  static inline int unloads = 0;
};

class ShutDown : public testing::TestWithParam<std::tuple<const char*, bool>> {
 protected:
  void SetUp() override {
    CountingWindow::unloads = 0;
    // A factory, so that Windows::Instance().Show("Counting") can create the window when it is
    // first asked for.
    Windows::Instance().Register(QStringLiteral("Counting"), [] { return new CountingWindow; });
    // The quit hook counts its calls and records which windows were still loaded at that moment.
    Windows::Instance().SetQuit([this] {
      ++quits;
      loadedAtQuit = Windows::Instance().LoadedNames();
    });
  }
  int quits = 0;
  QStringList loadedAtQuit;
};

// "ExitButton" clicks Command5; any other value closes the menu as its close box would.
void EndBy(const char* how, Form11* menu) {
  if (QByteArray(how) == "ExitButton") {
    QTest::mouseClick(test::Child<QPushButton>(menu, QStringLiteral("Command5")), Qt::LeftButton);
  } else {
    menu->close();
  }
}

TEST_P(ShutDown, LeavesNoGeometryStoreAndNoWindow) {
  // how picks EndBy's path; storePresent says whether geometry.dat exists before the shut-down.
  const auto [how, storePresent] = GetParam();
  if (storePresent) {
    ASSERT_TRUE(test::WriteBytes(QStringLiteral("geometry.dat"), " 1  0  0  1 Circle\r\n"));
  }
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);

  EndBy(how, menu);
  test::Settle();

  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_EQ(quits, 1);
  // An empty list shows every window was unloaded before the quit hook ran.
  EXPECT_TRUE(loadedAtQuit.isEmpty()) << loadedAtQuit.join(u',').toStdString();
  EXPECT_TRUE(Windows::Instance().LoadedNames().isEmpty());
  EXPECT_TRUE(test::VisibleWindows().isEmpty()) << test::VisibleWindows().join(u',').toStdString();
  EXPECT_TRUE(test::Messages().shown.isEmpty());
}

TEST_P(ShutDown, RunsEachLoadedWindowsUnloadOnce) {
  const auto [how, storePresent] = GetParam();
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  // Three windows left hidden with their state, the menu shown again.
  QTest::mouseClick(test::Child<QPushButton>(menu, QStringLiteral("Command3")), Qt::LeftButton);
  // Showing the menu again leaves Form8 hidden but loaded with its state, so the menu's next
  // button can be clicked.
  Windows::Instance().Show(QStringLiteral("Form11"));
  QTest::mouseClick(test::Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  // Creates Counting through the factory registered in SetUp, so it is among the windows the
  // shut-down must unload.
  Windows::Instance().Show(QStringLiteral("Counting"));
  Windows::Instance().Show(QStringLiteral("Form11"));
  test::Settle();
  ASSERT_TRUE(QFile::exists(QStringLiteral("geometry.dat")));
  // Command8 created geometry.dat on load; the WithoutStore cases remove it here to end with no
  // store present.
  if (!storePresent) QFile::remove(QStringLiteral("geometry.dat"));
  // The bolt circle window writes its settings again when it unloads.
  ASSERT_TRUE(test::WriteBytes(QStringLiteral("boltcirc.ini"), ""));

  EndBy(how, menu);
  test::Settle();

  // Exactly one unload, even though CountingWindow::Unload asks for Form11 again.
  EXPECT_EQ(CountingWindow::unloads, 1);
  // The emptied file holds the window's defaults again, in the written layout of kBoltWritten,
  // which shows Form8's unload ran during the shut-down.
  EXPECT_EQ(test::FileBytes(QStringLiteral("boltcirc.ini")), kBoltWritten);
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Windows::Instance().LoadedNames().isEmpty());
  EXPECT_TRUE(test::VisibleWindows().isEmpty()) << test::VisibleWindows().join(u',').toStdString();
}

// Four cases, each ending path with and without a store, named for example "ExitButtonWithStore".
INSTANTIATE_TEST_SUITE_P(MainMenu, ShutDown,
                         testing::Combine(testing::Values("ExitButton", "CloseBox"), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "WithStore" : "WithoutStore");
                         });

TEST(ShutDownWhileACalculatorShows, StillEndsEverything) {
  // The system closing the main menu while it is hidden behind a calculator.
  int quits = 0;
  // This test counts quits itself, without the ShutDown fixture.
  Windows::Instance().SetQuit([&] { ++quits; });
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  // Command8 shows Form17 and hides the menu, so the close below reaches a hidden menu.
  QTest::mouseClick(test::Child<QPushButton>(menu, QStringLiteral("Command8")), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(QStringLiteral("geometry.dat")));
  menu->close();
  test::Settle();
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(QFile::exists(QStringLiteral("geometry.dat")));
  EXPECT_TRUE(test::VisibleWindows().isEmpty()) << test::VisibleWindows().join(u',').toStdString();
}

// --- Shut-down in a folder that other users share -------------------------------------

using test::kDaemon;
// The one-line record put into the store; sizeof minus 1 leaves out the terminating null when it
// is written.
constexpr char kRecord[] = " 1  0  0  1 Circle\r\n";
// The group the program joins while acting as a user; the group-folder case gives the shop folder
// to it.
constexpr gid_t kShopGroup = 4242;

// What stands at the store's name before the shut-down, put there by its user.
enum class AtTheName {
  Nothing,
  PlainFile,           // a file of one line
  LinkToNobodysFolder,  // a link to a name in a folder of nobody's own
  LeftByAKilledCopy,   // the store of a copy killed with its workspace open
};

struct SharedShutDownCase {
  const char* name;
  uid_t folderOwner;
  gid_t folderGroup;
  // Permission bits of the shop folder: 0755 lets only its owner write, 0770 owner and group, 0777
  // anyone, and 01777 anyone with the sticky bit, under which only a file's owner or the folder's
  // owner may remove or rename an entry.
  mode_t folder;
  AtTheName what;
  // The user whose child process puts the thing at the name.
  uid_t putBy;
  bool asNobody;  // the program is nobody's (a member of the shop group); else root's
  // Whether "geometry.dat" must be gone after the shut-down.
  bool removed;
};
void PrintTo(const SharedShutDownCase& c, std::ostream* os) { *os << c.name; }

class ShutDownInASharedFolder : public testing::TestWithParam<SharedShutDownCase> {};

// The shut-down makes nothing at the store's name and follows no link: it
// removes "geometry.dat" only where a copy of this user's program can have
// left it there as its store, and leaves anything else without a word.
TEST_P(ShutDownInASharedFolder, RemovesOnlyAStoreOfThisUsersCopies) {
  namespace fs = std::filesystem;
  const SharedShutDownCase& c = GetParam();
  if (!test::MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  // Nobody's own folder, where a link may lead; the shop folder the program
  // runs in.
  const fs::path top = fs::current_path();
  const fs::path home = top / "home";
  ASSERT_TRUE(fs::create_directory(home));
  // The folder a planted link points into; the test later checks that nothing was made at
  // home/made.dat.
  ASSERT_EQ(::chown(home.c_str(), test::kNobody, test::kNobody), 0);
  const fs::path shop = top / "shop";
  ASSERT_TRUE(fs::create_directory(shop));
  ASSERT_EQ(::chown(shop.c_str(), c.folderOwner, c.folderGroup), 0);
  ASSERT_EQ(::chmod(shop.c_str(), c.folder), 0);
  // 0755 lets the other users pass through top to reach shop.
  ASSERT_EQ(::chmod(top.c_str(), 0755), 0);
  // The program works in the current folder, so its "geometry.dat" is the one in shop.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(shop.string())));

  const fs::path target = home / "made.dat";
  {
    // Runs the lambda as c.putBy in a child process; Wait gives back the lambda's result as the
    // exit status.
    test::ChildProcess put(
        [&c, &target] {
          switch (c.what) {
            case AtTheName::Nothing:
              return 0;
            case AtTheName::PlainFile: {
              // O_EXCL makes the open fail when anything, a link included, already stands at the
              // name.
              const int fd = ::open("geometry.dat", O_WRONLY | O_CREAT | O_EXCL, 0644);
              const bool ok = fd >= 0 && ::write(fd, kRecord, sizeof kRecord - 1) == ssize_t(sizeof kRecord - 1);
              return ok && ::close(fd) == 0 ? 0 : 1;
            }
            case AtTheName::LinkToNobodysFolder:
              // symlink returns 0 on success, the status Wait is checked against.
              return ::symlink(target.c_str(), "geometry.dat");
            case AtTheName::LeftByAKilledCopy: {
              // Takes the store's lock and writes a record, then _exit ends the child without
              // running destructors, so lock and file stay as a killed copy would leave them.
              const FileLock lock("geometry.dat");
              if (!lock || WriteWorkingFile("geometry.dat", {" 1  0  0  1 Circle"}) != FileError::None) return 1;
              ::_exit(0);
            }
          }
          return 1;
        },
        c.putBy);
    ASSERT_EQ(put.Wait(), 0);
  }
  struct stat before {};
  // lstat looks at the name itself and not at a link's target, so a planted link counts as
  // standing.
  const bool stood = ::lstat("geometry.dat", &before) == 0;
  ASSERT_EQ(stood, c.what != AtTheName::Nothing);

  int quits = 0;
  Windows::Instance().SetQuit([&] { ++quits; });
  {
    // The program acts as nobody, or as root, with the shop group, only while it starts and closes
    // the menu.
    const test::ActingAs user(c.asNobody ? test::kNobody : 0, {kShopGroup});
    Form11* menu = test::StartMainMenu();
    ASSERT_NE(menu, nullptr);
    EndBy("CloseBox", menu);
    test::Settle();
  }
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(test::Messages().shown.isEmpty()) << test::Messages().LastText().toStdString();
  // symlink_status does not follow links, so any file or link at target makes this fail.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "made through the link";
  struct stat after {};
  const bool stands = ::lstat("geometry.dat", &after) == 0;
  // Where removal is expected or nothing stood, the name must be free; otherwise the same inode
  // must stand, still owned by the user who put it, with its record unchanged when it is a regular
  // file.
  if (c.removed || !stood) {
    EXPECT_FALSE(stands);
  } else {
    ASSERT_TRUE(stands);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, c.putBy);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(test::FileBytes(QStringLiteral("geometry.dat")), QByteArray(kRecord));
    }
  }
}

// Only the three cases where nobody's program meets a file or left store of nobody's own expect
// removal; root closing over nobody's file in the sticky folder, and every daemon case, expect the
// name left as it was.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, ShutDownInASharedFolder,
    testing::Values(
        SharedShutDownCase{"DaemonsLinkInDaemonsFolder", kDaemon, kDaemon, 0755, AtTheName::LinkToNobodysFolder,
                           kDaemon, true, false},
        SharedShutDownCase{"DaemonsLinkInAFolderOpenToAll", 0, 0, 0777, AtTheName::LinkToNobodysFolder, kDaemon,
                           true, false},
        SharedShutDownCase{"DaemonsFileInAFolderOpenToAll", 0, 0, 0777, AtTheName::PlainFile, kDaemon, true, false},
        SharedShutDownCase{"DaemonsFileInAGroupFolder", kDaemon, kShopGroup, 0770, AtTheName::PlainFile, kDaemon,
                           true, false},
        SharedShutDownCase{"DaemonsLeftStoreInAFolderOpenToAll", 0, 0, 0777, AtTheName::LeftByAKilledCopy, kDaemon,
                           true, false},
        SharedShutDownCase{"NobodysFileAtRootsShutDownInAStickyFolder", 0, 0, 01777, AtTheName::PlainFile,
                           test::kNobody, false, false},
        SharedShutDownCase{"NobodysOwnFile", 0, 0, 0777, AtTheName::PlainFile, test::kNobody, true, true},
        SharedShutDownCase{"NobodysOwnLeftStore", 0, 0, 0777, AtTheName::LeftByAKilledCopy, test::kNobody, true,
                           true},
        SharedShutDownCase{"NobodysOwnLeftStoreInAStickyFolder", 0, 0, 01777, AtTheName::LeftByAKilledCopy,
                           test::kNobody, true, true},
        SharedShutDownCase{"NoneInAFolderOpenToAll", 0, 0, 0777, AtTheName::Nothing, test::kNobody, true, false},
        SharedShutDownCase{"NoneInDaemonsFolder", kDaemon, kDaemon, 0755, AtTheName::Nothing, test::kNobody, true,
                           false}),
    [](const testing::TestParamInfo<SharedShutDownCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvalen
