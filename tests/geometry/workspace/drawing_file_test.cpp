// The drawing file's reader and writer on their own.
#include "geometry/workspace/drawing_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvalen::geometry {
namespace {

const std::string kCircle =
    " 1            " + std::string(" 2") + std::string(26, ' ') + "1" + std::string(27, ' ') + "-1" +
    std::string(26, ' ') + "Circle";

TEST(DrawingFile, ReadsUnitsAndRecordsLeavingEmptyLinesOut) {
  const auto read = ReadDrawingLines({"", "M", kCircle, "", "I", "M"}, "d.geo");
  ASSERT_TRUE(read.ok()) << read.refusal().message;
  EXPECT_EQ(read.value(), (Drawing{Unit::Millimeters, {kCircle}}));
  EXPECT_EQ(ReadDrawingLines({}, "d.geo").value(), (Drawing{Unit::Inches, {}}));
}

TEST(DrawingFile, TheDiameterWindowHoldsOneNumber) {
  struct Case {
    std::string window;
    bool one;
  };
  for (const Case& c : {Case{" 2", true}, Case{"-.5", true}, Case{" 1E-05   ", true}, Case{" 2 3", false},
                        Case{" 2x", false}, Case{" .", false}, Case{"", false}, Case{" 1e", false}}) {
    std::string record = " 1" + std::string(11, ' ') + c.window;
    record.resize(98, ' ');
    record += "Circle";
    EXPECT_EQ(DiameterWindowIsOneNumber(record), c.one) << c.window;
  }
}

TEST(DrawingFile, WritesTheUnitsLineThenTheRecords) {
  const auto path = std::filesystem::temp_directory_path() / "corvalen-drawing-file-test.geo";
  ASSERT_TRUE(WriteDrawingFile(path, {Unit::Millimeters, {kCircle}}).ok());
  const auto back = ReadDrawingFile(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), (Drawing{Unit::Millimeters, {kCircle}}));
  EXPECT_EQ(DrawingLines({Unit::Inches, {}}), std::vector<std::string>{"I"});
}

}  // namespace
}  // namespace corvalen::geometry
