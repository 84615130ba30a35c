/*
 * Tests three functions that work on entity records. ReadTangentRefs pulls the tangent references
 * out of one record. CheckTangents rewrites records whose references name entities that are no
 * longer in the store. DropRecords removes records by entity number. Drawing builds a six-record
 * store, and LineThree and CircleSix build the expected repaired forms of records 3 and 6 by
 * placing text at fixed columns. Each repair case compares against Drawing with the dropped
 * numbers left out and those two records swapped, then runs CheckTangents again to show that its
 * output is a fixed point.
 */
#include <gtest/gtest.h>

#include "geometry/model/tangent_refs.h"
#include "model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::At;
using model_test::CircleAt;
using model_test::CircleTangentAt;
using model_test::LineAt;
using model_test::LineTangentAt;

// Circles 1 and 2 connected by line 3; circle 6 in the angle of lines 4 and 5.
std::vector<std::string> Drawing() {
  // The order here is the order of the expected vectors in the repair test, which walks this same
  // list and skips the dropped numbers.
  return {CircleAt(1, " 2", "0", "0"),       CircleAt(2, " 2", "5", "0"),       LineTangentAt(3, " 1", " 2"),
          LineAt(4, "0", "0", "2", "2"),     LineAt(5, "0", "2", "2", "0"),     CircleTangentAt(6, 4, 5)};
}

std::string LineThree(std::initializer_list<std::pair<int, std::string>> tail) {
  std::string text = At({{1, " 3"}, {15, " 0"}, {43, " 1"}, {71, " 5"}, {99, " 1"}});
  for (const auto& [column, part] : tail) {
    // resize pads with spaces when the text is shorter than column - 1 and cuts it when it is
    // longer. Tail parts must therefore come in rising column order, or an earlier part is cut
    // away.
    text.resize(static_cast<size_t>(column - 1), ' ');
    text += part;
  }
  return text;
}

// Builds circle 6's record the same way, but its tail starts at column 99, where a circle's kind
// goes.
std::string CircleSix(std::initializer_list<std::pair<int, std::string>> tail) {
  std::string text = At({{1, " 6"}, {15, " .5"}, {43, " 1"}, {71, "-1"}});
  for (const auto& [column, part] : tail) {
    text.resize(static_cast<size_t>(column - 1), ' ');
    text += part;
  }
  return text;
}

TEST(TangentRefs, ReadFromEveryForm) {
  struct Case {
    std::string record;
    TangentRefs refs;
  };
  const Case cases[] = {
      {LineTangentAt(3, " 1", " 2"), {1, 2, "", ""}},
      {LineTangentAt(300, " 104", " 112"), {104, 112, "", ""}},
      {LineTangentAt(3, "1", "2"), {1, 2, "", ""}},
      {CircleTangentAt(6, 4, 5), {4, 5, "# 1$ 0", "^ .5&-2"}},
      {CircleTangentAt(200, 104, 112), {104, 112, "# 1$ 0", "^ .5&-2"}},
      {LineThree({{127, "Line Tangent"}, {141, " , 2 "}}), {0, 2, "", ""}},
      {LineThree({{127, "Line Tangent"}, {141, " 1  ,"}}), {1, 0, "", ""}},
      {CircleSix({{99, "Circle Tangent"}, {127, " , 5 "}, {155, "^ .5&-2"}}), {0, 5, "", "^ .5&-2"}},
      {CircleSix({{99, "Circle Tangent"}, {127, " 4  ,"}, {155, "# 1$ 0"}}), {4, 0, "# 1$ 0", ""}},
      {LineAt(4, "0", "0", "2", "2"), {}},
  };
  // The record is streamed on failure so the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(ReadTangentRefs(c.record), c.refs) << c.record;
}

