// A copy of a file's earlier bytes ("<name>.corvalen-kept") that another
// user put beside a file in a folder users share: the speeds and feeds
// window and a calculator's settings take it only where it could have come
// from a save of the file that was cut short, and otherwise show the file
// as it stands, put nothing of it into the file, and save as before. The
// copy of a cut save goes back only into the file that save wrote into,
// never into one made or put under the name since. Each window is driven as
// the user `nobody` would (the test process acts as that user), the other
// users' files made by root and planted by them in child processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "calculators/speeds_feeds/form19.h"
#include "shell/calc_window.h"
#include "shell/files/beside_files.h"
#include "shell/files/text_file.h"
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

// A second name that another user made of a file of the window's user,
// who then removed the file's other name: the copy is the user's own now,
// with one name, but the other user may still write it, and does, behind
// the very heading a cut save of the file would give it. No copy the
// program makes is writable by others: the file opens as it stands, for
// its user and for root, and nothing is put into it.
TEST_P(PlantedCopy, ThatOthersMayWriteIsPassedOver) {
  FileOf(K().name, K().mine, kNobody, 0644);
  FileOf("other.dat", "", kNobody, 0666);
  ChildProcess linker([this] { return ::link("other.dat", Copy().c_str()); }, kPlanter);
  ASSERT_EQ(linker.Wait(), 0);
  ASSERT_EQ(::unlink("other.dat"), 0);
  const std::string planted = K().planted.toStdString();
  const std::string mine = K().mine.toStdString();
  ChildProcess writer(
      [this, planted, mine] {
        const Descriptor file(::open(K().name, O_PATH | O_CLOEXEC));
        const Descriptor copy(::open(Copy().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        // The earlier bytes of a cut save whose new bytes the file holds
        // up to its earlier length: what goes back where the copy is
        // trusted.
        const std::string earlier = (planted + std::string(mine.size(), ' ')).substr(0, mine.size());
        const std::string later = mine + "more\r\n";
        const std::string bytes = KeptCopyHeading(file.fd, earlier.size(), later.size()) + earlier + later;
        return copy.fd >= 0 && ::write(copy.fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())
                   ? 0
                   : 1;
      },
      kPlanter);
  ASSERT_EQ(writer.Wait(), 0);
  ASSERT_EQ(OwnerUid(Copy()), kNobody);
  const QByteArray copyBytes = CopyBytes();
  {
    const ActingAs nobody(kNobody);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Shown(), K().showsMine);
  }
  EXPECT_EQ(File(), K().mine);
  const TextFile read = ReadTextFile(K().name);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(QByteArray::fromStdString(TextFileBytes(read.lines)), K().mine);
  EXPECT_EQ(File(), K().mine);
  EXPECT_EQ(CopyBytes(), copyBytes);
}

// Another user's file that nobody may write (an ACL entry), and beside it a
// copy that a user who never could write it planted, headed by the file's
// identity and holding parts of which the file is what a cut of a save
// leaves. The window shows the file as it stands and says the copy's user
// may not write the file (nothing tells whether that user ever could); a
// save that can't replace the copy (a sticky folder) says the same.
// The speeds and feeds window tells of a torn file; the settings are read
// without a word.
class PlantedCopyOfMill : public PlantedCopy {};

TEST_P(PlantedCopyOfMill, HeadedAsACutSavesCopyIsSaidToBeOfAUserWhoMayNotWriteTheFile) {
  FileOf(K().name, K().mine, kAnotherUser, 0640);
  const std::string acl = Acl({{0x01, 6, kAnyId}, {0x02, 6, kNobody}, {0x04, 4, kAnyId}, {0x10, 6, kAnyId},
                               {0x20, 0, kAnyId}});
  if (::setxattr(K().name, "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no ACLs";
  // The file: the new bytes up to the first piece's end, the earlier after.
  const std::string mine = K().mine.toStdString();
  const size_t half = FirstPieceEnd(mine.size());
  const std::string earlier = K().planted.toStdString().substr(0, half) + mine.substr(half);
  const std::string later = mine.substr(0, half) + std::string(mine.size() - half, '7');
  std::string copy;
  {
    const Descriptor file(::open(K().name, O_PATH | O_CLOEXEC));
    copy = KeptCopyHeading(file.fd, earlier.size(), later.size()) + earlier + later;
  }
  PlantAs(kPlanter, Copy(), QByteArray::fromStdString(copy));
  const ActingAs nobody(kNobody);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(), K().showsMine);
  ASSERT_EQ(Messages().shown.size(), 1);
  const std::string told = Messages().LastText().toStdString();
  for (const char* says : {"\"Mill.dat\" may be torn", "\"Mill.dat.corvalen-kept\" of the user number 54322",
                           "was not put back, as that user may not write the file"})
    EXPECT_NE(told.find(says), std::string::npos) << told;
  Save();
  if (GetParam().folder & S_ISVTX) {
    ASSERT_EQ(Messages().shown.size(), 2);
    const std::string refused = Messages().LastText().toStdString();
    EXPECT_NE(refused.find("\"Mill.dat.corvalen-kept\" of the user number 54322 of its earlier bytes"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("was not put back, as that user may not write the file"), std::string::npos) << refused;
    EXPECT_EQ(File(), K().mine);
  } else {
    EXPECT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(File(), K().saved);
  }
  for (const auto& shown : Messages().shown)
    EXPECT_EQ(shown.text.toStdString().find("no longer"), std::string::npos) << shown.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writer, PlantedCopy,
                         testing::Values(Case{"MillInAFolderOpenToAll", 0777, &kMill},
                                         Case{"MillInAStickyFolder", 01777, &kMill},
                                         Case{"SettingsInAFolderOpenToAll", 0777, &kRightTriangle},
                                         Case{"SettingsInAStickyFolder", 01777, &kRightTriangle}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Writer, PlantedCopyOfMill,
                         testing::Values(Case{"InAFolderOpenToAll", 0777, &kMill},
                                         Case{"InAStickyFolder", 01777, &kMill}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --- A cut save, and what bears the file's name after it -------------------

// The group of the folder users share by a group, nobody's own.
constexpr gid_t kSharedGroup = kNobody;

// What happens to the file between a save into it that was cut and the next
// opening, done by root: a file made anew, or put in its place, or written
// into, holding `bytes`, which those who may write the old one may write.
struct Later {
  const char* name;
  std::function<void(const char* file, const QByteArray& bytes)> happen;
  bool putBack;  // the copy goes back into what bears the name
};
void PrintTo(const Later& l, std::ostream* os) { *os << l.name; }

// A file that root makes with the rights the folder's users share.
void Shared(const char* name, mode_t folder) {
  ASSERT_EQ(::chmod(name, (folder & S_ISGID) ? 0664 : 0666), 0);
  ASSERT_EQ(::chown(name, static_cast<uid_t>(-1), kSharedGroup), 0);
}

std::vector<std::string> LinesOf(const QByteArray& bytes) {
  std::vector<std::string> lines;
  for (const QByteArray& line : bytes.split('\n'))
    if (!line.isEmpty()) lines.push_back(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString());
  return lines;
}

const Later kLater[] = {
    {"LeftAlone", [](const char*, const QByteArray&) {}, true},
    // Its owner removes it and saves a new one from the program.
    {"TheProgramSavesANewFile",
     [](const char* file, const QByteArray& bytes) {
       ASSERT_EQ(::unlink(file), 0);
       ASSERT_EQ(WriteTextFile(file, LinesOf(bytes)), FileError::None);
       Shared(file, 0);
     },
     false},
    {"AnotherToolWritesANewFile",
     [](const char* file, const QByteArray& bytes) {
       ASSERT_EQ(::unlink(file), 0);
       Put(file, bytes.toStdString());
       Shared(file, 0);
     },
     false},
    {"AnEditorRenamesANewFileOverIt",
     [](const char* file, const QByteArray& bytes) {
       const std::string edited = std::string(file) + ".new";
       Put(edited, bytes.toStdString());
       Shared(edited.c_str(), 0);
       ASSERT_EQ(::rename(edited.c_str(), file), 0);
     },
     false},
    // The same file, written into by another tool: its bytes are no cut of
    // the save, and they stay.
    {"AnotherToolWritesIntoTheFile",
     [](const char* file, const QByteArray& bytes) { Put(file, bytes.toStdString()); }, false},
};

class CutSave : public testing::TestWithParam<std::tuple<Case, Later>> {
 protected:
  void SetUp() override {
    if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
    ::umask(022);
    ASSERT_EQ(::chown(".", 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod(".", Folder()), 0);
  }
  mode_t Folder() const { return std::get<0>(GetParam()).folder; }
  const Kept& K() const { return *std::get<0>(GetParam()).file; }
  const Later& L() const { return std::get<1>(GetParam()); }
  QByteArray File() const { return FileBytes(QString::fromLatin1(K().name)); }
};

// Another user's file that nobody may write (by its mode in a folder open to
// all, as a member of its group in a group folder): nobody's save into it is
// cut, and then something bears its name. Nobody opens it: the copy goes
// back only into the file it was kept of, and is gone either way.
TEST_P(CutSave, PutsTheCopyBackOnlyIntoItsOwnFile) {
  FileOf(K().name, K().mine, kAnotherUser, 0666);
  Shared(K().name, Folder());
  ASSERT_EQ(SaveKilledAt("half written", K().name, {"a line long enough to tear the file in two halves"}, kNobody),
            99);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(CopyOf(K()))));
  ::umask((Folder() & S_ISGID) ? 002 : 0);
  L().happen(K().name, K().planted);
  ::umask(022);
  if (HasFatalFailure()) return;
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  auto* window = ShowWindow<CalcWindow>(FormOf(K()));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(K().shown(window), L().putBack ? K().showsMine : K().showsPlanted);
  EXPECT_EQ(File(), L().putBack ? K().mine : K().planted);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(CopyOf(K()))));
}

INSTANTIATE_TEST_SUITE_P(Writer, CutSave,
                         testing::Combine(testing::Values(Case{"MillInAFolderOpenToAll", 0777, &kMill},
                                                          Case{"MillInAGroupFolder", 02775, &kMill},
                                                          Case{"SettingsInAFolderOpenToAll", 0777, &kRightTriangle},
                                                          Case{"SettingsInAGroupFolder", 02775, &kRightTriangle}),
                                          testing::ValuesIn(kLater)),
                         [](const testing::TestParamInfo<std::tuple<Case, Later>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// --- What others do after a cut save of the speeds and feeds window's file ---

// Root's Mill.dat, open to all, in a folder open to all (the parameter, where
// there is one: its mode).
class AfterACutSave : public testing::Test {
 protected:
  void SetUp() override {
    if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
    ::umask(022);
    ASSERT_EQ(::chmod(".", 0777), 0);
    FileOf("Mill.dat", kMill.mine, 0, 0666);
  }
  // `uid`'s save of a record into the file, cut after its first half.
  static void CutSaveAs(uid_t uid) {
    ASSERT_EQ(SaveKilledAt("half written", "Mill.dat", {"I_Ream!HSS@Brass#50$.01%^"}, uid), 99);
    ASSERT_TRUE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
  }
  // The owner takes away the right of `uid` to write the file, and leaves
  // nobody's (by the file's group).
  static void OnlyNobodyMayWrite() {
    ASSERT_EQ(::chown("Mill.dat", 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod("Mill.dat", 0664), 0);
  }
  static QByteArray File() { return FileBytes(QStringLiteral("Mill.dat")); }
  static std::string Told(int i) { return Messages().shown.value(i).text.toStdString(); }
};

// The copy moved away by a user who may not write the file, a save done
// meanwhile, the copy moved back: the file holds that save's bytes, which
// are no cut of the save the copy was kept by. They stay.
TEST_F(AfterACutSave, ACopyMovedAwayAndBackIsNotPutIntoALaterSave) {
  OnlyNobodyMayWrite();
  CutSaveAs(kNobody);
  const auto daemonMoves = [](const char* from, const char* to) {
    ChildProcess daemon([from, to] { return ::rename(from, to); }, kDaemon);
    ASSERT_EQ(daemon.Wait(), 0);
  };
  daemonMoves("Mill.dat.corvalen-kept", "away");
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  auto* form = ShowWindow<CalcWindow>("Form19");
  ASSERT_NE(form, nullptr);
  kMill.save(form);
  ASSERT_TRUE(Messages().shown.isEmpty()) << Told(0);
  form->close();
  const QByteArray saved = File();
  ASSERT_TRUE(saved.endsWith("I_Ream!HSS@Brass#50$.01%^\r\n")) << saved.toStdString();
  daemonMoves("away", "Mill.dat.corvalen-kept");
  form = ShowWindow<CalcWindow>("Form19");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Told(0);
  EXPECT_EQ(Operations(form), QStringLiteral("Ream"));
  EXPECT_EQ(File(), saved);
  EXPECT_FALSE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
}

// Nobody's save cut short; then another tool puts a new file in the file's
// place by a rename, one that only its owner may write (0644). The copy is
// of a file that no longer bears the name, and nobody may write the one
// that does: no one takes it for a copy of a save of that file. Others
// leave it, as it is not theirs (root too); its maker's next open removes
// it, in a folder open to all and in a sticky one. Each shows the new file
// as it stands, with no word.
TEST_F(AfterACutSave, ACopyOfAFileThatAnotherToolReplacedGoesAtItsMakersNextOpen) {
  for (const mode_t folder : {0777, 01777}) {
    SCOPED_TRACE(folder);
    ASSERT_EQ(::chmod(".", 0777), 0);
    for (const char* left : {"Mill.dat.corvalen-kept", "Mill.dat.lock"}) ::unlink(left);
    FileOf("Mill.dat", kMill.mine, 0, 0666);
    CutSaveAs(kNobody);
    FileOf("edited.dat", kMill.planted, 0, 0644);
    ASSERT_EQ(::rename("edited.dat", "Mill.dat"), 0);
    ASSERT_EQ(::chmod(".", folder), 0);
    const QByteArray copy = FileBytes(QStringLiteral("Mill.dat.corvalen-kept"));
    const auto opens = [](uid_t uid) {
      const ActingAs as(uid);
      auto* form = ShowWindow<CalcWindow>("Form19");
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(Messages().shown.isEmpty()) << Told(0);
      EXPECT_EQ(Operations(form), QStringLiteral("Tap"));
      form->close();
      Settle();
    };
    // Daemon first: in the sticky folder the lock file of nobody's cut save,
    // no lock now that nobody may not write the file, stands in daemon's way.
    for (const uid_t other : {kDaemon, uid_t{0}}) {
      opens(other);
      EXPECT_EQ(FileBytes(QStringLiteral("Mill.dat.corvalen-kept")), copy) << "not the copy of " << other;
    }
    opens(kNobody);
    EXPECT_FALSE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
    EXPECT_EQ(File(), kMill.planted);
  }
}

// Nobody's save killed by the system in its first write; the owner then
// adds a record by hand. Daemon, who may only read the file, opens the
// window, and again: the file as it stands, with no word, the copy left for
// those who may write the file.
TEST_F(AfterACutSave, ARecordAddedByHandBesideACutSavesCopyIsShownWithoutAWord) {
  OnlyNobodyMayWrite();
  ASSERT_TRUE(SaveKilledBySystemAt("kept", "Mill.dat", {"I_Ream!HSS@Brass#50$.01%^"}, kNobody));
  ASSERT_TRUE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
  const QByteArray edited = kMill.mine + kMill.planted;
  Put("Mill.dat", edited.toStdString());
  const ActingAs daemon(kDaemon);
  ASSERT_TRUE(daemon.Acting());
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    auto* form = ShowWindow<CalcWindow>("Form19");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Messages().shown.isEmpty()) << Told(0);
    EXPECT_EQ(Operations(form), QStringLiteral("Drill,Tap"));
    form->close();
    Settle();
  }
  EXPECT_EQ(File(), edited);
  EXPECT_TRUE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
}

// A copy that can't be read by the one who opens the file: the message
// names the copy and its user.
TEST_F(AfterACutSave, ACopyThatCantBeReadIsNamedWithItsUser) {
  CutSaveAs(kDaemon);
  ChildProcess daemon([] { return ::chmod("Mill.dat.corvalen-kept", 0600); }, kDaemon);
  ASSERT_EQ(daemon.Wait(), 0);
  const QByteArray torn = File();
  const ActingAs nobody(kNobody);
  ASSERT_NE(ShowWindow<CalcWindow>("Form19"), nullptr);
  ASSERT_EQ(Messages().shown.size(), 1);
  const std::string told = Told(0);
  EXPECT_NE(told.find("\"Mill.dat\" could not be read: the copy \"Mill.dat.corvalen-kept\" of the user \"daemon\""),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("can't be read by you"), std::string::npos) << told;
  EXPECT_EQ(File(), torn);
}

// The saver's right to write the file taken away after the cut: the copy
// can't be trusted, and the file is shown as it stands, torn. The user is
// told whose copy stands beside it, that it was not put back and why, and
// that the file may be torn; a save that can't replace the copy (a sticky
// folder) says what the copy is, truly.
class AfterACutSaveTheSaverMayNoLongerWrite : public AfterACutSave, public testing::WithParamInterface<mode_t> {};

TEST_P(AfterACutSaveTheSaverMayNoLongerWrite, TheFileIsShownAsItStandsAndSaidToBeTorn) {
  CutSaveAs(kDaemon);
  OnlyNobodyMayWrite();
  ASSERT_EQ(::chmod(".", GetParam()), 0);
  const QByteArray torn = File();
  ASSERT_TRUE(torn.startsWith("I_Ream!HSS@Brteel")) << torn.toStdString();
  const ActingAs nobody(kNobody);
  auto* form = ShowWindow<CalcWindow>("Form19");
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(Messages().shown.size(), 1);
  const std::string told = Told(0);
  for (const char* says : {"\"Mill.dat\" may be torn", "the copy \"Mill.dat.corvalen-kept\" of the user \"daemon\"",
                           "was not put back, as that user may not write the file"})
    EXPECT_NE(told.find(says), std::string::npos) << told;
  EXPECT_EQ(Operations(form), QStringLiteral("Ream"));
  EXPECT_EQ(File(), torn);
  EXPECT_TRUE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
  kMill.save(form);
  if (GetParam() & S_ISVTX) {
    // The lock file daemon's cut save left is no lock now that daemon may
    // not write the file, and can't be replaced here: the save says so.
    // Once daemon has removed it, the save meets the copy.
    ASSERT_EQ(Messages().shown.size(), 2);
    EXPECT_NE(Told(1).find("its lock file \"Mill.dat.lock\", which belongs to the user \"daemon\""),
              std::string::npos)
        << Told(1);
    ChildProcess daemon([] { return ::unlink("Mill.dat.lock"); }, kDaemon);
    ASSERT_EQ(daemon.Wait(), 0);
    Click(form, "Command1");
    Settle();
    ASSERT_EQ(Messages().shown.size(), 3);
    const std::string refused = Told(2);
    EXPECT_NE(refused.find("the copy \"Mill.dat.corvalen-kept\" of the user \"daemon\" of its earlier bytes, left "
                           "by a save that was cut short, was not put back, as that user may not write the file"),
              std::string::npos)
        << refused;
    EXPECT_EQ(refused.find("no copy the program made"), std::string::npos) << refused;
    EXPECT_EQ(File(), torn);
  } else {
    EXPECT_EQ(Messages().shown.size(), 1) << Told(1);
    EXPECT_EQ(File(), torn + "I_Ream!HSS@Brass#50$.01%^\r\n");
    EXPECT_FALSE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
  }
  EXPECT_EQ(OwnerUid("Mill.dat"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Writer, AfterACutSaveTheSaverMayNoLongerWrite, testing::Values(mode_t{0777}, mode_t{01777}),
                         [](const testing::TestParamInfo<mode_t>& info) {
                           return std::string(info.param & S_ISVTX ? "InAStickyFolder" : "InAFolderOpenToAll");
                         });

// A save of nobody's that shrinks the file (20,758 bytes of drilling data
// to 10,179 of reaming data), cut once its copy was kept and before the file
// was touched; or one that grows it (13,275 to 21,173 bytes), cut once the
// new bytes were synced. The owner then takes the last line away in place
// (head -n -1 Mill.dat >t; cat t >Mill.dat). Nobody opens the window: the
// owner's edit is read as it stands, and the copy is gone.
TEST_F(AfterACutSave, AnEditThatShortensTheFileAfterACutSaveIsReadAsItStands) {
  const struct {
    const char* name;
    size_t earlier, later;
    const char* cutAt;
  } cases[] = {{"shrinking", 20758, 10179, "kept"}, {"growing", 13275, 21173, "synced"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string earlier = RecordsOf(c.earlier, "Drill"), later = RecordsOf(c.later, "Ream");
    Put("Mill.dat", earlier);
    ASSERT_EQ(SaveKilledAt(c.cutAt, "Mill.dat", TextLines(later), kNobody), 99);
    ASSERT_TRUE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
    const std::string cut = File().toStdString();
    ASSERT_TRUE(cut == (c.cutAt == std::string_view("kept") ? earlier : later)) << cut.size();
    const std::string edited = cut.substr(0, cut.rfind("I_"));
    Put("Mill.dat", edited);
    {
      const ActingAs nobody(kNobody);
      ASSERT_TRUE(nobody.Acting());
      auto* form = ShowWindow<CalcWindow>("Form19");
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(Messages().shown.isEmpty()) << Told(0);
      EXPECT_EQ(Operations(form), cut == earlier ? QStringLiteral("Drill") : QStringLiteral("Ream"));
      form->close();
    }
    const std::string read = File().toStdString();
    EXPECT_TRUE(read == edited) << read.size() << " bytes, not the " << edited.size() << " of the edit";
    EXPECT_FALSE(QFile::exists(QStringLiteral("Mill.dat.corvalen-kept")));
  }
}

// The same for a calculator's file opened with File > Open: the inputs are
// taken as they stand, and the user is told the file may be torn.
TEST_F(AfterACutSave, AnInputFileOpenedBesideACopyThatCantBeTrustedIsSaidToBeTorn) {
  FileOf("tri.rgt", "Angle B and side c\r\n10\r\n30\r\n", 0, 0666);
  ASSERT_EQ(SaveKilledAt("half written", "tri.rgt", {"Angle A and side c", "10", "60"}, kDaemon), 99);
  ASSERT_EQ(::chown("tri.rgt", 0, kSharedGroup), 0);
  ASSERT_EQ(::chmod("tri.rgt", 0664), 0);
  // Half of the new bytes over the earlier ones: a case of neither save.
  ASSERT_EQ(FileBytes(QStringLiteral("tri.rgt")), QByteArray("Angle A and side c\r\n10\r\n30\r\n"));
  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  auto* form = ShowWindow<CalcWindow>("Form1");
  ASSERT_NE(form, nullptr);
  Dialogs().openAnswers << QDir::current().absoluteFilePath(QStringLiteral("tri.rgt"));
  Trigger(form, "OPenFile");
  ASSERT_EQ(Messages().shown.size(), 1);
  const std::string told = Told(0);
  for (const char* says : {"may be torn", "tri.rgt.corvalen-kept\" of the user \"daemon\"",
                           "was not put back, as that user may not write the file"})
    EXPECT_NE(told.find(says), std::string::npos) << told;
  EXPECT_EQ(Find<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("Angle A and side c"));
  EXPECT_EQ(Text(form, "Text2"), QStringLiteral("30"));
  EXPECT_TRUE(QFile::exists(QStringLiteral("tri.rgt.corvalen-kept")));
}

}  // namespace
}  // namespace corvalen::test
