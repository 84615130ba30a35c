// Polygon files: the seven lines written and the judge of a file read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calculators/polygon/polygon_file.h"

namespace corvalen {
namespace {

// The seven lines are the count, five truth values written "True" or "False", and the dimension;
// the result kind takes the second or third line and the flat-and-corner kind the sixth.
TEST(PolygonFile, SevenLinesInTheFileOrder) {
  PolygonFileInputs in;
  in.sides = "6";
  in.inscribed = true;
  in.acrossFlats = true;
  in.dimension = "1.5";
  EXPECT_EQ(PolygonFileLines(in),
            (std::vector<std::string>{"6", "True", "False", "True", "False", "False", "1.5"}));
  in.inscribed = false;
  in.circumscribed = true;
  in.acrossFlats = false;
  in.flatAndCorner = true;
  EXPECT_EQ(PolygonFileLines(in),
            (std::vector<std::string>{"6", "False", "True", "False", "False", "True", "1.5"}));
}

// TruthValue accepts the words in any case, and numbers, nonzero being true, even with spaces
// around; anything else, including empty text, gives nullopt.
TEST(PolygonFile, TruthValuesAndCounts) {
  EXPECT_EQ(TruthValue("True"), true);
  EXPECT_EQ(TruthValue("FALSE"), false);
  EXPECT_EQ(TruthValue("-1"), true);
  EXPECT_EQ(TruthValue("0"), false);
  EXPECT_EQ(TruthValue(" 2.5 "), true);
  EXPECT_EQ(TruthValue("Yes"), std::nullopt);
  EXPECT_EQ(TruthValue(""), std::nullopt);
  EXPECT_EQ(TruthValue("1x"), std::nullopt);
  EXPECT_EQ(TruthValue("."), std::nullopt);

  // A valid count is a whole number from 3 to 36, with any number of leading zeros; signs,
  // decimals, words and a value too large for any integer are all refused.
  for (const char* good : {"3", "6", "36", "06", "008", "0012", "000000000000000000000036"})
    EXPECT_TRUE(PolygonSidesLineValid(good)) << good;
  for (const char* bad : {"2", "37", "40", "0", "000", "", "6.5", "-6", "six", "100", "0037", "99999999999999999999"})
    EXPECT_FALSE(PolygonSidesLineValid(bad)) << bad;
  // The count as its number.
  EXPECT_EQ(SidesText("008"), "8");
  EXPECT_EQ(SidesText("0012"), "12");
  EXPECT_EQ(SidesText("000"), "0");
  EXPECT_EQ(SidesText("12"), "12");
  EXPECT_EQ(SidesText(""), "");
  EXPECT_EQ(SidesText("0x"), "0x");
}

class PolygonFileRead : public testing::Test {
 protected:
  // Written in binary so "\r\n" and "\n" reach the reader byte for byte on every platform.
  InputFileRead Read(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    return ReadPolygonFile(path_);
  }
  // In the test's own folder.
  const std::filesystem::path path_ = "polygon.pgf";
};

TEST_F(PolygonFileRead, GoodFilesAndTheirGroups) {
  InputFileRead r = Read("6\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1.5\r\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.groups.size(), 1u);
  // The seventh line of a group, index 6, is the dimension text as read.
  EXPECT_EQ(r.groups[0][6], "1.5");

  // Two groups; numbers as truth values; LF line ends.
  r = Read("6\nTrue\nFalse\nTrue\nFalse\nFalse\n1.5\n5\n0\n-1\n0\n0\n1\n2\n");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.groups.size(), 2u);

  // An empty line ends the reading: the lines before it are kept.
  r = Read("5\r\nTrue\r\nFalse\r\n\r\nwhatever\r\n");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.groups.empty());
  EXPECT_EQ(r.partial, (std::vector<std::string>{"5", "True", "False"}));

  // An empty file reads as good with neither groups nor partial lines.
  r = Read("");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.groups.empty());
  EXPECT_TRUE(r.partial.empty());
}

// Any bad line or short group refuses the whole file, even after a good group, and every content
// fault is reported as BadFirstLine; each refusal has a message.
TEST_F(PolygonFileRead, BadFilesAreRefusedWhole) {
  struct Row {
    const char* what;
    const char* bytes;
    InputFileRead::Status status;
  } rows[] = {
      {"three lines", "6\r\nTrue\r\nFalse\r\n", InputFileRead::Status::CutShort},
      {"a second group cut short", "6\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n6\r\n",
       InputFileRead::Status::CutShort},
      {"40 sides", "40\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"2 sides", "2\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"no truth value", "6\r\nTrue\r\nMaybe\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"no result kind", "6\r\nFalse\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"two result kinds", "6\r\nTrue\r\nTrue\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"no dimension kind", "6\r\nTrue\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"two dimension kinds", "6\r\nTrue\r\nFalse\r\nTrue\r\nTrue\r\nFalse\r\n1\r\n", InputFileRead::Status::BadFirstLine},
      {"two selected before an empty line", "6\r\nTrue\r\nTrue\r\n\r\n", InputFileRead::Status::BadFirstLine},
      {"a bad line in the second group",
       "6\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\n1\r\n6\r\nTrue\r\nFalse\r\nTrue\r\nno\r\nFalse\r\n1\r\n",
       InputFileRead::Status::BadFirstLine},
  };
  for (const Row& r : rows) {
    const InputFileRead read = Read(r.bytes);
    EXPECT_EQ(read.status, r.status) << r.what;
    EXPECT_TRUE(read.groups.empty()) << r.what;
    EXPECT_FALSE(InputFileMessage(read, "x.pgf").empty()) << r.what;
  }
  // A file that cannot be opened is reported as FileError.
  EXPECT_EQ(ReadPolygonFile(path_.string() + "-missing").status, InputFileRead::Status::FileError);
}

}  // namespace
}  // namespace corvalen
