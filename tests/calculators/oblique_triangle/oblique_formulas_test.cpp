/*
 * Checks the solution texts that the oblique-triangle formula functions give for the quantities of
 * each known case. Two tables hold the expected strings. One covers every computed quantity on the
 * first solution. The other covers the one angle whose text changes when the second solution is
 * asked for. The tests compare both OblFormulaText and the array from OblFormulaTexts against
 * these tables, require empty texts for given quantities, and require every quantity not given to
 * have a row in the first table.
 */
#include "calculators/oblique_triangle/oblique_formulas.h"

#include <gtest/gtest.h>

#include <string>

namespace corvalen {
namespace {

using Q = OblQuantity;

// Case numbers start at 1, so Case(1) reads element 0 of KnownCases.
const KnownCase& Case(int number) { return KnownCases()[static_cast<size_t>(number - 1)]; }

// One expected text: the case it belongs to, the quantity it explains and the exact string.
struct FormulaRow {
  // The 1-based case number, as passed to Case.
  int number;
  Q quantity;
  // Compared exactly, so the trailing blank and the UTF-8 ×, ÷ and ² characters are part of the
  // match.
  const char* text;
};

// Every computed quantity of every case, first solution.
const FormulaRow kComputed[] = {
    {1, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {1, Q::SideB, "Solution: (a × (Sin)B) ÷ (Sin)A = b "},
    {1, Q::SideC, "Solution: (a × (Sin)C) ÷ (Sin)A = c "},
    {2, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {2, Q::SideB, "Solution: (a × (Sin)B) ÷ (Sin)A = b "},
    {2, Q::SideC, "Solution: (a × (Sin)C) ÷ (Sin)A = c "},
    {3, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {3, Q::SideB, "Solution: (a × (Sin)B) ÷ (Sin)A = b "},
    {3, Q::SideC, "Solution: (a × (Sin)C) ÷ (Sin)A = c "},
    {4, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {4, Q::SideA, "Solution: (b × (Sin)A) ÷ (Sin)B = a "},
    {4, Q::SideC, "Solution: (b × (Sin)C) ÷ (Sin)B = c "},
    {5, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {5, Q::SideA, "Solution: (b × (Sin)A) ÷ (Sin)B = a "},
    {5, Q::SideC, "Solution: (b × (Sin)C) ÷ (Sin)B = c "},
    {6, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {6, Q::SideA, "Solution: (b × (Sin)A) ÷ (Sin)B = a "},
    {6, Q::SideC, "Solution: (b × (Sin)C) ÷ (Sin)B = c "},
    {7, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {7, Q::SideA, "Solution: (c × (Sin)A) ÷ (Sin)C = a "},
    {7, Q::SideB, "Solution: (c × (Sin)B) ÷ (Sin)C = b "},
    {8, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {8, Q::SideA, "Solution: (c × (Sin)A) ÷ (Sin)C = a "},
    {8, Q::SideB, "Solution: (c × (Sin)B) ÷ (Sin)C = b "},
    {9, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {9, Q::SideA, "Solution: (c × (Sin)A) ÷ (Sin)C = a "},
    {9, Q::SideB, "Solution: (c × (Sin)B) ÷ (Sin)C = b "},
    {10, Q::AngleB, "Solution: (b × (Sin)A) ÷ a = (Sin)B "},
    {10, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {10, Q::SideC, "Solution: (a × (Sin)C) ÷ (Sin)A = c "},
    {11, Q::AngleC, "Solution: (c × (Sin)A) ÷ a = (Sin)C "},
    {11, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {11, Q::SideB, "Solution: (a × (Sin)B) ÷ (Sin)A = b "},
    {12, Q::SideA, "Solution: Sqr((b² + c²) - (2 × b × c × (Cos)A)) = a "},
    {12, Q::AngleB, "Solution: ((c² + a²) - b²) ÷ (2 × c × a) = (Cos)B "},
    {12, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {13, Q::AngleA, "Solution: (a × (Sin)B) ÷ b = (Sin)A "},
    {13, Q::AngleC, "Solution: 180 - (A + B) = C "},
    {13, Q::SideC, "Solution: (b × (Sin)C) ÷ (Sin)B = c "},
    {14, Q::SideB, "Solution: Sqr((a² + c²) - (2 × a × c × (Cos)B)) = b "},
    {14, Q::AngleC, "Solution: ((a² + b²) - c²) ÷ (2 × a × b) = (Cos)C "},
    {14, Q::AngleA, "Solution: 180 - (C + B) = A "},
    {15, Q::AngleC, "Solution: (c × (Sin)B) ÷ b = (Sin)C "},
    {15, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {15, Q::SideA, "Solution: (b × (Sin)A) ÷ (Sin)B = a "},
    {16, Q::SideC, "Solution: Sqr((a² + b²) - (2 × a × b × (Cos)C)) = c "},
    {16, Q::AngleA, "Solution: ((b² + c²) - a²) ÷ (2 × b × c) = (Cos)A "},
    {16, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {17, Q::AngleA, "Solution: (a × (Sin)C) ÷ c = (Sin)A "},
    {17, Q::AngleB, "Solution: 180 - (A + C) = B "},
    {17, Q::SideB, "Solution: (c × (Sin)B) ÷ (Sin)C = b "},
    {18, Q::AngleB, "Solution: (b × (Sin)C) ÷ c = (Sin)B "},
    {18, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {18, Q::SideA, "Solution: (c × (Sin)A) ÷ (Sin)C = a "},
    {19, Q::AngleA, "Solution: 180 - (B + C) = A "},
    {19, Q::AngleB, "Solution: ((a² + c²) - b²) ÷ (2 × a × c) = (Cos)B "},
    {19, Q::AngleC, "Solution: ((a² + b²) - c²) ÷ (2 × a × b) = (Cos)C "},
};

// The angle found by the law of sines while the second solution is asked for.
const FormulaRow kSecond[] = {
    {10, Q::AngleB, "Solution: 180 - B in orginal calculation. "},
    {11, Q::AngleC, "Solution: 180 - C in orginal calculation. "},
    {13, Q::AngleA, "Solution: 180 - A in orginal calculation. "},
    {15, Q::AngleC, "Solution: 180 - C in orginal calculation. "},
    {17, Q::AngleA, "Solution: 180 - A in orginal calculation. "},
    {18, Q::AngleB, "Solution: 180 - B in orginal calculation. "},
};

// Each row is checked twice, once through the single-quantity function and once as an element of
// the full array, so the two functions must agree text for text.
TEST(OblFormulas, EveryComputedQuantityHasItsText) {
  for (const FormulaRow& r : kComputed) {
    // The trace names the case text and the quantity's enum value, so a failing row can be found
    // in the table.
    SCOPED_TRACE(testing::Message() << Case(r.number).text << " / " << static_cast<int>(r.quantity));
    EXPECT_EQ(OblFormulaText(Case(r.number), r.quantity, false), r.text);
    // The quantity's enum value is used as the index into the array of six texts.
    EXPECT_EQ(OblFormulaTexts(Case(r.number), false)[static_cast<size_t>(r.quantity)], r.text);
  }
}

// Walks enum values 0 to 5 for every case. A given quantity must have an empty text in both
// solutions. Any other quantity must have a kComputed row, and the test above checks that row's
// exact text.
TEST(OblFormulas, GivenQuantitiesHaveNoTextAndComputedOnesAreAllListed) {
  for (const KnownCase& kc : KnownCases()) {
    for (int i = 0; i < 6; ++i) {
      const Q q = static_cast<Q>(i);
      SCOPED_TRACE(testing::Message() << kc.text << " / " << i);
      const std::string text = OblFormulaText(kc, q, false);
      if (kc.Gives(q)) {
        EXPECT_EQ(text, "");
        EXPECT_EQ(OblFormulaText(kc, q, true), "");
      } else {
        bool listed = false;
        // Linear search of the table; once a row matches, listed stays true.
        for (const FormulaRow& r : kComputed) listed = listed || (r.number == kc.number && r.quantity == q);
        EXPECT_TRUE(listed);
      }
    }
  }
}

// For each case the second-solution array may differ from the first only at a quantity listed in
// kSecond, and there it must equal that row's text. Cases with no kSecond row must give the two
// arrays identical.
TEST(OblFormulas, SecondSolutionChangesOnlyTheAngleFoundBySines) {
  for (const KnownCase& kc : KnownCases()) {
    SCOPED_TRACE(kc.text);
    const auto first = OblFormulaTexts(kc, false);
    const auto second = OblFormulaTexts(kc, true);
    for (size_t i = 0; i < 6; ++i) {
      const FormulaRow* changed = nullptr;
      for (const FormulaRow& r : kSecond)
        if (r.number == kc.number && static_cast<size_t>(r.quantity) == i) changed = &r;
      if (changed != nullptr) {
        EXPECT_EQ(second[i], changed->text);
      } else {
        EXPECT_EQ(second[i], first[i]);
      }
    }
  }
}

// The expected strings spell ×, ÷ and ² as universal character names, so they do not rest on how
// this source file's own characters are encoded.
TEST(OblFormulas, SpecialCharactersAreSingleCharacters) {
  // ×, ÷ and ² as UTF-8; they become single bytes when written out.
  EXPECT_EQ(OblFormulaText(Case(12), Q::SideA, false),
            "Solution: Sqr((b\u00B2 + c\u00B2) - (2 \u00D7 b \u00D7 c \u00D7 (Cos)A)) = a ");
  // A law-of-sines row from case 1, checking ÷ and × together without ².
  EXPECT_EQ(OblFormulaText(Case(1), Q::SideB, false), "Solution: (a \u00D7 (Sin)B) \u00F7 (Sin)A = b ");
}

}  // namespace
}  // namespace corvalen
