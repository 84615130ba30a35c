/*
 * Runs the connect construction against a fresh store. Typed fills a ConnectPanel as the kind
 * options and text boxes would. ConnectStuff checks the pair, works out the candidate lines and
 * appends them as Line Tangent records under the next numbers. The tests then compare the store's
 * text and the tables loaded from it. Every refusal is also checked to leave the store text and
 * the tables as they were. CheckForError, NothingToConnect and the pick cycle of ConnectStat are
 * tested on their own panels. The last test makes the store's writer fail partway through.
 */
#include "geometry/model/connect.h"

#include <gtest/gtest.h>

#include "geometry/model/angle_circles.h"
#include "geometry/model/records.h"
#include "geometry/model/tangent_lines.h"
#include "geometry/model/tangent_refs.h"
#include "shell/conventions/number_text.h"
#include "tests/geometry/model/construct_checks.h"
#include "tests/geometry/model/construct_store.h"

namespace corvalen::geometry {
namespace {

// Each kind has its own text box on each side, at slot kind minus one. A pick of kind 1 fills
// connect[0] and a pick of kind 3 fills to[2]. A None side gets no text, so only its option is
// set.
ConnectPanel Typed(ConnectKind connectKind, std::string connect, ConnectKind toKind, std::string to) {
  ConnectPanel panel;
  SelectConnectOption(panel, connectKind);
  SelectToOption(panel, toKind);
  if (connectKind != ConnectKind::None) panel.connect[static_cast<int>(connectKind) - 1] = std::move(connect);
  if (toKind != ConnectKind::None) panel.to[static_cast<int>(toKind) - 1] = std::move(to);
  return panel;
}

// The candidate record of a line as the store must hold it.
std::string CandidateText(int number, const CandidateLine& l, const std::string& connect, const std::string& to) {
  // The typed connect and to texts are passed to the record as given. A row typed as " 2"
  // therefore expects the record built from " 2".
  EntityRecord r = LineTangentRecord(SignText(l.start.x), SignText(l.start.y), SignText(l.end.x), SignText(l.end.y),
                                     connect, to);
  // The record builders leave the number unset, so it is given here, the same way the store
  // numbers each new entity.
  r.number = number;
  return WriteEntityRecord(r);
}

class ConnectStuffTest : public StoreTest {};

TEST_F(ConnectStuffTest, StraightLinesWrittenColumnForColumn) {
  PointsUpTo(4);
  const int a = Line("0", "0", "2", "0");
  const int b = Line("2", "1", "5", "4");
  ASSERT_EQ(a, 5);
  ASSERT_EQ(b, 6);
  const auto built = ConnectStuff(store, Typed(ConnectKind::Line, "5", ConnectKind::Line, "6"), kShift);
  ASSERT_TRUE(built) << built.refusal().message;
  EXPECT_EQ(built.value(), (std::vector<int>{7, 8, 9, 10}));
  const auto lines = StoreLines();
  // 4 points, 2 lines and 4 candidates make 10 records.
  ASSERT_EQ(lines.size(), 10u);
  const auto rec = [](const char* n, const char* x1, const char* y1, const char* x2, const char* y2) {
    return model_test::At({{1, n}, {15, x1}, {43, y1}, {71, x2}, {99, y2}, {127, "Line Tangent"}, {141, "5"}, {155, "6"}});
  };
  EXPECT_EQ(lines[6], rec(" 7", " 0", " 0", " 2", " 1"));
  EXPECT_EQ(lines[7], rec(" 8", " 0", " 0", " 5", " 4"));
  EXPECT_EQ(lines[8], rec(" 9", " 2", " 0", " 2", " 1"));
  EXPECT_EQ(lines[9], rec(" 10", " 2", " 0", " 5", " 4"));
  EXPECT_EQ(store.LastEntNum(), 10);
  // LineData holds lines and candidates but no points: 2 + 4 = 6 entries.
  ASSERT_EQ(store.tables().LineData.size(), 6u);
  const LineEntry& last = store.tables().LineData.back();
  // The record keeps the typed coordinates, while the table adds kShift. The last candidate
  // (2,0)-(5,4) becomes (4.2375, -1.1958335)-(7.2375, 2.8041665) in the table.
  EXPECT_EQ(last, (LineEntry{2 + kShift.x, 0 + kShift.y, 5 + kShift.x, 4 + kShift.y, 10}));
  ExpectTablesMatchStore();
}

// For every kind pair, ConnectStuff must write exactly what ConnectionLines computes on the same
// figures, in the same order, under consecutive numbers after LastEntNum.
TEST_F(ConnectStuffTest, EachPairBuildsItsLinesInOrder) {
  // Circle 1 at (2, 1) radius 1, point 2 at (4, 3), line 3 from (5, 1) to
  // (2, 5), point 4 at (1, 2), circle 5 at (6, 4) radius 1, circle 6 at
  // (1, 1) radius 1.5.
  Circle(1, "2", "1");
  Point("4", "3");
  Line("5", "1", "2", "5");
  Point("1", "2");
  Circle(1, "6", "4");
  Circle(1.5, "1", "1");
  // These mirror the records above in typed coordinates, without kShift, because CandidateText
  // writes the typed values.
  const ConnectEntity c1{ConnectKind::Circle, {2, 1}, {}, 1};
  const ConnectEntity p2{ConnectKind::Point, {4, 3}, {}, 0};
  const ConnectEntity l3{ConnectKind::Line, {5, 1}, {2, 5}, 0};
  const ConnectEntity p4{ConnectKind::Point, {1, 2}, {}, 0};
  const ConnectEntity c5{ConnectKind::Circle, {6, 4}, {}, 1};
  const ConnectEntity c6{ConnectKind::Circle, {1, 1}, {}, 1.5};
  struct Row {
    const char* name;
    ConnectKind ck;
    const char* c;
    ConnectEntity ce;
    ConnectKind tk;
    const char* t;
    ConnectEntity te;
    size_t count;
  };
  // Circles 6 and 5 lie sqrt(34), about 5.83, apart, more than their radii's sum of 2.5, so they
  // have four common tangents. A circle and a line get two tangents from each end of the line. The
  // " 2" and " 1" row shows that numbers typed with a leading space are taken.
  const Row rows[] = {
      {"circle, circle", ConnectKind::Circle, "6", c6, ConnectKind::Circle, "5", c5, 4},
      {"circle, point", ConnectKind::Circle, "1", c1, ConnectKind::Point, "2", p2, 2},
      {"point, circle", ConnectKind::Point, " 2", p2, ConnectKind::Circle, " 1", c1, 2},
      {"point, point", ConnectKind::Point, "2", p2, ConnectKind::Point, "4", p4, 1},
      {"circle, line", ConnectKind::Circle, "1", c1, ConnectKind::Line, "3", l3, 4},
      {"line, circle", ConnectKind::Line, "3", l3, ConnectKind::Circle, "1", c1, 4},
      {"point, line", ConnectKind::Point, "4", p4, ConnectKind::Line, "3", l3, 2},
      {"line, point", ConnectKind::Line, "3", l3, ConnectKind::Point, "4", p4, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = StoreLines();
    const int last = store.LastEntNum();
    const auto built = ConnectStuff(store, Typed(row.ck, row.c, row.tk, row.t), kShift);
    ASSERT_TRUE(built) << built.refusal().message;
    const auto expected = ConnectionLines(row.ce, row.te).lines;
    ASSERT_EQ(expected.size(), row.count);
    ASSERT_EQ(built.value().size(), row.count);
    const auto after = StoreLines();
    ASSERT_EQ(after.size(), before.size() + row.count);
    for (size_t k = 0; k < row.count; ++k) {
      // Candidates are numbered one after another from the last entity number before the call.
      EXPECT_EQ(built.value()[k], last + 1 + static_cast<int>(k));
      EXPECT_EQ(after[before.size() + k], CandidateText(last + 1 + static_cast<int>(k), expected[k], row.c, row.t));
    }
    ExpectTablesMatchStore();
    // Drop the candidates again to keep room for the next pair.
    std::vector<int> drops = built.value();
    // The list is padded with zeros to four entries, as many as the largest pair builds.
    drops.resize(4, 0);
    ASSERT_TRUE(store.KeepStuff(drops, kShift));
  }
}

// PointsUpTo(6) puts the circle at 7 and the point at 8. The candidates therefore take 9 and 10
// and sit at indexes 8 and 9 of the store.
TEST_F(ConnectStuffTest, WorkedTangentExamplesReachTheStore) {
  PointsUpTo(6);
  Circle(1, "2", "1");       // 7
  Point("4", "3");           // 8
  const auto built = ConnectStuff(store, Typed(ConnectKind::Circle, "7", ConnectKind::Point, "8"), kShift);
  ASSERT_TRUE(built);
  EXPECT_EQ(built.value(), (std::vector<int>{9, 10}));
  const auto lines = StoreLines();
  const RecordFields first = ReadEntityRecord(lines[8]);
  const RecordFields second = ReadEntityRecord(lines[9]);
  EXPECT_EQ(first.number, 9);
  EXPECT_TRUE(first.line && first.tangent);
  // From (4,3), which is sqrt(8) from the centre (2,1), the tangents touch the unit circle at
  // (1.589, 1.911) and (2.911, 0.589). Each line starts at the circle and ends at the point.
  ExpectLine({{first.field[0], first.field[1]}, {first.field[2], first.field[3]}}, {{1.589, 1.911}, {4, 3}}, 3);
  ExpectLine({{second.field[0], second.field[1]}, {second.field[2], second.field[3]}}, {{2.911, 0.589}, {4, 3}}, 3);
  // Only the two candidates are lines; the points and the circle are not in LineData.
  EXPECT_EQ(store.tables().LineData.size(), 2u);
}

// The centres lie sqrt(10), about 3.16, apart: less than the radii's sum of 3.5 and more than
// their difference of 0.5. The circles therefore cross, and only the two outer tangents exist.
TEST_F(ConnectStuffTest, OverlappingCirclesGiveTwoCandidates) {
  Circle(2, "0", "0");
  Circle(1.5, "3", "1");
  const auto built = ConnectStuff(store, Typed(ConnectKind::Circle, "1", ConnectKind::Circle, "2"), kShift);
  ASSERT_TRUE(built);
  EXPECT_EQ(built.value(), (std::vector<int>{3, 4}));
  const auto expected = CommonTangents({0, 0}, 2, {3, 1}, 1.5).lines;
  const auto lines = StoreLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], CandidateText(3, expected[0], "1", "2"));
  EXPECT_EQ(lines[3], CandidateText(4, expected[1], "1", "2"));
  ExpectTablesMatchStore();
}

TEST_F(ConnectStuffTest, PairsWithoutLinesAreRefusedWithNothingChanged) {
  Circle(1, "0", "0");    // 1
  Circle(2, "0", "0");    // 2 same centre
  Circle(0.5, ".5", "0"); // 3 inside 2
  Circle(1, "1", "0");    // 4 touches 2 from inside
  Point("0", "1");        // 5 on circle 1
  Point("3", "3");        // 6
  Point("3", "3");        // 7 where 6 is
  Line("4", "4", "4", "4");     // 8 no length
  Line(".2", "0", "5", "5");    // 9 starts inside circle 1
  struct Row {
    ConnectKind ck;
    const char* c;
    ConnectKind tk;
    const char* t;
    const char* message;
  };
  const Row rows[] = {
      {ConnectKind::Circle, "1", ConnectKind::Circle, "2", "Circles 1 And 2 Share One Center."},
      {ConnectKind::Circle, "2", ConnectKind::Circle, "3", "Circles 2 And 3 Have No Common Tangent."},
      {ConnectKind::Circle, "3", ConnectKind::Circle, "2", "Circles 3 And 2 Have No Common Tangent."},
      {ConnectKind::Circle, "2", ConnectKind::Circle, "4", "Circles 2 And 4 Have No Common Tangent."},
      {ConnectKind::Point, "5", ConnectKind::Circle, "1", "Point 5 Lies On Or Inside Circle 1."},
      {ConnectKind::Circle, "1", ConnectKind::Line, "9", "Line 9 Has An End On Or Inside Circle 1."},
      {ConnectKind::Point, "6", ConnectKind::Point, "7", "Points 6 And 7 Lie At One Place."},
      {ConnectKind::Line, "8", ConnectKind::Point, "6", "Line 8 Has No Length."},
      {ConnectKind::Line, "9", ConnectKind::Line, "8", "Line 8 Has No Length."},
      {ConnectKind::Circle, "1", ConnectKind::Line, "8", "Line 8 Has No Length."},
      {ConnectKind::Point, "6", ConnectKind::Line, "12", "Entity 12 Does Not Exist."},
      {ConnectKind::Point, "99999", ConnectKind::Point, "6", "Entity 99999 Does Not Exist."},
      {ConnectKind::Line, "6", ConnectKind::Point, "7", "Entity 6 Does Not Exist."},
  };
  // One snapshot serves all rows, so a partial write left by any row would make every later
  // comparison fail.
  const auto before = StoreLines();
  const Tables tables = store.tables();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    const auto built = ConnectStuff(store, Typed(row.ck, row.c, row.tk, row.t), kShift);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.refusal().message, row.message);
    EXPECT_EQ(built.refusal().icon, MessageIcon::Exclamation);
    EXPECT_EQ(StoreLines(), before);
    EXPECT_EQ(store.tables(), tables);
  }
}

