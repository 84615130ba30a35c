/*
 * Checks a store's records as a whole and builds the entity tables from them. CheckStoreLines goes
 * through every line once and refuses at the first bad record; it compares the kind counts with
 * their limits only after the pass. LoadTables starts from empty tables and hands each line to
 * AppendEntry, which shifts the record's coordinates by the canvas Shift into its kind's table and
 * raises LastEntNum. Loading trusts its lines, so a store is meant to pass CheckStoreLines before
 * it is loaded.
 */
#include "geometry/model/tables.h"

#include <algorithm>
#include <string>

#include "geometry/model/records.h"
#include "shell/conventions/exact_sum.h"

namespace corvalen::geometry {

Outcome<> CheckStoreLines(const std::vector<std::string>& lines, const std::string& fileName) {
  const std::string file = "The file \"" + fileName + "\" ";
  // `last` holds the previous record's number, so a sequence like 3, 7, 5 is refused at 5. The
  // same test refuses a repeated 7.
  int circles = 0, lineCount = 0, points = 0, last = 0;
  for (const auto& text : lines) {
    const RecordFields r = ReadEntityRecord(text);
    // Lines that name no kind are neither counted nor compared with `last`.
    if (!r.NamesKind()) continue;
    if (!r.IsEntity())
      return Refusal{file + "holds a record that names more than one kind of entity.", MessageIcon::Exclamation};
    if (r.number < 1)
      return Refusal{file + "holds a record without an entity number from 1 to 32767.", MessageIcon::Exclamation};
    if (r.number <= last)
      return Refusal{file + "holds entity numbers out of order or twice.", MessageIcon::Exclamation};
    last = r.number;
    // A number of the entity beyond what the view holds would be drawn
    // nowhere (and one beyond a double written back as another value).
    if (!HoldsDrawingNumbers(r)) return Refusal{file + "holds a number too large to draw.", MessageIcon::Exclamation};
    // A circle has a size: one of diameter 0 or below would be connected by
    // lines of no length or by lines that touch nothing.
    if (r.circle && !(r.field[0] > 0))
      return Refusal{file + "holds circle " + std::to_string(r.number) + " with a diameter of 0 or below.",
                     MessageIcon::Exclamation};
    // A bool adds 1 or 0. Since the record passed IsEntity, exactly one of these three grows.
    circles += r.circle;
    lineCount += r.line;
    points += r.point;
  }
  // A bad record earlier in the store is refused before any of these counts is looked at.
  if (circles > kMaxCircles)
    return Refusal{file + "holds more than 12 circles.", MessageIcon::Exclamation};
  if (lineCount > kMaxLines) return Refusal{file + "holds more than 14 lines.", MessageIcon::Exclamation};
  if (points > kMaxPoints) return Refusal{file + "holds more than 14 points.", MessageIcon::Exclamation};
  return {};
}

LineEntry LineEntryOf(const RecordFields& line, Shift shift) {
  const auto& f = line.field;
  // Each end keeps its rest beside the rounded value. The pair then holds the exact sum of drawing
  // number and shift.
  const ExactNumber x1 = SumOf(f[0], shift.x), y1 = SumOf(f[1], shift.y);
  const ExactNumber x2 = SumOf(f[2], shift.x), y2 = SumOf(f[3], shift.y);
  return {x1.value, y1.value, x2.value, y2.value, line.number, x1.rest, y1.rest, x2.rest, y2.rest};
}

void AppendEntry(Tables& tables, const std::string& record, Shift shift) {
  const RecordFields r = ReadEntityRecord(record);
  const auto& f = r.field;
  if (r.circle) {
    const ExactNumber x = SumOf(f[1], shift.x), y = SumOf(f[2], shift.y);
    // The record's first field is the diameter, halved here: diameter 10 gives radius 5. Fields 1
    // and 2 are the centre.
    tables.CircleData.push_back({x.value, y.value, f[0] / 2, r.number, x.rest, y.rest});
  }
  if (r.line) tables.LineData.push_back(LineEntryOf(r, shift));
  // Points are shifted by plain addition and keep no rest.
  if (r.point) tables.PointData.push_back({f[0] + shift.x, f[1] + shift.y, r.number});
  // LastEntNum only rises. Under KeepFloor 40 with a highest store number of 12 it stays 40; under
  // FromZero it ends at 12.
  if (r.NamesKind()) tables.LastEntNum = std::max(tables.LastEntNum, r.number);
}

Tables LoadTables(const std::vector<std::string>& lines, Shift shift, LoadRule rule, int floor) {
  Tables t;
  // The reserves match the limits a checked store stays within.
  t.CircleData.reserve(kMaxCircles);
  t.LineData.reserve(kMaxLines);
  t.PointData.reserve(kMaxPoints);
  t.LastEntNum = rule == LoadRule::FromZero ? 0 : floor;
  for (const auto& text : lines) AppendEntry(t, text, shift);
  return t;
}

}  // namespace corvalen::geometry
