// The report text from the store's records, the decimal places, the unit and
// the crossing list.
#include "geometry/workspace/geometry_report.h"

#include <gtest/gtest.h>

#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "geometry/model/tangent_refs.h"
#include "geometry/workspace/entity_list.h"
#include "tests/geometry/model/model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::CircleAt;
using model_test::LineAt;
using model_test::PointAt;

// Builds a report with 4 places, no crossings and the inches scale unless told otherwise. It
// unwraps the outcome with value(), so every caller expects the build to succeed; the refusal
// cases call BuildGeometryReport directly.
std::string Report(std::vector<std::string> records, int places = 4, std::vector<std::string> crossings = {},
                   ReportScale scale = ReportScale::Inches) {
  return BuildGeometryReport({std::move(records), places, scale, std::move(crossings)}).value();
}

// The record is taken by value, given the entity number and written back to text, so a built
// tangent record can sit in a store under a chosen number.
std::string Numbered(EntityRecord record, int number) {
  record.number = number;
  return WriteEntityRecord(record);
}

TEST(ReportRoundTest, RoundsToThePlacesAndCutsTrailingZeros) {
  struct Case {
    const char* text;
    int places;
    const char* shown;
  };
  // Halves round up at 0 places (2.5 gives 3). Trailing zeros and a bare point are cut (100 stays
  // 100, .75 gains a leading 0). A negative that rounds to zero shows as 0 with no sign, empty
  // text reads as 0, and 15 places keep only the digits given.
  const Case cases[] = {
      {" 2", 4, "2"},
      {" .75", 4, "0.75"},
      {" 1.23456", 4, "1.2346"},
      {"-1.5", 4, "-1.5"},
      {" 100", 4, "100"},
      {" .00001", 4, "0"},
      {"-.00001", 4, "0"},
      {" 2.5", 0, "3"},
      {" 12", 0, "12"},
      {" .4", 0, "0"},
      {" 3.14159", 2, "3.14"},
      {"", 4, "0"},
      {" 1.23456789", 15, "1.23456789"},
  };
  // The text and the places go into the failure message, so a failing row can be told apart from
  // the others.
  for (const Case& c : cases) EXPECT_EQ(ReportRound(c.text, c.places), c.shown) << c.text << " at " << c.places;
}

TEST(GeometryReportTest, AnEmptyStoreGivesItsScaleLineAlone) {
  // A scale line is always followed by a blank line. ReportScale::None drops that line too,
  // leaving an empty report for an empty store.
  EXPECT_EQ(Report({}), "Scale: Inches\r\n\r\n");
  EXPECT_EQ(Report({}, 4, {}, ReportScale::Millimeters), "Scale: Millimeters\r\n\r\n");
  EXPECT_EQ(Report({}, 4, {}, ReportScale::None), "");
}

TEST(GeometryReportTest, CircleBlockGivesCentreSizesAreaAndCircumference) {
  // CircleAt takes the number, diameter, X and Y. With diameter 2 the radius is 1, so the area is
  // pi = 3.1416 and the circumference 2*pi = 6.2832 at 4 places. A circle's heading has no leading
  // space before its number, unlike the line and point blocks below.
  EXPECT_EQ(Report({CircleAt(5, " 2", " 1", "-1")}),
            "Scale: Inches\r\n\r\n"
            "5 Circle:\r\n"
            "          Center X 1,  Y -1\r\n"
            "          Diameter: 2\r\n"
            "          Radius: 1\r\n"
            "          Area: 3.1416\r\n"
            "          Circumference: 6.2832\r\n\r\n");
  // Two places; whole numbers at 0 places.
  EXPECT_NE(Report({CircleAt(5, " 2", " 1", "-1")}, 2).find("          Area: 3.14\r\n"), std::string::npos);
  // At 0 places the diameter 2.5 rounds to 3, and centre X .4 rounds to 0.
  EXPECT_NE(Report({CircleAt(5, " 2.5", " .4", " 0")}, 0).find("Center X 0,  Y 0\r\n          Diameter: 3\r\n"),
            std::string::npos);
}

