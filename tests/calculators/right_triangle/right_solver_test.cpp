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
  ASSERT_EQ(cases.size(), std::size(rows));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(rows[i].text);
    EXPECT_EQ(static_cast<size_t>(cases[i].id), i);
    EXPECT_EQ(cases[i].text, rows[i].text);
    EXPECT_EQ(cases[i].firstLabel, rows[i].first);
    EXPECT_EQ(cases[i].secondLabel, rows[i].second);
    EXPECT_EQ(SecondIsAngle(cases[i].id), rows[i].secondIsAngle);
    EXPECT_EQ(RightCaseFromText(rows[i].text), cases[i].id);
  }
}

TEST(RightCases, TextMustMatchExactly) {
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
  const double b345 = 36.86989764584402;  // arctangent of 3/4 in degrees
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
    EXPECT_NEAR(got->c, row.expected.c, 1e-12);
    EXPECT_NEAR(got->b, row.expected.b, 1e-12);
    EXPECT_NEAR(got->a, row.expected.a, 1e-12);
    EXPECT_NEAR(got->angleB, row.expected.angleB, 1e-12);
    EXPECT_NEAR(got->angleA, row.expected.angleA, 1e-12);
    // The given values come back untouched, in the quantities the case names.
    const RightCaseInfo& info = RightCaseInfoOf(row.which);
    EXPECT_EQ(got->Get(info.first), row.first);
    EXPECT_EQ(got->Get(info.second), row.second);
  }
}

// The angles carry the fixed degree factor, which shows at 15 significant
// digits: 180 / pi would give " 36.869897645844" here.
TEST(RightSolve, DegreeFactorShowsInTheLastDigits) {
  const RightSolve got = SolveRight(RightCase::SideCSideB, 5, 3);
  ASSERT_TRUE(got);
  EXPECT_EQ(SignText(got->angleB), " 36.8698976458441");
  EXPECT_EQ(SignText(got->angleA), " 53.1301023541561");

  const RightSolve square = SolveRight(RightCase::SideBSideA, 1, 1);
  ASSERT_TRUE(square);
  EXPECT_EQ(SignText(square->angleB), " 45.0000000000001");
  EXPECT_EQ(SignText(square->c), " 1.4142135623731");
}

TEST(RightSolve, AngleBoundIsInclusive) {
  for (RightCase which : {RightCase::AngleBSideC, RightCase::AngleBSideB, RightCase::AngleBSideA,
                          RightCase::AngleASideC, RightCase::AngleASideB, RightCase::AngleASideA}) {
    SCOPED_TRACE(RightCaseInfoOf(which).text);
    EXPECT_TRUE(SolveRight(which, 10, 89.99999));
    EXPECT_FALSE(SolveRight(which, 10, 89.999991));
    EXPECT_FALSE(SolveRight(which, 10, 90));
    EXPECT_FALSE(SolveRight(which, 10, 135));
  }
  const RightSolve flat = SolveRight(RightCase::AngleBSideC, 10, 89.99999);
  ASSERT_TRUE(flat);
  EXPECT_NEAR(flat->a, 1.745329e-6, 1e-12);
  EXPECT_NEAR(flat->angleA, 0.00001, 1e-12);
}

TEST(RightSolve, NoSolution) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* why;
    RightCase which;
    double first;
    double second;
  };
  const Row rows[] = {
      {"first 0", RightCase::SideBSideA, 0, 3},
      {"second 0", RightCase::SideBSideA, 3, 0},
      {"angle 0", RightCase::AngleBSideC, 2, 0},
      {"negative leg", RightCase::SideBSideA, -3, 4},
      {"negative angle", RightCase::AngleBSideC, 2, -30},
      {"negative hypotenuse", RightCase::SideCSideA, -5, -6},
      {"c equal to b", RightCase::SideCSideB, 5, 5},
      {"c less than b", RightCase::SideCSideB, 3, 5},
      {"c equal to a", RightCase::SideCSideA, 5, 5},
      {"c less than a", RightCase::SideCSideA, 4, 5},
      {"infinite input", RightCase::SideBSideA, inf, 1},
      {"NaN input", RightCase::AngleASideA, 1, nan},
      {"b squared overflows", RightCase::SideBSideA, 1e200, 1},
      {"c squared overflows", RightCase::SideCSideB, 1e200, 1},
      {"sum of squares overflows", RightCase::SideBSideA, 1.5e154, 1.5e154},
      {"leg underflows to 0, then b / a", RightCase::SideCSideB, 2e-200, 1e-200},
      {"b / sin B overflows", RightCase::AngleBSideB, 1, 1e-310},
      {"b / cos A overflows", RightCase::AngleASideB, 1e308, 89.99999},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(SolveRight(row.which, row.first, row.second)) << row.why;
  }
}

TEST(RightSolve, WorkingValuesKeepWhatTheCaseStoredBeforeItStopped) {
  const RightTriangle before{9, 9, 9, 9, 9};

  RightTriangle work = before;
  EXPECT_FALSE(SolveRightInto(RightCase::SideCSideB, 5, 5, work));
  EXPECT_EQ(work, (RightTriangle{5, 5, 9, 9, 9}));

  work = before;
  EXPECT_FALSE(SolveRightInto(RightCase::AngleASideC, 2, 90, work));
  EXPECT_EQ(work, (RightTriangle{2, 9, 9, 9, 90}));

  // An overflow stops before the bad value is stored.
  work = before;
  EXPECT_FALSE(SolveRightInto(RightCase::SideBSideA, 1e200, 1, work));
  EXPECT_EQ(work, (RightTriangle{9, 1e200, 1, 9, 9}));

  // The squares underflow to 0, so leg a is stored as 0 and b / a fails.
  work = before;
  EXPECT_FALSE(SolveRightInto(RightCase::SideCSideB, 2e-200, 1e-200, work));
  EXPECT_EQ(work, (RightTriangle{2e-200, 1e-200, 0, 9, 9}));

  // An input of 0 or less stops before anything is stored.
  work = before;
  EXPECT_FALSE(SolveRightInto(RightCase::SideCSideB, 5, -1, work));
  EXPECT_EQ(work, before);

  work = before;
  EXPECT_TRUE(SolveRightInto(RightCase::AngleBSideC, 2, 30, work));
  EXPECT_EQ(work, *SolveRight(RightCase::AngleBSideC, 2, 30));
}

TEST(RightPanes, AreaAndPerimeterTexts) {
  EXPECT_EQ(AreaPaneText(RightArea(3, 4), ""), "Area: 6.00000 ");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(5, 3, 4), ""), "Perimeter: 12.00000 ");
  EXPECT_EQ(AreaPaneText(RightArea(76.2, 101.6), "MM"), "Area: 3870.96000 MM");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(127, 76.2, 101.6), "MM"), "Perimeter: 304.80000 MM");
  EXPECT_EQ(AreaPaneText(RightArea(1, 1), "In"), "Area: .50000 In");
  // From sides rounded to two places.
  EXPECT_EQ(AreaPaneText(RightArea(1.23, 2.35), ""), "Area: 1.44525 ");
  EXPECT_EQ(PerimeterPaneText(RightPerimeter(2.65, 1.23, 2.35), ""), "Perimeter: 6.23000 ");
}

}  // namespace
}  // namespace corvalen
