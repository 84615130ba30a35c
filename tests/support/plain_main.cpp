// Test main of the plain C++ tests: every test in a fresh temporary current
// directory of its own, and a long test watched for a stall (stall_guard.h).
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
    dir_ = std::filesystem::temp_directory_path() / ("corvalen-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    corvalen::test::RoundDone();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
  // First: the tests of a long test go on in a watched process of their own.
  corvalen::test::WatchForStalls();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TempDirPerTest);
  return RUN_ALL_TESTS();
}
