// Many circles drawn at once look as the same circles drawn one after the
// other, on the screen and on paper.
#include "shell/platform/picture_box.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <cmath>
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

class PictureBoxCircles : public testing::TestWithParam<CirclesCase> {};

TEST_P(PictureBoxCircles, LookAsCirclesDrawnOneAfterTheOther) {
  const CirclesCase& c = GetParam();
  QWidget window;
  window.resize(520, 260);
  auto* together = new PictureBox(&window);
  auto* oneByOne = new PictureBox(&window);
  together->setGeometry(0, 0, 241, 241);
  oneByOne->setGeometry(260, 0, 241, 241);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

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

}  // namespace
}  // namespace corvalen::test
