// The drawing file's reader and writer on their own.
#include "geometry/workspace/drawing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace corvalen::geometry {
namespace {

// Fields are placed by padding: the number at column 2, " 2" at 15, "1" at 43, "-1" at 71 and
// "Circle" at 99. For example, " 1" plus 12 spaces is 14 characters, so " 2" starts at column 15.
const std::string kCircle =
    " 1            " + std::string(" 2") + std::string(26, ' ') + "1" + std::string(27, ' ') + "-1" +
    std::string(26, ' ') + "Circle";

TEST(DrawingFile, ReadsUnitsAndRecordsLeavingEmptyLinesOut) {
  // Empty lines are dropped, and the "M" and "I" lines set the unit rather than becoming records.
  // With "M" as both the first and the last unit line, the result is Millimeters.
  const auto read = ReadDrawingLines({"", "M", kCircle, "", "I", "M"}, "d.geo");
  ASSERT_TRUE(read.ok()) << read.refusal().message;
  EXPECT_EQ(read.value(), (Drawing{Unit::Millimeters, {kCircle}}));
  // With no lines at all the unit is Inches and there are no records.
  EXPECT_EQ(ReadDrawingLines({}, "d.geo").value(), (Drawing{Unit::Inches, {}}));
}

// A number the view can't hold, or none within the range of a double, is
// out of range: a coordinate or size beyond 1E+30.
TEST(DrawingFile, NumbersBeyondWhatTheViewHoldsAreOutOfRange) {
  // Unlike the tangent tests' builders, this uses max, so a column before the current end never
  // cuts text; it only appends.
  const auto record = [](std::vector<std::pair<size_t, std::string>> at) {
    std::string text;
    for (const auto& [column, item] : at) {
      text.resize(std::max(text.size(), column - 1), ' ');
      text += item;
    }
    return text;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool taken;
  };
  const Case cases[] = {
      {"a circle and a point at the bound",
       {"I", record({{2, "1"}, {15, " 1E+30"}, {43, "-1E+30"}, {71, " 1E+30"}, {99, "Circle"}}),
        record({{2, "3"}, {15, "-1E+30"}, {43, " 1E+30"}, {71, "Point"}})},
       true},
      {"a circle and a point far beyond",
       {"I", record({{2, "1"}, {15, " 1E+300"}, {43, " 1E+300"}, {71, " 1E+300"}, {99, "Circle"}}),
        record({{2, "3"}, {15, "-1E+300"}, {43, "-1E+300"}, {71, "Point"}})},
       false},
      {"a line's start past the bound",
       {record({{2, "1"}, {15, " 1.1E+30"}, {43, " 0"}, {71, " 0"}, {99, " 0"}, {127, "Line"}})}, false},
      {"a diameter past the bound", {record({{2, "1"}, {15, " 3E+30"}, {43, " 0"}, {71, " 0"}, {99, "Circle"}})},
       false},
      {"a number past a double", {record({{2, "1"}, {15, " 1E+999"}, {43, " 0"}, {71, "Point"}})}, false},
  };
  for (const Case& c : cases) {
    const auto read = ReadDrawingLines(c.lines, "d.geo");
    EXPECT_EQ(read.ok(), c.taken) << c.what;
    // The message is checked only where a refusal was both expected and given, so a case read
    // wrongly fails once, on ok(), and not twice.
    if (!c.taken && !read.ok()) {
      EXPECT_EQ(read.refusal().message, "The file \"d.geo\" holds a record with a number out of range.") << c.what;
    }
  }
}

TEST(DrawingFile, TheDiameterWindowHoldsOneNumber) {
  struct Case {
    std::string window;
    bool one;
  };
  for (const Case& c : {Case{" 2", true}, Case{"-.5", true}, Case{" 1E-05   ", true}, Case{" 2 3", false},
                        Case{" 2x", false}, Case{" .", false}, Case{"", false}, Case{" 1e", false}}) {
    // " 1" plus 11 spaces puts the window at column 14, and padding to 98 puts "Circle" at column
    // 99, whatever the window's length.
    std::string record = " 1" + std::string(11, ' ') + c.window;
    record.resize(98, ' ');
    record += "Circle";
    // A lone number with trailing spaces passes. Two numbers, trailing letters, a bare point, an
    // empty window or an exponent with no digits fail.
    EXPECT_EQ(DiameterWindowIsOneNumber(record), c.one) << c.window;
  }
}

TEST(DrawingFile, WritesTheUnitsLineThenTheRecords) {
  // In the test's own folder.
  const std::filesystem::path path = "drawing.geo";
  // A relative path, so the file is written in the working directory of the test run.
  ASSERT_TRUE(WriteDrawingFile(path, {Unit::Millimeters, {kCircle}}).ok());
  const auto back = ReadDrawingFile(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), (Drawing{Unit::Millimeters, {kCircle}}));
  // An empty drawing writes only the unit line.
  EXPECT_EQ(DrawingLines({Unit::Inches, {}}), std::vector<std::string>{"I"});
}

}  // namespace
}  // namespace corvalen::geometry
