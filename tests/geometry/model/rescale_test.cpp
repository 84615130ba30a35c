/*
 * Checks the unit factors and RescaleRecords, which multiplies every length and coordinate of
 * store lines by a factor and writes each result in the writer's number form. Record numbers, kind
 * words, line tangent references and a circle tangent's list item stay as they were, while its
 * tangent points are scaled. Lines that are not records are left out of the output, and a round
 * trip through both factors must give back the starting values.
 */
#include <gtest/gtest.h>

#include "geometry/model/rescale.h"
#include "model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::At;
using model_test::CircleAt;
using model_test::CircleTangentAt;
using model_test::ItemOf;
using model_test::LineAt;
using model_test::LineTangentAt;
using model_test::PointAt;

const double kToMm = RescaleFactor(Unit::Millimeters);
const double kToInch = RescaleFactor(Unit::Inches);

TEST(Rescale, Factors) {
  EXPECT_EQ(kToMm, 25.4);
  EXPECT_EQ(kToInch, 1 / 25.4);
}

// Worked case: circle 1 with fields 1, 2 and -3, times 25.4, gives " 25.4", " 50.8" and "-76.2",
// with non-negative results gaining a leading blank. The repaired circle tangent holds only one
// tangent point after column 155, and only that pair is scaled: .5 to 12.7 and -2 to -50.8.
TEST(Rescale, EveryLengthAndCoordinateNumbersAndTailsKept) {
  struct Case {
    const char* what;
    std::string record;
    double factor;
    std::string expected;
  };
  const Case cases[] = {
      {"circle to millimetres", CircleAt(1, " 1", "2", "-3"), kToMm, CircleAt(1, " 25.4", " 50.8", "-76.2")},
      {"point to inches", PointAt(2, "25.4", "0"), kToInch, PointAt(2, " 1", " 0")},
      {"typed trailing zero", PointAt(3, "1.50", "-.5"), kToMm, PointAt(3, " 38.1", "-12.7")},
      {"line", LineAt(4, "0", "1", "-1", ".5"), kToMm, LineAt(4, " 0", " 25.4", "-25.4", " 12.7")},
      {"line tangent keeps its references", LineTangentAt(5, " 1", " 2"), kToMm,
       At({{1, " 5"}, {15, " 0"}, {43, " 25.4"}, {71, " 127"}, {99, " 25.4"}, {127, "Line Tangent"}, {141, " 1"},
           {155, " 2"}})},
      {"circle tangent: its tangent points too, its list item as it was", CircleTangentAt(6, 4, 5), kToMm,
       At({{1, " 6"}, {15, " 12.7"}, {43, " 25.4"}, {71, "-25.4"}, {99, "Circle Tangent"}, {127, ItemOf(4, 5)},
           {183, "# 25.4$ 0^ 12.7&-50.8"}})},
      {"repaired circle tangent", At({{1, " 7"}, {15, " 1"}, {43, " 1"}, {71, "-1"}, {99, "Circle Tangent"},
                                      {127, " , 5 "}, {155, "^ .5&-2"}}),
       kToMm,
       At({{1, " 7"}, {15, " 25.4"}, {43, " 25.4"}, {71, "-25.4"}, {99, "Circle Tangent"}, {127, " , 5 "},
           {155, "^ 12.7&-50.8"}})},
      {"three-digit number", PointAt(104, "1", "1"), kToMm, PointAt(104, " 25.4", " 25.4")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RescaleRecords({c.record}, c.factor), std::vector<std::string>{c.expected}) << c.what;
  }
  EXPECT_TRUE(RescaleRecords({}, kToMm).empty());
  EXPECT_EQ(RescaleRecords({"", "note", PointAt(1, "1", "1")}, kToMm),
            std::vector<std::string>{PointAt(1, " 25.4", " 25.4")});
}

// Inches to millimetres and back must return each field within 1e-12. The circle tangent's numbers
// round back to their typed text, so its first 99 columns and its tangent points must come back
// unchanged.
TEST(Rescale, ThereAndBackGivesTheStartingValues) {
  const std::vector<std::string> start = {CircleAt(1, " .3125", "1.875", "-2.0625"),
                                          LineAt(2, "-.5", "1.2345678", "3.14159265358979", "0"),
                                          PointAt(3, "123.456", "-.001"), CircleTangentAt(4, 2, 9)};
  const auto mm = RescaleRecords(start, kToMm);
  const auto back = RescaleRecords(mm, kToInch);
  ASSERT_EQ(back.size(), start.size());
  for (size_t i = 0; i < start.size(); ++i) {
    const RecordFields a = ReadEntityRecord(start[i]);
    const RecordFields b = ReadEntityRecord(back[i]);
    EXPECT_EQ(b.number, a.number);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(b.field[k], a.field[k], 1e-12) << i << " field " << k;
  }
  EXPECT_EQ(back[3], CircleTangentAt(4, 2, 9).substr(0, 99) + back[3].substr(99));
  EXPECT_NE(back[3].find("# 1$ 0^ .5&-2"), std::string::npos) << back[3];
}

}  // namespace
}  // namespace corvalen::geometry
