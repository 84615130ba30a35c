// The entities that a tangent record names, their repair when those entities
// are gone, and dropping records by number.
//
// A "Line Tangent" record names its Connect entity (its start) and its To
// entity (its end); a "Circle Tangent" record names the first and the second
// line of its angle and carries the tangent point on each: "#" X1 "$" Y1 for
// the first line, "^" X2 "&" Y2 for the second.
//
// Repaired tails (the kind word stays in place):
//   "Line Tangent" without its Connect entity:  " ," then " 5 "
//   "Line Tangent" without its To entity:       " 5 " then " ,"
//   "Circle Tangent" without its first line:    " , 7 ", an empty zone, "^"X2"&"Y2
//   "Circle Tangent" without its second line:   " 7  ,", an empty zone, "#"X1"$"Y1
//   without both: the record ends after "Circle" or "Line" (a plain record).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::geometry {

struct TangentRefs {
  int first = 0;   // 0 where the record names none
  int second = 0;
  // The tangent-point parts of a "Circle Tangent" record as they stand in
  // the record: "#" X1 "$" Y1 and "^" X2 "&" Y2 (empty when absent).
  std::string firstPoint;
  std::string secondPoint;
  bool operator==(const TangentRefs&) const = default;
};

// The references of a record that holds "Tangent" (all 0 for any other).
TangentRefs ReadTangentRefs(std::string_view record);

// CheckTangents: every tangent record that names an entity no record holds
// any more, in its repaired form; all other records unchanged. Running it
// again changes nothing.
std::vector<std::string> CheckTangents(const std::vector<std::string>& store);

// The records that name a kind and whose entity number is not in `drop`, in
// store order (lines that name no kind are dropped too). Tangent references
// are not repaired here.
std::vector<std::string> DropRecords(const std::vector<std::string>& store, const std::set<int>& drop);

}  // namespace corvalen::geometry