TEST_F(ConnectStuffTest, LinesAreCountedAsBuilt) {
  for (int k = 0; k < 10; ++k) Line("0", std::to_string(k).c_str(), "1", std::to_string(k).c_str());
  Point("5", "5");                 // 11
  Point("6", "7");                 // 12
  Line("0", "20", "1", "21");      // 13: eleven lines
  // Two points with 11 lines: one line, built.
  auto built = ConnectStuff(store, Typed(ConnectKind::Point, "11", ConnectKind::Point, "12"), kShift);
  ASSERT_TRUE(built);
  // 11 + 1 = 12 lines.
  EXPECT_EQ(built.value(), (std::vector<int>{14}));
  // Two lines with 12: four candidates would make 16.
  const auto before = StoreLines();
  // 12 + 4 = 16 lines, past 14. The message gives the total the operation would reach.
  built = ConnectStuff(store, Typed(ConnectKind::Line, "1", ConnectKind::Line, "13"), kShift);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.refusal().message,
            "Sorry. Only 14 Lines Can Be Created.\r\nThis Operation Would Require\r\n 16 Lines.");
  EXPECT_EQ(StoreLines(), before);
  // A point and a line: two candidates make 14.
  built = ConnectStuff(store, Typed(ConnectKind::Point, "11", ConnectKind::Line, "13"), kShift);
  ASSERT_TRUE(built);
  EXPECT_EQ(store.tables().LineData.size(), 14u);
}

