// Where the lines of the drawing cross, and the extension of two lines to
// their crossing.
//
// A crossing list item (IntersectionItem) reads, in this order: the first
// line's number text, " , ", the second line's number text, 15 blanks, "/",
// the number text of the crossing's X, "\", the number text of its Y. A
// line's number text is the entity number with a blank in its sign position,
// padded with blanks to three characters (" 1 ", " 12", " 104"). Lines 1 and
// 12 crossing at (1.5, -2): " 1  ,  12               / 1.5\-2".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "geometry/model/connect_geometry.h"
#include "geometry/model/outcome.h"
#include "geometry/model/records.h"

namespace corvalen::geometry {

struct Crossings {
  // Pairs that cross within both lines (the list "Circle:" of the
  // circle-tangent mode, Combo1), ends included.
  std::vector<std::string> within;
  // Pairs whose lines would meet only when one or both were extended (the
  // list "Potential Intersections:", Combo2).
  std::vector<std::string> beyond;
  bool operator==(const Crossings&) const = default;
};

// Two lines count as parallel (or as lying on one line) when the sine of the
// angle between them is below 1e-12, or below what the decimal coordinates
// of their ends can tell apart; a line of no length is parallel to any line.
bool Parallel(GeoPoint aStart, GeoPoint aEnd, GeoPoint bStart, GeoPoint bEnd);

// FindAng's lists from the store's records, every pair of line records once,
// the earlier record first; parallel pairs and pairs on one line are listed
// nowhere. A crossing is within a line when it lies between the line's ends,
// an end on the other line counting as on it within the rounding of the 15
// digits the coordinates are written with, so that the ends Extend writes
// meet their crossing. Choosing items in the lists is the workspace's.
Crossings FindCrossings(const std::vector<std::string>& store);

// " 1 ", " 12", " 104".
std::string LineNumberText(int number);
std::string IntersectionItemText(int first, int second, double x, double y);

// What an item holds: the number before its first ",", the number after it,
// the value of the text between "/" and "\" and of the text after "\".
struct ParsedItem {
  int first = 0;
  int second = 0;
  double x = 0;
  double y = 0;
};
ParsedItem ParseIntersectionItem(std::string_view item);

// The record of a line that an item names: the last record that names a kind
// with that number. Refused when no record has the number ("Entity 9 Does
// Not Exist.") or its record is no line ("Entity 1 Is A Point.").
Outcome<RecordFields> ItemLine(const std::vector<std::string>& store, int number);

// Extend: the store with the two lines of the item rewritten as plain "Line"
// records that reach their crossing (a line crossed within itself keeps its
// end points; a "Line Tangent" tail is dropped); every other record stays.
// The crossing is computed again from the two lines as they stand. Refused,
// nothing changed, when a line of the item is gone or the two are parallel.
Outcome<std::vector<std::string>> ExtendLines(const std::vector<std::string>& store, std::string_view item);

}  // namespace corvalen::geometry
