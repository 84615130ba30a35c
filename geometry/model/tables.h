// The entity tables of the geometry workspace, rebuilt from the store.
//
// Every X in the tables is the drawing X plus half the canvas's ScaleWidth,
// every Y the drawing Y plus half its ScaleHeight (negative, Y grows upwards),
// both as they were when the entry was made: the Shift below.
#pragma once

#include <string>
#include <vector>

#include "geometry/model/outcome.h"

namespace corvalen::geometry {

struct RecordFields;  // records.h

inline constexpr int kMaxCircles = 12;
inline constexpr int kMaxLines = 14;
inline constexpr int kMaxPoints = 14;
inline constexpr int kMaxEntityNumber = 32767;

// Half of the canvas's ScaleWidth and ScaleHeight at the time of loading.
struct Shift {
  double x = 0;
  double y = 0;
  bool operator==(const Shift&) const = default;
};

struct CircleEntry {
  double x = 0, y = 0;  // centre, shifted
  double radius = 0;
  int number = 0;
  // What rounding took from the shifted centre, as for a line's ends: a
  // circle whose centre lies far out and whose outline passes a view near
  // the origin is drawn there by it.
  double xRest = 0, yRest = 0;
  bool operator==(const CircleEntry&) const = default;
};

struct LineEntry {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end, shifted
  int number = 0;
  // What rounding took from the shifted ends: the drawing's number plus the
  // shift is x1 + x1Rest exactly, and so on. Far from the origin that is
  // more than a pixel of a view near it, where a line that reaches so far
  // may pass.
  double x1Rest = 0, y1Rest = 0, x2Rest = 0, y2Rest = 0;
  bool operator==(const LineEntry&) const = default;
};

struct PointEntry {
  double x = 0, y = 0;  // shifted
  int number = 0;
  bool operator==(const PointEntry&) const = default;
};

// CircleData, LineData and PointData in store order, and LastEntNum. The
// element counters of the classic layout (4 per circle, 5 per line, 3 per
// point) are given for the capacity checks that are written in them; an
// entity's element index is its position times 4, 5 or 3.
struct Tables {
  std::vector<CircleEntry> CircleData;
  std::vector<LineEntry> LineData;
  std::vector<PointEntry> PointData;
  int LastEntNum = 0;

  int CircleDataLen() const { return 4 * static_cast<int>(CircleData.size()); }
  int LineDataLen() const { return 5 * static_cast<int>(LineData.size()); }
  int PointDataLen() const { return 3 * static_cast<int>(PointData.size()); }
  int EntityTotal() const { return static_cast<int>(CircleData.size() + LineData.size() + PointData.size()); }
  bool operator==(const Tables&) const = default;
};

// FromZero: LastEntNum becomes the highest number in the store (0 for an
// empty one). KeepFloor: LastEntNum is raised to a higher number, never
// lowered.
enum class LoadRule { FromZero, KeepFloor };

// Checks the records of a store or drawing whole: at most 12 circles, 14
// lines and 14 points; every record that names a kind names exactly one, with
// an entity number from 1 to 32767, the numbers strictly increasing, the
// numbers of its kind ones a drawing holds (HoldsDrawingNumbers) and a
// circle's diameter above 0. Lines
// that name no kind (an empty line) are passed over. `fileName` goes into the
// message ("geometry.dat", or the drawing's name).
Outcome<> CheckStoreLines(const std::vector<std::string>& lines, const std::string& fileName);

// LoadTables: the tables from the records, by `rule` (`floor` is the
// LastEntNum kept by KeepFloor). The lines are taken as checked.
Tables LoadTables(const std::vector<std::string>& lines, Shift shift, LoadRule rule, int floor = 0);

// The table entry of one record (which names exactly one kind), appended to
// its table.
void AppendEntry(Tables& tables, const std::string& record, Shift shift);

// The line table's entry of a line record's fields, with what shifting its
// ends rounded off.
LineEntry LineEntryOf(const RecordFields& line, Shift shift);

}  // namespace corvalen::geometry
