// The start-up: the screen check, the main menu window, its picture and its
// growing region.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "shell/main_menu.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/system.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"

namespace corvalen {
namespace {

// --- Screen height ------------------------------------------------------------

struct ScreenCase {
  // The screen height the start-up is made to see.
  int height;
  // Whether StartUp is expected to return true and go on to show the main menu.
  bool goesOn;
  QStringList message;  // its lines; empty: no message and no beep
};

// Names a failing case by its height alone; the message lines would make the name long.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << "screen height " << c.height; }

class ScreenHeight : public testing::TestWithParam<ScreenCase> {};

// The message hook records the beep count and the visible windows at the moment the message
// appears, so the test can tell what came before it rather than only what happened in all.
TEST_P(ScreenHeight, IsCheckedBeforeAnyWindowShows) {
  const ScreenCase& c = GetParam();
  SetScreenHeightForTests(c.height);
  // Cleared so that a height left over from an earlier start can't satisfy the check that StartUp
  // stored the new height.
  Program().scrHeight = 0;
  // Stays -1 if no message is ever shown, so the beep-order check then fails rather than passes by
  // chance.
  int beepsBeforeMessage = -1;
  QStringList windowsAtMessage;
  test::Messages().onShow = [&](const Message&) {
    beepsBeforeMessage = test::Messages().beeps;
    windowsAtMessage = test::VisibleWindows();
  };

  EXPECT_EQ(StartUp(), c.goesOn);
  test::Settle();

  if (c.message.isEmpty()) {
    EXPECT_TRUE(test::Messages().shown.isEmpty());
    EXPECT_EQ(test::Messages().beeps, 0);
  } else {
    ASSERT_EQ(test::Messages().shown.size(), 1);
    const Message& m = test::Messages().shown.first();
    // Splitting on an optional carriage return lets either line ending match: "A\r\nB" and "A\nB"
    // both give {"A", "B"}.
    EXPECT_EQ(m.text.split(QRegularExpression(QStringLiteral("\r?\n"))), c.message);
    EXPECT_EQ(m.title, QStringLiteral("Corvalen"));
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(beepsBeforeMessage, 1) << "the beep comes before the message";
    EXPECT_EQ(test::Messages().beeps, 1);
    // An empty list here shows the height is checked before any window is shown.
    EXPECT_TRUE(windowsAtMessage.isEmpty()) << windowsAtMessage.join(u',').toStdString();
  }
  if (c.goesOn) {
    EXPECT_EQ(Program().scrHeight, c.height);
    // The trailing "- " is where window titles append their own word, as in "Corvalen 3.0.5-
    // Menu".
    EXPECT_EQ(Program().appTitle, QStringLiteral("Corvalen 3.0.5- "));
    EXPECT_EQ(test::VisibleWindows(), QStringList{QStringLiteral("Form11")});
  } else {
    EXPECT_TRUE(test::VisibleWindows().isEmpty());
    // Loaded gives null, so a refused start never even created the main menu.
    EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form11")), nullptr);
  }
}

const QStringList kWillNotFunction = {QStringLiteral("Corvalen Will Not Function Properly"),
                                      QStringLiteral("In Resolutions Less Than 800 x 600")};
const QStringList kBestViewed = {QStringLiteral("This Program Is Best Viewed"),
                                 QStringLiteral("In Resolutions Greater Than 800 x 600")};

// The cases sit on both sides of each boundary: 480 is the tallest refused screen, 481 the
// shortest that starts with a warning, 599 the tallest warned, and 600 the first that starts
// silently.
INSTANTIATE_TEST_SUITE_P(StartUp, ScreenHeight,
                         testing::Values(ScreenCase{400, false, kWillNotFunction},
                                         ScreenCase{480, false, kWillNotFunction}, ScreenCase{481, true, kBestViewed},
                                         ScreenCase{599, true, kBestViewed}, ScreenCase{600, true, {}},
                                         ScreenCase{1080, true, {}}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           // Gives test names such as Height481.
                           return "Height" + std::to_string(info.param.height);
                         });

// --- The main menu --------------------------------------------------------------

TEST(StartUp, ShowsTheMainMenuCentredWithItsPicture) {
  // Null when the start-up fails or the menu never becomes the active window.
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("Corvalen 3.0.5- Menu"));
  EXPECT_TRUE(test::Messages().shown.isEmpty());
  EXPECT_EQ(test::Messages().beeps, 0);

