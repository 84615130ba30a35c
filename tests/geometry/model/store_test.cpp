/*
 * Tests GeometryStore, which keeps a drawing as records in geometry.dat in the current folder and
 * holds tables of its circles, lines and points with a shift added to their coordinates. Most
 * tests write the file with PutStore or Loaded and run one store operation. They then compare the
 * file through StoreLines and the tables through ExpectTablesMatchStore, which loads the file
 * afresh. Refusals come back as an Outcome carrying a message and an icon, and a refused change
 * must leave file and tables unchanged. LastEntNum, the highest entity number, is checked after
 * each operation that can move it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "geometry/model/store.h"
#include "geometry/model/tangent_refs.h"
#include "model_fixture.h"
#include "tests/support/lock_holder.h"

namespace corvalen::geometry {
namespace {

namespace fs = std::filesystem;
using model_test::At;
using model_test::CircleAt;
using model_test::CircleTangentAt;
using model_test::ExpectTablesMatchStore;
using model_test::LineAt;
using model_test::LineTangentAt;
using model_test::PointAt;
using model_test::PutStore;
using model_test::StoreLines;

// kMmShift is kShift in millimetres: 2.2375 × 25.4 = 56.8325 and -1.1958335 × 25.4 = -30.3741709,
// so tables after a conversion compare against it.
const Shift kShift{2.2375, -1.1958335};
const Shift kMmShift{56.8325, -30.3741709};

std::vector<std::string> Lines(const std::string& one) { return {one}; }

// Circles 1 and 2 connected by line 3; circle 6 in the angle of lines 4 and 5;
// point 7.
std::vector<std::string> Drawing() {
  return {CircleAt(1, " 2", "0", "0"),   CircleAt(2, " 2", "5", "0"),   LineTangentAt(3, " 1", " 2"),
          LineAt(4, "0", "0", "2", "2"), LineAt(5, "0", "2", "2", "0"), CircleTangentAt(6, 4, 5),
          PointAt(7, "1", "1")};
}

// gtest's ASSERT macros need a void function, so a failed load is only recorded here and the store
// is still returned.
GeometryStore Loaded(const std::vector<std::string>& lines) {
  PutStore(lines);
  GeometryStore store;
  EXPECT_TRUE(store.Load(kShift, LoadRule::FromZero).ok());
  return store;
}

// Without geometry.dat every operation succeeds without creating it; only an add writes the file,
// which then holds just that record.
TEST(GeometryStore, AMissingStoreIsAnEmptyDrawing) {
  GeometryStore store;
  EXPECT_EQ(store.path(), fs::path("geometry.dat"));
  EXPECT_EQ(store.CheckStuff(), 0);
  EXPECT_FALSE(store.HoldsEmptyLine());
  EXPECT_TRUE(store.Load(kShift, LoadRule::FromZero).ok());
  EXPECT_EQ(store.tables(), Tables{});
  EXPECT_EQ(store.FindAng(), Crossings{});
  EXPECT_TRUE(store.Records().ok());
  EXPECT_TRUE(store.Records().value().empty());
  EXPECT_TRUE(store.KeepStuff({5, 6, 7, 8}, kShift).ok());
  EXPECT_TRUE(store.KeepStuff({}, kShift).ok());
  // Positions past the empty tables are ignored.
  EXPECT_TRUE(store.RemoveStuff({{0}, {0}, {0}}).ok());
  EXPECT_TRUE(store.DeleteEntities({1}, kShift).ok());
  EXPECT_TRUE(store.CheckTangents().ok());
  EXPECT_TRUE(store.ConvertStuff(Unit::Millimeters, kMmShift).ok());
  EXPECT_EQ(store.tables(), Tables{});
  EXPECT_FALSE(fs::exists("geometry.dat"));
  // Extend finds no line to extend.
  EXPECT_EQ(store.Extend(" 1  ,  2                / 3\\ 0", kShift).refusal().message, "Entity 1 Does Not Exist.");
  // The first add creates the store.
  EXPECT_EQ(store.AddPoint("1", "2", kShift).value(), 1);
  EXPECT_EQ(StoreLines(), Lines(PointAt(1, "1", "2")));
}

TEST(GeometryStore, PlaceItAddsEachKind) {
  GeometryStore store;
  ASSERT_TRUE(store.NewStore().ok());
  EXPECT_TRUE(fs::exists("geometry.dat"));
  // The number given to AddCircle is written doubled in the file, 1.5 as " 3", and kept as given
  // in its table entry.
  EXPECT_EQ(store.AddCircle(1.5, "2", "-3", kShift).value(), 1);
  EXPECT_EQ(store.AddLine("0", "0", "1.50", "-.5", kShift).value(), 2);
  // Thirty characters is more than the reader takes back, so the value is written as "
  // 2.22222222222222E+29". At 21 characters that last field pushes "Point" to column 85.
  EXPECT_EQ(store.AddPoint("-.5", std::string(30, '2'), kShift).value(), 3);
  EXPECT_EQ(StoreLines(), (std::vector<std::string>{CircleAt(1, " 3", "2", "-3"), LineAt(2, "0", "0", "1.50", "-.5"),
                                                    At({{1, " 3"}, {15, "-.5"}, {43, " 2.22222222222222E+29"}, {85, "Point"}})}));
  EXPECT_EQ(store.LastEntNum(), 3);
  // Table coordinates are the file's plus the shift: x = 2 + 2.2375.
  EXPECT_EQ(store.tables().CircleData[0], (CircleEntry{2 + kShift.x, -3 + kShift.y, 1.5, 1}));
  EXPECT_EQ(store.tables().PointData[0].x, -.5 + kShift.x);
  ExpectTablesMatchStore(store, kShift);
  EXPECT_EQ(store.CheckStuff(), 3);
  // A typed number beyond a double's range.
  EXPECT_EQ(store.AddPoint("1E999", "1", kShift).refusal().message, "That Number Is Too Large!");
  EXPECT_EQ(store.AddLine("1", "1", "2", std::string(400, '9'), kShift).refusal().message, "That Number Is Too Large!");
  EXPECT_EQ(store.CheckStuff(), 3);
}

// Each kind starts from a missing file and is filled to its bound one number at a time. The next
// add must be refused with the exclamation icon while the file and tables stay as they were.
TEST(GeometryStore, EachBoundAtItsLastEntityAndOnePast) {
  struct Case {
    const char* what;
    std::function<Outcome<int>(GeometryStore&)> add;
    int room;
    std::string message;
  };
  const Case cases[] = {
      {"circles", [](GeometryStore& s) { return s.AddCircle(1, "0", "0", kShift); }, kMaxCircles,
       "Sorry. Only 12 Circles Can Be Created!"},
      {"lines", [](GeometryStore& s) { return s.AddLine("0", "0", "1", "1", kShift); }, kMaxLines,
       "Sorry. Only 14 Lines Can Be Created!"},
      {"points", [](GeometryStore& s) { return s.AddPoint("0", "0", kShift); }, kMaxPoints,
       "Sorry. Only 14 Points Can Be Created!"},
  };
  for (const auto& c : cases) {
    fs::remove("geometry.dat");
    GeometryStore store;
    for (int i = 1; i <= c.room; ++i) ASSERT_EQ(c.add(store).value(), i) << c.what;
    const auto before = StoreLines();
    const Tables tables = store.tables();
    const auto refused = c.add(store);
    ASSERT_FALSE(refused.ok()) << c.what;
    EXPECT_EQ(refused.refusal(), (Refusal{c.message, MessageIcon::Exclamation})) << c.what;
    EXPECT_EQ(StoreLines(), before) << c.what;
    EXPECT_EQ(store.tables(), tables) << c.what;
  }
}

// With 11 lines held, four line tangents would make 15, past the 14 allowed, so none is written.
// Three fit and take numbers 12, 13 and 14.
TEST(GeometryStore, CandidatesAreAddedAllOrNone) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 11; ++n) lines.push_back(LineAt(n, "0", "0", "1", "1"));
  GeometryStore store = Loaded(lines);
  std::vector<EntityRecord> four(4, LineTangentRecord(" 0", " 0", " 1", " 1", " 1", " 2"));
  const auto refused = store.AddRecords(four, kShift);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.refusal().message, "Sorry. Only 14 Lines Can Be Created!");
  EXPECT_EQ(StoreLines(), lines);
  four.pop_back();
  EXPECT_EQ(store.AddRecords(four, kShift).value(), (std::vector<int>{12, 13, 14}));
  EXPECT_EQ(store.LastEntNum(), 14);
  EXPECT_EQ(StoreLines().back(), At({{1, " 14"}, {15, " 0"}, {43, " 0"}, {71, " 1"}, {99, " 1"},
                                     {127, "Line Tangent"}, {141, " 1"}, {155, " 2"}}));
  ExpectTablesMatchStore(store, kShift);
}

// After 32766 the next number is 32767, the last one; a further add is refused and LastEntNum
// stays there.
TEST(GeometryStore, EntityNumbersEndAt32767) {
  GeometryStore store = Loaded({PointAt(32766, "1", "1")});
  EXPECT_EQ(store.AddPoint("2", "2", kShift).value(), 32767);
  const auto before = StoreLines();
  const auto refused = store.AddPoint("3", "3", kShift);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.refusal().message, "Sorry. Entity Numbers Only Go Up To 32767!");
  EXPECT_EQ(StoreLines(), before);
  EXPECT_EQ(store.LastEntNum(), 32767);
}

// Thirteen circles cannot be tabled, so the load is refused and the earlier drawing's tables stay.
// While the file holds them, adds are refused too and the file is not touched.
TEST(GeometryStore, AStoreBeyondTheTablesIsRefusedWholeAtLoad) {
  GeometryStore store = Loaded(Drawing());
  const Tables tables = store.tables();
  std::vector<std::string> thirteen;
  for (int n = 1; n <= 13; ++n) thirteen.push_back(CircleAt(n, " 1", "0", "0"));
  PutStore(thirteen);
  const auto refused = store.Load(kShift, LoadRule::FromZero);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.refusal().message, "The file \"geometry.dat\" holds more than 12 circles.");
  EXPECT_EQ(store.tables(), tables);
  EXPECT_FALSE(store.AddPoint("1", "1", kShift).ok());
  EXPECT_EQ(StoreLines(), thirteen);
  // A drawing beyond them is refused before it replaces the store.
  EXPECT_EQ(store.ReplaceRecords(thirteen, kShift, "part.geo").refusal().message,
            "The file \"part.geo\" holds more than 12 circles.");
  PutStore(Drawing());
  // Records out of number order, 2 before 1, are refused as well, and the file keeps Drawing.
  EXPECT_FALSE(store.ReplaceRecords({PointAt(2, "1", "1"), PointAt(1, "1", "1")}, kShift).ok());
  EXPECT_EQ(StoreLines(), Drawing());
}

// KeepFloor keeps LastEntNum at 8 from the earlier add although the file's highest number is 7;
// FromZero takes it from the file alone.
TEST(GeometryStore, LoadFromZeroOrKeepingAFloor) {
  GeometryStore store = Loaded(Drawing());
  EXPECT_EQ(store.LastEntNum(), 7);
  ASSERT_TRUE(store.AddPoint("1", "1", kShift).ok());
  PutStore(Drawing());
  ASSERT_TRUE(store.Load(kShift, LoadRule::KeepFloor).ok());
  EXPECT_EQ(store.LastEntNum(), 8);
  ExpectTablesMatchStore(store, kShift);
  ASSERT_TRUE(store.Load(kShift, LoadRule::FromZero).ok());
  EXPECT_EQ(store.LastEntNum(), 7);
}

// drops lists candidate numbers to drop, with 0 meaning keep that slot. The value returned is
// false in the keep-all case, and an empty list changes nothing. LastEntNum ends at the highest
// number left, 7 when every candidate goes.
TEST(GeometryStore, KeepStuff) {
  struct Case {
    const char* what;
    std::vector<int> drops;
    bool acted;
    std::vector<int> left;  // candidates left in the store
    int lastEntNum;
  };
  const Case cases[] = {
      {"keep candidate 10 of 8 to 11", {8, 9, 0, 11}, true, {10}, 10},
      {"keep all", {0, 0, 0, 0}, false, {8, 9, 10, 11}, 11},
      {"cancel", {8, 9, 10, 11}, true, {}, 7},
      {"neither mode pressed", {}, true, {8, 9, 10, 11}, 11},
  };
  for (const auto& c : cases) {
    GeometryStore store = Loaded(Drawing());
    // Four line tangents from (0, 1) to (5, 1) naming 1 and 7, the same text LineTangentAt writes,
    // added as candidates 8 to 11.
    std::vector<EntityRecord> four(4, LineTangentRecord(" 0", " 1", " 5", " 1", " 1", " 7"));
    ASSERT_EQ(store.AddRecords(four, kShift).value(), (std::vector<int>{8, 9, 10, 11}));
    const auto kept = store.KeepStuff(c.drops, kShift);
    ASSERT_TRUE(kept.ok()) << c.what;
    EXPECT_EQ(kept.value(), c.acted) << c.what;
    std::vector<std::string> expected = Drawing();
    for (int n : c.left) expected.push_back(LineTangentAt(n, " 1", " 7"));
    EXPECT_EQ(StoreLines(), expected) << c.what;
    EXPECT_EQ(store.LastEntNum(), c.lastEntNum) << c.what;
    ExpectTablesMatchStore(store, kShift);
  }
  // The numbers of dropped candidates are given again.
  GeometryStore store = Loaded(Drawing());
  ASSERT_TRUE(store.AddRecords({PointRecord(" 1", " 1"), PointRecord(" 2", " 2")}, kShift).ok());
  ASSERT_TRUE(store.KeepStuff({8, 0, 0, 0}, kShift).ok());
  EXPECT_EQ(store.AddPoint("3", "3", kShift).value(), 10);
}

// Line tangent 8 names point 7 and candidate 9. Dropping 9 cuts its tail after column 140 and
// leaves " 7  ,", naming 7 alone, and LastEntNum falls to 8.
TEST(GeometryStore, KeepStuffRepairsWhatNamedADroppedCandidate) {
  std::vector<std::string> lines = Drawing();
  lines.push_back(LineTangentAt(8, " 7", " 9"));
  lines.push_back(PointAt(9, "2", "2"));
  GeometryStore store = Loaded(lines);
  ASSERT_TRUE(store.KeepStuff({9, 0, 0, 0}, kShift).ok());
  std::vector<std::string> expected = Drawing();
  expected.push_back(LineTangentAt(8, " 7", " 9").substr(0, 140) + " 7  ,");
  EXPECT_EQ(StoreLines(), expected);
  EXPECT_EQ(store.LastEntNum(), 8);
}

TEST(GeometryStore, RemoveStuffDropsTheMarkedEntities) {
  struct Case {
    const char* what;
    Marks marks;  // table positions, each twice as a selection lists them
    std::set<int> gone;
    int lastEntNum;
  };
  const Case cases[] = {
      {"one circle of three", {{1, 1}, {}, {}}, {2}, 7},
      {"lines only", {{}, {0, 2, 0, 2}, {}}, {3, 5}, 7},
      {"the highest number", {{}, {}, {0, 0}}, {7}, 6},
      {"a circle tangent's lines", {{}, {1, 2, 1, 2}, {}}, {4, 5}, 7},
      {"nothing marked", {}, {}, 7},
      {"positions beyond the tables", {{9}, {-1}, {3}}, {}, 7},
  };
  for (const auto& c : cases) {
    GeometryStore store = Loaded(Drawing());
    const Tables before = store.tables();
    ASSERT_TRUE(store.RemoveStuff(c.marks).ok()) << c.what;
    EXPECT_EQ(StoreLines(), CheckTangents(DropRecords(Drawing(), c.gone))) << c.what;
    EXPECT_EQ(store.LastEntNum(), c.lastEntNum) << c.what;
    ExpectTablesMatchStore(store, kShift);
    // Removing lines may repair circle 6's tail in the file, but its circle table entry must not
    // change.
    if (c.marks.circles.empty()) {
      EXPECT_EQ(store.tables().CircleData, before.CircleData) << c.what;
    }
  }
  // Removing circle 1 repairs line 3's tail exactly.
  GeometryStore store = Loaded(Drawing());
  ASSERT_TRUE(store.RemoveStuff({{0, 0}, {}, {}}).ok());
  EXPECT_EQ(StoreLines()[1], LineTangentAt(3, " 1", " 2").substr(0, 140) + " , 2 ");
  EXPECT_EQ(store.tables().CircleData.size(), 2u);
  EXPECT_EQ(store.tables().CircleData[0].number, 2);
}

TEST(GeometryStore, TheDeleteStepRemovesByNumber) {
  GeometryStore store = Loaded(Drawing());
  ASSERT_TRUE(store.DeleteEntities({2, 5, 7}, kShift).ok());
  EXPECT_EQ(StoreLines(), (std::vector<std::string>{
                              CircleAt(1, " 2", "0", "0"),
                              LineTangentAt(3, " 1", " 2").substr(0, 140) + " 1  ,",
                              LineAt(4, "0", "0", "2", "2"),
                              At({{1, " 6"}, {15, " .5"}, {43, " 1"}, {71, "-1"}, {99, "Circle Tangent"},
                                  {127, " 4  ,"}, {155, "# 1$ 0"}}),
                          }));
  EXPECT_EQ(store.LastEntNum(), 6);
  ExpectTablesMatchStore(store, kShift);
}

// Worked case: circle 1's " 2" becomes " 50.8" and point 7's 1 becomes " 25.4", while LastEntNum
// stays at 8. Converting back to inches must return circle tangent 6 exactly as first written.
TEST(GeometryStore, ConvertStuffBothWaysAndBack) {
  GeometryStore store = Loaded(Drawing());
  ASSERT_TRUE(store.AddPoint("1", "1", kShift).ok());
  ASSERT_TRUE(store.KeepStuff({}, kShift).ok());  // LastEntNum stays at 8 with 8 kept
  PutStore(Drawing());                            // the store without 8: the floor keeps LastEntNum
  ASSERT_TRUE(store.ConvertStuff(Unit::Millimeters, kMmShift).ok());
  EXPECT_EQ(StoreLines()[0], CircleAt(1, " 50.8", " 0", " 0"));
  EXPECT_EQ(StoreLines()[6], PointAt(7, " 25.4", " 25.4"));
  EXPECT_EQ(store.LastEntNum(), 8);
  ExpectTablesMatchStore(store, kMmShift);
  ASSERT_TRUE(store.ConvertStuff(Unit::Inches, kShift).ok());
  EXPECT_EQ(StoreLines()[0], CircleAt(1, " 2", " 0", " 0"));
  EXPECT_EQ(StoreLines()[5], CircleTangentAt(6, 4, 5));
  ExpectTablesMatchStore(store, kShift);
}

// The smallest subnormal double divided by 25.4 rounds to zero, so the conversion to inches is
// refused, naming entity 2, and nothing is written. Multiplying by 25.4 is taken.
TEST(GeometryStore, ConvertStuffRefusesToShrinkACircleToNoSize) {
  GeometryStore store = Loaded({PointAt(1, "1", "1"), CircleAt(2, " 4.94065645841247E-324", "0", "0")});
  const auto before = StoreLines();
  const Outcome<> converted = store.ConvertStuff(Unit::Inches, kShift);
  ASSERT_FALSE(converted.ok());
  EXPECT_EQ(converted.refusal().message, "Entity 2 is too small to be converted.");
  EXPECT_EQ(StoreLines(), before);
  EXPECT_TRUE(store.ConvertStuff(Unit::Millimeters, kMmShift).ok());
}

TEST(GeometryStore, FindAngAndExtend) {
  GeometryStore store = Loaded({LineAt(1, "0", "0", "1", "0"), PointAt(2, "5", "5"), LineAt(3, "3", "-1", "3", "1")});
  const Crossings crossings = store.FindAng();
  ASSERT_EQ(crossings.beyond.size(), 1u);
  EXPECT_TRUE(crossings.within.empty());
  ASSERT_TRUE(store.Extend(crossings.beyond[0], kShift).ok());
  EXPECT_EQ(StoreLines()[0], LineAt(1, " 0", " 0", " 3", " 0"));
  EXPECT_EQ(store.tables().LineData[0], (LineEntry{kShift.x, kShift.y, 3 + kShift.x, kShift.y, 1}));
  ExpectTablesMatchStore(store, kShift);
  EXPECT_EQ(store.FindAng().within.size(), 1u);
  // The same item again: the lines now cross within; they keep their ends.
  const auto before = StoreLines();
  ASSERT_TRUE(store.Extend(crossings.beyond[0], kShift).ok());
  EXPECT_EQ(StoreLines(), before);
}

// A line extended to a far crossing keeps in its table what shifting its far
// end rounded off, as a line loaded there does: it is drawn where it lies.
TEST(GeometryStore, ALineExtendedFarOutIsTabledAsWhenLoaded) {
  // Near 1E+15 a double's spacing is 0.125, so adding 2.2375 rounds and x2Rest comes out non-zero;
  // a fresh load of the file must give the same entry.
  GeometryStore store = Loaded({LineAt(1, "0", "0", "1", "0"), LineAt(2, "1E+15", "-1", "1E+15", "1")});
  const Crossings crossings = store.FindAng();
  ASSERT_EQ(crossings.beyond.size(), 1u);
  ASSERT_TRUE(store.Extend(crossings.beyond[0], kShift).ok());
  EXPECT_NE(store.tables().LineData[0].x2Rest, 0);
  ExpectTablesMatchStore(store, kShift);
}

// Nothing past what the view holds (1E+30 in size) comes into the store: a
// typed number, a candidate, two lines extended to a crossing, a
// conversion; each is refused and leaves the store and the tables as they
// were. Up to the bound each is taken.
TEST(GeometryStore, NothingPastWhatTheViewHoldsIsAdded) {
  const std::vector<std::string> drawing = {LineAt(1, "0", "0", "1", "0"),
                                            // Falls by a tenth of its run: it meets line 1 at 2E+30.
                                            LineAt(2, "0", "2E+29", "1E+29", "1.9E+29"), PointAt(3, "1E+30", "0")};
  const std::string tooLarge = "That Number Is Too Large!";
  const std::string overflow = OverflowRefusal().message;
  // Turns an Outcome of any value type into Outcome<> with the same refusal, so every case returns
  // one type.
  const auto done = [](const auto& outcome) { return outcome ? Outcome<>() : Outcome<>(outcome.refusal()); };
  struct Case {
    const char* what;
    std::function<Outcome<>(GeometryStore&)> change;
    std::string refusal;  // empty: taken
  };
  // AddCircle's number is written doubled, so 5E+29 becomes a diameter of 1E+30, on the bound, and
  // 6E+29 becomes 1.2E+30, past it. Candidates and extensions are refused with the overflow
  // message, typed numbers with the typed-number one.
  const Case cases[] = {
      {"a point at the bound", [&](GeometryStore& s) { return done(s.AddPoint("-1E+30", "1E+30", kShift)); }, ""},
      {"a point past it", [&](GeometryStore& s) { return done(s.AddPoint("1.1E+30", "0", kShift)); }, tooLarge},
      {"a line past it", [&](GeometryStore& s) { return done(s.AddLine("0", "0", "0", "-2E+30", kShift)); },
       tooLarge},
      {"a circle whose diameter is at the bound",
       [&](GeometryStore& s) { return done(s.AddCircle(5E+29, "0", "0", kShift)); }, ""},
      {"a circle whose diameter is past it",
       [&](GeometryStore& s) { return done(s.AddCircle(6E+29, "0", "0", kShift)); }, tooLarge},
      {"a candidate past it",
       [&](GeometryStore& s) {
         return done(s.AddRecords({PointRecord(" 1", " 1"), PointRecord(" 1.5E+30", " 0")}, kShift));
       },
       overflow},
      {"two lines extended to their crossing past it",
       [&](GeometryStore& s) { return done(s.Extend(s.FindAng().beyond.at(0), kShift)); }, overflow},
      {"millimetres", [&](GeometryStore& s) { return s.ConvertStuff(Unit::Millimeters, kMmShift); },
       "Entity 2 is too large to be converted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryStore store = Loaded(drawing);
    const Tables tables = store.tables();
    const Outcome<> outcome = c.change(store);
    // A taken change writes exactly one more record to the file.
    if (c.refusal.empty()) {
      EXPECT_TRUE(outcome.ok()) << outcome.refusal().message;
      EXPECT_EQ(StoreLines().size(), drawing.size() + 1);
      continue;
    }
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.refusal().message, c.refusal);
    EXPECT_EQ(StoreLines(), drawing);
    EXPECT_EQ(store.tables(), tables);
  }
}

// The store is given its own writer, which reports Unwritable once fail is set; reads still go to
// the real file.
TEST(GeometryStore, AFailedWriteLeavesStoreAndTablesWhole) {
  PutStore(Drawing());
  bool fail = false;
  GeometryStore store("geometry.dat", [&fail](const fs::path& p, const std::vector<std::string>& lines) {
    return fail ? FileError::Unwritable : WriteTextFile(p, lines);
  });
  ASSERT_TRUE(store.Load(kShift, LoadRule::FromZero).ok());
  ASSERT_TRUE(store.AddRecords({LineRecord(" 0", " 0", " 1", " 0"), LineRecord(" 3", "-1", " 3", " 1")}, kShift).ok());
  const auto lines = StoreLines();
  const Tables tables = store.tables();
  fail = true;
  // Taken once, then replayed by the extend operation on each pass.
  const std::string item = store.FindAng().beyond.at(0);
  const std::vector<std::pair<const char*, std::function<Outcome<>()>>> operations = {
      {"add", [&] { return store.AddPoint("1", "1", kShift).ok() ? Outcome<>{} : Outcome<>{Refusal{"x"}}; }},
      {"new", [&] { return store.NewStore(); }},
      {"replace", [&] { return store.ReplaceRecords({}, kShift); }},
      {"keep", [&] { return store.KeepStuff({8}, kShift).ok() ? Outcome<>{} : Outcome<>{Refusal{"x"}}; }},
      {"remove", [&] { return store.RemoveStuff({{0}, {}, {}}); }},
      {"delete", [&] { return store.DeleteEntities({1}, kShift); }},
      {"convert", [&] { return store.ConvertStuff(Unit::Millimeters, kMmShift); }},
      {"extend", [&] { return store.Extend(item, kShift); }},
      {"check tangents", [&] {
         // Put in place as another copy would, past the store's lock.
         const auto put = [](const std::vector<std::string>& l) {
           std::ofstream("geometry.dat", std::ios::binary | std::ios::trunc) << TextFileBytes(l);
         };
         put(DropRecords(lines, {1}));
         auto o = store.CheckTangents();
         put(lines);
         return o;
       }},
  };
  // Each operation must be refused and leave the file and tables as they were. One more delete
  // then shows the refusal's text and the stop icon for the given error.
  const auto expectEachRefused = [&](FileError why) {
    for (const auto& [what, operation] : operations) {
      const Outcome<> o = operation();
      ASSERT_FALSE(o.ok()) << what;
      EXPECT_EQ(StoreLines(), lines) << what;
      EXPECT_EQ(store.tables(), tables) << what;
    }
    const auto refused = store.DeleteEntities({1}, kShift);
    EXPECT_EQ(refused.refusal(), (Refusal{FileErrorMessage(why, "geometry.dat"), MessageIcon::Stop}));
  };
  expectEachRefused(FileError::Unwritable);
  EXPECT_EQ(FileErrorMessage(FileError::Unwritable, "geometry.dat"),
            "The file \"geometry.dat\" could not be written in the folder \"" +
                std::filesystem::current_path().string() +
                "\": the system refused to write it. Any earlier file of that name is unchanged.");

  // Another copy working in the same folder keeps the store's lock.
  fail = false;
  // The store waits at most 100 ms for the lock, so each refused operation ends soon; the wait is
  // set back to 0 afterwards.
  SetFileLockWait(std::chrono::milliseconds(100));
  {
    test::OtherLockHolder other("geometry.dat");
    ASSERT_TRUE(other.Held());
    expectEachRefused(FileError::Locked);
  }
  SetFileLockWait(std::chrono::milliseconds(0));
}

// An empty line counts in CheckStuff (3 here for two records) and in Records. LastEntNum is the
// highest number, 3, not the count of records. DeleteStore removes the file and empties the
// tables.
TEST(GeometryStore, CountsEmptyLinesAndTheWholeDrawing) {
  GeometryStore store = Loaded({PointAt(1, "1", "1")});
  EXPECT_EQ(store.CheckStuff(), 1);
  EXPECT_FALSE(store.HoldsEmptyLine());
  ASSERT_TRUE(store.ReplaceRecords({PointAt(1, "1", "1"), "", PointAt(3, "2", "2")}, kShift).ok());
  EXPECT_EQ(store.CheckStuff(), 3);
  EXPECT_TRUE(store.HoldsEmptyLine());
  EXPECT_EQ(store.LastEntNum(), 3);
  EXPECT_EQ(store.Records().value().size(), 3u);
  ASSERT_TRUE(store.DeleteStore().ok());
  EXPECT_FALSE(fs::exists("geometry.dat"));
  EXPECT_EQ(store.tables(), Tables{});
}

}  // namespace
}  // namespace corvalen::geometry