TEST_F(ConnectStuffTest, ElevenLinesRefuseFourCandidates) {
  for (int k = 0; k < 11; ++k) Line("0", std::to_string(k).c_str(), "1", std::to_string(k).c_str());
  const auto built = ConnectStuff(store, Typed(ConnectKind::Line, "1", ConnectKind::Line, "2"), kShift);
  ASSERT_FALSE(built);
  // 11 + 4 = 15 lines.
  EXPECT_EQ(built.refusal().message,
            "Sorry. Only 14 Lines Can Be Created.\r\nThis Operation Would Require\r\n 15 Lines.");
}

// Circles are not counted against the line limit: 12 circles and 2 lines still leave room for four
// candidates.
TEST_F(ConnectStuffTest, TwelveCirclesDoNotStopLines) {
  for (int k = 0; k < 12; ++k) Circle(0.25, std::to_string(k).c_str(), "5");
  Line("0", "0", "1", "0");
  Line("0", "1", "1", "2");
  // The two lines are the last two entities, 13 and 14.
  const int a = store.LastEntNum() - 1;
  const auto built = ConnectStuff(
      store, Typed(ConnectKind::Line, std::to_string(a), ConnectKind::Line, std::to_string(a + 1)), kShift);
  ASSERT_TRUE(built) << built.refusal().message;
  EXPECT_EQ(built.value().size(), 4u);
}

