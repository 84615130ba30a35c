// Many circles drawn at once look as the same circles drawn one after the
// other, on the screen and on paper; a line to a far point looks as the same
// line to a near one, and a circle far out as the same circle nearer.
#include "shell/platform/picture_box.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/support/test_env.h"

namespace corvalen::test {
namespace {

struct CirclesCase {
  const char* name;
  int circles;
  PictureBox::LineStyle style;
  int width;
};

void PrintTo(const CirclesCase& c, std::ostream* os) { *os << c.name; }

// The box's drawing again, on paper of three times its resolution.
QImage OnPaper(PictureBox& box) {
  QImage paper(box.size() * 3, QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter p(&paper);
  p.scale(3, 3);
  box.Replay(p);
  return paper;
}

// Two boxes of 241 pixels wide side by side on a window that shows.
struct SideBySide {
  explicit SideBySide(int height) {
    window.resize(520, 260);
    left->setGeometry(0, 0, 241, height);
    right->setGeometry(260, 0, 241, height);
    window.show();
  }
  QWidget window;
  PictureBox* left = new PictureBox(&window);
  PictureBox* right = new PictureBox(&window);
};

// A far figure drawn on the left box and a near one on the right, each box
// cleared, showing -1.2 to 1.2 by -1 to 1 (a hundred pixels a unit), in the
// style: they look alike on the screen and on paper.
void ExpectAlike(SideBySide& boxes, PictureBox::LineStyle style, const std::function<void(PictureBox&)>& far,
                 const std::function<void(PictureBox&)>& near) {
  for (auto [box, draw] : {std::pair{boxes.left, &far}, std::pair{boxes.right, &near}}) {
    box->SetScale(-1.2, 1, 1.2, -1);
    box->Cls();
    box->drawStyle = style;
    (*draw)(*box);
  }
  EXPECT_EQ(boxes.left->Image(), boxes.right->Image());
  EXPECT_EQ(OnPaper(*boxes.left), OnPaper(*boxes.right));
}

class PictureBoxCircles : public testing::TestWithParam<CirclesCase> {};

TEST_P(PictureBoxCircles, LookAsCirclesDrawnOneAfterTheOther) {
  const CirclesCase& c = GetParam();
  SideBySide boxes(241);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxes.window));
  PictureBox* together = boxes.left;
  PictureBox* oneByOne = boxes.right;

  // A circle of holes, the first on top of a dash-dot circle.
  std::vector<QPointF> centres;
  for (int k = 0; k < c.circles; ++k) {
    const double angle = 2 * std::numbers::pi * k / c.circles;
    centres.emplace_back(1806 + 1400 * std::cos(angle), 1806 - 1400 * std::sin(angle));
  }
  for (PictureBox* box : {together, oneByOne}) {
    box->Cls();
    box->drawStyle = PictureBox::LineStyle::DashDot;
    box->Circle(1806, 1806, 1400, QColor(0, 0, 255));
    box->drawStyle = c.style;
    box->drawWidth = c.width;
  }
  together->Circles(centres, 100, Qt::black);
  for (const QPointF& centre : centres) oneByOne->Circle(centre.x(), centre.y(), 100, Qt::black);

