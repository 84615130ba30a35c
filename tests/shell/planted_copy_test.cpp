// A copy of a file's earlier bytes ("<name>.corvalen-kept") that another
// user put beside a file in a folder users share: the speeds and feeds
// window and a calculator's settings take it only where it could have come
// from a save of the file that was cut short, and otherwise show the file
// as it stands, put nothing of it into the file, and save as before. Each
// window is driven as the user `nobody` would (the test process acts as
// that user), the other users' files made by root and planted by them in
// child processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <functional>
#include <string>
#include <string_view>

#include "calculators/speeds_feeds/form19.h"
#include "shell/calc_window.h"
#include "shell/conventions/text_file.h"
#include "tests/shell/shell_support.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

// The user who plants: may not write the files of the window's user.
constexpr uid_t kPlanter = 54322;
constexpr unsigned kAnyId = 0xFFFFFFFF;

// A file the windows keep, as a window shows it and saves it.
struct Kept {
  const char* name;
  QByteArray mine;     // what the file holds
  QByteArray planted;  // what the planted copy holds
  // What the window shows of the file: a text for each content above.
  std::function<QString(CalcWindow*)> shown;
  QString showsMine, showsPlanted;
  // Changes something and saves; what the file then holds.
  std::function<void(CalcWindow*)> save;
  QByteArray saved;
};

QString Operations(CalcWindow* window) {
  auto* list = Child<QComboBox>(window, QStringLiteral("Combo2"));
  QStringList items;
  for (int i = 0; list && i < list->count(); ++i)
    if (!list->itemText(i).isEmpty()) items << list->itemText(i);
  return items.join(QLatin1Char(','));
}

const Kept kMill{
    "Mill.dat",
    "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n",
    "I_Tap!HSS@Brass#50$.01%^\r\n",
    Operations,
    QStringLiteral("Drill"),
    QStringLiteral("Tap"),
    [](CalcWindow* form) {
      Trigger(form, "DataOp");
      Retype(Box(form, "Text17"), QStringLiteral("Ream"));
      Retype(Box(form, "Text18"), QStringLiteral("HSS"));
      Retype(Box(form, "Text19"), QStringLiteral("Brass"));
      Retype(Box(form, "Text1"), QStringLiteral("50"));
      Retype(Box(form, "Text2"), QStringLiteral(".01"));
      Click(form, "Command1");
      Settle();
    },
    "I_Drill!HSS@Steel#60-90$.002-.004%^\r\nI_Ream!HSS@Brass#50$.01%^\r\n",
};

const Kept kRightTriangle{
    "alenr.ini",
    "DMS=-1\r\nShape=-1\r\nText=-1\r\nRounding=4\r\n",
    "DMS=0\r\nShape=0\r\nText=0\r\nRounding=2\r\n",
    [](CalcWindow* form) {
      QAction* dms = form->Item(QStringLiteral("DIDMS"));
      return dms && dms->isChecked() ? QStringLiteral("DMS") : QStringLiteral("decimal");
    },
    QStringLiteral("DMS"),
    QStringLiteral("decimal"),
    // The settings are written as the window goes back to the menu.
    [](CalcWindow* form) {
      Trigger(form, "DIDMS");
      Trigger(form, "Menu");
      Settle();
    },
    "DMS=0\r\nShape=-1\r\nText=-1\r\nRounding=4\r\n",
};

const char* FormOf(const Kept& k) { return k.name == std::string_view("Mill.dat") ? "Form19" : "Form1"; }

std::string CopyOf(const Kept& k) { return std::string(k.name) + ".corvalen-kept"; }

// A file of `uid` with `mode`, made by root.
void FileOf(const std::string& name, const QByteArray& bytes, uid_t uid, mode_t mode) {
  Put(name, bytes.toStdString());
  ASSERT_EQ(::chown(name.c_str(), uid, uid), 0);
  ASSERT_EQ(::chmod(name.c_str(), mode), 0);
}

// `uid` puts a file of its own under `name`.
void PlantAs(uid_t uid, const std::string& name, const QByteArray& bytes) {
  const std::string b = bytes.toStdString();
  ChildProcess planter(
      [name, b] {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool ok = fd >= 0 && ::write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size());
        if (fd >= 0) ::close(fd);
        return ok ? 0 : 1;
      },
      uid);
  ASSERT_EQ(planter.Wait(), 0);
}

uid_t OwnerUid(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

struct Case {
  const char* name;
  mode_t folder;
  const Kept* file;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlantedCopy : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
    ::umask(022);
    ASSERT_EQ(::chmod(".", GetParam().folder), 0);
  }
  const Kept& K() const { return *GetParam().file; }
  std::string Copy() const { return CopyOf(K()); }

  // The window of the file, opened as the user does.
  CalcWindow* Open() {
    window_ = ShowWindow<CalcWindow>(FormOf(K()));
    return window_;
  }
  QString Shown() { return K().shown(window_); }
  void Save() { K().save(window_); }
  QByteArray File() const { return FileBytes(QString::fromLatin1(K().name)); }
  QByteArray CopyBytes() const { return FileBytes(QString::fromStdString(Copy())); }

  CalcWindow* window_ = nullptr;
};

