// The items of the show, hide and delete lists: one a numbered record of the
// working store, in store order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvalen::geometry {

// The entity number as number text, 15 blanks, "/" and the kind word:
// "Point" when the record holds "Point", else "Line", else "Circle" (so a
// "Line Tangent" is a line and a "Circle Tangent" a circle); a record naming
// none of them has no kind word. Records whose number reads as 0 (an empty
// line) have no item.
std::vector<std::string> EntityListItems(const std::vector<std::string>& records);

// True when a record of the store names a circle, a line or a point.
bool HoldsEntity(const std::vector<std::string>& records);

// The entity number an item (or a list's shown text) begins with; 0 for an
// empty text.
int EntityListNumber(std::string_view item);

}  // namespace corvalen::geometry