// A side with no kind is not refused; ConnectStuff returns no numbers and writes nothing, so the
// store keeps its single point.
TEST_F(ConnectStuffTest, ASideWithoutKindBuildsNothing) {
  Point("1", "1");
  const auto built = ConnectStuff(store, Typed(ConnectKind::Point, "1", ConnectKind::None, ""), kShift);
  ASSERT_TRUE(built);
  EXPECT_TRUE(built.value().empty());
  EXPECT_EQ(StoreLines().size(), 1u);
}

class CheckForErrorTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Point("0", "0");          // 1
    Line("0", "0", "1", "1"); // 2
    Circle(1, "3", "3");      // 3
    Circle(1, "6", "3");      // 4
  }
};

// Focus goes to the box of the side at fault: Text12, Text13 and Text14 for the connect circle,
// line and point, and Text15, Text16 and Text17 for the to side. When both sides are faulty, the
// connect side is reported. A self-connection focuses the connect box.
TEST_F(CheckForErrorTest, MessagesAndFocus) {
  struct Row {
    ConnectKind ck;
    const char* c;
    ConnectKind tk;
    const char* t;
    const char* message;  // nullptr: passes
    ConnectBox focus;
    bool found;
  };
  const Row rows[] = {
      {ConnectKind::Circle, "3", ConnectKind::Circle, "3", "Can Not Connect an Entity To It's Self.", ConnectBox::Text12, false},
      {ConnectKind::Point, "1", ConnectKind::Point, " 1", "Can Not Connect an Entity To It's Self.", ConnectBox::Text14, false},
      {ConnectKind::Circle, "3", ConnectKind::Line, "3", "Entity 3 Is A Circle.", ConnectBox::Text16, false},
      {ConnectKind::Line, "9", ConnectKind::Line, "2", "Entity 9 Does Not Exist.", ConnectBox::Text13, false},
      {ConnectKind::Circle, "2", ConnectKind::Circle, "9", "Entity 2 Is A Line.", ConnectBox::Text12, false},
      {ConnectKind::Circle, "1", ConnectKind::Circle, "3", "Entity 1 Is A Point.", ConnectBox::Text12, false},
      {ConnectKind::Line, "3", ConnectKind::Circle, "4", "Entity 3 Is A Circle.", ConnectBox::Text13, false},
      {ConnectKind::Line, "1", ConnectKind::Circle, "4", "Entity 1 Is A Point.", ConnectBox::Text13, false},
      {ConnectKind::Point, "2", ConnectKind::Circle, "4", "Entity 2 Is A Line.", ConnectBox::Text14, false},
      {ConnectKind::Point, "4", ConnectKind::Circle, "4", "Entity 4 Is A Circle.", ConnectBox::Text14, false},
      {ConnectKind::Circle, "3", ConnectKind::Point, "2", "Entity 2 Is A Line.", ConnectBox::Text17, false},
      {ConnectKind::Circle, "3", ConnectKind::Point, "7", "Entity 7 Does Not Exist.", ConnectBox::Text17, false},
      {ConnectKind::Circle, "3", ConnectKind::Circle, "99999", "Entity 99999 Does Not Exist.", ConnectBox::Text15, false},
      {ConnectKind::Circle, "000123456789012345678901", ConnectKind::Circle, "4",
       "Entity 123456789012345678901 Does Not Exist.", ConnectBox::Text12, false},
      {ConnectKind::Circle, "3", ConnectKind::Circle, "4", nullptr, ConnectBox::None, true},
      {ConnectKind::Point, " 1", ConnectKind::Line, "2", nullptr, ConnectBox::None, true},
      {ConnectKind::Point, "", ConnectKind::Line, "2", nullptr, ConnectBox::None, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.c << " to " << row.t);
    const ConnectCheck check = CheckForError(Typed(row.ck, row.c, row.tk, row.t), store.tables());
    // connectFound is set only in the passing rows.
    EXPECT_EQ(check.connectFound, row.found);
    if (row.message) {
      ASSERT_TRUE(check.refusal);
      EXPECT_EQ(check.refusal->message, row.message);
      EXPECT_EQ(check.refusal->icon, MessageIcon::Exclamation);
    } else {
      EXPECT_FALSE(check.refusal);
    }
    EXPECT_EQ(check.focus, row.focus);
  }
}

