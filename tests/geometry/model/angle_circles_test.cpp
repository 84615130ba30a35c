/*
 * Tests the routine that finds four circles of one radius touching two crossing lines, one circle
 * in each angle they form, and the store command MoreAng built on it. Worked-example rows are
 * checked first against the bare geometry: centres, tangent points and the intermediate angles
 * from AngleCircleAnglesOf. The same numbers are then checked through MoreAng on a StoreTest
 * store, covering the records written, entity numbering, size rules, refusals and the circle
 * limit. Every refusal is expected to leave the store's lines and tables unchanged.
 */
#include "geometry/model/angle_circles.h"

#include <gtest/gtest.h>

#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "shell/conventions/number_text.h"
#include "tests/geometry/model/construct_checks.h"
#include "tests/geometry/model/construct_store.h"

namespace corvalen::geometry {
namespace {

// One worked example: the first line through p1 and q1, the second through p2 and q2, their
// precomputed crossing, the radius r and the four expected centres in the order AngleCircles
// returns them.
struct AngleRow {
  const char* name;
  GeoPoint p1, q1, p2, q2, crossing;
  double r;
  std::array<GeoPoint, 4> centres;  // to six decimals
};

// Every centre lies r from both lines, every tangent point on its line with
// the radius to it at right angles.
void ExpectTouching(const AngleRow& row, const std::array<AngleCircle, 4>& circles) {
  for (const AngleCircle& c : circles) {
    EXPECT_NEAR(DistanceToLine(c.centre, row.p1, row.q1), row.r, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.centre, row.p2, row.q2), row.r, 1e-9);
    EXPECT_NEAR(Distance(c.centre, c.onFirst), row.r, 1e-9);
    EXPECT_NEAR(Distance(c.centre, c.onSecond), row.r, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.onFirst, row.p1, row.q1), 0, 1e-9);
    EXPECT_NEAR(DistanceToLine(c.onSecond, row.p2, row.q2), 0, 1e-9);
  }
}

// The lines y = x/2 and x + y = 3 meet at x = 2, y = 1, which gives the crossing {2, 1}.
const AngleRow kWithoutFlag{"without the flag", {0, 0}, {4, 2}, {0, 3}, {3, 0}, {2, 1}, 0.25,
                            {{{1.950637, 0.695810}, {2.049363, 1.304190}, {2.422041, 0.931512},
                              {1.577959, 1.068488}}}};
// y = x/2 and y = 3x - 4 meet where x/2 = 3x - 4, so x = 1.6 and y = 0.8.
const AngleRow kWithFlag{"with the flag", {0, 0}, {4, 2}, {1, -1}, {3, 5}, {1.6, 0.8}, 0.25,
                         {{{1.171969, 0.306476}, {2.028031, 1.293524}, {1.395576, 0.977296},
                           {1.804424, 0.622704}}}};
// At right angles every centre is offset by r on both axes from {1, 0}, so the expected centres
// are exact.
const AngleRow kSquare{"horizontal and vertical", {-2, 0}, {3, 0}, {1, -2}, {1, 2}, {1, 0}, 0.5,
                       {{{0.5, -0.5}, {1.5, 0.5}, {0.5, 0.5}, {1.5, -0.5}}}};
// Each line leans 26.565051 degrees from the horizontal, so both pairs of centres sit on the axes
// through {2, 1}. Across the wide angle the offset is 0.25 / sin 63.434949 = 0.279508. Across the
// narrow one it is 0.25 / sin 26.565051 = 0.559017.
const AngleRow kSymmetric{"symmetric about the horizontal", {0, 0}, {4, 2}, {0, 2}, {4, 0}, {2, 1}, 0.25,
                          {{{2, 0.720492}, {2, 1.279508}, {2.559017, 1}, {1.440983, 1}}}};

