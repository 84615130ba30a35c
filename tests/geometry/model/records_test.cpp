/*
 * Checks the fixed-column entity record. WriteEntityRecord lays a record's number, fields, kind
 * words and tails at set columns. TypedField decides what text a typed field is written as.
 * ReadEntityRecord turns a line back into a number, kind flags and four numeric fields. Expected
 * lines are built with At, so each case reads as a column map, and the last test ties writer and
 * reader together over many values.
 */
#include <gtest/gtest.h>

#include "geometry/model/records.h"
#include "model_fixture.h"

namespace corvalen::geometry {
namespace {

using model_test::At;

// The record builders leave the entity number unset; this sets it on the copy it was given, so
// each case stays one expression.
EntityRecord Numbered(EntityRecord r, int number) {
  r.number = number;
  return r;
}

struct WriteCase {
  const char* what;
  EntityRecord record;
  std::string expected;
};

// Fields start at columns 15, 43, 71, 99 and 127, 28 apart, with line tangent references at 141
// and 155. A last coordinate of 14 characters pushes the kind word from 71 to 85, one 14-column
// zone. A coordinate of 13 leaves it at 71, and a long first field moves nothing.
TEST(EntityRecord, WrittenColumnForColumn) {
  // The crossing list item kept by a circle tangent. It runs from column 127 to 158, and the
  // tangent-point numbers 1, 0, .5 and -2 are expected after it at column 183.
  const std::string item = " 1  ,  12               / 1.5\\-2";
  const WriteCase cases[] = {
      {"circle", Numbered(CircleRecord(NumberField(3), "2", "-3"), 1),
       At({{1, " 1"}, {15, " 3"}, {43, "2"}, {71, "-3"}, {99, "Circle"}})},
      {"line", Numbered(LineRecord("0", "0", "2.5", "-.5"), 2),
       At({{1, " 2"}, {15, "0"}, {43, "0"}, {71, "2.5"}, {99, "-.5"}, {127, "Line"}})},
      {"point", Numbered(PointRecord("-.5", "1.50"), 3), At({{1, " 3"}, {15, "-.5"}, {43, "1.50"}, {71, "Point"}})},
      {"line tangent", Numbered(LineTangentRecord(" 1", " 2", " 3", " 4", " 3", " 12"), 14),
       At({{1, " 14"}, {15, " 1"}, {43, " 2"}, {71, " 3"}, {99, " 4"}, {127, "Line Tangent"}, {141, " 3"},
           {155, " 12"}})},
      {"circle tangent", Numbered(CircleTangentRecord(" .5", " 1", "-1", item, 1, 0, .5, -2), 15),
       At({{1, " 15"}, {15, " .5"}, {43, " 1"}, {71, "-1"}, {99, "Circle Tangent"}, {127, item},
           {183, "# 1$ 0^ .5&-2"}})},
      {"three-digit number", Numbered(PointRecord(" 1", " 2"), 104),
       At({{1, " 104"}, {15, " 1"}, {43, " 2"}, {71, "Point"}})},
      {"last field of 13 characters stays", Numbered(PointRecord("1", "-1.2345678901"), 5),
       At({{1, " 5"}, {15, "1"}, {43, "-1.2345678901"}, {71, "Point"}})},
      {"last field of 14 characters pushes the kind word a zone", Numbered(PointRecord("1", "-1.23456789012"), 5),
       At({{1, " 5"}, {15, "1"}, {43, "-1.23456789012"}, {85, "Point"}})},
      {"first field of 14 characters keeps the fixed columns",
       Numbered(CircleRecord(NumberField(1.23456789012), "1", "1"), 6),
       At({{1, " 6"}, {15, " 1.23456789012"}, {43, "1"}, {71, "1"}, {99, "Circle"}})},
      {"a coordinate of 26 characters stands as typed", Numbered(PointRecord(std::string(26, '1'), "2"), 7),
       At({{1, " 7"}, {15, std::string(26, '1')}, {43, "2"}, {71, "Point"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteEntityRecord(c.record), c.expected) << c.what;
}

// A typed text that reads back as the same number is written as typed. Otherwise the number read
// from it is written in the writer's own form, with a leading blank when positive. The
// 28-character run of nines becomes -1E+27, and "3,4" keeps only the 3.
TEST(EntityRecord, TypedTextsTheReaderCannotTakeBackAreWrittenAsNumbers) {
  EXPECT_EQ(TypedField("1.50"), "1.50");
  EXPECT_EQ(TypedField("-.5"), "-.5");
  EXPECT_EQ(TypedField(""), "");
  // Over 26 characters: more than the reader takes back.
  EXPECT_EQ(TypedField("1." + std::string(30, '0') + "1"), " 1");
  EXPECT_EQ(TypedField("-" + std::string(27, '9')), "-1E+27");
  // A text holding more than a number would change the record's kind.
  EXPECT_EQ(TypedField("2 Line"), " 2");
  EXPECT_EQ(TypedField("3,4"), " 3");
}

// Lines that are not records read as number 0 with every flag false. A number past 32767 reads as
// -1 while the kind and fields are still taken. A circle tangent sets both circle and tangent.
TEST(EntityRecord, ReadBack) {
  struct ReadCase {
    const char* what;
    std::string text;
    int number;
    bool circle, line, point, tangent;
    std::array<double, 4> field;
  };
  const std::string item = " 1  ,  12               / 1.5\\-2";
  const ReadCase cases[] = {
      {"circle", model_test::CircleAt(1, " 3", "2", "-3"), 1, true, false, false, false, {3, 2, -3, 0}},
      {"line", model_test::LineAt(2, "0", "0", "2.5", "-.5"), 2, false, true, false, false, {0, 0, 2.5, -.5}},
      {"point, minus point five", model_test::PointAt(104, "-.5", "1.50"), 104, false, false, true, false,
       {-.5, 1.5, 0, 0}},
      {"line tangent",
       At({{1, " 14"}, {15, " 1"}, {43, " 2"}, {71, " 3"}, {99, " 4"}, {127, "Line Tangent"}, {141, " 3"},
           {155, " 12"}}),
       14, false, true, false, true, {1, 2, 3, 4}},
      {"circle tangent",
       At({{1, " 15"}, {15, " .5"}, {43, " 1"}, {71, "-1"}, {99, "Circle Tangent"}, {127, item},
           {183, "# 1$ 0^ .5&-2"}}),
       15, true, false, false, true, {.5, 1, -1, 0}},
      {"pushed kind word", At({{1, " 5"}, {15, "1"}, {43, "-1.23456789012"}, {85, "Point"}}), 5, false, false, true,
       false, {1, -1.23456789012, 0, 0}},
      {"fields of 26 characters",
       At({{1, " 7"}, {15, std::string(26, '1')}, {43, "-" + std::string(25, '2')}, {71, "Point"}}), 7, false, false,
       true, false, {1.1111111111111111e25, -2.2222222222222222e24, 0, 0}},
      {"a kind word before column 14 is none", "Circle Line Point", 0, false, false, false, false, {0, 0, 0, 0}},
      {"empty line", "", 0, false, false, false, false, {0, 0, 0, 0}},
      {"number beyond 32767", model_test::PointAt(32768, "1", "1"), -1, false, false, true, false, {1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    const RecordFields r = ReadEntityRecord(c.text);
    EXPECT_EQ(r.number, c.number) << c.what;
    EXPECT_EQ(r.circle, c.circle) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what;
    EXPECT_EQ(r.point, c.point) << c.what;
    EXPECT_EQ(r.tangent, c.tangent) << c.what;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which the 26-character fields need,
    // since their digits run past a double's precision.
    for (size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(r.field[k], c.field[k]) << c.what << " field " << k + 1;
  }
}

// Each of the 81 ordered pairs becomes a line (a, b, -a, -b) numbered 32767, the highest number
// that reads back. Values are compared as NumberField text, so writing and reading must keep the
// written digits, not every bit.
TEST(EntityRecord, EveryWrittenRecordReadsBackItsValues) {
  const double values[] = {0, .5, -.5, 1.5, -2, 12345.678901234, 1e-5, -1.23456789012345e15, 1e20};
  for (double a : values) {
    for (double b : values) {
      EntityRecord r = LineRecord(NumberField(a), NumberField(b), NumberField(-a), NumberField(-b));
      r.number = 32767;
      const RecordFields f = ReadEntityRecord(WriteEntityRecord(r));
      EXPECT_EQ(f.number, 32767);
      EXPECT_TRUE(f.line && f.IsEntity());
      EXPECT_EQ(NumberField(f.field[0]), NumberField(a));
      EXPECT_EQ(NumberField(f.field[1]), NumberField(b));
      EXPECT_EQ(NumberField(f.field[2]), NumberField(-a));
      EXPECT_EQ(NumberField(f.field[3]), NumberField(-b));
    }
  }
}

}  // namespace
}  // namespace corvalen::geometry