// Either side empty is refused with the Stop icon. Two filled sides pass, whatever their kinds,
// and give no refusal.
TEST(NothingToConnect, EitherSideEmpty) {
  ConnectPanel panel = Typed(ConnectKind::Point, "1", ConnectKind::Point, "");
  ASSERT_TRUE(NothingToConnect(panel));
  EXPECT_EQ(*NothingToConnect(panel), (Refusal{"Nothing to Connect.", MessageIcon::Stop}));
  EXPECT_TRUE(NothingToConnect(Typed(ConnectKind::Point, "", ConnectKind::Point, "2")));
  EXPECT_FALSE(NothingToConnect(Typed(ConnectKind::Point, "1", ConnectKind::Line, "2")));
}

// The panel is kept across picks within a test, so each Pick continues the cycle from the previous
// one. pickKind and pickedNum are set as a click on the canvas would set them.
class ConnectStatTest : public StoreTest {
 protected:
  PickOutcome Pick(int kind, int number) {
    panel.pickKind = kind;
    panel.pickedNum = number;
    return ConnectStat(panel, store.tables());
  }
  ConnectPanel panel;
};

// Kind 1 is a circle, whose box is slot 0, and kind 3 is a point, whose box is slot 2. The picked
// number is written as sign text, hence " 1".
TEST_F(ConnectStatTest, PickCycle) {
  Circle(1, "0", "0");  // 1
  Point("5", "5");      // 2
  Circle(1, "9", "0");  // 3
  // The first pick fills the Connect side and waits.
  PickOutcome out = Pick(1, 1);
  EXPECT_EQ(out.step, PickStep::Waiting);
  EXPECT_FALSE(out.refusal);
  EXPECT_EQ(panel.connect[0], " 1");
  EXPECT_EQ(panel.connectOption, ConnectKind::Circle);
  EXPECT_EQ(panel.pickPhase, 1);
  EXPECT_EQ(panel.pickedNum, 1);
  // The same circle again: refused, the To side waits for another pick.
  out = Pick(1, 1);
  EXPECT_EQ(out.step, PickStep::SelfPick);
  EXPECT_EQ(*out.refusal, (Refusal{"Can't Connect an Entity to It's Self", MessageIcon::Exclamation}));
  EXPECT_EQ(panel.to[0], "");
  EXPECT_EQ(panel.pickedNum, 0);
  EXPECT_EQ(panel.pickPhase, 1);
  EXPECT_EQ(panel.connect[0], " 1");
  // The point completes the pair.
  out = Pick(3, 2);
  EXPECT_EQ(out.step, PickStep::Complete);
  EXPECT_EQ(panel.to[2], " 2");
  EXPECT_EQ(panel.toOption, ConnectKind::Point);
  EXPECT_EQ(panel.pickPhase, 0);
  const auto built = ConnectStuff(store, panel, kShift);
  ASSERT_TRUE(built);
  EXPECT_EQ(built.value(), (std::vector<int>{4, 5}));
  // The first reference of candidate 4, at index 3, is circle 1 from the connect side.
  EXPECT_EQ(ReadTangentRefs(StoreLines()[3]).first, 1);
  // With the To side still filled, a new first pick completes at once.
  out = Pick(1, 3);
  EXPECT_EQ(out.step, PickStep::Complete);
  EXPECT_EQ(panel.connect[0], " 3");
  EXPECT_EQ(panel.to[2], " 2");
}