TEST(AngleCircles, WorkedExamples) {
  for (const AngleRow& row : {kWithoutFlag, kWithFlag, kSquare, kSymmetric}) {
    SCOPED_TRACE(row.name);
    const auto got = AngleCircles(row.p1, row.q1, row.p2, row.q2, row.crossing, row.r);
    ASSERT_TRUE(got);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k + 1);
      // Order is checked by index. In the first row, circles 1 and 2 lie 0.308169 from {2, 1} (dA
      // below) and circles 3 and 4 lie 0.427562 from it (dB).
      ExpectPoint((*got)[k].centre, row.centres[k], 6);
    }
    ExpectTouching(row, *got);
    // The same two lines with their ends stored the other way round.
    const auto reversed = AngleCircles(row.q1, row.p1, row.q2, row.p2, row.crossing, row.r);
    ASSERT_TRUE(reversed);
    // Exact equality: swapping the ends of each line must not change the result even in the last
    // bit, nor the order of the circles.
    for (int k = 0; k < 4; ++k) EXPECT_EQ((*reversed)[k].centre, (*got)[k].centre);
  }
}

TEST(AngleCircles, WorkedExampleAnglesAndTangentPoints) {
  // theta1 = atan(2/4) = 26.565051 and phi1 = 90 - theta1. a = phi1 - phi2 = 63.434949 + 45, and b
  // = 180 - a. The expected dA = 0.25 / sin(a/2) = 0.308169, tA = 0.25 / tan(a/2) = 0.180190 and
  // dB = 0.25 / sin(b/2) = 0.427562.
  const AngleCircleAngles g = AngleCircleAnglesOf({0, 0}, {4, 2}, {0, 3}, {3, 0}, 0.25);
  EXPECT_TRUE(RoundsTo(g.phi1, 63.434949, 6));
  EXPECT_TRUE(RoundsTo(g.theta1, 26.565051, 6));
  EXPECT_TRUE(RoundsTo(g.phi2, -45, 6));
  EXPECT_TRUE(RoundsTo(g.theta2, -45, 6));
  EXPECT_TRUE(RoundsTo(g.a, 108.434949, 6));
  EXPECT_TRUE(RoundsTo(g.b, 71.565051, 6));
  EXPECT_FALSE(g.sameSlope);
  EXPECT_TRUE(RoundsTo(g.dA, 0.308169, 6));
  EXPECT_TRUE(RoundsTo(g.tA, 0.180190, 6));
  EXPECT_TRUE(RoundsTo(g.dB, 0.427562, 6));

  // Slopes 0.5 and 3 are 26.565051 and 71.565051 degrees, so a is their difference, 45, and b =
  // 135.
  const AngleCircleAngles f = AngleCircleAnglesOf({0, 0}, {4, 2}, {1, -1}, {3, 5}, 0.25);
  EXPECT_TRUE(f.sameSlope);
  EXPECT_TRUE(RoundsTo(f.a, 45, 6));
  EXPECT_TRUE(RoundsTo(f.b, 135, 6));

  // Both angles are exactly 90 here, so twelve decimals can be required.
  const AngleCircleAngles s = AngleCircleAnglesOf({-2, 0}, {3, 0}, {1, -2}, {1, 2}, 0.5);
  EXPECT_TRUE(s.sameSlope);
  EXPECT_TRUE(RoundsTo(s.a, 90, 12));
  EXPECT_TRUE(RoundsTo(s.b, 90, 12));

  struct Touch {
    const AngleRow* row;
    int circle;
    GeoPoint onFirst, onSecond;
  };
  // Each tangent point of circle 1 or 2 in the first row lies tA = 0.180190 from the crossing
  // along its line, e.g. {1.838833, 0.919417} is 0.18019 from {2, 1}.
  const Touch touches[] = {
      {&kWithoutFlag, 0, {1.838833, 0.919417}, {2.127413, 0.872587}},
      {&kWithoutFlag, 1, {2.161167, 1.080583}, {1.872587, 1.127413}},
      {&kWithoutFlag, 2, {2.310238, 1.155119}, {2.245265, 0.754735}},
      {&kWithoutFlag, 3, {1.689762, 0.844881}, {1.754735, 1.245265}},
      {&kWithFlag, 0, {1.060165, 0.530083}, {1.409140, 0.227419}},
      {&kSymmetric, 2, {2.447214, 1.223607}, {2.447214, 0.776393}},
      {&kSymmetric, 3, {1.552786, 0.776393}, {1.552786, 1.223607}},
  };
  for (const Touch& t : touches) {
    SCOPED_TRACE(::testing::Message() << t.row->name << " circle " << t.circle + 1);
    const auto got = AngleCircles(t.row->p1, t.row->q1, t.row->p2, t.row->q2, t.row->crossing, t.row->r);
    ASSERT_TRUE(got);
    ExpectPoint((*got)[t.circle].onFirst, t.onFirst, 6);
    ExpectPoint((*got)[t.circle].onSecond, t.onSecond, 6);
  }
  // Square lines: every tangent point half a unit from the crossing.
  const auto square = AngleCircles(kSquare.p1, kSquare.q1, kSquare.p2, kSquare.q2, kSquare.crossing, 0.5);
  // With a = b = 90, tA = 0.5 / tan 45 = 0.5 for every circle.
  for (const AngleCircle& c : *square) {
    EXPECT_NEAR(Distance(c.onFirst, kSquare.crossing), 0.5, 1e-12);
    EXPECT_NEAR(Distance(c.onSecond, kSquare.crossing), 0.5, 1e-12);
  }
}

