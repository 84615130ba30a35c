// A working store in the test's own folder, with helpers to place entities.
#pragma once

#include <gtest/gtest.h>

#include "geometry/model/store.h"
#include "tests/geometry/model/model_fixture.h"

namespace corvalen::geometry {

// Half the default inch view of the canvas.
inline constexpr Shift kShift{2.2375, -1.1958335};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.NewStore()); }

  int Circle(double radius, const char* x, const char* y) { return Added(store.AddCircle(radius, x, y, kShift)); }
  int Line(const char* x1, const char* y1, const char* x2, const char* y2) {
    return Added(store.AddLine(x1, y1, x2, y2, kShift));
  }
  int Point(const char* x, const char* y) { return Added(store.AddPoint(x, y, kShift)); }
  // Points until LastEntNum reaches `last`.
  void PointsUpTo(int last) {
    while (store.LastEntNum() < last) Point("9", "9");
  }

  static std::vector<std::string> StoreLines() { return model_test::StoreLines(); }
  void ExpectTablesMatchStore() const {
    model_test::ExpectTablesMatchStore(store, kShift);
    EXPECT_EQ(store.LastEntNum(), LoadTables(StoreLines(), kShift, LoadRule::FromZero).LastEntNum);
  }

  GeometryStore store;

 private:
  static int Added(const Outcome<int>& n) {
    EXPECT_TRUE(n) << (n ? "" : n.refusal().message);
    return n ? n.value() : 0;
  }
};

}  // namespace corvalen::geometry