TEST(TangentRefs, CheckTangentsRepairsWhatNamesAGoneEntity) {
  struct Case {
    const char* what;
    std::set<int> gone;
    std::string lineThree;  // its record afterwards, empty when it is gone itself
    std::string circleSix;
  };
  const Case cases[] = {
      {"nothing gone", {}, LineTangentAt(3, " 1", " 2"), CircleTangentAt(6, 4, 5)},
      {"connect entity gone", {1}, LineThree({{127, "Line Tangent"}, {141, " , 2 "}}), CircleTangentAt(6, 4, 5)},
      {"to entity gone", {2}, LineThree({{127, "Line Tangent"}, {141, " 1  ,"}}), CircleTangentAt(6, 4, 5)},
      {"both entities gone", {1, 2}, LineThree({{127, "Line"}}), CircleTangentAt(6, 4, 5)},
      {"first line gone", {4}, LineTangentAt(3, " 1", " 2"),
       CircleSix({{99, "Circle Tangent"}, {127, " , 5 "}, {155, "^ .5&-2"}})},
      {"second line gone", {5}, LineTangentAt(3, " 1", " 2"),
       CircleSix({{99, "Circle Tangent"}, {127, " 4  ,"}, {155, "# 1$ 0"}})},
      {"both lines gone", {4, 5}, LineTangentAt(3, " 1", " 2"), CircleSix({{99, "Circle"}})},
      {"everything referenced gone", {1, 2, 4, 5}, LineThree({{127, "Line"}}), CircleSix({{99, "Circle"}})},
  };
  for (const auto& c : cases) {
    // The same gone set drives both sides of the comparison: the store handed to CheckTangents and
    // the filter on the expected list below.
    const std::vector<std::string> repaired = CheckTangents(DropRecords(Drawing(), c.gone));
    std::vector<std::string> expected;
    for (const auto& text : Drawing()) {
      const int n = ReadEntityRecord(text).number;
      if (c.gone.count(n)) continue;
      // Record 3 is swapped for the case's lineThree, record 6 for its circleSix, and every other
      // record is kept as Drawing wrote it.
      expected.push_back(n == 3 ? c.lineThree : n == 6 ? c.circleSix : text);
    }
    EXPECT_EQ(repaired, expected) << c.what;
    // A repaired store stays as it is, and so do its records once the other
    // side goes too.
    EXPECT_EQ(CheckTangents(repaired), repaired) << c.what;
  }
  // A repaired tail loses its last reference.
  const auto once = CheckTangents(DropRecords(Drawing(), {1, 4}));
  const auto twice = CheckTangents(DropRecords(once, {2, 5}));
  EXPECT_EQ(twice, (std::vector<std::string>{LineThree({{127, "Line"}}), CircleSix({{99, "Circle"}})}));
}

// A stray "^" between the line numbers and the "#" part (found by fuzzing):
// the first point still ends at the "^" after it, so a repaired record reads
// back as it was written.
TEST(TangentRefs, StrayCaretBeforeTheFirstPointKeepsRepairsStable) {
  std::string stray = CircleTangentAt(6, 4, 5);
  // Puts the extra caret text just before the first "#".
  stray.insert(stray.find('#'), "^7 ");
  // The first part reads as it does without the insert. The second part takes everything from the
  // inserted caret to the end.
  EXPECT_EQ(ReadTangentRefs(stray), (TangentRefs{4, 5, "# 1$ 0", "^7 # 1$ 0^ .5&-2"}));
  const std::vector<std::string> lines = {LineAt(4, "0", "0", "2", "2"), LineAt(5, "0", "2", "2", "0"), stray};
  // Whichever line is dropped, running CheckTangents on a repaired store must change nothing.
  for (int gone : {4, 5}) {
    const auto repaired = CheckTangents(DropRecords(lines, {gone}));
    EXPECT_EQ(CheckTangents(repaired), repaired) << gone;
  }
  EXPECT_EQ(CheckTangents(DropRecords(lines, {5})).back(),
            CircleSix({{99, "Circle Tangent"}, {127, " 4  ,"}, {155, "# 1$ 0"}}));
}

TEST(TangentRefs, DropRecordsKeepsOrderAndLeavesLinesWithoutKind) {
  const std::vector<std::string> store = {CircleAt(1, " 2", "0", "0"), "", "note", LineAt(4, "0", "0", "2", "2")};
  // Even with nothing to drop, lines with no entity kind, here the empty line and "note", are left
  // out, and the others keep their order.
  EXPECT_EQ(DropRecords(store, {}), (std::vector<std::string>{store[0], store[3]}));
  EXPECT_EQ(DropRecords(store, {1}), (std::vector<std::string>{store[3]}));
  // Numbers that no record has, here 0 and 9, drop nothing more.
  EXPECT_EQ(DropRecords(store, {0, 9}), (std::vector<std::string>{store[0], store[3]}));
}

}  // namespace
}  // namespace corvalen::geometry