// Circles 1 and 2, points 3 and 4, then eleven lines numbered 5 to 15.
TEST_F(ConnectStatTest, RoomForTheLinesOfThePair) {
  Circle(1, "0", "0");  // 1
  Circle(1, "9", "0");  // 2
  Point("5", "5");      // 3
  Point("5", "-5");     // 4
  for (int k = 0; k < 11; ++k) Line("0", std::to_string(k + 10).c_str(), "1", std::to_string(k + 10).c_str());
  // Two points with 11 lines pass.
  Pick(3, 3);
  // Two points build one line: 11 + 1 = 12, within 14.
  EXPECT_EQ(Pick(3, 4).step, PickStep::Complete);
  // Two circles with 11 lines are refused at the second pick.
  ConnectReset(panel);
  Pick(1, 1);
  // Two circles are counted as four lines, 11 + 4 = 15, and are refused at once. The whole panel
  // is then reset, unlike after a self pick.
  const PickOutcome out = Pick(1, 2);
  EXPECT_EQ(out.step, PickStep::Refused);
  EXPECT_EQ(*out.refusal, (Refusal{"Sorry. Only 14 Lines Can Be Created!", MessageIcon::Exclamation}));
  EXPECT_EQ(panel.pickPhase, 0);
  EXPECT_EQ(panel.pickedNum, 0);
  EXPECT_EQ(panel.connect[0], "");
  EXPECT_EQ(panel.connectOption, ConnectKind::None);
}