TEST(AngleCircles, ParallelLinesAndLinesWithoutLengthGiveNothing) {
  // Parallel lines with slope 0.5 both: no crossing, so no circles.
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {0, 1}, {4, 3}, {0, 0}, 0.25));
  // The second line's ends also satisfy y = x/2, so the lines coincide.
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {6, 3}, {2, 1}, {0, 0}, 0.25));  // on one line
  // A line whose two ends are the same point has no direction.
  EXPECT_FALSE(AngleCircles({0, 0}, {0, 0}, {0, 1}, {4, 3}, {0, 0}, 0.25));
  EXPECT_FALSE(AngleCircles({0, 0}, {4, 2}, {1, 1}, {1, 1}, {0, 0}, 0.25));
}

}  // namespace
}  // namespace corvalen::geometry

namespace corvalen::geometry {
namespace {

class MoreAngTest : public StoreTest {
 protected:
  // Lines 5 and 6 of the worked example without the flag, after four points.
  void SetUp() override {
    StoreTest::SetUp();
    PointsUpTo(4);
    ASSERT_EQ(Line("0", "0", "4", "2"), 5);
    ASSERT_EQ(Line("0", "3", "3", "0"), 6);
    item = IntersectionItemText(5, 6, 2, 1);
  }
  std::string item;
};

TEST_F(MoreAngTest, FourCirclesNumberedAndWritten) {
  // ".5" entered as a diameter means radius 0.25, the first worked example's r.
  const AngleCirclesRun run = MoreAng(store, item, ".5", SizeIs::Diameter, kShift);
  ASSERT_TRUE(run.outcome) << run.outcome.refusal().message;
  EXPECT_TRUE(run.clearSize);
  const AngleCirclesBuilt& built = run.outcome.value();
  // New circles take the numbers after the highest one in the store, 6.
  EXPECT_EQ(built.numbers, (std::vector<int>{7, 8, 9, 10}));
  EXPECT_EQ(built.radius, 0.25);
  ExpectPoint(built.circles[0].centre, {1.950637, 0.695810}, 6);
  ExpectPoint(built.circles[0].onFirst, {1.838833, 0.919417}, 6);
  ExpectPoint(built.circles[0].onSecond, {2.127413, 0.872587}, 6);
  const auto lines = StoreLines();
  // Four points, two lines and four circles.
  ASSERT_EQ(lines.size(), 10u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    const AngleCircle& c = built.circles[k];
    EntityRecord expected = CircleTangentRecord(" .5", SignText(c.centre.x), SignText(c.centre.y), item, c.onFirst.x,
                                                c.onFirst.y, c.onSecond.x, c.onSecond.y);
    expected.number = 7 + k;
    // Each record must match one built from the returned centre and tangent points, with the
    // entered size text stored as the diameter.
    EXPECT_EQ(lines[6 + k], WriteEntityRecord(expected));
    const RecordFields f = ReadEntityRecord(lines[6 + k]);
    EXPECT_TRUE(f.circle && f.tangent);
    EXPECT_EQ(f.field[0], 0.5);
  }
  // The tail: the crossing item, an empty zone, then the tangent points.
  const std::string& first = lines[6];
  // The long centre Y pushes the kind word one zone on; the kind word fills
  // its zone, so the crossing item follows two zones after it.
  const size_t kind = first.find("Circle Tangent");
  EXPECT_EQ(kind, 112u);
  EXPECT_EQ(first.substr(kind + 28, item.size()), item);
  const std::string tail = "#" + SignText(built.circles[0].onFirst.x) + "$" + SignText(built.circles[0].onFirst.y) +
                           "^" + SignText(built.circles[0].onSecond.x) + "&" + SignText(built.circles[0].onSecond.y);
  EXPECT_TRUE(first.ends_with(tail)) << first;
  // The circle table must gain the same four circles as the record lines.
  ASSERT_EQ(store.tables().CircleData.size(), 4u);
  EXPECT_EQ(store.tables().CircleData[0].number, 7);
  EXPECT_EQ(store.LastEntNum(), 10);
  ExpectTablesMatchStore();
}

TEST_F(MoreAngTest, RadiusOrDiameterAndTheSmallestSize) {
  struct Row {
    const char* size;
    SizeIs is;
    double radius;  // 0: refused as too small
  };
  // The refusals show that the typed number itself must be at least .002, whichever kind it is. A
  // radius of .0019 is refused although its diameter .0038 would pass, while a diameter of .002
  // gives radius .001.
  const Row rows[] = {
      {".25", SizeIs::Radius, 0.25}, {".5", SizeIs::Diameter, 0.25},     {".002", SizeIs::Diameter, 0.001},
      {".002", SizeIs::Radius, 0.002}, {".0019", SizeIs::Diameter, 0}, {".0019", SizeIs::Radius, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.size << (row.is == SizeIs::Radius ? " radius" : " diameter"));
    const auto before = StoreLines();
    const AngleCirclesRun run = MoreAng(store, item, row.size, row.is, kShift);
    EXPECT_TRUE(run.clearSize);
    if (row.radius == 0) {
      ASSERT_FALSE(run.outcome);
      EXPECT_EQ(run.outcome.refusal(), (Refusal{"No Diameter less than .002 Allowed!", MessageIcon::Exclamation}));
      EXPECT_TRUE(run.focusSize);
      EXPECT_EQ(StoreLines(), before);
      continue;
    }
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome.value().radius, row.radius);
    const RecordFields f = ReadEntityRecord(StoreLines().back());
    EXPECT_EQ(f.field[0], 2 * row.radius);
    // Make room again for the next row.
    std::vector<int> drops = run.outcome.value().numbers;
    // Four rows succeed, and sixteen circles would pass the twelve-circle limit tested in
    // RoomForFourCircles.
    ASSERT_TRUE(store.KeepStuff(drops, kShift));
  }
  // Radius .25 writes the diameter as ".5".
  const AngleCirclesRun run = MoreAng(store, item, ".25", SizeIs::Radius, kShift);
  ASSERT_TRUE(run.outcome);
  // Radius .25 is doubled and written at offset 14 as " .5", with no leading zero.
  EXPECT_EQ(StoreLines().back().substr(14, 3), " .5");
}

TEST_F(MoreAngTest, RefusalsChangeNothing) {
  const std::string parallel = IntersectionItemText(5, 7, 1, 1);
  Line("0", "1", "4", "3");  // 7, parallel to 5
  const auto before = StoreLines();
  const Tables tables = store.tables();
  struct Row {
    std::string item;
    const char* size;
    const char* message;
    bool clearSize, focusSize;
  };
  // Each row breaks one rule, and the flags say whether the size box is cleared or focused.
  const Row rows[] = {
      {"", ".5", "No Angles Exist!", false, false},
      {item, "", "Enter Circle Diameter\r\nOr Radius!", false, true},
      {item, ".001", "No Diameter less than .002 Allowed!", true, true},
      {IntersectionItemText(5, 9, 2, 1), ".5", "Entity 9 Does Not Exist.", false, false},
      {IntersectionItemText(12, 6, 2, 1), ".5", "Entity 12 Does Not Exist.", false, false},
      {IntersectionItemText(1, 6, 2, 1), ".5", "Entity 1 Is A Point.", false, false},
      {parallel, ".5", "Lines 5 And 7 Do Not Intersect.", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    const AngleCirclesRun run = MoreAng(store, row.item, row.size, SizeIs::Diameter, kShift);
    ASSERT_FALSE(run.outcome);
    EXPECT_EQ(run.outcome.refusal(), (Refusal{row.message, MessageIcon::Exclamation}));
    EXPECT_EQ(run.clearSize, row.clearSize);
    EXPECT_EQ(run.focusSize, row.focusSize);
    EXPECT_EQ(StoreLines(), before);
    EXPECT_EQ(store.tables(), tables);
  }
}

// Lines that cross, whose circles' figures pass what the view holds (a
// circle of the largest size in an angle of a thousandth: its centre lies
// 1E+33 from the corner): the overflow message, and nothing added.
TEST_F(MoreAngTest, FiguresPastTheRangeAreRefused) {
  // The two lines meet at the origin at an angle of about 0.0573 degrees.
  const int first = Line("0", "0", "1", "0");
  const int second = Line("0", "0", "1", ".001");
  const auto before = StoreLines();
  const Tables tables = store.tables();
  // Radius 5E+29 over sin of the half-angle, about 0.0005, puts the centres near 1E+33 from the
  // corner, which is past what the view holds.
  const AngleCirclesRun run =
      MoreAng(store, IntersectionItemText(first, second, 0, 0), "1E+30", SizeIs::Diameter, kShift);
  ASSERT_FALSE(run.outcome);
  EXPECT_EQ(run.outcome.refusal(),
            (Refusal{"These Values Are Not Valid For Calculating\rGeometry Constructions.\rError: OVERFLOW",
                     MessageIcon::Exclamation}));
  EXPECT_EQ(StoreLines(), before);
  EXPECT_EQ(store.tables(), tables);
}

TEST_F(MoreAngTest, RoomForFourCircles) {
  // Eight circles are added, so only room for four more remains.
  for (int k = 0; k < 8; ++k) Circle(0.1, std::to_string(k).c_str(), "9");
  for (int k = 0; k < 6; ++k) Line("0", std::to_string(k + 10).c_str(), "1", std::to_string(k + 10).c_str());
  ASSERT_EQ(store.tables().LineData.size(), 8u);
  // With nine lines in the table, the run below still succeeds, and its refusal counts only
  // circles.
  Line("-5", "0", "-5", "1");
  ASSERT_EQ(store.tables().LineData.size(), 9u);
  // Eight circles: the four fit.
  const AngleCirclesRun run = MoreAng(store, item, ".5", SizeIs::Diameter, kShift);
  ASSERT_TRUE(run.outcome) << run.outcome.refusal().message;
  EXPECT_EQ(store.tables().CircleData.size(), 12u);
  // Twelve: refused.
  const auto before = StoreLines();
  // Twelve circles exist, and four more would make the sixteen named in the message.
  const AngleCirclesRun full = MoreAng(store, item, ".5", SizeIs::Diameter, kShift);
  ASSERT_FALSE(full.outcome);
  EXPECT_EQ(full.outcome.refusal().message,
            "Sorry. Only 12 Circles Can Be Created!\r\nThis Operation Would\r\n Require  16 Circles.");
  EXPECT_TRUE(full.clearSize);
  EXPECT_EQ(StoreLines(), before);
}

TEST_F(StoreTest, MoreAngFindsLinesWithLongNumbers) {
  std::vector<std::string> records;
  EntityRecord a = LineRecord(" 0", " 0", " 4", " 2");
  a.number = 104;
  EntityRecord b = LineRecord(" 0", " 3", " 3", " 0");
  b.number = 112;
  // Line numbers of three digits, with a gap between them, test that the item text and the lookups
  // handle them.
  ASSERT_TRUE(store.ReplaceRecords({WriteEntityRecord(a), WriteEntityRecord(b)}, kShift));
  const AngleCirclesRun run = MoreAng(store, IntersectionItemText(104, 112, 2, 1), ".5", SizeIs::Diameter, kShift);
  ASSERT_TRUE(run.outcome) << run.outcome.refusal().message;
  // Numbering continues after the highest number present, 112, not after the record count.
  EXPECT_EQ(run.outcome.value().numbers, (std::vector<int>{113, 114, 115, 116}));
  ExpectPoint(run.outcome.value().circles[3].centre, {1.577959, 1.068488}, 6);
}

}  // namespace
}  // namespace corvalen::geometry
