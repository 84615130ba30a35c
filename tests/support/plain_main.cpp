// Test main of the plain C++ tests: every test in a fresh temporary current
// directory of its own, the tests watched (stall_guard.h): ended with all
// they started however they end, and a long test for a stall.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/stall_guard.h"

namespace {

class TempDirPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override {
    corvalen::test::TestBegins(std::string(info.test_suite_name()) + "." + info.name());
    previous_ = std::filesystem::current_path();
    std::random_device rd;
    dir_ = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path()) /
           ("corvalen-test-" + std::to_string(rd()) + std::to_string(rd()));
    corvalen::test::NameFolder(corvalen::test::TestsFolder::kTest, dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    corvalen::test::RoundDone();
    std::filesystem::current_path(previous_);
    corvalen::test::EndTestFolder(dir_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
  // First: the tests go on in a watched process of their own.
  corvalen::test::WatchTheTests();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TempDirPerTest);
  const int result = RUN_ALL_TESTS();
  // What the tests left is ended before the exit (and its leak check).
  corvalen::test::TestsDone();
  return result;
}
