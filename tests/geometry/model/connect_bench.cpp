// Times each construction on a drawing as full as the construction allows:
// 12 circles and 14 points, with 10 lines before four candidates, 12 before
// two and 13 before one; 8 circles and 14 lines before the tangent circles.
// Not a test: run it by hand, `geometry_connect_bench [runs]`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "geometry/model/angle_circles.h"
#include "geometry/model/connect.h"
#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "geometry/model/tangent_lines.h"
#include "shell/conventions/number_text.h"

using namespace corvalen;
using namespace corvalen::geometry;

namespace {

constexpr Shift kShift{2.2375, -1.1958335};

// 12 circles (numbers 1-12) in a row, 14 points (13-26), then `lines` lines
// (27 on), each line from (k, -3) to (k + 0.5, -6).
std::vector<std::string> Drawing(int circles, int lines) {
  std::vector<std::string> records;
  int number = 0;
  const auto add = [&](EntityRecord r) {
    r.number = ++number;
    records.push_back(WriteEntityRecord(r));
  };
  for (int k = 0; k < circles; ++k) add(CircleRecord(SignText(0.5), SignText(3.0 * k), SignText(4)));
  for (int k = 0; k < 14; ++k) add(PointRecord(SignText(k), SignText(10)));
  for (int k = 0; k < lines; ++k) add(LineRecord(SignText(k), SignText(-3), SignText(k + 0.5), SignText(-6)));
  return records;
}

struct Timing {
  double mean = 0;
  double worst = 0;
};

// Runs `step` `runs` times, each time on the drawing laid anew.
Timing Time(GeometryStore& store, const std::vector<std::string>& drawing, int runs,
            const std::function<bool()>& step) {
  Timing t;
  for (int k = 0; k < runs; ++k) {
    if (!store.ReplaceRecords(drawing, kShift)) {
      std::fprintf(stderr, "the drawing was refused\n");
      std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = step();
    const auto end = std::chrono::steady_clock::now();
    if (!ok) {
      std::fprintf(stderr, "the construction was refused\n");
      std::exit(1);
    }
    const double us = std::chrono::duration<double, std::micro>(end - start).count();
    t.mean += us / runs;
    t.worst = std::max(t.worst, us);
  }
  return t;
}

ConnectPanel Panel(ConnectKind ck, int c, ConnectKind tk, int t) {
  ConnectPanel panel;
  SelectConnectOption(panel, ck);
  SelectToOption(panel, tk);
  panel.connect[static_cast<int>(ck) - 1] = SignText(c);
  panel.to[static_cast<int>(tk) - 1] = SignText(t);
  return panel;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  // A folder of this run's own: two runs at once, or a folder another user
  // left, never share its store.
  std::string made = (std::filesystem::temp_directory_path() / "corvalen-connect-benchmark-XXXXXX").string();
  if (!::mkdtemp(made.data())) {
    std::perror("making the benchmark's folder");
    return 1;
  }
  const std::filesystem::path dir = made;
  std::filesystem::current_path(dir);
  GeometryStore store;

  struct Case {
    const char* name;
    ConnectKind ck;
    int c;
    ConnectKind tk;
    int t;
    int lines;
  };
  // Circles 1-12, points 13-26, lines from 27.
  const Case cases[] = {
      {"circle to circle, 4 tangents", ConnectKind::Circle, 1, ConnectKind::Circle, 2, 10},
      {"circle to line, 4 tangents", ConnectKind::Circle, 1, ConnectKind::Line, 27, 10},
      {"line to line, 4 lines", ConnectKind::Line, 27, ConnectKind::Line, 28, 10},
      {"point to circle, 2 tangents", ConnectKind::Point, 13, ConnectKind::Circle, 1, 12},
      {"point to line, 2 lines", ConnectKind::Point, 13, ConnectKind::Line, 27, 12},
      {"point to point, 1 line", ConnectKind::Point, 13, ConnectKind::Point, 14, 13},
  };
  std::printf("%d runs each, microseconds per construction (store read, figures, one write)\n", runs);
  for (const Case& c : cases) {
    const ConnectPanel panel = Panel(c.ck, c.c, c.tk, c.t);
    const Timing t = Time(store, Drawing(12, c.lines), runs, [&] { return bool(ConnectStuff(store, panel, kShift)); });
    std::printf("  %-32s mean %8.1f  worst %8.1f\n", c.name, t.mean, t.worst);
  }
  // Tangent circles: 8 circles and 14 lines, the last one laid across the
  // others; the angle of its first crossing is filled.
  std::vector<std::string> drawing = Drawing(8, 13);
  EntityRecord across = LineRecord(SignText(-1), SignText(-4), SignText(20), SignText(-5));
  across.number = 8 + 14 + 13 + 1;
  drawing.push_back(WriteEntityRecord(across));
  const Crossings crossings = FindCrossings(drawing);
  if (crossings.within.empty()) {
    std::fprintf(stderr, "no crossing to fill\n");
    return 1;
  }
  const std::string item = crossings.within.front();
  const Timing t = Time(store, drawing, runs, [&] {
    return bool(MoreAng(store, item, ".5", SizeIs::Diameter, kShift).outcome);
  });
  std::printf("  %-32s mean %8.1f  worst %8.1f\n", "circles tangent to an angle, 4", t.mean, t.worst);
  // The figures alone, without the store.
  const auto figures = [&](const char* name, const std::function<size_t()>& step) {
    const int n = runs * 1000;
    size_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) sink += step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-32s mean %8.3f  (%zu)\n", name, us / n, sink / n);
  };
  const ConnectEntity c1{ConnectKind::Circle, {1, 1}, {}, 1.5};
  const ConnectEntity c2{ConnectKind::Circle, {6, 4}, {}, 1};
  const ConnectEntity line{ConnectKind::Line, {5, 1}, {2, 5}, 0};
  const ConnectEntity point{ConnectKind::Point, {4, 3}, {}, 0};
  std::printf("figures alone, microseconds per construction (lines built)\n");
  figures("common tangents", [&] { return ConnectionLines(c1, c2).lines.size(); });
  figures("tangents from a line's ends", [&] { return ConnectionLines(c1, line).lines.size(); });
  figures("straight lines, line to line", [&] { return ConnectionLines(line, line).lines.size(); });
  figures("straight lines, point to line", [&] { return ConnectionLines(point, line).lines.size(); });
  figures("circles tangent to an angle", [&] {
    return AngleCircles({0, 0}, {4, 2}, {0, 3}, {3, 0}, {2, 1}, 0.25) ? size_t{4} : size_t{0};
  });
  // The checks alone, on full tables.
  store.ReplaceRecords(Drawing(12, 14), kShift);
  const ConnectPanel typed = Panel(ConnectKind::Line, 40, ConnectKind::Circle, 12);
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < runs; ++k) {
    if (CheckForError(typed, store.tables()).refusal) return 1;
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::printf("  %-32s mean %8.3f\n", "typed numbers checked", us / runs);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