  EXPECT_EQ(together->Image(), oneByOne->Image());
  EXPECT_EQ(together->Circles().size(), oneByOne->Circles().size());
  EXPECT_EQ(together->Circles().back().centre, oneByOne->Circles().back().centre);
  EXPECT_EQ(QPointF(together->currentX, together->currentY), QPointF(oneByOne->currentX, oneByOne->currentY));
  EXPECT_EQ(OnPaper(*together), OnPaper(*oneByOne));
}

INSTANTIATE_TEST_SUITE_P(
    Circles, PictureBoxCircles,
    testing::Values(CirclesCase{"TheMostHolesOfABoltCircle", 32767, PictureBox::LineStyle::Solid, 1},
                    CirclesCase{"AFewHundred", 360, PictureBox::LineStyle::Solid, 1},
                    CirclesCase{"DashedAndDotted", 5000, PictureBox::LineStyle::DashDot, 1},
                    CirclesCase{"TwoPixelsWide", 5000, PictureBox::LineStyle::Solid, 2}),
    [](const testing::TestParamInfo<CirclesCase>& info) { return std::string(info.param.name); });

// A line whose ends lie far beyond the box, millions of millions of pixels
// out, shows on the screen and on paper as the same line drawn to a point of
// it just beyond the box: where it lies, pixel for pixel.
TEST(PictureBoxLines, ALineToAFarPointLooksAsTheSameLineToANearOne) {
  struct Pair {
    const char* name;
    PictureBox::LineStyle style;
    double far[4], near[4];
  };
  // The box shows -1.2 to 1.2 by -1 to 1, a hundred pixels a unit; the near
  // ends lie a few pixels beyond its edges.
  const Pair pairs[] = {
      {"from the centre to 1E+15", PictureBox::LineStyle::Solid, {0, 0, 1e15, -1e15}, {0, 0, 1.0625, -1.0625}},
      {"from 1E+20 to the centre", PictureBox::LineStyle::Solid, {-1e20, -2.5e19, 0, 0}, {-1.25, -.3125, 0, 0}},
      {"across, both ends far",
       PictureBox::LineStyle::Solid,
       {-3e14, -1e14, 6e14, 2e14},
       {-1.3125, -.4375, 1.3125, .4375}},
      {"across, steep", PictureBox::LineStyle::Solid, {-1e14, 7e14, 1e14, -7e14}, {-.15625, 1.09375, .15625, -1.09375}},
      {"level", PictureBox::LineStyle::Solid, {-1e20, .25, 1e20, .25}, {-1.25, .25, 1.25, .25}},
      {"dash-dot-dot, from the centre", PictureBox::LineStyle::DashDotDot, {0, 0, 3e15, 1e15}, {0, 0, 1.3125, .4375}},
  };
  SideBySide boxes(201);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxes.window));
  const auto line = [](const double* ends) {
    return [ends](PictureBox& box) { box.Line(ends[0], ends[1], ends[2], ends[3], QColor(0, 0, 255)); };
  };
  for (const Pair& c : pairs) {
    SCOPED_TRACE(c.name);
    ExpectAlike(boxes, c.style, line(c.far), line(c.near));
    // The record keeps the whole line.
    ASSERT_EQ(boxes.left->Lines().size(), 1u);
    EXPECT_EQ(boxes.left->Lines()[0].to, QPointF(c.far[2], c.far[3]));
  }
}

// A circle whose centre lies 1E+20 out or more, held as two numbers each
// way where one double can't hold it, shows on the screen and on paper as
// the same circle whose centre lies 1E+6 out (or 5E+8, where the outline
// bends by less than a millionth of a pixel over the box): where it passes
// the box, pixel for pixel, dashed alike where it is dashed. An upright one
// shows as an upright line.
TEST(PictureBoxFarCircles, LookAsTheSameCirclesNearer) {
  struct Pair {
    const char* name;
    PictureBox::LineStyle style;
    ScalePoint far;
    double farRadius;
    std::function<void(PictureBox&)> near;
  };
  const QColor blue(0, 0, 255);
  const Pair pairs[] = {
      {"upright, its centre 1E+20 right", PictureBox::LineStyle::Solid, {SumOf(1e20, .25), {0}}, 1e20,
       [&](PictureBox& box) { box.Circle(1e6 + .25, 0, 1e6, blue); }},
      {"upright, its centre 1E+29 left", PictureBox::LineStyle::Solid, {SumOf(-1e29, .25), {.5}}, 1e29,
       [&](PictureBox& box) { box.Circle(-1e6 + .25, .5, 1e6, blue); }},
      {"upright, as a line", PictureBox::LineStyle::Solid, {SumOf(1e20, .25), {0}}, 1e20,
       [&](PictureBox& box) { box.Line(.25, -1.2, .25, 1.2, blue); }},
      {"aslant, its centre 5E+20 out", PictureBox::LineStyle::Solid, {{3e20}, {4e20}}, 5e20,
       [&](PictureBox& box) { box.Circle(3e8, 4e8, 5e8, blue); }},
      {"aslant, dash-dot", PictureBox::LineStyle::DashDot, {{3e20}, {4e20}}, 5e20,
       [&](PictureBox& box) { box.Circle(3e8, 4e8, 5e8, blue); }},
  };
  SideBySide boxes(201);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxes.window));
  for (const Pair& c : pairs) {
    SCOPED_TRACE(c.name);
    ExpectAlike(boxes, c.style, [&](PictureBox& box) { box.Circle(c.far, c.farRadius, blue); }, c.near);
    // Drawn across the box.
    const QImage image = boxes.left->Image();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) drawn += image.pixelColor(x, y) == blue;
    EXPECT_GT(drawn, 100);
    // The record keeps the whole circle.
    ASSERT_EQ(boxes.left->Circles().size(), 1u);
    EXPECT_EQ(boxes.left->Circles()[0].radius, c.farRadius);
  }
}

}  // namespace
}  // namespace corvalen::test
