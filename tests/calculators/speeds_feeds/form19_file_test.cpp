// Saves into the cutting-data file as the file system and other users have
// it: a file the user may not change, its mode, a link to a shared file,
// bytes of other code pages, another copy saving at the same time.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/platform/text_conversion.h"
#include "tests/calculators/speeds_feeds/form19_fixture.h"
#include "tests/support/lock_holder.h"
#include "tests/support/other_user.h"
#include "tests/support/shared_files.h"

namespace corvalen::test {
namespace {

namespace fs = std::filesystem;

const QByteArray kRecords =
    "I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
    "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n";
const QByteArray kNewRecord = "I_Tap!HSS@Brass#50$.01%^\r\n";
const QByteArray kTheOwnersRecord = "I_Ream!HSS@Steel#40$.005%^\r\n";

class Form19FileTest : public Form19Test {
 protected:
  // A new record typed in the entry mode and saved.
  void SaveNewRecord() {
    Trigger(form, "DataOp");
    Fill("Text17", QStringLiteral("Tap"));
    Fill("Text18", QStringLiteral("HSS"));
    Fill("Text19", QStringLiteral("Brass"));
    Fill("Text1", QStringLiteral("50"));
    Fill("Text2", QStringLiteral(".01"));
    Click(form, "Command1");
  }
  static fs::perms Mode(const char* path) { return fs::status(path).permissions() & fs::perms::mask; }
};

TEST_F(Form19FileTest, AFileTheUserMayNotChangeIsRefusedAndKept) {
  Open(kRecords);
  fs::permissions("Mill.dat", fs::perms(0444));
  SaveNewRecord();
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            Q("The file \"Mill.dat\" could not be written in the folder \"" + fs::current_path().string() +
              "\": the file is read-only. Any earlier file of that name is unchanged."));
  EXPECT_EQ(Mode("Mill.dat"), fs::perms(0444));
  EXPECT_EQ(Mill(), kRecords);
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Tap")) << "what was typed stays";
}

class Form19FileMode : public Form19FileTest, public testing::WithParamInterface<int> {};

TEST_P(Form19FileMode, IsKeptBySaves) {
  const fs::perms mode = fs::perms(GetParam());
  Open(kRecords);
  fs::permissions("Mill.dat", mode);
  SaveNewRecord();
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Mill(), kRecords + kNewRecord);
  EXPECT_EQ(Mode("Mill.dat"), mode);
}

INSTANTIATE_TEST_SUITE_P(Form19, Form19FileMode, testing::Values(0600, 0640),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Mode" + QString::number(info.param, 8).toStdString();
                         });

TEST_F(Form19FileTest, ALinkToASharedFileStaysALink) {
  ASSERT_TRUE(QDir().mkpath(QStringLiteral("shared")));
  ASSERT_TRUE(WriteBytes(QStringLiteral("shared/Mill.dat"), kRecords));
  fs::create_symlink("shared/Mill.dat", "Mill.dat");
  form = ShowWindow<Form19>("Form19");
  SaveNewRecord();
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_TRUE(fs::is_symlink("Mill.dat"));
  EXPECT_EQ(FileBytes(QStringLiteral("shared/Mill.dat")), kRecords + kNewRecord);
  EXPECT_EQ(QDir(QStringLiteral("shared")).entryList(QDir::Files | QDir::Hidden), QStringList{"Mill.dat"});
}

TEST_F(Form19FileTest, RecordsNobodyChangedKeepEveryByte) {
  // Names in other code pages: bytes that Windows-1252 leaves undefined.
  const QByteArray odd =
      "I_Dr\x81ll!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
      "M_\x8D\x8F\x90\x9D!HSS@Steel#60-90$.03-.07%4^\r\n"
      "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n";
  Open(odd);
  SaveNewRecord();
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Mill(), odd + kNewRecord);
}

TEST_F(Form19FileTest, LinksInACircleAreReportedAsUnreadable) {
  fs::create_symlink("Mill.dat", "Loop.dat");
  fs::create_symlink("Loop.dat", "Mill.dat");
  form = ShowWindow<Form19>("Form19");
  ASSERT_FALSE(Messages().shown.isEmpty());
  EXPECT_EQ(Messages().LastText(), QStringLiteral("The file \"Mill.dat\" could not be read."));
  EXPECT_TRUE(fs::is_symlink("Mill.dat"));
}

// A save the system refuses says why, in the words of the settings message;
// the file and what was typed stay. The folder and the files are made by
// the tests' user; where the tests run as root, the save is made as the
// user nobody where the case says so (root may write any file).
struct RefusedSave {
  const char* name;
  bool needsOtherUser;  // the case can't be made without another user
  bool asNobody;        // saved as nobody, where the tests run as root
  std::function<void()> setUp;
  std::string written;  // the file the save writes: Mill.dat, or what it links to
  std::string reason;
};
void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.name; }

