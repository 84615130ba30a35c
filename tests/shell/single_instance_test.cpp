// A second running copy of the program ends at once and says nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "shell/platform/system.h"

#ifndef CORVALEN_EXE
#error "CORVALEN_EXE names the program's executable"
#endif

namespace corvalen {
namespace {

QProcessEnvironment ProgramEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
  return env;
}

void StartProgram(QProcess& p) {
  p.setProcessEnvironment(ProgramEnvironment());
  p.setWorkingDirectory(QDir::currentPath());
  p.start(QStringLiteral(CORVALEN_EXE), {});
}

// A copy that must end on its own at once, with 0 and without a word.
void ExpectQuietEnd(QProcess& second) {
  ASSERT_TRUE(second.waitForStarted(10000));
  ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  EXPECT_EQ(second.readAllStandardError(), QByteArray());
}

TEST(SingleInstance, LockLivesInTheUsersRuntimeDirectory) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  ASSERT_FALSE(runtime.isEmpty());
  EXPECT_EQ(QFileInfo(InstanceLockPath()).absolutePath(), QFileInfo(runtime).absoluteFilePath());

  auto first = LockSingleInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(QFileInfo::exists(InstanceLockPath()));
  EXPECT_EQ(LockSingleInstance(), nullptr);
  first.reset();
  EXPECT_NE(LockSingleInstance(), nullptr) << "the lock is free again when its holder lets go";
}

TEST(SingleInstance, SecondCopyEndsSilentlyWhileTheLockIsHeld) {
  auto lock = LockSingleInstance();
  ASSERT_NE(lock, nullptr);
  QProcess second;
  StartProgram(second);
  ExpectQuietEnd(second);
}

TEST(SingleInstance, SecondCopyEndsSilentlyWhileTheProgramRuns) {
  ASSERT_FALSE(QFileInfo::exists(InstanceLockPath()));
  QProcess first;
  StartProgram(first);
  ASSERT_TRUE(first.waitForStarted(10000));
  // The first copy holds the lock once its main menu is up.
  ASSERT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(InstanceLockPath()); }, 10000));
  QTest::qWait(300);
  ASSERT_EQ(first.state(), QProcess::Running);

  QProcess second;
  StartProgram(second);
  ExpectQuietEnd(second);
  EXPECT_EQ(first.state(), QProcess::Running) << "the running copy is left alone";

  first.kill();
  first.waitForFinished(10000);
}

}  // namespace
}  // namespace corvalen
