#include "calculators/oblique_triangle/oblique_solver.h"
#include "shell/conventions/dms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvalen {
namespace {

using Q = OblQuantity;
using Box = OblSecondSolutionBox;

const KnownCase& Case(int number) { return KnownCases()[static_cast<size_t>(number - 1)]; }

void ExpectTriangleNear(const OblTriangle& got, const OblTriangle& want, double tolerance = 1e-9) {
  EXPECT_NEAR(got.a, want.a, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
  EXPECT_NEAR(got.c, want.c, tolerance);
  EXPECT_NEAR(got.A, want.A, tolerance);
  EXPECT_NEAR(got.B, want.B, tolerance);
  EXPECT_NEAR(got.C, want.C, tolerance);
}

TEST(OblCases, ListTextsLabelsAndInputKinds) {
  struct Row {
    const char* text;
    const char* labels[3];
  };
  const Row rows[19] = {
      {"Angle A, Angle B, side a", {"Angle A", "Angle B", "Side a"}},
      {"Angle A, Angle C, side a", {"Angle A", "Angle C", "Side a"}},
      {"Angle B, Angle C, side a", {"Angle B", "Angle C", "Side a"}},
      {"Angle A, Angle B, side b", {"Angle A", "Angle B", "Side b"}},
      {"Angle A, Angle C, side b", {"Angle A", "Angle C", "Side b"}},
      {"Angle B, Angle C, side b", {"Angle B", "Angle C", "Side b"}},
      {"Angle A, Angle B, side c", {"Angle A", "Angle B", "Side c"}},
      {"Angle A, Angle C, side c", {"Angle A", "Angle C", "Side c"}},
      {"Angle B, Angle C, side c", {"Angle B", "Angle C", "Side c"}},
      {"Angle A, side a, side b", {"Angle A", "Side a", "Side b"}},
      {"Angle A, side a, side c", {"Angle A", "Side a", "Side c"}},
      {"Angle A, side b, side c", {"Angle A", "Side b", "Side c"}},
      {"Angle B, side a, side b", {"Angle B", "Side a", "Side b"}},
      {"Angle B, side a, side c", {"Angle B", "Side a", "Side c"}},
      {"Angle B, side b, side c", {"Angle B", "Side b", "Side c"}},
      {"Angle C, side a, side b", {"Angle C", "Side a", "Side b"}},
      {"Angle C, side a, side c", {"Angle C", "Side a", "Side c"}},
      {"Angle C, side b, side c", {"Angle C", "Side b", "Side c"}},
      {"Side a, side b, side c", {"Side a", "Side b", "Side c"}},
  };
  const char* const quantityLabels[6] = {"Side a", "Side b", "Side c", "Angle A", "Angle B", "Angle C"};
  const bool ambiguous[19] = {false, false, false, false, false, false, false, false, false, true,
                              true,  false, true,  false, true,  false, true,  true,  false};

  ASSERT_EQ(KnownCases().size(), 19u);
  for (int n = 1; n <= 19; ++n) {
    SCOPED_TRACE(n);
    const KnownCase& kc = Case(n);
    const Row& row = rows[n - 1];
    EXPECT_EQ(kc.number, n);
    EXPECT_EQ(kc.text, row.text);
    EXPECT_EQ(FindKnownCase(row.text), &kc);
    EXPECT_EQ(kc.MayHaveTwoSolutions(), ambiguous[n - 1]);
    for (int box = 0; box < 3; ++box) {
      const size_t i = static_cast<size_t>(box);
      EXPECT_EQ(kc.labels[i], row.labels[box]);
      // Each box carries the quantity its label names; angle boxes are the
      // ones whose label starts with "Angle".
      EXPECT_EQ(quantityLabels[static_cast<int>(kc.inputs[i])], kc.labels[i]);
      EXPECT_EQ(kc.InputIsAngle(box), std::string(row.labels[box]).starts_with("Angle"));
      EXPECT_NE(kc.InputIsAngle(box), kc.InputIsLength(box));
    }
  }
  // The match is exact: letters, case and blanks.
  EXPECT_EQ(FindKnownCase("angle A, Angle B, side a"), nullptr);
  EXPECT_EQ(FindKnownCase("Angle A, Angle B, side a "), nullptr);
  EXPECT_EQ(FindKnownCase("Angle A,Angle B, side a"), nullptr);
  EXPECT_EQ(FindKnownCase(""), nullptr);
}

// Two scalene triangles, their sides from the law of sines: all angles acute,
// and one with an obtuse C.
const OblTriangle kAcute = {7.5, 8.478869061354, 9.200111976793, 50, 60, 70};
const OblTriangle kObtuseC = {3.2, 4.867088190948, 6.862422145631, 25, 40, 115};

TEST(OblSolver, SolvesEveryCaseFromItsThreeValues) {
  struct Row {
    int number;
    const OblTriangle* triangle;
    bool second;  // the triangle is the ambiguous case's second solution
  };
  std::vector<Row> rows;
  for (int n = 1; n <= 19; ++n) {
    rows.push_back({n, &kAcute, false});
    // Cases 11 and 15 seek C by the law of sines: the obtuse C is the second
    // of their two solutions.
    rows.push_back({n, &kObtuseC, n == 11 || n == 15});
  }
  for (const Row& row : rows) {
    const KnownCase& kc = Case(row.number);
    SCOPED_TRACE(std::string(kc.text) + (row.triangle == &kAcute ? " (acute)" : " (obtuse C)"));
    const double v1 = ValueOf(*row.triangle, kc.inputs[0]);
    const double v2 = ValueOf(*row.triangle, kc.inputs[1]);
    const double v3 = ValueOf(*row.triangle, kc.inputs[2]);
    const OblSolution s = SolveOblique(kc, v1, v2, v3, row.second);
    ASSERT_EQ(s.outcome, OblOutcome::Solved);
    ExpectTriangleNear(s.triangle, *row.triangle);
    // The given values are kept exactly.
    EXPECT_EQ(ValueOf(s.triangle, kc.inputs[0]), v1);
    EXPECT_EQ(ValueOf(s.triangle, kc.inputs[1]), v2);
    EXPECT_EQ(ValueOf(s.triangle, kc.inputs[2]), v3);
    if (!kc.MayHaveTwoSolutions()) {
      EXPECT_EQ(s.secondSolutionBox, Box::Unchanged);
    }
  }
}

TEST(OblSolver, ResultsFollowTheFixedFormulasToTheLastDigit) {
  // The ambiguous family turns its arctangent into degrees with the literal
  // 57.2957795130824 (180 / Pi would give 53.13010235415597 here).
  OblSolution s = SolveOblique(Case(10), 30, 5, 8, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.B, 53.130102354156044);

  // The sine of 30 degrees is not exactly one half: s stays below 1.
  s = SolveOblique(Case(10), 30, 4, 8, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.B, 89.99999914622647);
  EXPECT_EQ(s.secondSolutionBox, Box::Enable);

  // Three sides: angles from cosines with Pi / 2 - atan(x / sqrt(1 - x²)).
  s = SolveOblique(Case(19), 5, 6, 7, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.B, 57.12165043562251);
  EXPECT_EQ(s.triangle.C, 78.46304096718451);
  EXPECT_EQ(s.triangle.A, 44.41530859719296);

  s = SolveOblique(Case(19), 3, 4, 5, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_NEAR(s.triangle.C, 90, 1e-12);
  EXPECT_NEAR(s.triangle.B, 53.130102354156, 1e-11);

  s = SolveOblique(Case(12), 60, 5, 8, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_NEAR(s.triangle.a, 7, 1e-14);
  EXPECT_NEAR(s.triangle.B, 38.21321070173819, 1e-12);

  s = SolveOblique(Case(1), 30, 60, 5, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.C, 90);
  EXPECT_NEAR(s.triangle.b, 8.660254037844386, 1e-14);
  EXPECT_NEAR(s.triangle.c, 10, 1e-14);
}

TEST(OblSolver, AmbiguousCaseSolutionsAndTheSecondSolutionBox) {
  struct Row {
    double K, k, m;
    bool second;
    Box box;
    double B, C, c;
  };
  const Row rows[] = {
      // Acute angle, its side the shorter: two triangles, the box enabled.
      {30, 5, 8, false, Box::Enable, 53.130102354156, 96.869897645844, 9.928203230276},
      {30, 5, 8, true, Box::Enable, 126.869897645844, 23.130102354156, 3.928203230276},
      // Its side the longer, or equal: one triangle, the box disabled.
      {30, 8, 5, false, Box::Disable, 18.209956864283, 131.790043135717, 11.929469095708},
      {30, 8, 8, false, Box::Disable, 30, 120, 13.856406460551},
      // Obtuse angle: one triangle, the box left as it is.
      {100, 8, 5, false, Box::Unchanged, 37.988612434962, 42.011387565038, 5.436823920228},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.K << ", " << r.k << ", " << r.m << (r.second ? " second" : ""));
    const OblSolution s = SolveOblique(Case(10), r.K, r.k, r.m, r.second);
    ASSERT_EQ(s.outcome, OblOutcome::Solved);
    EXPECT_EQ(s.secondSolutionBox, r.box);
    ExpectTriangleNear(s.triangle, {r.k, r.m, r.c, r.K, r.B, r.C}, 1e-9);
  }
}

TEST(OblSolver, SineOfExactlyOneGivesARightAngle) {
  // k = m sin K in doubles makes s exactly 1: X is 90 without the arctangent.
  const double k = std::sin(30 * kRadiansPerDegree);
  OblSolution s = SolveOblique(Case(10), 30, k, 1, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.B, 90);
  EXPECT_EQ(s.triangle.C, 60);
  EXPECT_EQ(s.secondSolutionBox, Box::Enable);

  // 180 - 90 is 90 again.
  s = SolveOblique(Case(10), 30, k, 1, true);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.B, 90);

  // "Angle A, side a, side c" alone disables the box for that right angle.
  s = SolveOblique(Case(11), 30, k, 1, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  EXPECT_EQ(s.triangle.C, 90);
  EXPECT_EQ(s.secondSolutionBox, Box::Disable);
}

TEST(OblSolver, DataWithoutATriangleHaveNoSolution) {
  struct Row {
    int number;
    double v1, v2, v3;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {10, 30, 3, 8},   // sine beyond 1
      {10, 150, 5, 8},  // obtuse angle facing the shorter side
      {10, 120, 5, 5},  // obtuse angle between equal sides
      {17, 95, 5, 5},   // the same through another case
      {1, 100, 90, 5},  // angles over 180: C = -10 and a negative side
      // Values of 0 or less are refused before anything is computed.
      {10, 0, 5, 8},
      {10, 30, 0, 8},
      {19, 0, 3, 4},
      {3, 0, 80, 5},
      {12, 30, -5, 8},
      {16, 30, 5, -inf},
      {19, nan, 3, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << Case(r.number).text << ": " << r.v1 << ", " << r.v2 << ", " << r.v3);
    const OblSolution s = SolveOblique(Case(r.number), r.v1, r.v2, r.v3, false);
    EXPECT_EQ(s.outcome, OblOutcome::NoSolution);
    // A refusal leaves the second-solution box alone.
    EXPECT_EQ(s.secondSolutionBox, Box::Unchanged);
  }

  // The final check keeps what was computed: C = -10.
  OblSolution s = SolveOblique(Case(1), 100, 90, 5, false);
  EXPECT_EQ(s.triangle.C, -10);
  EXPECT_LT(s.triangle.c, 0);
  EXPECT_FALSE(IsRealTriangle(s.triangle));

  // An obtuse X asked for where only the acute one fits: the third angle is
  // negative. The box was already set by then and keeps that state.
  s = SolveOblique(Case(10), 30, 8, 5, true);
  EXPECT_EQ(s.outcome, OblOutcome::NoSolution);
  EXPECT_LT(s.triangle.C, 0);
  EXPECT_EQ(s.secondSolutionBox, Box::Disable);
}

TEST(OblSolver, ArithmeticFailuresAreNamed) {
  struct Row {
    int number;
    double v1, v2, v3;
    OblFailure failure;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {19, 2, 3, 5, OblFailure::DivisionByZero},       // a cosine of exactly 1
      {19, 1, 1, 3, OblFailure::IllegalFunctionCall},  // a cosine beyond 1
      {3, 100, 80, 5, OblFailure::DivisionByZero},     // third angle 0 opposite the given side
      {12, 180, 3, 4, OblFailure::DivisionByZero},     // sides on one line
      {12, 1e-9, 5, 5, OblFailure::Overflow},          // cos 1e-9 is 1: a = 0, then 0 / 0
      {19, 1e200, 1e200, 1e200, OblFailure::Overflow},
      {1, 30, 60, 1e308 * 1.5, OblFailure::Overflow},  // b = a sin B / sin A beyond range
      {10, 30, 5, inf, OblFailure::Overflow},          // an input beyond range
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << Case(r.number).text << ": " << r.v1 << ", " << r.v2 << ", " << r.v3);
    const OblSolution s = SolveOblique(Case(r.number), r.v1, r.v2, r.v3, false);
    ASSERT_EQ(s.outcome, OblOutcome::Failure);
    EXPECT_EQ(s.failure, r.failure);
  }
  EXPECT_EQ(static_cast<int>(OblFailure::IllegalFunctionCall), 5);
  EXPECT_EQ(static_cast<int>(OblFailure::Overflow), 6);
  EXPECT_EQ(static_cast<int>(OblFailure::DivisionByZero), 11);
}

TEST(OblSolver, MessageTexts) {
  EXPECT_EQ(OblFailureMessage(OblFailure::Overflow),
            "These Values Are Not Valid For Calculating\rSolutions To An Oblique Triangle.\rError: OVERFLOW");
  EXPECT_EQ(OblFailureMessage(OblFailure::IllegalFunctionCall),
            "These Values Are Not Valid For Calculating\rSolutions To An Oblique Triangle.\rError: ILLEGAL FUNCTION "
            "CALL");
  EXPECT_EQ(OblFailureMessage(OblFailure::DivisionByZero),
            "These Values Are Not Valid For Calculating\rSolutions To An Oblique Triangle.\rError: DIVISION BY ZERO");
  EXPECT_EQ(kOblNoSolutionMessage, "No Solution Exists for this Triangle.");
  EXPECT_EQ(kOblUnknownErrorMessage, "An Unknown Error Has Ocurred");
  EXPECT_EQ(OblMissingInputMessage(Case(12).labels[1]), "What is Side b");
}

TEST(OblMeasures, StatusPanesFromTheDisplayedValues) {
  struct Row {
    int number;
    double v1, v2, v3;
    bool second;
    const char *area, *height, *perimeter;
  };
  const Row rows[] = {
      {10, 30, 5, 8, false, "Area: 19.85641 ", "Height: 4.96410 ", "Perimeter: 22.92820 "},
      {10, 30, 5, 8, true, "Area: 7.85641 ", "Height: 1.96410 ", "Perimeter: 16.92820 "},
      {19, 3, 4, 5, false, "Area: 6.00000 ", "Height: 3.00000 ", "Perimeter: 12.00000 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.area);
    const OblSolution s = SolveOblique(Case(r.number), r.v1, r.v2, r.v3, r.second);
    ASSERT_EQ(s.outcome, OblOutcome::Solved);
    const OblMeasures m = MeasureOblique(OblDisplayedValues(s.triangle, 4, false));
    ASSERT_FALSE(m.failed);
    const OblStatusTexts panes = OblStatusPanes(m, "");
    EXPECT_EQ(panes.area, r.area);
    EXPECT_EQ(panes.height, r.height);
    EXPECT_EQ(panes.perimeter, r.perimeter);
  }

  const OblSolution s = SolveOblique(Case(19), 3, 4, 5, false);
  const OblMeasures m = MeasureOblique(OblDisplayedValues(s.triangle, 4, false));
  UnitsState units;
  EXPECT_EQ(OblUnitText(units), "");
  units.ConvertedToMillimeters();
  EXPECT_EQ(OblStatusPanes(m, OblUnitText(units)).area, "Area: 6.00000 MM");
  units.ConvertedToInches();
  EXPECT_EQ(OblStatusPanes(m, OblUnitText(units)).perimeter, "Perimeter: 12.00000 IN");
}

TEST(OblMeasures, DisplayedValuesRoundSidesAndDecimalAnglesOnly) {
  const OblSolution s = SolveOblique(Case(10), 30, 5, 8, false);
  const OblTriangle decimal = OblDisplayedValues(s.triangle, 2, false);
  EXPECT_EQ(decimal.c, 9.93);
  EXPECT_EQ(decimal.B, 53.13);
  EXPECT_EQ(decimal.C, 96.87);
  // In degrees, minutes and seconds the angles keep their computed values,
  // so the height uses the unrounded C with the rounded a.
  const OblTriangle dms = OblDisplayedValues(s.triangle, 2, true);
  EXPECT_EQ(dms.c, 9.93);
  EXPECT_EQ(dms.B, s.triangle.B);
  EXPECT_EQ(dms.C, s.triangle.C);
}

TEST(OblMeasures, OverflowOfTheAreaIsAFailure) {
  // Sides near the top of the double range solve, but their area does not fit.
  const OblSolution s = SolveOblique(Case(1), 60, 60, 1e300, false);
  ASSERT_EQ(s.outcome, OblOutcome::Solved);
  const OblMeasures m = MeasureOblique(s.triangle);
  EXPECT_TRUE(m.failed);
  EXPECT_EQ(m.failure, OblFailure::Overflow);

  // An area within the range whose product of base and height passes it.
  const OblSolution big = SolveOblique(Case(1), 30, 60, 1.2e154, false);
  ASSERT_EQ(big.outcome, OblOutcome::Solved);
  const OblMeasures fits = MeasureOblique(big.triangle);
  ASSERT_FALSE(fits.failed);
  EXPECT_NEAR(fits.area / (0.72e308 * std::sqrt(3.0)), 1, 1e-14);
}

}  // namespace
}  // namespace corvalen