// Names of 242 and 246 bytes: the save's scratch file beside the file (11
// bytes longer) fits the folder's 255 bytes, the kept copy (14 longer) not;
// the longer one's scratch file does not fit either.
const std::string kLongName = std::string(238, 'm') + ".dat";
const std::string kLongerName = std::string(242, 'm') + ".dat";

void PutRecords(const std::string& file, int mode) {
  ASSERT_TRUE(WriteBytes(Q(file), kRecords));
  fs::permissions(file, fs::perms(mode));
}

class Form19RefusedSave : public Form19FileTest, public testing::WithParamInterface<RefusedSave> {
 protected:
  void TearDown() override { fs::permissions(".", fs::perms(0755)); }
};

TEST_P(Form19RefusedSave, SaysWhyAndKeepsTheFile) {
  const RefusedSave& c = GetParam();
  if (c.needsOtherUser && !MayBeAnotherUser())
    GTEST_SKIP() << "only root can make files of other users and act as them";
  c.setUp();
  form = ShowWindow<Form19>("Form19");
  Messages().Clear();
  {
    std::optional<ActingAs> nobody;
    if (c.asNobody && MayBeAnotherUser()) {
      ASSERT_TRUE(nobody.emplace(kNobody).Acting());
    }
    SaveNewRecord();
  }
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            Q("The file \"Mill.dat\" could not be written in the folder \"" + fs::current_path().string() +
              "\": " + c.reason + ". Any earlier file of that name is unchanged."));
  EXPECT_EQ(FileBytes(Q(c.written)), kRecords);
  EXPECT_TRUE(LeftBySaves().empty());
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Tap")) << "what was typed stays";
}

INSTANTIATE_TEST_SUITE_P(
    Form19, Form19RefusedSave,
    testing::Values(
        RefusedSave{"InAFolderTheUserMayNotWrite", false, true,
                    [] {
                      PutRecords("Mill.dat", 0666);
                      fs::permissions(".", fs::perms(MayBeAnotherUser() ? 0755 : 0555));
                    },
                    "Mill.dat", "you may not write in that folder"},
        // Another user's file, which nobody's save writes into in place.
        RefusedSave{"AFileTheUserMayWriteButNotRead", true, true,
                    [] {
                      fs::permissions(".", fs::perms(0777));
                      PutRecords("Mill.dat", 0620);
                      ASSERT_EQ(::chown("Mill.dat", 0, kNobody), 0);
                    },
                    "Mill.dat", "the file can't be read to keep its earlier bytes"},
        RefusedSave{"ANameTooLongForTheKeptCopy", true, true,
                    [] {
                      fs::permissions(".", fs::perms(0777));
                      PutRecords(kLongName, 0666);
                      fs::create_symlink(kLongName, "Mill.dat");
                    },
                    kLongName,
                    "the name of the file it links to is too long for the copy of its earlier bytes kept beside it"},
        RefusedSave{"ANameTooLongForTheScratchFile", false, false,
                    [] {
                      PutRecords(kLongerName, 0644);
                      fs::create_symlink(kLongerName, "Mill.dat");
                    },
                    kLongerName,
                    "the name of the file it links to is too long for the scratch file written beside it"}),
    [](const testing::TestParamInfo<RefusedSave>& info) { return std::string(info.param.name); });

// nobody, who may not change Mill.dat (root's, of daemon's group), saves
// into it in a sticky folder open to all: the save is refused and
// says so, and nothing is made beside the file, whether or not nobody may
// read it, and where daemon's save that was cut short left its copy of the
// earlier bytes.
struct NotAChangerCase {
  const char* name;
  mode_t mode;
  bool cutSave;  // daemon's save into the file was cut short
};
void PrintTo(const NotAChangerCase& c, std::ostream* os) { *os << c.name; }

class Form19NotAChanger : public Form19FileTest, public testing::WithParamInterface<NotAChangerCase> {};

TEST_P(Form19NotAChanger, IsRefusedAndMakesNothing) {
  const NotAChangerCase& c = GetParam();
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  fs::permissions(".", fs::perms(01777));
  Open(kRecords);
  ASSERT_EQ(::chown("Mill.dat", 0, kDaemon), 0);
  fs::permissions("Mill.dat", fs::perms(c.mode));
  if (c.cutSave) {
    ASSERT_EQ(SaveKilledAt("half written", "Mill.dat", {"a line of daemon's long enough to tear"}, kDaemon), 99);
    ASSERT_TRUE(fs::exists("Mill.dat.corvalen-kept"));
  }
  const QByteArray before = Mill();
  Messages().Clear();
  FolderWatch made;
  ASSERT_TRUE(made.Watching());
  {
    const ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Acting());
    SaveNewRecord();
  }
  EXPECT_TRUE(made.Stop().empty()) << made.Stop().front().name;
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            Q("The file \"Mill.dat\" could not be written in the folder \"" + fs::current_path().string() +
              "\": you may not change the file. Any earlier file of that name is unchanged."));
  EXPECT_EQ(Mill(), before);
  EXPECT_EQ(fs::exists("Mill.dat.corvalen-kept"), c.cutSave);
}

