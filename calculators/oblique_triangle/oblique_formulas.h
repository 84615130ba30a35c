// The formula texts behind the computed values of the oblique triangle
// calculator, as the status bar shows them.
#pragma once

#include <array>
#include <string>

#include "calculators/oblique_triangle/oblique_solver.h"

namespace corvalen {

// The formula text of one quantity in a case: "" for a given quantity, else
// a text that begins "Solution: " and ends in one blank. `secondSolution`: the
// second-solution check box is ticked, which changes the text of the angle
// that the ambiguous cases find by the law of sines.
std::string OblFormulaText(const KnownCase& knownCase, OblQuantity quantity, bool secondSolution);

// All six texts, indexed by OblQuantity (a, b, c, A, B, C).
std::array<std::string, 6> OblFormulaTexts(const KnownCase& knownCase, bool secondSolution);

}  // namespace corvalen
