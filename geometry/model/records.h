// One record of the geometry working store "geometry.dat" (and of a "*.geo"
// drawing after its units line): its writer and its reader.
//
// A record is written in print zones 14 columns wide (zones start at columns
// 1, 15, 29, 43, ...):
//   - the entity number as number text at column 1 (" 7");
//   - a zone step, the first coordinate field (column 15);
//   - the second, third and fourth fields at the fixed columns 43, 71, 99;
//   - a zone step, one empty zone, the kind word;
//   - the tail: each item after a zone step (an empty item leaves one zone
//     empty).
// A zone step pads with blanks to the next zone start after the current
// position; a position that is itself a zone start moves on a whole zone.
//
//   kind word          col 1   col 15    col 43   col 71   col 99  kind at
//   "Circle"           number  diameter  X        Y                 99
//   "Line"             number  X1        Y1       X2       Y2       127
//   "Point"            number  X         Y                          71
//   "Line Tangent"     as "Line", tail: Connect number (141), To number (155)
//   "Circle Tangent"   as "Circle", tail: the crossing list item of its two
//                      lines (127), an empty zone, "#"X1"$"Y1"^"X2"&"Y2
//
// Reading: the entity number is the whole number at the start of the record;
// the kinds are "Circle", "Line" and "Point" searched from column 14 on,
// three independent tests (so a "Circle Tangent" record is a circle); field k
// is the value of the 27 characters from column 14, 42, 70 or 98.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::geometry {

inline constexpr std::string_view kCircleWord = "Circle";
inline constexpr std::string_view kLineWord = "Line";
inline constexpr std::string_view kPointWord = "Point";
inline constexpr std::string_view kTangentWord = "Tangent";
inline constexpr std::string_view kLineTangentWord = "Line Tangent";
inline constexpr std::string_view kCircleTangentWord = "Circle Tangent";

inline constexpr int kZoneWidth = 14;
// The index (0-based) from which a record is searched for its kind words:
// column 14.
inline constexpr size_t kKindFrom = 13;
// Columns (1-based) at which the writer starts the coordinate fields.
inline constexpr std::array<int, 4> kFieldColumns = {15, 43, 71, 99};
// Columns (1-based) from which the reader takes 27 characters per field.
inline constexpr std::array<int, 4> kFieldReadColumns = {14, 42, 70, 98};
inline constexpr int kFieldReadWidth = 27;
// The longest coordinate text that the reader takes back whole.
inline constexpr size_t kMaxFieldText = 26;

// A record as a writer builds it. The number is given by the store when the
// record is added (GeometryStore::AddRecords); the rewrites keep it.
struct EntityRecord {
  int number = 0;
  std::vector<std::string> fields;  // coordinate field texts: 3 circle, 4 line, 2 point
  std::string kindWord;             // one of the five kind words
  std::vector<std::string> tail;    // items after the kind word, each after a zone step
  bool operator==(const EntityRecord&) const = default;
};

// The record's line of text (without line end). Field texts longer than
// kMaxFieldText, or holding more than a number, are written as the number
// text of their value (see TypedField).
std::string WriteEntityRecord(const EntityRecord& record);

// A coordinate field from a computed value: its number text (" 1.5", "-.5").
std::string NumberField(double value);
// A coordinate field from a typed box text: the text as typed ("1.50",
// "-.5"), unless it is longer than the reader takes back or holds more than
// a number; then the number text of its value.
std::string TypedField(std::string_view typed);

// Records of each kind, number 0 (given when added).
EntityRecord CircleRecord(std::string diameter, std::string x, std::string y);
EntityRecord LineRecord(std::string x1, std::string y1, std::string x2, std::string y2);
EntityRecord PointRecord(std::string x, std::string y);
// A connecting or tangent line from the Connect entity to the To entity; the
// two numbers as their boxes show them (" 3" or "3").
EntityRecord LineTangentRecord(std::string x1, std::string y1, std::string x2, std::string y2,
                               std::string connectNumber, std::string toNumber);
// A circle tangent to the two lines of `item` (a crossing list item), touching
// the first line at (x1, y1) and the second at (x2, y2).
EntityRecord CircleTangentRecord(std::string diameter, std::string x, std::string y, std::string item, double x1,
                                 double y1, double x2, double y2);

// What the readers take from one record.
struct RecordFields {
  // The whole number at the start of the record: 0 when there is none, -1
  // when it is no entity number (not whole, below 0 or above 32767).
  int number = 0;
  bool circle = false;   // "Circle" from column 14 on
  bool line = false;     // "Line" from column 14 on
  bool point = false;    // "Point" from column 14 on
  bool tangent = false;  // "Tangent" anywhere
  std::array<double, 4> field{};

  // True when the record names exactly one kind.
  bool IsEntity() const { return int(circle) + int(line) + int(point) == 1; }
  // True when the record names any kind (the rewrites copy only these).
  bool NamesKind() const { return circle || line || point; }
  // The coordinate fields of the kind it names: 3 circle, 4 line, 2 point.
  size_t FieldCount() const { return circle ? 3 : line ? 4 : point ? 2 : 0; }
};

RecordFields ReadEntityRecord(std::string_view record);

// The largest size of a number that a drawing holds (a coordinate, a
// diameter): 1E+30, in every unit. Within it the view's arithmetic stays
// finite: it draws circles and takes the drawing's extent in single
// precision (finite up to 3.4E+38), where a centre with its radius comes to
// 1.5E+30; it places a pixel at such a figure over the 0.002 units a view
// spans at the least, about 1E+36; and the constructions' squares of
// differences (up to 1E+61) and products of those (1E+122) stay far inside
// a double. Far above any shop drawing, and above every number a box takes
// as typed digits (twenty of them, 1E+20), twice that as a diameter from a
// radius and 25.4 times that in millimetres.
inline constexpr double kLargestDrawingNumber = 1e30;

// True for a number a drawing may hold: finite, and no larger in size than
// kLargestDrawingNumber.
bool IsDrawingNumber(double value);
// True when the numbers of the kind the record names (FieldCount) are all
// numbers a drawing may hold. The readers of the workspace's store and of
// drawing files take no other record, and the store adds none.
bool HoldsDrawingNumbers(const RecordFields& record);

// Print-zone building blocks for the rewrites that keep part of a record.
// ZoneStep pads `text` with blanks to the next zone start after its end.
void ZoneStep(std::string& text);
// The record up to its kind word: the number, the fields at their columns,
// a zone step and one empty zone.
std::string RecordHead(int number, const std::vector<std::string>& fields);

// The number text of a whole number as the program prints a number: a blank
// in the sign position and one blank after (" 5 ", "-3 ").
std::string PrintedNumber(int number);

// The entity number that a tangent record or a crossing item names: the
// value cut to a whole number when it is from 1 to 32767, otherwise 0.
int NamedEntityNumber(double value);

// The value of the number that starts at `text` after leading blanks, ending
// at the first blank or other character that cannot continue it (unlike
// LeadingNumber, blanks inside do not join two numbers). 0 when none.
double NumberAt(std::string_view text);

}  // namespace corvalen::geometry