INSTANTIATE_TEST_SUITE_P(Form19, Form19NotAChanger,
                         testing::Values(NotAChangerCase{"WhoMayReadTheFile", 0664, false},
                                         NotAChangerCase{"WhoMayNotReadTheFile", 0660, false},
                                         NotAChangerCase{"BesideACutSavesCopy", 0664, true},
                                         NotAChangerCase{"WhoMayNotReadTheFileBesideACutSavesCopy", 0660, true}),
                         [](const testing::TestParamInfo<NotAChangerCase>& info) {
                           return std::string(info.param.name);
                         });

// Another copy saving at that moment keeps the file's lock: the save waits
// for it a while, then says so and writes nothing.
TEST_F(Form19FileTest, ASaveWhileAnotherCopyChangesTheFileIsTold) {
  Open(kRecords);
  SetFileLockWait(std::chrono::milliseconds(200));
  {
    OtherLockHolder other("Mill.dat");
    ASSERT_TRUE(other.Held());
    SaveNewRecord();
  }
  const QString told = Q(FileErrorMessage(FileError::Locked, "Mill.dat"));  // with the wait it waited
  SetFileLockWait(std::chrono::milliseconds(0));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), told);
  EXPECT_EQ(Mill(), kRecords);
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Tap")) << "what was typed stays, to be saved again";
}

// nobody's copy of the program was killed while it had the workspace open
// and a save of Mill.dat under way: their lock files, open to every user,
// stay in nobody's own folder, and daemon, who may write neither the folder
// nor Mill.dat, takes their locks. nobody's save goes through at once and
// leaves no lock file that daemon could write into.
TEST_F(Form19FileTest, ASaveGoesPastTheLockOfAUserWhoMayNotWriteTheFile) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
  fs::permissions(".", fs::perms(0755));
  ASSERT_TRUE(LeaveLockFiles({"geometry.dat.lock", "Mill.dat.lock"}, kNobody));
  OtherProgramHolding daemonsStoreLock({"geometry.dat.lock"}, kDaemon);
  OtherProgramHolding daemonsMillLock({"Mill.dat.lock"}, kDaemon);
  ASSERT_TRUE(daemonsStoreLock.Held());
  ASSERT_TRUE(daemonsMillLock.Held());

  const ActingAs nobody(kNobody);
  ASSERT_TRUE(nobody.Acting());
  Open(kRecords);
  fs::permissions("Mill.dat", fs::perms(0644));
  SetFileLockWait(std::chrono::seconds(5));
  const auto start = std::chrono::steady_clock::now();
  SaveNewRecord();
  const auto took = std::chrono::steady_clock::now() - start;
  SetFileLockWait(std::chrono::milliseconds(0));
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  EXPECT_EQ(Mill(), kRecords + kNewRecord);
  EXPECT_FALSE(QFile::exists(QStringLiteral("Mill.dat.lock")));
  EXPECT_FALSE(daemonsMillLock.WritesAMegabyteByName());
}

// daemon, who may write the folder, puts a file of theirs at the lock file's
// name while the window's save reads the file: the record is saved, and
// the window says that the file may have been changed by another user
// meanwhile, and that either change may be lost.
TEST_F(Form19FileTest, ASaveWhoseLockIsTakenMeanwhileSaysSo) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can act as another user";
  fs::permissions(".", fs::perms(0777));
  Open(kRecords);
  Messages().Clear();
  bool taken = false;
  // The save's read, under its lock (the window reads the file for its
  // lists as well, as the record is typed).
  SetInPlaceStepHook([&taken](std::string_view step) {
    if (step != "read" || taken || !fs::exists("Mill.dat.lock")) return;
    taken = true;
    ChildProcess daemon(
        [] {
          Put("theirs", "");
          return ::rename("theirs", "Mill.dat.lock") == 0 ? 0 : 1;
        },
        kDaemon);
    EXPECT_EQ(daemon.Wait(), 0);
  });
  SaveNewRecord();
  SetInPlaceStepHook({});
  EXPECT_TRUE(taken);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(),
            QStringLiteral("The file \"Mill.dat\" was written, but its lock file \"Mill.dat.lock\" was replaced or "
                           "removed while it was saved, as any user who may write the folder can do: the file may "
                           "have been changed by another user meanwhile, and either that change or this save may be "
                           "lost. Check the file."));
  EXPECT_EQ(Mill(), kRecords + kNewRecord);
  EXPECT_TRUE(BoxText("Text17").isEmpty()) << "the record saved, the window goes on as after a save";
}

