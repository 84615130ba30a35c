/*
 * Checks the right-triangle solver and its case list. RightCases gives nine cases in a fixed order
 * whose ids equal their positions. Each case names two given quantities and their labels, and
 * RightCaseFromText maps a case's exact text back to its id. SolveRight and SolveRightInto take a
 * case, a side and then a side or an angle in degrees. They return a solved RightTriangle,
 * NoSolution, or a Failure naming a CalcFailure. SolveRightInto writes into the caller's
 * RightTriangle as it goes, so a stop can leave it partly filled. MeasureRight, RightArea,
 * RightPerimeter and the pane texts turn solved sides into area and perimeter.
 */
#include "calculators/right_triangle/right_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/conventions/number_text.h"

namespace corvalen {
namespace {

TEST(RightCases, ListOrderTextsAndLabels) {
  struct Row {
    const char* text;
    const char* first;
    const char* second;
    bool secondIsAngle;
  };
  const Row rows[] = {
      {"Side c and side b", "Length of side c", "Length of side b", false},
      {"Side c and side a", "Length of side c", "Length of side a", false},
      {"Side b and side a", "Length of side b", "Length of side a", false},
      {"Angle B and side c", "Length of side c", "Angle B", true},
      {"Angle B and side b", "Length of side b", "Angle B", true},
      {"Angle B and side a", "Length of side a", "Angle B", true},
      {"Angle A and side c", "Length of side c", "Angle A", true},
      {"Angle A and side b", "Length of side b", "Angle A", true},
      {"Angle A and side a", "Length of side a", "Angle A", true},
  };
  const auto& cases = RightCases();
  // Checking the size first keeps rows[i] in bounds if the list grows or shrinks.
  ASSERT_EQ(cases.size(), std::size(rows));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(rows[i].text);
    // The id cast to size_t must equal the index, so the enum and the list have to stay in the
    // same order.
    EXPECT_EQ(static_cast<size_t>(cases[i].id), i);
    EXPECT_EQ(cases[i].text, rows[i].text);
    EXPECT_EQ(cases[i].firstLabel, rows[i].first);
    EXPECT_EQ(cases[i].secondLabel, rows[i].second);
    // SecondIsAngle holds for the last six cases only, the ones whose second input is an angle.
    EXPECT_EQ(SecondIsAngle(cases[i].id), rows[i].secondIsAngle);
    // Each case's text must map back to its own id.
    EXPECT_EQ(RightCaseFromText(rows[i].text), cases[i].id);
  }
}

TEST(RightCases, TextMustMatchExactly) {
  // Matching is exact: a lower-case first letter, a trailing blank, a doubled blank or an empty
  // string each give something that tests false.
  EXPECT_FALSE(RightCaseFromText("side c and side b"));
  EXPECT_FALSE(RightCaseFromText("Side c and side b "));
  EXPECT_FALSE(RightCaseFromText("Side c  and side b"));
  EXPECT_FALSE(RightCaseFromText(""));
}

struct SolveRow {
  RightCase which;
  double first;
  double second;
  RightTriangle expected;
};

TEST(RightSolve, EveryCaseSolves) {
  const double r3 = std::sqrt(3.0);
  const double r2 = std::sqrt(2.0);
  // B is the angle opposite b = 3 with a = 4 beside it, so tan B = 3 / 4 and A = 90 - B.
  const double b345 = 36.86989764584402;  // arctangent of 3/4 in degrees
  // expected holds c, b, a, angle B, angle A in that order. With c = 2 and B = 30, b = 2 sin 30 =
  // 1 and a = 2 cos 30 = √3. The angle A rows swap b and a.
  const SolveRow rows[] = {
      {RightCase::SideCSideB, 5, 3, {5, 3, 4, b345, 90 - b345}},
      {RightCase::SideCSideA, 5, 4, {5, 3, 4, b345, 90 - b345}},
      {RightCase::SideBSideA, 3, 4, {5, 3, 4, b345, 90 - b345}},
      {RightCase::AngleBSideC, 2, 30, {2, 1, r3, 30, 60}},
      {RightCase::AngleBSideB, 1, 30, {2, 1, r3, 30, 60}},
      {RightCase::AngleBSideA, r3, 30, {2, 1, r3, 30, 60}},
      {RightCase::AngleASideC, 2, 30, {2, r3, 1, 60, 30}},
      {RightCase::AngleASideB, r3, 30, {2, r3, 1, 60, 30}},
      {RightCase::AngleASideA, 1, 45, {r2, 1, 1, 45, 45}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(RightCaseInfoOf(row.which).text);
    const RightSolve got = SolveRight(row.which, row.first, row.second);
    ASSERT_TRUE(got);
    // The tolerance is absolute, which suits these values near 1 to 90.
    EXPECT_NEAR(got->c, row.expected.c, 1e-12);
    EXPECT_NEAR(got->b, row.expected.b, 1e-12);
    EXPECT_NEAR(got->a, row.expected.a, 1e-12);
    EXPECT_NEAR(got->angleB, row.expected.angleB, 1e-12);
    EXPECT_NEAR(got->angleA, row.expected.angleA, 1e-12);
    // The given values come back untouched, in the quantities the case names.
    const RightCaseInfo& info = RightCaseInfoOf(row.which);
    // EXPECT_EQ rather than NEAR: the two inputs must be stored exactly as given, not recomputed
    // from the solved values.
    EXPECT_EQ(got->Get(info.first), row.first);
    EXPECT_EQ(got->Get(info.second), row.second);
  }
}

// The angles carry the fixed degree factor, which shows at 15 significant
// digits: 180 / pi would give " 36.869897645844" here.
TEST(RightSolve, DegreeFactorShowsInTheLastDigits) {
  const RightSolve got = SolveRight(RightCase::SideCSideB, 5, 3);
  ASSERT_TRUE(got);
  // SignText puts a blank in the sign place of a positive number and shows up to 15 significant
  // digits.
  EXPECT_EQ(SignText(got->angleB), " 36.8698976458441");
  EXPECT_EQ(SignText(got->angleA), " 53.1301023541561");

  const RightSolve square = SolveRight(RightCase::SideBSideA, 1, 1);
  ASSERT_TRUE(square);
  // Even legs 1 and 1 give 45.0000000000001 from the same factor. √2 to 15 digits is
  // 1.41421356237310, shown with its trailing zero dropped.
  EXPECT_EQ(SignText(square->angleB), " 45.0000000000001");
  EXPECT_EQ(SignText(square->c), " 1.4142135623731");
}

TEST(RightSolve, AngleBoundIsInclusive) {
  for (RightCase which : {RightCase::AngleBSideC, RightCase::AngleBSideB, RightCase::AngleBSideA,
                          RightCase::AngleASideC, RightCase::AngleASideB, RightCase::AngleASideA}) {
    SCOPED_TRACE(RightCaseInfoOf(which).text);
    // Angles are taken up to 89.99999 inclusive; 89.999991 is already refused, as are 90 and
    // anything larger.
    EXPECT_TRUE(SolveRight(which, 10, 89.99999));
    EXPECT_FALSE(SolveRight(which, 10, 89.999991));
    EXPECT_FALSE(SolveRight(which, 10, 90));
    EXPECT_FALSE(SolveRight(which, 10, 135));
  }
  const RightSolve flat = SolveRight(RightCase::AngleBSideC, 10, 89.99999);
  ASSERT_TRUE(flat);
  // a = c cos B = 10 × sin 0.00001° = 10 × 0.00001 × π / 180 ≈ 1.745329e-6, and A = 90 - 89.99999
  // = 0.00001.
  EXPECT_NEAR(flat->a, 1.745329e-6, 1e-12);
  EXPECT_NEAR(flat->angleA, 0.00001, 1e-12);
}

TEST(RightSolve, NoSolutionOrAFailureNamed) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using R = RightResult;
  using F = CalcFailure;
  struct Row {
    const char* why;
    RightCase which;
    double first;
    double second;
    RightResult result;
    // NoSolution rows keep the default failure, which the loop reads only for Failure rows.
    CalcFailure failure = CalcFailure::Overflow;
  };
  // Zero or negative inputs, and a hypotenuse not longer than its leg, give NoSolution; an angle
  // of 1e308 is simply above the bound. An infinite or NaN input fails as Overflow. So does 1 /
  // sin B at B = 1e-310 degrees, about 1.7e-312 radians, whose quotient passes the largest double
  // near 1.8e308. At 5e-324 degrees the radians underflow to 0, so sin B is 0 and the failure is
  // DivisionByZero.
  const Row rows[] = {
      {"first 0", RightCase::SideBSideA, 0, 3, R::NoSolution},
      {"second 0", RightCase::SideBSideA, 3, 0, R::NoSolution},
      {"angle 0", RightCase::AngleBSideC, 2, 0, R::NoSolution},
      {"negative leg", RightCase::SideBSideA, -3, 4, R::NoSolution},
      {"negative angle", RightCase::AngleBSideC, 2, -30, R::NoSolution},
      {"negative hypotenuse", RightCase::SideCSideA, -5, -6, R::NoSolution},
      {"c equal to b", RightCase::SideCSideB, 5, 5, R::NoSolution},
      {"c less than b", RightCase::SideCSideB, 3, 5, R::NoSolution},
      {"c equal to a", RightCase::SideCSideA, 5, 5, R::NoSolution},
      {"c less than a", RightCase::SideCSideA, 4, 5, R::NoSolution},
      {"an angle past the range is above the bound", RightCase::AngleBSideC, 2, 1e308, R::NoSolution},
      {"an input read past the range", RightCase::SideBSideA, inf, 1, R::Failure, F::Overflow},
      {"NaN input", RightCase::AngleASideA, 1, nan, R::Failure, F::Overflow},
      {"b / sin B past the range", RightCase::AngleBSideB, 1, 1e-310, R::Failure, F::Overflow},
      {"b / cos A past the range", RightCase::AngleASideB, 1e308, 89.99999, R::Failure, F::Overflow},
      {"sin B of 0", RightCase::AngleBSideB, 1, 5e-324, R::Failure, F::DivisionByZero},
      {"c at the end of the range reads back past it", RightCase::AngleBSideC, 1.7976931348623157e308, 30,
       R::Failure, F::Overflow},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    RightTriangle work;
    const RightOutcome got = SolveRightInto(row.which, row.first, row.second, work);
    EXPECT_EQ(got.result, row.result);
    if (row.result == R::Failure) {
      EXPECT_EQ(got.failure, row.failure);
    }
    // SolveRight tests false for both kinds of stop, NoSolution and Failure alike.
    EXPECT_FALSE(SolveRight(row.which, row.first, row.second));
  }
}

// Sides whose squares would pass the range of a number, or vanish below it,
// are worked out without the squares.
TEST(RightSolve, SidesWhoseSquaresLeaveTheRange) {
  const double r3 = std::sqrt(3.0);
  struct Row {
    RightCase which;
    double first;
    double second;
    RightTriangle expected;
  };
  // For c = 3e154 and b = 1e154, c² would be 9e308, past the largest double, yet a = √(9 - 1) ×
  // 1e154 ≈ 2.828e154 must still come out. 2e-200 squared is 4e-400, below the smallest subnormal
  // near 4.9e-324, so it would vanish to 0.
  const Row rows[] = {
      {RightCase::SideCSideB, 3e154, 1e154, {3e154, 1e154, 2.8284271247461901e154, 19.47122063449069, 70.52877936550931}},
      {RightCase::SideCSideA, 1e300, 5e299, {1e300, r3 * 5e299, 5e299, 60, 30}},
      {RightCase::SideBSideA, 1e200, 1, {1e200, 1e200, 1, 90, 0}},
      {RightCase::SideBSideA, 1.5e154, 1.5e154, {1.5e154 * std::sqrt(2.0), 1.5e154, 1.5e154, 45, 45}},
      {RightCase::SideCSideB, 2e-200, 1e-200, {2e-200, 1e-200, r3 * 1e-200, 30, 60}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(SignText(row.first) + " and" + SignText(row.second));
    const RightSolve got = SolveRight(row.which, row.first, row.second);
    ASSERT_TRUE(got);
    // Sides are compared by ratio, since a fixed absolute tolerance could not fit both 1e300 and
    // 1e-200.
    EXPECT_NEAR(got->c / row.expected.c, 1, 1e-14);
    EXPECT_NEAR(got->b / row.expected.b, 1, 1e-14);
    EXPECT_NEAR(got->a / row.expected.a, 1, 1e-14);
    EXPECT_NEAR(got->angleB, row.expected.angleB, 1e-12);
    EXPECT_NEAR(got->angleA, row.expected.angleA, 1e-12);
  }
}

TEST(RightSolve, WorkingValuesKeepWhatTheCaseStoredBeforeItStopped) {
  // Every field starts at 9, so any field the solver writes shows as some other value.
  const RightTriangle before{9, 9, 9, 9, 9};

  RightTriangle work = before;
  EXPECT_EQ(SolveRightInto(RightCase::SideCSideB, 5, 5, work).result, RightResult::NoSolution);
  // The case stores c = 5 and b = 5, then stops because c is not longer than b, leaving a and both
  // angles at 9.
  EXPECT_EQ(work, (RightTriangle{5, 5, 9, 9, 9}));

  work = before;
  EXPECT_EQ(SolveRightInto(RightCase::AngleASideC, 2, 90, work).result, RightResult::NoSolution);
  // Side c and angle A = 90 are stored before the angle bound refuses the run.
  EXPECT_EQ(work, (RightTriangle{2, 9, 9, 9, 90}));

  // A failure stops before the bad value is stored.
  work = before;
  EXPECT_EQ(SolveRightInto(RightCase::AngleASideB, 1e308, 89.99999, work).result, RightResult::Failure);
  // b and angle A are stored, then 1e308 / cos 89.99999° passes the range, so c keeps its 9.
  EXPECT_EQ(work, (RightTriangle{9, 1e308, 9, 9, 89.99999}));

  // An input of 0 or less, or past the range, stops before anything is
  // stored.
  work = before;
  EXPECT_EQ(SolveRightInto(RightCase::SideCSideB, 5, -1, work).result, RightResult::NoSolution);
  // The -1 is refused before even c = 5 is stored.
  EXPECT_EQ(work, before);
  EXPECT_EQ(SolveRightInto(RightCase::SideCSideB, std::numeric_limits<double>::infinity(), 1, work).result,
            RightResult::Failure);
  EXPECT_EQ(work, before);

  work = before;
  EXPECT_TRUE(SolveRightInto(RightCase::AngleBSideC, 2, 30, work).Solved());
  // A solved run leaves the buffer equal to what SolveRight returns for the same inputs.
  EXPECT_EQ(work, *SolveRight(RightCase::AngleBSideC, 2, 30));
}

// Area and perimeter of the sides as shown, or nothing past the range.
TEST(RightSolve, MeasuresOfTheShownSides) {
  // At 2 decimals b 1.23456 shows as 1.23 and a 2.34567 as 2.35, so the measures use those shown
  // values, not the stored ones.
  const std::optional<RightMeasures> m = MeasureRight({2.65, 1.23456, 2.34567, 0, 0}, 2);
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->area, 1.23 * 2.35 * 0.5);
  EXPECT_DOUBLE_EQ(m->perimeter, 2.65 + 1.23 + 2.35);
  EXPECT_TRUE(MeasureRight({1e154 * std::sqrt(2.0), 1e154, 1e154, 45, 45}, 4));
  // Legs of 2e154 give an area of 2e154 × 2e154 / 2 = 2e308, past the range, while 1e154 gives
  // 5e307, which fits.
  EXPECT_FALSE(MeasureRight({2e154 * std::sqrt(2.0), 2e154, 2e154, 45, 45}, 4)) << "the area";
  // The area 1 × 1e308 / 2 = 5e307 fits, but the perimeter 1e308 + 1 + 1e308 = 2e308 does not.
  EXPECT_FALSE(MeasureRight({1e308, 1, 1e308, 90, 0}, 4)) << "the perimeter";
}

TEST(RightPanes, AreaAndPerimeterTexts) {
  // Five decimals, then a blank and the unit, so an empty unit leaves the text ending in that
  // blank.
  EXPECT_EQ(AreaPaneText(RightArea(3, 4), ""), "Area: 6.00000 ");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(5, 3, 4), ""), "Perimeter: 12.00000 ");
  EXPECT_EQ(AreaPaneText(RightArea(76.2, 101.6), "MM"), "Area: 3870.96000 MM");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(127, 76.2, 101.6), "MM"), "Perimeter: 304.80000 MM");
  // A value under 1 loses its leading zero, as .50000 shows.
  EXPECT_EQ(AreaPaneText(RightArea(1, 1), "In"), "Area: .50000 In");
  // From sides rounded to two places.
  EXPECT_EQ(AreaPaneText(RightArea(1.23, 2.35), ""), "Area: 1.44525 ");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(2.65, 1.23, 2.35), ""), "Perimeter: 6.23000 ");
}

}  // namespace
}  // namespace corvalen
