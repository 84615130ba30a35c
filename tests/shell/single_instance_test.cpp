// One running copy per user: a second copy ends at once and says nothing,
// whatever its environment; a lock that can't be made never stops a start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "shell/platform/system.h"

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
// These use the user's one lock folder: they run one at a time, and a copy
// of the program the user runs meanwhile would be found by them.

// The lock left by a copy that was killed is taken over and let go, so
// that the next start finds the lock free.
void FreeTheUsersLock() {
  InstanceLock lock = LockSingleInstance();
  ASSERT_NE(lock.state, InstanceLockState::OtherCopyRuns) << "a copy of the program runs for this user";
}

// The program's environment: offscreen, with `set` put in and `unset` taken out.
QProcessEnvironment Environment(const QList<QPair<QString, QString>>& set, const QStringList& unset = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const auto& [name, value] : set) env.insert(name, value);
  for (const QString& name : unset) env.remove(name);
  return env;
}

void StartProgram(QProcess& p, const QProcessEnvironment& env) {
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QDir::currentPath());
  p.start(QStringLiteral(CORVALEN_EXE), {});
}

// True once the copy holds the user's lock (its main menu is then up).
bool HoldsTheLock(const QProcess& copy) {
  return QTest::qWaitFor(
      [&copy] {
        qint64 pid = 0;
        QString host, app;
        QLockFile lock(InstanceLockFolder() + QStringLiteral("/corvalen.lock"));
        return lock.getLockInfo(&pid, &host, &app) && pid == copy.processId();
      },
      10000);
}

// A copy that must end on its own at once, with 0 and without a word of its
// own (Qt's note that a session has no runtime directory is not the
// program's).
void ExpectQuietEnd(QProcess& second) {
  ASSERT_TRUE(second.waitForStarted(10000));
  ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  const QByteArray said = second.readAllStandardError();
  for (const QByteArray& line : said.split('\n'))
    EXPECT_TRUE(line.isEmpty() || line.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) << line.toStdString();
}

void Stop(QProcess& copy) {
  copy.kill();
  copy.waitForFinished(10000);
  FreeTheUsersLock();
}

TEST(SingleInstanceProgram, SecondCopyEndsSilentlyWhileTheLockIsHeld) {
  FreeTheUsersLock();
  InstanceLock lock = LockSingleInstance();
  ASSERT_EQ(lock.state, InstanceLockState::Held);
  QProcess second;
  StartProgram(second, Environment({}));
  ExpectQuietEnd(second);
}

// Two starts of one user with different environments (a desktop session,
// and "su" or cron without its runtime directory): one running copy.
TEST(SingleInstanceProgram, SecondCopyEndsSilentlyWhateverItsEnvironment) {
  FreeTheUsersLock();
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

class StartWithout : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(StartWithout, StaysUpWithItsWindow) {
  FreeTheUsersLock();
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
