/*
 * Builds the show, hide and delete list items from the store's records, and reads an entity number
 * back out of an item's text.
 */
#include "geometry/workspace/entity_list.h"

#include <cmath>

#include "geometry/model/records.h"
#include "shell/conventions/number_text.h"

namespace corvalen::geometry {

std::vector<std::string> EntityListItems(const std::vector<std::string>& records) {
  std::vector<std::string> items;
  for (const std::string& record : records) {
    const int number = ReadEntityRecord(record).number;
    if (number <= 0) continue;
    std::string kind;
    // Point is tested first, then Line, then Circle, so a "Line Tangent" record lists as a line.
    if (record.find(kPointWord) != std::string::npos)
      kind = kPointWord;
    else if (record.find(kLineWord) != std::string::npos)
      kind = kLineWord;
    else if (record.find(kCircleWord) != std::string::npos)
      kind = kCircleWord;
    items.push_back(SignText(number) + std::string(15, ' ') + "/" + kind);
  }
  return items;
}

bool HoldsEntity(const std::vector<std::string>& records) {
  for (const std::string& record : records)
    if (ReadEntityRecord(record).IsEntity()) return true;
  return false;
}

int EntityListNumber(std::string_view item) {
  const double value = NumberAt(item);
  // The number is rounded, and text that is not finite or is 1e9 or more in size gives 0, so the
  // int cast cannot overflow.
  return std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int>(std::lround(value)) : 0;
}

}  // namespace corvalen::geometry