TEST(GeometryReportTest, LineAngleRunsCounterClockwiseFromStartToEnd) {
  struct Case {
    const char *x1, *y1, *x2, *y2;
    const char* length;
    const char* angle;
  };
  // The angle is measured counterclockwise from start to end in degrees, so swapping the ends of
  // the 45 degree line gives 225. When the ends coincide, both the length and the angle are 0.
  const Case cases[] = {
      {" 0", " 0", " 1", " 1", "1.4142", "45"},  {" 1", " 1", " 0", " 0", "1.4142", "225"},
      {" 0", " 0", " 0", " 2", "2", "90"},       {" 0", " 0", "-1", " 0", "1", "180"},
      {" 0", " 0", " 1", "-1", "1.4142", "315"}, {" 0", " 0", " 0", "-2", "2", "270"},
      {" 0", " 0", " 3", " 0", "3", "0"},        {" 0", " 0", "-1", "-1", "1.4142", "225"},
      {" 0", " 0", "-1", " 1", "1.4142", "135"}, {" 1", " 1", " 1", " 1", "0", "0"},  // ends coincide
  };
  for (const Case& c : cases) {
    // The expected Start and End lines are built with ReportRound at 4 places, so they follow the
    // same rounding the report applies to coordinates.
    const std::string text = Report({LineAt(6, c.x1, c.y1, c.x2, c.y2)});
    EXPECT_EQ(text, std::string("Scale: Inches\r\n\r\n 6 Line:\r\n") + "          Start: X " + ReportRound(c.x1, 4) +
                        ",  Y " + ReportRound(c.y1, 4) + "\r\n" + "          End: X " + ReportRound(c.x2, 4) + ",  Y " +
                        ReportRound(c.y2, 4) + "\r\n" + "          Length: " + c.length + "\r\n" +
                        "          Angle: " + c.angle + "\r\n\r\n")
        << c.x1 << c.y1 << " to " << c.x2 << c.y2;
  }
}

// A measure past the range of a number refuses the report with the
// overflow message; a length whose squares alone would pass it is reported.
TEST(GeometryReportTest, AMeasurePastTheRangeIsRefused) {
  // The refusal text separates its lines with \r and carries the exclamation icon.
  const Refusal overflow{"These Values Are Not Valid For Calculating\rA Geometry Report.\rError: OVERFLOW",
                         MessageIcon::Exclamation};
  // A diameter of 1E+200 overflows when squared for the area. The run from -1E+308 to 1E+308 is
  // 2E+308, already past the largest double. In the third case a valid point comes first, yet the
  // whole report is still refused.
  const std::vector<std::string> refused[] = {
      {CircleAt(1, " 1E+200", " 0", " 0")},                      // its area
      {LineAt(2, "-1E+308", " 0", " 1E+308", " 0")},             // its run
      {PointAt(1, " 1", " 1"), LineAt(2, "-1E+308", " 0", " 1E+308", " 1")},
  };
  for (const auto& records : refused) {
    const Outcome<std::string> report = BuildGeometryReport({records, 4, ReportScale::Inches, {}});
    // ASSERT stops this case before refusal() is read on a success, and back() names the record
    // that should have been refused.
    ASSERT_FALSE(report.ok()) << records.back();
    EXPECT_EQ(report.refusal(), overflow);
  }
  // The run 3E+200 by 4E+200 would overflow if squared, yet the length 5E+200 is reported. It is
  // written out in full as a 5 followed by 200 zeros, not in exponent form.
  const std::string text = Report({LineAt(3, " 0", " 0", " 3E+200", " 4E+200")});
  EXPECT_NE(text.find("          Length: 5" + std::string(200, '0') + "\r\n"), std::string::npos) << text;
}

TEST(GeometryReportTest, PointBlockAndMillimetres) {
  // A point block is a single coordinate line, and the scale line follows the Millimeters choice.
  EXPECT_EQ(Report({PointAt(7, " 0", " 2.5")}, 4, {}, ReportScale::Millimeters),
            "Scale: Millimeters\r\n\r\n 7 Point:\r\n          X 0,  Y 2.5\r\n\r\n");
}

TEST(GeometryReportTest, ConnectingLineNamesItsCircleAndPointButNoLine) {
  const std::vector<std::string> store = {
      CircleAt(3, " 1", " 0", " 0"),
      PointAt(4, " 5", " 5"),
      LineAt(5, " 9", " 9", " 8", " 8"),
      Numbered(LineTangentRecord(" 1.5", " 2", " 5", " 5", " 3", " 4"), 6),
      Numbered(LineTangentRecord(" 1", " 1", " 2", " 2", " 5", " 3"), 7),
  };
  const std::string text = Report(store);
  EXPECT_NE(text.find("          Angle: 40.6013\r\n"
                      "          Tangent to Circle  3 at: X 1.5,  Y 2\r\n"
                      "          Intersects Point  4 at: X 5,  Y 5\r\n\r\n"),
            std::string::npos)
      << text;
  // Line 7 names line 5 first: only its circle at the end is listed.
  EXPECT_NE(text.find(" 7 Line:"), std::string::npos);
  // From (1, 1) to (2, 2) the angle is 45. The block ends right after the circle, with no line
  // named.
  EXPECT_NE(text.find("          Angle: 45\r\n          Tangent to Circle  3 at: X 2,  Y 2\r\n\r\n"), std::string::npos)
      << text;
}