// What the owner of the file does while a save writes into it.
struct Meanwhile {
  const char* name;
  std::function<bool()> owner;
  std::string told;     // the message after the folder
  bool backup = false;  // the owner kept the file as "Mill.dat~"
};
void PrintTo(const Meanwhile& c, std::ostream* os) { *os << c.name; }

class Form19TakenAway : public Form19FileTest, public testing::WithParamInterface<Meanwhile> {};

// nobody's save of a record writes into another user's file; halfway
// through, the file's owner keeps the file as a backup and puts a new file
// in its place, as an editor saves, or removes it. (A hook of the save
// stands in for the owner's program, as the window is in the test's own
// process.) The window says that the file was replaced, or removed, while it
// was saved, and keeps the record typed; the owner's new file stays as they
// saved it, their backup holds what it held, and nothing is made anew.
TEST_P(Form19TakenAway, ASaveIntoAFileTakenAwayMeanwhileKeepsWhatWasTyped) {
  if (!MayBeAnotherUser()) GTEST_SKIP() << "only root can make files of other users and act as them";
  const Meanwhile& c = GetParam();
  fs::permissions(".", fs::perms(0777));
  Open(kRecords);
  ASSERT_EQ(::chown("Mill.dat", kAnotherUser, kAnotherUser), 0);
  fs::permissions("Mill.dat", fs::perms(0666));
  Messages().Clear();
  bool done = false;
  SetInPlaceStepHook([&done, &c](std::string_view step) {
    if (step != "half written" || done) return;
    ChildProcess owner([&c] { return c.owner() ? 0 : 1; }, kAnotherUser);
    done = owner.Wait() == 0;
  });
  {
    const ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Acting());
    SaveNewRecord();
  }
  SetInPlaceStepHook({});
  EXPECT_TRUE(done);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), Q("The file \"Mill.dat\" could not be written in the folder \"" +
                                     fs::current_path().string() + "\": " + c.told));
  EXPECT_EQ(BoxText("Text17"), QStringLiteral("Tap")) << "what was typed stays, to be saved again";
  if (c.backup) {
    EXPECT_EQ(Mill(), kRecords + kTheOwnersRecord);
    EXPECT_EQ(FileBytes(QStringLiteral("Mill.dat~")), kRecords) << "the backup holds what it held";
  } else {
    EXPECT_FALSE(fs::exists("Mill.dat"));
  }
  EXPECT_EQ(LeftBySaves(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Form19, Form19TakenAway,
    testing::Values(
        Meanwhile{"Replaced",
                  [] {
                    Put("Mill.dat.new", (kRecords + kTheOwnersRecord).toStdString());
                    return ::chmod("Mill.dat.new", 0666) == 0 && ::rename("Mill.dat", "Mill.dat~") == 0 &&
                           ::rename("Mill.dat.new", "Mill.dat") == 0;
                  },
                  "the file was replaced by another program while it was being saved. The file that now bears its "
                  "name was left as it is; save again.",
                  true},
        Meanwhile{"Removed", [] { return ::unlink("Mill.dat") == 0; },
                  "another program removed the file while it was being saved. Saving again makes it anew."}),
    [](const testing::TestParamInfo<Meanwhile>& info) { return std::string(info.param.name); });

// The window and another copy each saving 200 records into one file at once.
TEST_F(Form19FileTest, SavesOfTwoCopiesAtOnceLoseNoRecord) {
  constexpr int kEach = 200;
  Open(QByteArray());
  Trigger(form, "DataOp");
  const auto record = [](char who, int i) {
    return ToolData{'I', std::string(1, who) + std::to_string(i), "HSS", "Steel", "100", ".001", ""};
  };
  int otherFailed = 0;
  std::thread other([&] {
    for (int i = 0; i < kEach; ++i) otherFailed += !SaveToolData("Mill.dat", record('B', i)).ok;
  });
  for (int i = 0; i < kEach; ++i) {
    const ToolData r = record('A', i);
    for (const auto& [box, text] : {std::pair{"Text17", r.operation},
                                    {"Text18", r.tool},
                                    {"Text19", r.work},
                                    {"Text1", r.speedRange},
                                    {"Text2", r.feedRange}})
      Box(form, box)->setText(Q(text));
    Click(form, "Command1");
  }
  other.join();
  EXPECT_EQ(otherFailed, 0);
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  const TextFile file = ReadTextFile("Mill.dat");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.lines.size(), 2u * kEach);
  int missing = 0;
  for (char who : {'A', 'B'})
    for (int i = 0; i < kEach; ++i)
      missing += std::count(file.lines.begin(), file.lines.end(), ToolDataLine(record(who, i))) != 1;
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace corvalen::test
