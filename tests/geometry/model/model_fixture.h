// Helpers of the geometry model tests: records laid out by column, the store
// file written and read back, tables compared with the store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geometry/model/store.h"
#include "geometry/model/tables.h"
#include "shell/files/text_file.h"

namespace corvalen::geometry::model_test {

// Texts placed at 1-based columns, blanks between; the columns increase.
inline std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string text;
  for (const auto& [column, part] : parts) {
    EXPECT_LE(text.size(), static_cast<size_t>(column - 1)) << "column " << column;
    text.resize(static_cast<size_t>(column - 1), ' ');
    text += part;
  }
  return text;
}

// Records as the writers lay them out with short fields.
inline std::string CircleAt(int number, const std::string& d, const std::string& x, const std::string& y) {
  return At({{1, " " + std::to_string(number)}, {15, d}, {43, x}, {71, y}, {99, "Circle"}});
}
inline std::string LineAt(int number, const std::string& x1, const std::string& y1, const std::string& x2,
                          const std::string& y2) {
  return At({{1, " " + std::to_string(number)}, {15, x1}, {43, y1}, {71, x2}, {99, y2}, {127, "Line"}});
}
inline std::string PointAt(int number, const std::string& x, const std::string& y) {
  return At({{1, " " + std::to_string(number)}, {15, x}, {43, y}, {71, "Point"}});
}

// A connecting line from (0, 1) to (5, 1) that names its two entities as its
// boxes showed them.
inline std::string LineTangentAt(int number, const std::string& connect, const std::string& to) {
  return At({{1, " " + std::to_string(number)}, {15, " 0"}, {43, " 1"}, {71, " 5"}, {99, " 1"},
             {127, "Line Tangent"}, {141, connect}, {155, to}});
}
// The crossing list item of lines `first` and `second` crossing at (1, 1).
inline std::string ItemOf(int first, int second) {
  auto number = [](int n) {
    std::string t = " " + std::to_string(n);
    if (t.size() < 3) t += ' ';
    return t;
  };
  return number(first) + " , " + number(second) + std::string(15, ' ') + "/ 1\\ 1";
}
// A circle of diameter .5 at (1, -1) in the angle of lines `first` and
// `second`, touching them at (1, 0) and (.5, -2).
inline std::string CircleTangentAt(int number, int first, int second) {
  const std::string item = ItemOf(first, second);
  std::string text = At({{1, " " + std::to_string(number)}, {15, " .5"}, {43, " 1"}, {71, "-1"},
                         {99, "Circle Tangent"}, {127, item}});
  text.resize(((text.size() / 14) + 2) * 14, ' ');
  return text + "# 1$ 0^ .5&-2";
}

inline void PutStore(const std::vector<std::string>& lines) {
  ASSERT_EQ(WriteTextFile("geometry.dat", lines), FileError::None);
}

inline std::vector<std::string> StoreLines() { return ReadTextFile("geometry.dat").lines; }

// The tables hold exactly the store's entities, in order, by `shift`.
inline void ExpectTablesMatchStore(const GeometryStore& store, Shift shift) {
  const Tables expected = LoadTables(StoreLines(), shift, LoadRule::FromZero);
  const Tables& actual = store.tables();
  EXPECT_EQ(actual.CircleData, expected.CircleData);
  EXPECT_EQ(actual.LineData, expected.LineData);
  EXPECT_EQ(actual.PointData, expected.PointData);
}

}  // namespace corvalen::geometry::model_test
