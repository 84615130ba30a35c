#include "calculators/right_triangle/right_formulas.h"

#include <array>

namespace corvalen {

namespace {

// In the order of RightCase. \u00D7 is the multiplication sign, \u00F7 the
// division sign, \u00B2 the superscript two.
const std::array<RightFormulaTexts, 9> kFormulas = {{
    // Side c and side b
    {"", "", "Solution: Sqr(c\u00B2 - b\u00B2) = a ", "Solution: b \u00F7 c = (Sin)B ",
     "Solution: b \u00F7 c = (Cos)A "},
    // Side c and side a
    {"", "Solution: Sqr(c\u00B2 - a\u00B2) = b ", "", "Solution: a \u00F7 c = (Cos)B ",
     "Solution: a \u00F7 c = (Sin)A "},
    // Side b and side a
    {"Solution: Sqr(b\u00B2 + a\u00B2) = c ", "", "", "Solution: b \u00F7 a = (Tan)B ",
     "Solution: a \u00F7 b = (Tan)A "},
    // Angle B and side c
    {"", "Solution: c \u00D7 (Sin)B = b ", "Solution: c \u00D7 (Cos)B = a ", "", "Solution: 90 - B = A "},
    // Angle B and side b
    {"Solution: b \u00F7 (Sin)B = c ", "", "Solution: b \u00F7 (Tan)B = a ", "", "Solution: 90 - B = A "},
    // Angle B and side a
    {"Solution: a \u00F7 (Cos)B = c ", "Solution: a \u00D7 (Tan)B = b ", "", "", "Solution: 90 - B = A "},
    // Angle A and side c
    {"", "Solution: c \u00D7 (Cos)A = b ", "Solution: c \u00D7 (Sin)A = a ", "Solution: 90 - A = B ", ""},
    // Angle A and side b
    {"Solution: b \u00F7 (Cos)A = c ", "", "Solution: b \u00D7 (Tan)A = a ", "Solution: 90 - A = B ", ""},
    // Angle A and side a
    {"Solution: a \u00F7 (Sin)A = c ", "Solution: a \u00F7 (Tan)A = b ", "", "Solution: 90 - A = B ", ""},
}};

}  // namespace

const RightFormulaTexts& RightFormulas(RightCase which) { return kFormulas[static_cast<size_t>(which)]; }

std::string_view RightFormula(RightCase which, RightQuantity quantity) {
  const RightFormulaTexts& f = RightFormulas(which);
  switch (quantity) {
    case RightQuantity::C:
      return f.c;
    case RightQuantity::B:
      return f.b;
    case RightQuantity::A:
      return f.a;
    case RightQuantity::AngleB:
      return f.angleB;
    case RightQuantity::AngleA:
      return f.angleA;
  }
  return {};
}

}  // namespace corvalen
