// Times a save of one record into a cutting-data file of 1,000 records: the
// file the user's own (a new file renamed over it), and, when run as root,
// another user's file in a shared folder saved by the user nobody (written
// into the file itself, its old bytes kept aside meanwhile); and a read of
// that file whole, by its name and, as nobody, through another user's link.
// Not a test: run it by hand,
//   build/tests/calculators/speeds_feeds/cutting_data_bench [rounds]
// It works in a temporary folder of its own.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "calculators/speeds_feeds/cutting_data.h"
#include "shell/files/text_file.h"
#include "tests/support/other_user.h"

using namespace corvalen;
namespace fs = std::filesystem;

namespace {

ToolData Record(int i) {
  ToolData d;
  d.unit = i % 2 ? 'M' : 'I';
  d.operation = "Operation " + std::to_string(i % 20);
  d.tool = "Tool " + std::to_string(i % 7);
  d.work = "Work material " + std::to_string(i);
  d.speedRange = std::to_string(100 + i % 50) + "-" + std::to_string(200 + i % 90);
  d.feedRange = ".001-.003";
  d.power = "1.5";
  return d;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
}

// The median and fastest of `rounds` saves, in milliseconds.
void TimeSaves(const char* name, int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    ToolData changed = Record(i % 1000);
    changed.power = std::to_string(i);
    const auto start = std::chrono::steady_clock::now();
    Check(SaveToolData("Mill.dat", changed).ok, "the save");
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-40s %10.3f %10.3f\n", name, ms[ms.size() / 2], ms.front());
  std::fflush(stdout);
}

// The median and fastest of `rounds` reads of the file whole, in milliseconds.
void TimeReads(const char* name, const char* path, int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const TextFile read = ReadTextFile(path);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    Check(read.ok() && !read.mayBeTorn, "the read");
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-40s %10.3f %10.3f\n", name, ms[ms.size() / 2], ms.front());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("corvalen-bench-" + std::to_string(rd()));
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms(0777));
  fs::current_path(dir);

  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(ToolDataLine(Record(i)));
  Check(WriteTextFile("Mill.dat", lines) == FileError::None, "writing the file");
  std::printf("1,000 records, %ju bytes; %d saves each\n", static_cast<std::uintmax_t>(fs::file_size("Mill.dat")),
              rounds);
  std::printf("%-40s %10s %10s\n", "save", "median ms", "fastest ms");
  TimeSaves("the user's own file", rounds);
  TimeReads("read: the user's own file", "Mill.dat", rounds);
  if (test::MayBeAnotherUser()) {
    Check(::chown("Mill.dat", test::kAnotherUser, test::kAnotherUser) == 0, "giving the file away");
    Check(::chmod("Mill.dat", 0666) == 0, "sharing the file");
    Check(::symlink("Mill.dat", "Link.dat") == 0 && ::lchown("Link.dat", test::kAnotherUser, test::kAnotherUser) == 0,
          "linking the file");
    test::ChildProcess nobody([rounds] {
      TimeSaves("another user's file, saved by nobody", rounds);
      TimeReads("read: another user's file, by nobody", "Mill.dat", rounds);
      TimeReads("read: through another user's link", "Link.dat", rounds);
      return 0;
    });
    Check(nobody.Wait(std::chrono::minutes(10)) == 0, "the saves as nobody");
  } else {
    std::printf("(another user's file: run as root)\n");
  }
  fs::current_path(fs::temp_directory_path());
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