// Nobody's own file; a copy planted by a user who may not write it. The file
// is shown as it is, the copy passed over, and the owner's save goes through.
TEST_P(PlantedCopy, OfOneWhoMayNotWriteTheFileIsPassedOver) {
  FileOf(K().name, K().mine, kNobody, 0644);
  PlantAs(kPlanter, Copy(), K().planted);
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  EXPECT_EQ(File(), K().mine);
  EXPECT_EQ(CopyBytes(), K().planted) << "passed over, not removed";
  Save();
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(File(), K().saved);
  EXPECT_EQ(OwnerUid(K().name), kNobody);
}

// Root is no exception: root's own file is no more the planter's.
TEST_P(PlantedCopy, BesideRootsOwnFileIsPassedOver) {
  FileOf(K().name, K().mine, 0, 0644);
  PlantAs(kPlanter, Copy(), K().planted);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  EXPECT_EQ(File(), K().mine);
  Save();
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(File(), K().saved);
}

// Another user's file that nobody may write (an ACL entry), so that the save
// goes into the file itself and keeps its earlier bytes aside: in place of
// the planted copy where the folder lets it; where it can't (a sticky
// folder), nothing is written and the message names the copy and its user.
TEST_P(PlantedCopy, InTheWayOfASaveIntoAnotherUsersFile) {
  FileOf(K().name, K().mine, kAnotherUser, 0640);
  const std::string acl = Acl({{0x01, 6, kAnyId}, {0x02, 6, kNobody}, {0x04, 4, kAnyId}, {0x10, 6, kAnyId},
                               {0x20, 0, kAnyId}});
  if (::setxattr(K().name, "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs";
  PlantAs(kPlanter, Copy(), K().planted);
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  Save();
  if (GetParam().folder & S_ISVTX) {
    ASSERT_EQ(Messages().shown.size(), 1);
    const std::string told = Messages().LastText().toStdString();
    EXPECT_NE(told.find("\"" + Copy() + "\" of the user number 54322"), std::string::npos) << told;
    EXPECT_NE(told.find("it has to be removed"), std::string::npos) << told;
    EXPECT_EQ(told.find("open or save"), std::string::npos) << told;
    EXPECT_EQ(File(), K().mine);
    EXPECT_EQ(CopyBytes(), K().planted);
  } else {
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_EQ(File(), K().saved);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Copy())));
  }
  EXPECT_EQ(OwnerUid(K().name), kAnotherUser);
  EXPECT_EQ(AclOf(K().name), acl);
}

// A copy with no file beside it makes no file.
TEST_P(PlantedCopy, WithoutItsFileMakesNone) {
  PlantAs(kPlanter, Copy(), K().planted);
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  // The window makes the file it keeps empty, as where nothing stands.
  EXPECT_TRUE(File().isEmpty()) << File().toStdString();
  EXPECT_EQ(CopyBytes(), K().planted);
}

// A second name of another file (which protected_hardlinks lets the planter
// make of a file it may read and write): the opening changes neither.
TEST_P(PlantedCopy, ThatIsASecondNameOfAnotherFileIsPassedOver) {
  FileOf(K().name, K().mine, kNobody, 0644);
  FileOf("notes.txt", K().planted, kNobody, 0666);
  ChildProcess linker([this] { return ::link("notes.txt", Copy().c_str()); }, kPlanter);
  ASSERT_EQ(linker.Wait(), 0);
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  EXPECT_EQ(File(), K().mine);
  EXPECT_EQ(FileBytes(QStringLiteral("notes.txt")), K().planted);
  EXPECT_EQ(CopyBytes(), K().planted);
}

// The copy of a save into another user's file that was killed, by a user
// who may write the file: the earlier bytes are put back, as they always
// were, by whoever opens the file and may.
TEST_P(PlantedCopy, OfAKilledSaveIsStillPutBack) {
  FileOf(K().name, K().mine, kAnotherUser, 0666);
  ASSERT_EQ(SaveKilledAt("half written", K().name, {"a line long enough to tear the file in two halves"}, kNobody),
            99);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(Copy())));
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  EXPECT_EQ(File(), K().mine);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Copy())));
}

// A copy larger than any file the program reads (its owner's own, so that
// nothing else of it is amiss): the file opens as it is.
TEST_P(PlantedCopy, LargerThanAnyFileTheProgramReadsIsPassedOver) {
  FileOf(K().name, K().mine, kNobody, 0644);
  FileOf(Copy(), QByteArray(2 * 1024 * 1024, 'x'), kNobody, 0600);
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Shown(), K().showsMine);
  Save();
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(File(), K().saved);
}

INSTANTIATE_TEST_SUITE_P(Writer, PlantedCopy,
                         testing::Values(Case{"MillInAFolderOpenToAll", 0777, &kMill},
                                         Case{"MillInAStickyFolder", 01777, &kMill},
                                         Case{"SettingsInAFolderOpenToAll", 0777, &kRightTriangle},
                                         Case{"SettingsInAStickyFolder", 01777, &kRightTriangle}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvalen::test