// With 12 lines, ConnectStat must count only the two tangents of these crossing circles, for 14,
// not four. ConnectStuff then numbers them 15 and 16 after 2 circles and 12 lines.
TEST_F(ConnectStatTest, OverlappingCirclesNeedRoomForTwoLines) {
  Circle(2, "0", "0");    // 1
  Circle(1.5, "3", "1");  // 2, overlapping 1
  for (int k = 0; k < 12; ++k) Line("0", std::to_string(k + 10).c_str(), "1", std::to_string(k + 10).c_str());
  Pick(1, 1);
  EXPECT_EQ(Pick(1, 2).step, PickStep::Complete);
  const auto built = ConnectStuff(store, panel, kShift);
  ASSERT_TRUE(built) << built.refusal().message;
  EXPECT_EQ(built.value(), (std::vector<int>{15, 16}));
  EXPECT_EQ(store.tables().LineData.size(), 14u);
}

}  // namespace
}  // namespace corvalen::geometry

namespace corvalen::geometry {
namespace {

// The store's writer is replaced by one that fails once the flag is set. The set-up writes go
// through, and only the constructions meet the failure.
TEST(ConstructionWrites, AFailedWriteLeavesStoreAndTablesWhole) {
  bool fail = false;
  GeometryStore store("geometry.dat", [&fail](const std::filesystem::path& p, const std::vector<std::string>& lines) {
    return fail ? FileError::Unwritable : WriteTextFile(p, lines);
  });
  ASSERT_TRUE(store.NewStore());
  ASSERT_TRUE(store.AddLine("0", "0", "4", "2", kShift));
  ASSERT_TRUE(store.AddLine("0", "3", "3", "0", kShift));
  ASSERT_TRUE(store.AddPoint("5", "5", kShift));
  const auto lines = model_test::StoreLines();
  const Tables tables = store.tables();
  fail = true;
  const auto connected = ConnectStuff(store, Typed(ConnectKind::Line, "1", ConnectKind::Point, "3"), kShift);
  ASSERT_FALSE(connected);
  EXPECT_FALSE(connected.refusal().message.empty());
  // The angle-circle construction must also fail as a whole and leave the size box filled.
  const AngleCirclesRun run = MoreAng(store, store.FindAng().within.at(0), ".5", SizeIs::Diameter, kShift);
  ASSERT_FALSE(run.outcome);
  EXPECT_FALSE(run.clearSize);
  EXPECT_EQ(model_test::StoreLines(), lines);
  EXPECT_EQ(store.tables(), tables);
}

}  // namespace
}  // namespace corvalen::geometry
