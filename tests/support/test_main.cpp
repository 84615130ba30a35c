// Test main: one QApplication on the offscreen platform, every test in a
// fresh temporary current directory of its own, the tests watched
// (stall_guard.h): ended with all they started however they end, and a long
// test for a stall.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "program/sanitizer_options.h"
#include "tests/support/stall_guard.h"
#include "tests/support/test_env.h"

namespace {

// The path of a folder as the system's mount table shows it.
std::string Canonical(const QString& folder) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::canonical(folder.toStdString(), ec);
  return ec ? folder.toStdString() : path.string();
}

class TempDirPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    corvalen::test::TestBegins(std::string(info.test_suite_name()) + "." + info.name());
    previous_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    // CORVALEN_KEEP_TEST_DIRS=1 keeps each test's folder for a look afterwards.
    kept_ = qEnvironmentVariableIsSet("CORVALEN_KEEP_TEST_DIRS");
    path_ = Canonical(dir_->path());
    corvalen::test::NameFolder(corvalen::test::TestsFolder::kTest, path_, kept_);
    if (kept_) {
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
    corvalen::test::EndTestFolder(path_, kept_);
    dir_.reset();
  }

 private:
  QString previous_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::string path_;
  bool kept_ = false;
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
  // First: the tests go on in a watched process of their own.
  corvalen::test::WatchTheTests();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A runtime directory of the tests' own, as a desktop session has one.
  QTemporaryDir runtime;
  corvalen::test::NameFolder(corvalen::test::TestsFolder::kRun, Canonical(runtime.path()));
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  gPreviousHandler = qInstallMessageHandler(QuietHandler);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TempDirPerTest);
  corvalen::test::InstallEnvironment();
  const int result = RUN_ALL_TESTS();
  // What the tests left is ended before the exit (and its leak check).
  corvalen::test::TestsDone();
  return result;
}
