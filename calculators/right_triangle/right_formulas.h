// The formula behind each computed value of a right triangle, as the status
// bar shows it while the mouse is over a value box.
#pragma once

#include <string_view>

#include "calculators/right_triangle/right_solver.h"

namespace corvalen {

// The five formula texts of a case; "" for the two given values. Every
// formula begins with "Solution: " and ends with one blank.
struct RightFormulaTexts {
  std::string_view c;
  std::string_view b;
  std::string_view a;
  std::string_view angleB;
  std::string_view angleA;
};

const RightFormulaTexts& RightFormulas(RightCase which);

// The formula of one quantity of a case ("" when that quantity was given).
std::string_view RightFormula(RightCase which, RightQuantity quantity);

}  // namespace corvalen