  const QRect screen = ScreenArea();
  const QRect frame = menu->frameGeometry();
  // A tolerance of one pixel allows for halving an odd width or height.
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
  // Equal minimum and maximum sizes leave the user no way to resize the window.
  EXPECT_EQ(menu->minimumSize(), menu->maximumSize()) << "fixed border";
  EXPECT_FALSE(menu->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(menu->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(menu->windowFlags() & Qt::WindowCloseButtonHint);

  // Every button lies inside the window, in the order the table gives.
  const QStringList order = {"Command1", "Command2", "Command3", "Command4", "Command6",
                             "Command8", "Command7", "Command9", "Command5"};
  // Starting at -1 lets the first button's top, which is at least 0 inside the window, pass; each
  // later button must sit strictly lower.
  int lastTop = -1;
  for (const QString& name : order) {
    auto* b = test::Child<QPushButton>(menu, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    // mapTo gives the button's place in menu coordinates even when it sits inside a nested child.
    const QRect r(b->mapTo(menu, QPoint(0, 0)), b->size());
    EXPECT_TRUE(menu->rect().contains(r)) << name.toStdString();
    EXPECT_GT(r.top(), lastTop) << name.toStdString();
    lastTop = r.top();
    EXPECT_FALSE(b->isDefault()) << name.toStdString();
  }

  // The picture: the triangle and the version climbing down its hypotenuse.
  auto* picture = test::Child<PictureBox>(menu, QStringLiteral("Picture1"));
  ASSERT_NE(picture, nullptr);
  // The start-up leaves the focus on Picture1; the growing-region tests depend on this.
  EXPECT_EQ(QApplication::focusWidget(), picture);
  const auto& lines = picture->Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Coordinates are in the box's own units; ToPixels converts them for the image check below.
  EXPECT_EQ(lines[0].from, QPointF(720, 660));
  EXPECT_EQ(lines[0].to, QPointF(720, 2460));
  EXPECT_EQ(lines[1].to, QPointF(2520, 2460));
  EXPECT_EQ(lines[2].to, QPointF(720, 660));
  for (const auto& l : lines) EXPECT_EQ(l.color, QColor(0, 0, 255));

  struct Piece {
    const char* text;
    double x, y;
    int blue;
    double points;
  };
  // Blue rises by 31 across the five name pieces (31 to 155) and by 51 across the five version
  // pieces (51 to 255).
  const Piece expected[] = {{"C", 144, 525, 31, 25.5},
                            {"O", 84, 1090, 62, 25.5},
                            {"R", 204, 1608, 93, 25.5},
                            {"V", 144, 2100, 124, 25.5},
                            {" A  L  E  N", 600, 2520, 155, 25.5},
                            {" 3", 1100, 300, 51, 28},
                            {".", 1500, 540, 102, 28},
                            {"0", 1800, 840, 153, 28},
                            {".", 2100, 1080, 204, 28},
                            {"5", 2400, 1500, 255, 28}};
  const auto& texts = picture->Texts();
  // Asserted first so the loop below never indexes past either array.
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, QString::fromUtf8(expected[i].text));
    EXPECT_EQ(texts[i].at, QPointF(expected[i].x, expected[i].y));
    EXPECT_EQ(texts[i].color, QColor(0, 0, expected[i].blue));
    EXPECT_TRUE(texts[i].bold);
    EXPECT_DOUBLE_EQ(texts[i].points, expected[i].points);
  }
  // The picture is kept: it is drawn in the box's image, not only recorded.
  const QImage image = picture->Image();
  // Ten pixels above the bottom-left corner lies on the vertical side from (720, 660) to (720,
  // 2460), so that pixel must be blue.
  const QPoint corner = picture->ToPixels({720, 2460}).toPoint();
  EXPECT_EQ(image.pixelColor(corner.x(), corner.y() - 10), QColor(0, 0, 255));
}

// --- The growing region --------------------------------------------------------

// The last of the five circles: from 166 - 5 * 128 to 205 + 5 * 128 on both
// axes of the outer window, 1319 pixels across, centred at (185.5, 185.5).
const QRect kLastCircle(-474, -474, 1319, 1319);

// The window's mask is the last circle, in the window's own pixels.
testing::AssertionResult MaskIsTheLastCircle(QWidget* window) {
  // kLastCircle is in outer-window coordinates; subtracting the offset from the frame's corner to
  // the client area's corner moves it into the window's own pixels, which is what mask uses.
  const QPoint inner = window->geometry().topLeft() - window->frameGeometry().topLeft();
  const QRegion expected(kLastCircle.translated(-inner), QRegion::Ellipse);
  if (window->mask() == expected) return testing::AssertionSuccess();
  // On a mismatch, the mask's bounds and rectangle count help show how far off it is.
  const QRect r = window->mask().boundingRect();
  return testing::AssertionFailure() << "mask bounded by " << r.x() << "," << r.y() << " " << r.width() << "x"
                                     << r.height() << " in " << window->mask().rectCount() << " rectangles";
}

TEST(GrowRegion, EndsWithTheLargestCircle) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  // The start-up gave Picture1 the focus, which grew the region.
  EXPECT_EQ(menu->LastRegion(), kLastCircle);
  EXPECT_TRUE(MaskIsTheLastCircle(menu));

