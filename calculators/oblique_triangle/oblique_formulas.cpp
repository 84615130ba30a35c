#include "oblique_formulas.h"

namespace corvalen {
namespace {

// The texts of one case, in the order a, b, c, A, B, C; nullptr marks a given
// quantity. `second` replaces the text of the angle found by the law of sines
// while the second solution is asked for (ambiguous cases only).
struct FormulaRow {
  std::array<const char*, 6> texts;
  OblQuantity secondOf = OblQuantity::SideA;
  const char* second = nullptr;
};

// Texts shared by several cases.
constexpr const char* kCFromAB = "Solution: 180 - (A + B) = C ";
constexpr const char* kBFromAC = "Solution: 180 - (A + C) = B ";
constexpr const char* kAFromBC = "Solution: 180 - (B + C) = A ";
constexpr const char* kBFromA = "Solution: (a × (Sin)B) ÷ (Sin)A = b ";
constexpr const char* kCFromA = "Solution: (a × (Sin)C) ÷ (Sin)A = c ";
constexpr const char* kAFromB = "Solution: (b × (Sin)A) ÷ (Sin)B = a ";
constexpr const char* kCFromB = "Solution: (b × (Sin)C) ÷ (Sin)B = c ";
constexpr const char* kAFromC = "Solution: (c × (Sin)A) ÷ (Sin)C = a ";
constexpr const char* kBFromC = "Solution: (c × (Sin)B) ÷ (Sin)C = b ";
constexpr const char* kSecondA = "Solution: 180 - A in orginal calculation. ";
constexpr const char* kSecondB = "Solution: 180 - B in orginal calculation. ";
constexpr const char* kSecondC = "Solution: 180 - C in orginal calculation. ";

using Q = OblQuantity;

// Rows in case-list order (case number - 1).
const std::array<FormulaRow, 19> kRows = {{
    // Two angles and a side.
    {{nullptr, kBFromA, kCFromA, nullptr, nullptr, kCFromAB}},
    {{nullptr, kBFromA, kCFromA, nullptr, kBFromAC, nullptr}},
    {{nullptr, kBFromA, kCFromA, kAFromBC, nullptr, nullptr}},
    {{kAFromB, nullptr, kCFromB, nullptr, nullptr, kCFromAB}},
    {{kAFromB, nullptr, kCFromB, nullptr, kBFromAC, nullptr}},
    {{kAFromB, nullptr, kCFromB, kAFromBC, nullptr, nullptr}},
    {{kAFromC, kBFromC, nullptr, nullptr, nullptr, kCFromAB}},
    {{kAFromC, kBFromC, nullptr, nullptr, kBFromAC, nullptr}},
    {{kAFromC, kBFromC, nullptr, kAFromBC, nullptr, nullptr}},
    // 10 "Angle A, side a, side b"
    {{nullptr, nullptr, kCFromA, nullptr, "Solution: (b × (Sin)A) ÷ a = (Sin)B ", kCFromAB}, Q::AngleB, kSecondB},
    // 11 "Angle A, side a, side c"
    {{nullptr, kBFromA, nullptr, nullptr, kBFromAC, "Solution: (c × (Sin)A) ÷ a = (Sin)C "}, Q::AngleC, kSecondC},
    // 12 "Angle A, side b, side c"
    {{"Solution: Sqr((b² + c²) - (2 × b × c × (Cos)A)) = a ", nullptr, nullptr, nullptr,
      "Solution: ((c² + a²) - b²) ÷ (2 × c × a) = (Cos)B ", kCFromAB}},
    // 13 "Angle B, side a, side b"
    {{nullptr, nullptr, kCFromB, "Solution: (a × (Sin)B) ÷ b = (Sin)A ", nullptr, kCFromAB}, Q::AngleA, kSecondA},
    // 14 "Angle B, side a, side c"
    {{nullptr, "Solution: Sqr((a² + c²) - (2 × a × c × (Cos)B)) = b ", nullptr, "Solution: 180 - (C + B) = A ", nullptr,
      "Solution: ((a² + b²) - c²) ÷ (2 × a × b) = (Cos)C "}},
    // 15 "Angle B, side b, side c"
    {{kAFromB, nullptr, nullptr, kAFromBC, nullptr, "Solution: (c × (Sin)B) ÷ b = (Sin)C "}, Q::AngleC, kSecondC},
    // 16 "Angle C, side a, side b"
    {{nullptr, nullptr, "Solution: Sqr((a² + b²) - (2 × a × b × (Cos)C)) = c ",
      "Solution: ((b² + c²) - a²) ÷ (2 × b × c) = (Cos)A ", kBFromAC, nullptr}},
    // 17 "Angle C, side a, side c"
    {{nullptr, kBFromC, nullptr, "Solution: (a × (Sin)C) ÷ c = (Sin)A ", kBFromAC, nullptr}, Q::AngleA, kSecondA},
    // 18 "Angle C, side b, side c"
    {{kAFromC, nullptr, nullptr, kAFromBC, "Solution: (b × (Sin)C) ÷ c = (Sin)B ", nullptr}, Q::AngleB, kSecondB},
    // 19 "Side a, side b, side c"
    {{nullptr, nullptr, nullptr, kAFromBC, "Solution: ((a² + c²) - b²) ÷ (2 × a × c) = (Cos)B ",
      "Solution: ((a² + b²) - c²) ÷ (2 × a × b) = (Cos)C "}},
}};

}  // namespace

std::string OblFormulaText(const KnownCase& knownCase, OblQuantity quantity, bool secondSolution) {
  if (knownCase.number < 1 || knownCase.number > static_cast<int>(kRows.size())) return {};
  const FormulaRow& row = kRows[static_cast<size_t>(knownCase.number - 1)];
  if (secondSolution && row.second != nullptr && row.secondOf == quantity) return row.second;
  const char* text = row.texts[static_cast<size_t>(quantity)];
  return text != nullptr ? text : "";
}

std::array<std::string, 6> OblFormulaTexts(const KnownCase& knownCase, bool secondSolution) {
  std::array<std::string, 6> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    texts[i] = OblFormulaText(knownCase, static_cast<OblQuantity>(i), secondSolution);
  return texts;
}

}  // namespace corvalen
