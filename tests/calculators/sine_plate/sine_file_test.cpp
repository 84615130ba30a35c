// The sine plate file: its lines and the judge that reads it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calculators/sine_plate/sine_file.h"

namespace corvalen {
namespace {

// A group is written as five lines in a fixed order: the spacing text, a truth text for Regular,
// one for Compound, the bottom angle and the top angle. The spacing is kept with its spaces and
// inch mark, and a Regular group writes an empty fifth line whatever top angle it is given.
TEST(SineFile, LinesOfBothTypes) {
  EXPECT_EQ(SineFileLines("5\"", SineMode::Regular, "30", "ignored"),
            (std::vector<std::string>{"5\"", "True", "False", "30", ""}));
  EXPECT_EQ(SineFileLines(" 10\" ", SineMode::Compound, "20", "15"),
            (std::vector<std::string>{" 10\" ", "False", "True", "20", "15"}));
}

// The words True and False are taken in any letter case and with surrounding spaces. Any number
// text is also taken: zero in any spelling reads as false, and any other number, negative,
// fractional or with an exponent, reads as true. Infinity, nan, doubled signs, a lone point and
// trailing characters give no value.
TEST(SineFile, TruthValues) {
  for (const char* t : {"True", "TRUE", "true", " True ", "-1", "1", "2.5", "1E+3", ".5"})
    EXPECT_EQ(SineTruthValue(t), std::optional<bool>(true)) << t;
  for (const char* f : {"False", "fAlSe", "0", "-0", "0.0", "0E+5"})
    EXPECT_EQ(SineTruthValue(f), std::optional<bool>(false)) << f;
  for (const char* n : {"", "Yes", "T", "1x", "inf", "nan", "--1", "+-1", "True1", "."})
    EXPECT_FALSE(SineTruthValue(n)) << n;
}

// A group may stop after its spacing or after its first truth line. With only the spacing there,
// no mode is known yet. A group is refused when a truth text is unreadable or when the two flags
// do not pick exactly one mode.
TEST(SineFile, GroupsMustSelectExactlyOneType) {
  using V = std::vector<std::string>;
  EXPECT_TRUE(SineGroupValid(V{"5\"", "True", "False", "30", ""}));
  EXPECT_TRUE(SineGroupValid(V{"5\"", "False", "True", "20", "15"}));
  EXPECT_TRUE(SineGroupValid(V{"5\""}));
  EXPECT_TRUE(SineGroupValid(V{"5\"", "True"}));
  EXPECT_FALSE(SineGroupValid(V{"5\"", "False"}));
  EXPECT_FALSE(SineGroupValid(V{"5\"", "True", "True", "30", ""}));
  EXPECT_FALSE(SineGroupValid(V{"5\"", "False", "False", "30", ""}));
  EXPECT_FALSE(SineGroupValid(V{"5\"", "Yes", "False", "30", ""}));
  // "0" and "-1" are number texts read as false and true, so the second flag picks Compound.
  EXPECT_EQ(SineGroupMode(V{"5\"", "0", "-1"}), SineMode::Compound);
  EXPECT_EQ(SineGroupMode(V{"5\"", "True"}), SineMode::Regular);
  EXPECT_EQ(SineGroupMode(V{"5\""}), std::nullopt);
}

// Each test runs in a folder of its own.
class SineFileRead : public testing::Test {
 protected:
  // The bytes are written raw, with no line-end translation, over the same file each time, so each
  // call replaces what the last one wrote.
  InputFileRead Read(const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return ReadSineFile(path);
  }
  std::filesystem::path path = "set.sin";
};

// Reading stops at the first empty line, and only whole five-line groups count as groups. In the
// second file the first group ends with "15" and becomes a group. The next four lines, cut off by
// the empty line, are kept as partial. Lines may end in CR LF or in LF alone.
TEST_F(SineFileRead, TakesWholeGroupsAndStopsAtAnEmptyLine) {
  InputFileRead r = Read("5\"\r\nTrue\r\nFalse\r\n30\r\n\r\n");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.groups.empty());
  EXPECT_EQ(r.partial, (std::vector<std::string>{"5\"", "True", "False", "30"}));

  r = Read(" 10\" \r\nFalse\r\nTrue\r\n20\r\n15\r\n 2\" \nTrue\nFalse\n45\n\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.groups.size(), 1u);
  EXPECT_EQ(r.groups[0][4], "15");
  EXPECT_EQ(r.partial.size(), 4u);

  // An empty first line ends the read at once, so the lines after it are ignored.
  r = Read("\r\nanything\r\n");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.groups.empty());
  EXPECT_TRUE(r.partial.empty());
}

// A file that ends mid-group with no empty line is CutShort. An invalid group anywhere gives
// BadFirstLine.
TEST_F(SineFileRead, RefusesWhatTheWindowCannotTake) {
  EXPECT_EQ(Read("5\"\r\nTrue\r\nFalse\r\n").status, InputFileRead::Status::CutShort);
  EXPECT_EQ(Read("5\"\r\nYes\r\nFalse\r\n30\r\n\r\n").status, InputFileRead::Status::BadFirstLine);
  EXPECT_EQ(Read("5\"\r\nTrue\r\nTrue\r\n30\r\n20\r\n").status, InputFileRead::Status::BadFirstLine);
  EXPECT_EQ(Read("5\"\r\nFalse\r\n\r\n").status, InputFileRead::Status::BadFirstLine);
  // A good group, then a bad one: the whole file is refused.
  EXPECT_EQ(Read("5\"\r\nFalse\r\nTrue\r\n20\r\n15\r\n5\"\r\nFalse\r\nFalse\r\n20\r\n15\r\n").status,
            InputFileRead::Status::BadFirstLine);
  // Removing the fixture's file makes the next read a FileError.
  std::filesystem::remove(path);
  EXPECT_EQ(ReadSineFile(path).status, InputFileRead::Status::FileError);
}

}  // namespace
}  // namespace corvalen
