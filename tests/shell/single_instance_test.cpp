// One running copy per user: a second copy ends at once and says nothing,
// whatever its environment; a lock that can't be made, or a lock file that
// no live copy holds, never stops a start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "shell/platform/system.h"
#include "tests/support/other_user.h"
#include "tests/support/stall_guard.h"

#ifndef CORVALEN_EXE
#error "CORVALEN_EXE names the program's executable"
#endif

namespace corvalen {
namespace {

// --- The lock itself ---------------------------------------------------------

// A variable of the environment as it was, put back when this goes.
class KeptVariable {
 public:
  explicit KeptVariable(const char* name) : name_(name), set_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
  ~KeptVariable() {
    if (set_) {
      qputenv(name_, value_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool set_;
  QByteArray value_;
};

TEST(SingleInstance, OneLockFolderPerUserWhateverTheEnvironment) {
  const QString expected = QStringLiteral("/tmp/corvalen-%1").arg(::geteuid());
  const KeptVariable home("HOME"), runtime("XDG_RUNTIME_DIR"), temp("TMPDIR");
  QTemporaryDir other;
  const std::function<void()> environments[] = {
      [] {},
      [] { qunsetenv("XDG_RUNTIME_DIR"); },
      [] { qunsetenv("HOME"); },
      [&] { qputenv("XDG_RUNTIME_DIR", other.path().toLocal8Bit()); },
      [&] { qputenv("HOME", "/nonexistent/home"); },
      [&] { qputenv("TMPDIR", other.path().toLocal8Bit()); },
  };
  for (const auto& change : environments) {
    change();
    EXPECT_EQ(InstanceLockFolder(), expected);
  }
}

TEST(SingleInstance, ASecondLockIsRefusedWhileTheFirstIsHeld) {
  QTemporaryDir parent;
  const QString folder = parent.filePath(QStringLiteral("lock"));
  InstanceLock first = LockSingleInstance(folder);
  ASSERT_EQ(first.state, InstanceLockState::Held);
  QFileInfo made(folder);
  EXPECT_TRUE(made.isDir());
  EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions())
      << "the folder is the user's alone";
  EXPECT_EQ(LockSingleInstance(folder).state, InstanceLockState::OtherCopyRuns);
  first = {};
  EXPECT_EQ(LockSingleInstance(folder).state, InstanceLockState::Held) << "free again when its holder lets go";
}

// What a lock file holds decides nothing: one that no live copy holds is
// taken over, whoever wrote it and whatever it says.
struct LeftLockCase {
  const char* name;
  QByteArray bytes;
  QFile::Permissions permissions;
};
void PrintTo(const LeftLockCase& c, std::ostream* os) { *os << c.name; }

class LeftLockFile : public testing::TestWithParam<LeftLockCase> {};

TEST_P(LeftLockFile, IsTakenOver) {
  QTemporaryDir parent;
  const QString folder = parent.filePath(QStringLiteral("lock"));
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QFile file(folder + QStringLiteral("/corvalen.lock"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().bytes);
  file.close();
  ASSERT_TRUE(file.setPermissions(GetParam().permissions));
  InstanceLock lock = LockSingleInstance(folder);
  EXPECT_EQ(lock.state, InstanceLockState::Held);
  EXPECT_EQ(LockSingleInstance(folder).state, InstanceLockState::OtherCopyRuns) << "and held";
}

const QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, LeftLockFile,
    testing::Values(
        // A copy killed between making the lock file and writing it.
        LeftLockCase{"Empty", "", kOwnerReadWrite},
        LeftLockCase{"Unreadable", "12345\ncorvalen\n", QFile::Permissions()},
        // The host was renamed, or the home is shared with another machine.
        LeftLockCase{"NamingAnotherHost", "12345\ncorvalen\nanother-host\n", kOwnerReadWrite},
        // Its process is long gone, and its number is another live
        // process's now.
        LeftLockCase{"NamingAnotherLiveProcess",
                     QByteArray::number(static_cast<qint64>(::getpid())) + "\ncorvalen\n" +
                         QSysInfo::machineHostName().toUtf8() + "\n",
                     kOwnerReadWrite},
        LeftLockCase{"Garbage", QByteArray(3000, '\xFF'), kOwnerReadWrite}),
    [](const testing::TestParamInfo<LeftLockCase>& info) { return std::string(info.param.name); });

// The system lets go of the lock of a copy that was killed.
TEST(SingleInstance, TheLockOfAKilledCopyIsFreeAtOnce) {
  QTemporaryDir parent;
  const QString folder = parent.filePath(QStringLiteral("lock"));
  test::Signal held;
  test::ChildProcess copy(
      [&] {
        const InstanceLock lock = LockSingleInstance(folder);
        held.Say(lock.state == InstanceLockState::Held ? '1' : '0');
        ::pause();
        return 0;
      },
      ::geteuid());
  ASSERT_EQ(held.Hear(), '1');
  EXPECT_EQ(LockSingleInstance(folder).state, InstanceLockState::OtherCopyRuns);
  copy.Kill();
  EXPECT_EQ(LockSingleInstance(folder).state, InstanceLockState::Held);
}

// A folder that is not the user's own private folder is never used: another
// user could have put it there to stop or steer the program. The lock is
// then not to be had, and the program starts without it.
struct FolderCase {
  const char* name;
  // Makes the case in `parent`; returns the folder to lock, or nothing
  // when this user can't make the case.
  std::function<QString(const QString& parent)> make;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UnusableLockFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(UnusableLockFolder, GivesNoLockAndNoRefusal) {
  QTemporaryDir parent;
  const QString folder = GetParam().make(parent.path());
  if (folder.isEmpty()) GTEST_SKIP() << "can't be made by this user";
  const InstanceLock lock = LockSingleInstance(folder);
  EXPECT_EQ(lock.state, InstanceLockState::Unavailable);
  EXPECT_EQ(lock.lock, nullptr);
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/corvalen.lock")));
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, UnusableLockFolder,
    testing::Values(FolderCase{"AFileInItsPlace",
                               [](const QString& parent) {
                                 QFile file(parent + QStringLiteral("/lock"));
                                 return file.open(QIODevice::WriteOnly) ? file.fileName() : QString();
                               }},
                    FolderCase{"ALinkToAPrivateFolder",
                               [](const QString& parent) {
                                 const QString real = parent + QStringLiteral("/real");
                                 const QString link = parent + QStringLiteral("/lock");
                                 return QDir().mkdir(real) && ::chmod(Native(real).constData(), 0700) == 0 &&
                                                QFile::link(real, link)
                                            ? link
                                            : QString();
                               }},
                    FolderCase{"OpenToOthers",
                               [](const QString& parent) {
                                 const QString f = parent + QStringLiteral("/lock");
                                 return QDir().mkdir(f) && ::chmod(Native(f).constData(), 0777) == 0 ? f : QString();
                               }},
                    FolderCase{"AnotherUsersFolder",
                               [](const QString& parent) {
                                 const QString f = parent + QStringLiteral("/lock");
                                 return ::geteuid() == 0 && QDir().mkdir(f) &&
                                                ::chmod(Native(f).constData(), 0700) == 0 &&
                                                ::chown(Native(f).constData(), 54321, 54321) == 0
                                            ? f
                                            : QString();
                               }},
                    FolderCase{"NoParentFolder",
                               [](const QString& parent) { return parent + QStringLiteral("/missing/lock"); }}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// --- Started copies of the program ----------------------------------------------
// Each test gives its copies a lock folder of its own: a copy of the program
// the user runs meanwhile is not theirs to find.
//
// A busy machine (the sanitizers beside other work) may make a copy's way to
// its lock, or to its end, take many seconds: a copy is waited for while it
// works, however long that takes in all, and told hung only once it has
// stopped working, using next to no processor time for a minute (an idle
// copy, its window up, uses some hundredths of a second a minute).

// The processor time that the process `pid` used so far, in clock ticks; -1
// where it is gone.
long long ProcessorTicks(qint64 pid) {
  if (pid <= 0) return -1;
  // The times in user and system mode are its 14th and 15th fields.
  std::istringstream fields(test::stall::StatusAfterName(std::to_string(pid)));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long user = 0, system = 0;
  return fields >> user >> system ? user + system : -1;
}

// A copy that used less processor time than kWorking in kIdleFor has
// stopped working.
constexpr std::chrono::milliseconds kWorking{100};
constexpr std::chrono::minutes kIdleFor{1};

// Waits for `copy` until `done` holds: true then; false where the copy is
// not running before that (it ended, or never started), or has stopped
// working. Each stretch of its work is progress of the test (RoundDone).
bool WaitWhileItWorks(QProcess& copy, const std::function<bool()>& done) {
  const long long working = std::max<long long>(1, ::sysconf(_SC_CLK_TCK) * kWorking.count() / 1000);
  long long worked = ProcessorTicks(copy.processId());
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    if (done()) return true;
    if (copy.state() == QProcess::NotRunning) return false;
    copy.waitForFinished(100);
    const long long used = ProcessorTicks(copy.processId());
    const auto now = std::chrono::steady_clock::now();
    if (used < 0) continue;  // it ended meanwhile
    if (used - worked >= working) {
      worked = used;
      since = now;
      test::RoundDone();
    } else if (now - since >= kIdleFor) {
      return false;
    }
  }
}

class SingleInstanceProgram : public testing::Test {
 protected:
  // The test runs with a folder of temporary files (TMPDIR) of its own, in
  // its folder, which must gain nothing: the copies it starts leave nothing
  // in the folder the tests run with.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(givenTemp_));
    qputenv("TMPDIR", QFile::encodeName(givenTemp_));
  }
  void TearDown() override {
    const QStringList left =
        QDir(givenTemp_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << "left in the folder of temporary files: " << left.join(QChar(' ')).toStdString();
  }

  QString LockFolder() const { return parent_.filePath(QStringLiteral("lock")); }

  // A copy's folder of temporary files is in the test's own: there Qt makes
  // the runtime directory (runtime-<user>) of a copy started without a
  // usable one.
  void StartProgram(QProcess& p, QProcessEnvironment env) {
    const QString temp = parent_.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    env.insert(QStringLiteral("TMPDIR"), temp);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::currentPath());
    p.start(QStringLiteral(CORVALEN_EXE), {LockFolder()});
  }

  // True once the copy holds the lock (its main menu is then up); false
  // where it ended, or stopped working, before that.
  bool HoldsTheLock(QProcess& copy) {
    const bool named = WaitWhileItWorks(copy, [&] {
      QFile file(LockFolder() + QStringLiteral("/corvalen.lock"));
      return file.open(QIODevice::ReadOnly) && file.readLine().trimmed().toLongLong() == copy.processId();
    });
    return named && LockSingleInstance(LockFolder()).state == InstanceLockState::OtherCopyRuns;
  }

  void Stop(QProcess& copy) {
    copy.kill();
    copy.waitForFinished(10000);
  }

 private:
  const KeptVariable temp_{"TMPDIR"};
  const QString givenTemp_ = QDir::currentPath() + QStringLiteral("/given-temp");
  QTemporaryDir parent_;
};

// The program's environment: offscreen, with `set` put in and `unset` taken out.
QProcessEnvironment Environment(const QList<QPair<QString, QString>>& set, const QStringList& unset = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const auto& [name, value] : set) env.insert(name, value);
  for (const QString& name : unset) env.remove(name);
  return env;
}

// A copy that must end on its own at once, with 0 and without a word of its
// own (Qt's note that a session has no runtime directory is not the
// program's).
void ExpectQuietEnd(QProcess& second) {
  ASSERT_TRUE(second.waitForStarted(10000));
  ASSERT_TRUE(WaitWhileItWorks(second, [&] { return second.state() == QProcess::NotRunning; }))
      << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  const QByteArray said = second.readAllStandardError();
  for (const QByteArray& line : said.split('\n'))
    EXPECT_TRUE(line.isEmpty() || line.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) << line.toStdString();
}

TEST_F(SingleInstanceProgram, SecondCopyEndsSilentlyWhileTheLockIsHeld) {
  InstanceLock lock = LockSingleInstance(LockFolder());
  ASSERT_EQ(lock.state, InstanceLockState::Held);
  QProcess second;
  StartProgram(second, Environment({}));
  ExpectQuietEnd(second);
}

// Two starts of one user with different environments (a desktop session,
// and "su" or cron without its runtime directory): one running copy.
TEST_F(SingleInstanceProgram, SecondCopyEndsSilentlyWhateverItsEnvironment) {
  QTemporaryDir runtime, home;
  QProcess first;
  StartProgram(
      first, Environment({{QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()}, {QStringLiteral("HOME"), home.path()}}));
  ASSERT_TRUE(first.waitForStarted(10000));
  ASSERT_TRUE(HoldsTheLock(first));

  QProcess second;
  StartProgram(second, Environment({{QStringLiteral("HOME"), QStringLiteral("/nonexistent/home")}},
                                   {QStringLiteral("XDG_RUNTIME_DIR")}));
  ExpectQuietEnd(second);
  EXPECT_EQ(first.state(), QProcess::Running) << "the running copy is left alone";
  Stop(first);
}

// Neither a runtime directory nor a home the program may write: it starts.
struct EnvironmentCase {
  const char* name;
  QList<QPair<QString, QString>> set;
  QStringList unset;
};
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class StartWithout : public SingleInstanceProgram, public testing::WithParamInterface<EnvironmentCase> {};

TEST_P(StartWithout, StaysUpWithItsWindow) {
  QProcess copy;
  StartProgram(copy, Environment(GetParam().set, GetParam().unset));
  ASSERT_TRUE(copy.waitForStarted(10000));
  EXPECT_TRUE(HoldsTheLock(copy));
  EXPECT_FALSE(copy.waitForFinished(1500)) << "the program ended: " << copy.readAllStandardError().toStdString();
  EXPECT_EQ(copy.state(), QProcess::Running);
  Stop(copy);
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstanceProgram, StartWithout,
    testing::Values(EnvironmentCase{"NoHomeNorRuntimeDirectory", {}, {"HOME", "XDG_RUNTIME_DIR"}},
                    EnvironmentCase{"AMissingHome", {{"HOME", "/nonexistent/home"}}, {"XDG_RUNTIME_DIR"}},
                    EnvironmentCase{"AHomeAndRuntimeDirectoryThatCantBeWritten",
                                    {{"HOME", "/proc"}, {"XDG_RUNTIME_DIR", "/proc"}},
                                    {}}),
    [](const testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvalen
