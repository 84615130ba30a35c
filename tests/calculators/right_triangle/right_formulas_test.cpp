/*
 * Checks the formula texts shown for a right triangle. For every listed case, the two given
 * quantities get an empty text, and each other quantity gets a text that starts with "Solution: "
 * and ends in its own letter and a blank. A table of spot checks then pins exact texts for chosen
 * case and quantity pairs. It also reads one case's whole set through RightFormulas, whose five
 * fields follow c, b, a, angle B, angle A. A last test compares raw bytes, so the times, divide
 * and squared signs must reach the text as their two UTF-8 bytes each.
 */
#include "calculators/right_triangle/right_formulas.h"

#include <gtest/gtest.h>

#include <string>

namespace corvalen {
namespace {

using Q = RightQuantity;

// The letter a formula solves for: it ends in that letter and one blank.
const char* Ending(Q q) {
  // Upper-case letters name angles and lower-case ones sides, so the comparison of the whole tail
  // must be case-sensitive to tell angle B from side b.
  switch (q) {
    case Q::C:
      return "c ";
    case Q::B:
      return "b ";
    case Q::A:
      return "a ";
    case Q::AngleB:
      return "B ";
    case Q::AngleA:
      return "A ";
  }
  // An empty ending is a suffix of every string, so a value outside the five enumerators would
  // pass the tail check below.
  return "";
}

TEST(RightFormulas, GivenValuesHaveNoneAndEveryOtherEndsInItsQuantity) {
  // The whole of RightCases() is walked, so a case added to the list is checked here without a new
  // row.
  for (const auto& info : RightCases()) {
    SCOPED_TRACE(info.text);
    for (Q q : {Q::C, Q::B, Q::A, Q::AngleB, Q::AngleA}) {
      const std::string f(RightFormula(info.id, q));
      // info.first and info.second are the quantities the case takes as input, so nothing is
      // solved for them and their text is empty.
      if (q == info.first || q == info.second) {
        EXPECT_EQ(f, "");
        continue;
      }
      // rfind starting at position 0 can only match at index 0, which makes this a starts-with
      // test.
      EXPECT_EQ(f.rfind("Solution: ", 0), 0u) << f;
      const std::string end = Ending(q);
      // A text shorter than its ending would make the substr start wrap around as size_t, so the
      // test ends here first.
      ASSERT_GE(f.size(), end.size());
      EXPECT_EQ(f.substr(f.size() - end.size()), end) << f;
    }
  }
}

TEST(RightFormulas, SpotChecks) {
  struct Row {
    RightCase which;
    Q quantity;
    const char* text;
  };
  const Row rows[] = {
      {RightCase::SideCSideB, Q::AngleB, "Solution: b \u00F7 c = (Sin)B "},
      {RightCase::SideCSideB, Q::AngleA, "Solution: b \u00F7 c = (Cos)A "},
      {RightCase::SideCSideA, Q::B, "Solution: Sqr(c\u00B2 - a\u00B2) = b "},
      {RightCase::SideCSideA, Q::AngleB, "Solution: a \u00F7 c = (Cos)B "},
      {RightCase::SideBSideA, Q::C, "Solution: Sqr(b\u00B2 + a\u00B2) = c "},
      {RightCase::SideBSideA, Q::AngleA, "Solution: a \u00F7 b = (Tan)A "},
      {RightCase::AngleBSideC, Q::A, "Solution: c \u00D7 (Cos)B = a "},
      {RightCase::AngleBSideC, Q::AngleA, "Solution: 90 - B = A "},
      {RightCase::AngleBSideB, Q::C, "Solution: b \u00F7 (Sin)B = c "},
      {RightCase::AngleBSideA, Q::B, "Solution: a \u00D7 (Tan)B = b "},
      {RightCase::AngleASideC, Q::B, "Solution: c \u00D7 (Cos)A = b "},
      {RightCase::AngleASideB, Q::A, "Solution: b \u00D7 (Tan)A = a "},
      {RightCase::AngleASideA, Q::B, "Solution: a \u00F7 (Tan)A = b "},
      {RightCase::AngleASideA, Q::AngleB, "Solution: 90 - A = B "},
  };
  for (const auto& row : rows) {
    // The case's display text is streamed on failure so the message names the case in words.
    EXPECT_EQ(RightFormula(row.which, row.quantity), row.text) << RightCaseInfoOf(row.which).text;
  }
  // Angle B and side a are given in this case, so a and angleB are empty and the other three
  // fields hold the same texts RightFormula returns, as the b row above repeats.
  const RightFormulaTexts& f = RightFormulas(RightCase::AngleBSideA);
  EXPECT_EQ(f.c, "Solution: a \u00F7 (Cos)B = c ");
  EXPECT_EQ(f.b, "Solution: a \u00D7 (Tan)B = b ");
  EXPECT_EQ(f.a, "");
  EXPECT_EQ(f.angleB, "");
  EXPECT_EQ(f.angleA, "Solution: 90 - B = A ");
}

TEST(RightFormulas, SpecialCharactersAreSingleUtf8Characters) {
  // Multiplication sign C3 97, division sign C3 B7, superscript two C2 B2.
  EXPECT_EQ(RightFormula(RightCase::AngleBSideC, Q::B), "Solution: c \xC3\x97 (Sin)B = b ");
  // Hex escapes spell the bytes directly, so these lines hold whatever encoding the source file is
  // saved in.
  EXPECT_EQ(RightFormula(RightCase::AngleASideA, Q::C), "Solution: a \xC3\xB7 (Sin)A = c ");
  EXPECT_EQ(RightFormula(RightCase::SideCSideB, Q::A), "Solution: Sqr(c\xC2\xB2 - b\xC2\xB2) = a ");
}

}  // namespace
}  // namespace corvalen
