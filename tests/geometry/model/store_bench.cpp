// Times each operation of the working store on full tables: 12 circles, 14
// lines (half of them connecting lines, crossing each other), 14 points, the
// circles in the angles of the lines. Not a test: run it by hand,
//   build/tests/geometry/model/geometry_store_bench [rounds]
// It works in a temporary folder of its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "geometry/model/store.h"
#include "shell/files/text_file.h"

using namespace corvalen;
using namespace corvalen::geometry;
namespace fs = std::filesystem;

namespace {

// Offset handed to every load and add, the same one the store tests use.
const Shift kShift{2.2375, -1.1958335};

std::vector<std::string> FullDrawing(int lessCircles = 0) {
  std::vector<std::string> lines;
  int n = 0;
  auto add = [&](EntityRecord r) {
    r.number = ++n;
    lines.push_back(WriteEntityRecord(r));
  };
  for (int i = 0; i < 14; ++i) {
    const double a = i * 0.37;
    if (i % 2 == 0)
      add(LineRecord(NumberField(-3 + a), NumberField(-2 - a), NumberField(3 - a), NumberField(2 + a * 0.5)));
    else
      add(LineTangentRecord(NumberField(-2.5 + a), NumberField(2), NumberField(2.5), NumberField(-2 + a),
                            " " + std::to_string(n - 1), " " + std::to_string(n - 2)));
  }
  for (int i = 0; i < 12 - lessCircles; ++i) {
    if (i % 2 == 0)
      add(CircleRecord(NumberField(0.25 + i * 0.1), NumberField(i * 0.3 - 1.7), NumberField(1.1 - i * 0.2)));
    else
      add(CircleTangentRecord(NumberField(0.5), NumberField(0.1 * i), NumberField(-0.1 * i),
                              IntersectionItemText(1, 3, 0.1, 0.2), 0.11 * i, 0.12, -0.13 * i, 0.14));
  }
  for (int i = 0; i < 14; ++i) add(PointRecord(NumberField(i * 0.21 - 1.3), NumberField(0.9 - i * 0.17)));
  return lines;
}

struct Timing {
  double median = 0;
  double fastest = 0;
};

// Setup runs outside the timed span. The result is the middle of the sorted times (the upper one
// for an even count) and the fastest; rounds is at least 1, so the list is never empty.
Timing Time(int rounds, const std::function<void()>& setup, const std::function<void()>& operation) {
  std::vector<double> micros;
  for (int i = 0; i < rounds; ++i) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    operation();
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  return {micros[micros.size() / 2], micros.front()};
}

// Ends the run with status 1, so an operation that stopped working is never reported as timed.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for a non-number, which max lifts to one round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  std::random_device rd;
  // The store works on geometry.dat in the current folder, so the run moves into a fresh folder
  // named with a random number.
  const fs::path dir = fs::temp_directory_path() / ("corvalen-bench-" + std::to_string(rd()));
  fs::create_directories(dir);
  fs::current_path(dir);

  const std::vector<std::string> full = FullDrawing();
  const std::vector<std::string> roomForOne = FullDrawing(1);
  GeometryStore store;
  // Writes the lines and reloads from zero, so a timed round starts from exactly that file.
  auto put = [&](const std::vector<std::string>& lines) {
    Check(WriteTextFile("geometry.dat", lines) == FileError::None, "writing the store");
    Check(store.Load(kShift, LoadRule::FromZero).ok(), "loading");
  };
  auto putFull = [&] { put(full); };
  put(full);
  // Crossings of the full drawing, found once; the Extend row uses the first one lying beyond the
  // lines.
  const Crossings crossings = store.FindAng();
  std::printf("Full tables: %zu circles, %zu lines, %zu points; %zu crossings within, %zu beyond; %d rounds\n",
              store.tables().CircleData.size(), store.tables().LineData.size(), store.tables().PointData.size(),
              crossings.within.size(), crossings.beyond.size(), rounds);
  Check(!crossings.beyond.empty(), "a crossing beyond");

  struct Row {
    const char* name;
    std::function<void()> setup;
    std::function<void()> operation;
  };
  const std::vector<Row> rows = {
      {"LoadTables from zero", [] {}, [&] { Check(store.Load(kShift, LoadRule::FromZero).ok(), "load"); }},
      {"CheckStuff", [] {}, [&] { Check(store.CheckStuff() == 40, "count"); }},
      {"add a circle (11 held)", [&] { put(roomForOne); },
       [&] { Check(store.AddCircle(0.5, "1.25", "-.5", kShift).ok(), "add"); }},
      {"add refused (12 held)", [] {}, [&] { Check(!store.AddCircle(0.5, "1", "1", kShift).ok(), "refusal"); }},
      {"FindAng", [] {}, [&] { Check(store.FindAng().within.size() == crossings.within.size(), "crossings"); }},
      {"Extend", putFull, [&] { Check(store.Extend(crossings.beyond[0], kShift).ok(), "extend"); }},
      {"KeepStuff (drop 3 of 4)", putFull,
       [&] { Check(store.KeepStuff({37, 38, 0, 40}, kShift).ok(), "keep"); }},
      {"RemoveStuff (selection of 3)", putFull,
       [&] { Check(store.RemoveStuff({{0, 0}, {1, 1}, {2, 2}}).ok(), "remove"); }},
      {"delete step with EasyDel (3)", putFull, [&] { Check(store.DeleteEntities({1, 15, 30}, kShift).ok(), "delete"); }},
      {"CheckTangents", putFull, [&] { Check(store.CheckTangents().ok(), "check tangents"); }},
      {"ConvertStuff to millimetres", putFull,
       [&] { Check(store.ConvertStuff(Unit::Millimeters, kShift).ok(), "convert"); }},
      {"write + read one record", [] {},
       [&] {
         EntityRecord r = CircleRecord(NumberField(1.5), NumberField(2.25), NumberField(-3.125));
         r.number = 12;
         Check(ReadEntityRecord(WriteEntityRecord(r)).circle, "record");
       }},
  };
  std::printf("%-32s %12s %12s\n", "operation", "median us", "fastest us");
  for (const auto& row : rows) {
    const Timing t = Time(rounds, row.setup, row.operation);
    std::printf("%-32s %12.1f %12.1f\n", row.name, t.median, t.fastest);
  }
  // Steps out of the folder before removing it; the error_code form of remove_all reports a
  // failure there instead of throwing.
  fs::current_path(fs::temp_directory_path());
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
