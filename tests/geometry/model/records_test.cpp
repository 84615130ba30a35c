#include <gtest/gtest.h>

#include "geometry/model/records.h"

namespace corvalen::geometry {
namespace {

TEST(EntityRecord, CircleColumns) {
  EntityRecord r = CircleRecord(NumberField(3), "2", "-3");
  r.number = 1;
  const std::string text = WriteEntityRecord(r);
  EXPECT_EQ(text.find("Circle"), 98u);
}

}  // namespace
}  // namespace corvalen::geometry