  // Clearing the mask first shows that GrowRegion alone rebuilds it.
  menu->clearMask();
  menu->GrowRegion();
  EXPECT_EQ(menu->LastRegion(), kLastCircle);
  // The centre follows from the rectangle: -474 + 1319 / 2 = 185.5 on each axis.
  EXPECT_EQ(QRectF(menu->LastRegion()).center(), QPointF(185.5, 185.5));
  EXPECT_TRUE(MaskIsTheLastCircle(menu));
  // From the third step on the circle holds the whole window.
  EXPECT_TRUE(menu->mask().contains(menu->rect()));
}

TEST(GrowRegion, RunsAgainOnlyWhenPicture1GainsTheFocusFromAnotherControl) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* picture = test::Child<PictureBox>(menu, QStringLiteral("Picture1"));
  auto* button = test::Child<QPushButton>(menu, QStringLiteral("Command1"));

  // A click while Picture1 already has the focus: no new run.
  menu->clearMask();
  // Picture1 already holds the focus, so the click must leave the cleared mask empty.
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(menu->mask().isEmpty());

  // The focus coming back with the window itself is no new run either.
  Form* other = Windows::Instance().Show(QStringLiteral("Form12"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(other));
  // Focus returns to Picture1 because the window is reactivated, not because it came from another
  // control, so no run follows.
  menu->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
  EXPECT_EQ(QApplication::focusWidget(), picture);
  EXPECT_TRUE(menu->mask().isEmpty());

  // Tab and click from a button: a run each time.
  button->setFocus(Qt::TabFocusReason);
  // Here the focus moves to Picture1 from a button, which must run the growth again.
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(QApplication::focusWidget(), picture);
  EXPECT_TRUE(MaskIsTheLastCircle(menu));

  menu->clearMask();
  button->setFocus(Qt::TabFocusReason);
  // Backtab from Command1 must land on Picture1, so the picture comes just before that button in
  // the tab order.
  QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), picture);
  EXPECT_TRUE(MaskIsTheLastCircle(menu));
}

// --- The keyboard ---------------------------------------------------------------

TEST(MainMenuKeys, EnterPressesTheFocusedButtonAndEscapeDoesNothing) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* polygons = test::Child<QPushButton>(menu, QStringLiteral("Command6"));
  polygons->setFocus(Qt::TabFocusReason);
  QTest::keyClick(polygons, Qt::Key_Escape);
  test::Settle();
  EXPECT_TRUE(menu->isVisible());
  // Escape opened nothing: Form11 is still the only loaded window.
  EXPECT_EQ(Windows::Instance().LoadedNames(), QStringList{QStringLiteral("Form11")});

  QTest::keyClick(polygons, Qt::Key_Return);
  test::Settle();
  // Return pressed Command6, which hides the menu and opens Form16.
  EXPECT_FALSE(menu->isVisible());
  Form* polygon = Windows::Instance().Loaded(QStringLiteral("Form16"));
  ASSERT_NE(polygon, nullptr);
  EXPECT_TRUE(polygon->isVisible());
}

TEST(MainMenuKeys, AltAndTheUnderlinedLetterPressesAButton) {
  Form11* menu = test::StartMainMenu();
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_B, Qt::AltModifier);
  // qWaitFor keeps processing events until Form8 is loaded or it times out, so a window opened
  // later by a queued event is still found.
  ASSERT_TRUE(QTest::qWaitFor([] { return Windows::Instance().Loaded(QStringLiteral("Form8")) != nullptr; }));
  Form* bolt = Windows::Instance().Loaded(QStringLiteral("Form8"));
  EXPECT_TRUE(bolt->isVisible());
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace
}  // namespace corvalen