TEST(GeometryReportTest, ConnectingLineWithOneReferenceLeftAfterRepair) {
  // The point is gone: the repaired tail keeps the circle alone.
  const std::vector<std::string> store = CheckTangents({
      CircleAt(3, " 1", " 0", " 0"),
      Numbered(LineTangentRecord(" 1.5", " 2", " 5", " 5", " 3", " 4"), 6),
  });
  const std::string text = Report(store);
  EXPECT_NE(text.find("          Tangent to Circle  3 at: X 1.5,  Y 2\r\n\r\n"), std::string::npos) << text;
  // Not even an empty Intersects line is left once the point reference is dropped.
  EXPECT_EQ(text.find("Intersects"), std::string::npos);
}

TEST(GeometryReportTest, CircleTangentToAnAngleGivesBothTangentPoints) {
  const std::string item = IntersectionItemText(1, 2, 0, 0);
  const std::vector<std::string> store = {
      LineAt(1, " 0", " 0", " 4", " 0"),
      LineAt(2, " 0", " 0", " 0", " 4"),
      Numbered(CircleTangentRecord(" 2", " 1", " 1", item, 1, 0, 0, 1.123456), 3),
  };
  const std::string text = Report(store);
  // Each tangent point of a circle takes its own deeper-indented X and Y lines, unlike the
  // one-line form used for lines.
  EXPECT_NE(text.find("          Circumference: 6.2832\r\n"
                      "          Tangent to Line  1 at:\r\n"
                      "                     X 1\r\n"
                      "                     Y 0\r\n"
                      "          Tangent to Line  2 at:\r\n"
                      "                     X 0\r\n"
                      "                     Y 1.1235\r\n\r\n"),
            std::string::npos)
      << text;
  // Line 1 deleted: the second group alone.
  const std::vector<std::string> repaired = CheckTangents({store[1], store[2]});
  const std::string after = Report(repaired);
  EXPECT_EQ(after.find("Tangent to Line  1"), std::string::npos) << after;
  EXPECT_NE(
      after.find("          Tangent to Line  2 at:\r\n                     X 0\r\n                     Y 1.1235\r\n"),
      std::string::npos)
      << after;
}

TEST(GeometryReportTest, CrossingsListedInListOrderWithNumbersWhole) {
  const std::vector<std::string> store = {
      LineAt(7, " 0", " 0", " 4", " 4"),
      LineAt(12, " 0", " 4", " 4", " 0"),
      LineAt(104, " 2", " 0", " 2", " 4"),
  };
  const std::vector<std::string> crossings = {IntersectionItemText(7, 12, 2, 2), IntersectionItemText(7, 104, 2, 2),
                                              IntersectionItemText(12, 104, 2, 1.25)};
  const std::string text = Report(store, 4, crossings);
  EXPECT_NE(text.find("          Angle: 45\r\n"
                      "          Intersects Line  12 at X 2,  Y 2\r\n"
                      "          Intersects Line  104 at X 2,  Y 2\r\n\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" 104 Line:"), std::string::npos);
  EXPECT_NE(text.find("          Intersects Line  12 at X 2,  Y 1.25\r\n\r\n"), std::string::npos) << text;
}

TEST(EntityListTest, ItemsOfNumberedRecordsInStoreOrder) {
  const std::vector<std::string> store = {
      CircleAt(1, " 1", " 0", " 0"),
      Numbered(CircleTangentRecord(" 2", " 1", " 1", IntersectionItemText(3, 5, 0, 0), 1, 0, 0, 1), 2),
      LineAt(3, " 0", " 0", " 1", " 1"),
      "",
      PointAt(4, " 0", " 0"),
      Numbered(LineTangentRecord(" 1", " 1", " 2", " 2", " 1", " 4"), 105),
  };
  // Each item is a space, the number, a fixed run of spaces, then a slash and the type. Number 105
  // keeps the same spacing as the one-digit numbers.
  const std::vector<std::string> expected = {
      " 1               /Circle", " 2               /Circle", " 3               /Line",
      " 4               /Point",  " 105               /Line",
  };
  EXPECT_EQ(EntityListItems(store), expected);
  EXPECT_EQ(EntityListNumber(" 105               /Line"), 105);
  // An empty item reads as number 0.
  EXPECT_EQ(EntityListNumber(""), 0);
  EXPECT_TRUE(HoldsEntity(store));
  // A store holding only empty records counts as holding no entity.
  EXPECT_FALSE(HoldsEntity({"", ""}));
}

}  // namespace
}  // namespace corvalen::geometry
