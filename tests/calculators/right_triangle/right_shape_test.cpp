/*
 * Checks how TrueShape scales a right triangle's legs into a fixed frame measured in twips. The
 * right-angle corner stays at kFrameC, the longer leg fills its side of the frame, and the shorter
 * one is cut back in proportion. When the legs differ, guide segments tie the drawn corners to the
 * frame. Legs equal at three decimals fill the frame, but their guides still follow the unrounded
 * legs. Corners are held to float precision, and when both legs read 0 at three decimals there is
 * no shape. The PrintTo overloads let gtest print points and segments in failure messages.
 */
#include "calculators/right_triangle/right_shape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace corvalen {

// Readable failure messages.
void PrintTo(const TwipPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
// gtest finds PrintTo by argument-dependent lookup, so these overloads sit in corvalen beside the
// point and segment types, outside the anonymous namespace.
void PrintTo(const TwipSegment& s, std::ostream* os) {
  PrintTo(s.from, os);
  *os << "-";
  PrintTo(s.to, os);
}

namespace {

TEST(RightShape, FrameCorners) {
  // In twips y grows downward, so C and A share the bottom edge at y 2750 and B sits 2150 above C;
  // both frame legs span 2150.
  EXPECT_EQ(kFrameC, (TwipPoint{1600, 2750}));
  EXPECT_EQ(kFrameB, (TwipPoint{1600, 600}));
  EXPECT_EQ(kFrameA, (TwipPoint{3750, 2750}));
}

TEST(RightShape, CornersAndGuides) {
  const TwipSegment hypotenuse{kFrameB, kFrameA};
  struct Row {
    const char* what;
    double b;
    double a;
    TwipPoint bCorner;
    TwipPoint aCorner;
    std::vector<TwipSegment> guides;
  };
  // Leg a runs up from C to corner B, and leg b runs right from C to corner A. For "a longer", a =
  // 4 takes the full 2150 and b = 3 gets 2150 × 3 / 4 = 1612.5, putting corner A at x 1600 +
  // 1612.5 = 3212.5. "b longer" mirrors this, with B at y 2750 - 1612.5 = 1137.5. Guides are
  // compared as a vector, so their order counts.
  const Row rows[] = {
      {"a longer", 3, 4, {1600, 600}, {3212.5, 2750}, {hypotenuse, {{3750, 2750}, {3212.5, 2750}}}},
      {"b longer", 4, 3, {1600, 1137.5}, {3750, 2750}, {{{1600, 1137.5}, {1600, 600}}, hypotenuse}},
      {"equal legs", 2.5, 2.5, {1600, 600}, {3750, 2750}, {}},
      // Equal at three decimals: the shape is the frame, the guides follow the
      // unrounded legs.
      {"equal at three decimals", 1.0001, 1.0004, {1600, 600}, {3750, 2750}, {hypotenuse, {kFrameA, kFrameA}}},
      {"equal at three decimals, b longer",
       1.0004,
       1.0001,
       {1600, 600},
       {3750, 2750},
       {{kFrameB, kFrameB}, hypotenuse}},
      // Leg a reads 0 at three decimals: the shape collapses onto the bottom leg.
      {"very flat", 10, 0.0000017453292, {1600, 2750}, {3750, 2750}, {{kFrameC, kFrameB}, hypotenuse}},
      {"only one leg under 0.0005", 0.0004, 0.0006, {1600, 600}, {1600, 2750}, {hypotenuse, {kFrameA, kFrameC}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // TrueShape takes b, the horizontal leg, before a.
    const RightShape s = TrueShape(row.b, row.a);
    ASSERT_TRUE(s.hasShape);
    EXPECT_EQ(s.c, kFrameC);
    EXPECT_EQ(s.b, row.bCorner);
    EXPECT_EQ(s.a, row.aCorner);
    EXPECT_EQ(s.guides, row.guides);
  }
}

TEST(RightShape, CornersAreSinglePrecision) {
  // 2150 / 3 is not a float; the corner holds the float nearest to 1600 + 716.67.
  const RightShape s = TrueShape(1, 3);
  ASSERT_TRUE(s.hasShape);
  // Each side of the comparison is rounded through float, and the next line shows the double sum
  // differs, so together they pin the float rounding.
  EXPECT_EQ(s.a.x, static_cast<double>(static_cast<float>(1600 + 2150.0 / 3)));
  EXPECT_NE(s.a.x, 1600 + 2150.0 / 3);
}

TEST(RightShape, BothLegsUnderHalfAThousandthHaveNoShape) {
  // Every pair has both legs reading 0 at three decimals, one of them with b and a unequal; no
  // shape also means no guides.
  for (auto [b, a] : {std::pair{0.0004, 0.0001}, std::pair{0.0001, 0.0004}, std::pair{0.0002, 0.0002}}) {
    const RightShape s = TrueShape(b, a);
    EXPECT_FALSE(s.hasShape) << b << " " << a;
    EXPECT_TRUE(s.guides.empty());
  }
  EXPECT_TRUE(TrueShape(0.0005, 0.0001).hasShape);  // 0.0005 reads .001
}

}  // namespace
}  // namespace corvalen
