// Test main: one QApplication on the offscreen platform, every test in a
// fresh temporary current directory of its own, and a long test watched for
// a stall (stall_guard.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "program/sanitizer_options.h"
#include "tests/support/stall_guard.h"
#include "tests/support/test_env.h"

namespace {

class TempDirPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    corvalen::test::TestBegins(std::string(info.test_suite_name()) + "." + info.name());
    previous_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    // CORVALEN_KEEP_TEST_DIRS=1 keeps each test's folder for a look afterwards.
    if (qEnvironmentVariableIsSet("CORVALEN_KEEP_TEST_DIRS")) {
      dir_->setAutoRemove(false);
      qInfo("test folder: %s", qPrintable(dir_->path()));
    }
    QDir::setCurrent(dir_->path());
    // The user's settings of a test stay in its own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
    corvalen::test::ResetEnvironment();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    corvalen::test::RoundDone();
    corvalen::test::ResetEnvironment();
    QDir::setCurrent(previous_);
    dir_.reset();
  }

 private:
  QString previous_;
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

// The offscreen platform says what it can't do (raise a window, grab the
// keyboard); that is no news in a test.
QtMessageHandler gPreviousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (gPreviousHandler) gPreviousHandler(type, context, message);
}

int main(int argc, char** argv) {
  // First: the tests of a long test go on in a watched process of their own.
  corvalen::test::WatchForStalls();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A runtime directory of the tests' own, as a desktop session has one.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  gPreviousHandler = qInstallMessageHandler(QuietHandler);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TempDirPerTest);
  corvalen::test::InstallEnvironment();
  return RUN_ALL_TESTS();
}
