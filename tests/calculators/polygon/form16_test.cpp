// The polygon window: its controls, the outline and the dimension options,
// the calculation with its figure and panes, the keys of its boxes.
#include <QMenu>
#include <cmath>

#include "shell/conventions/number_text.h"
#include "tests/calculators/polygon/form16_fixture.h"
#include "tests/support/text_entry.h"

namespace corvalen::test {
namespace {

// The colour the result circle must have; it is compared exactly, not within kNear.
const QColor kBlack(0, 0, 0);
// Since atan(1) is π/4, four times it gives π without relying on a library constant.
const double kPi = 4 * std::atan(1.0);
// Converts degrees to radians, e.g. Deg(30) = 30 × π / 180 ≈ 0.5236, for the closed forms below.
double Deg(double d) { return d * kPi / 180; }
// Formats the expected value through PatternText with the same kind of pattern (".0000", ".00000")
// the boxes and panes show, so expectations match digit for digit rather than within a tolerance.
QString Pattern(double v, const char* pattern) { return QString::fromStdString(PatternText(v, pattern)); }
// Tolerance, in figure drawing units, for coordinates computed with cos and tan.
constexpr double kNear = 0.01;

// The defaults are a hexagon with option 4 and option 1 checked: six blue lines, no circle, empty
// boxes and hidden panes until a calculation.
TEST_F(Form16Test, LoadsWithItsDefaultsAndMenus) {
  Open();
  EXPECT_EQ(form->windowTitle(), kPolygonTitle);
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
  // Asserted rather than expected because itemText(33) below would read past the list otherwise;
  // 34 items are the counts 3 through 36.
  ASSERT_EQ(Sides()->count(), 34);
  EXPECT_EQ(Sides()->itemText(0), QStringLiteral("3"));
  EXPECT_EQ(Sides()->itemText(33), QStringLiteral("36"));
  EXPECT_TRUE(Option(4)->isChecked());
  EXPECT_TRUE(Option(1)->isChecked());
  // With an even count option 2 is disabled; the outline test shows odd counts disable option 1
  // instead.
  EXPECT_FALSE(Option(2)->isEnabled());
  EXPECT_TRUE(Option(1)->isEnabled());
  EXPECT_TRUE(Option(3)->isEnabled());
  EXPECT_EQ(Outline().size(), 6);
  EXPECT_TRUE(Figure()->Circles().empty());
  EXPECT_TRUE(Dimension()->text().isEmpty());
  EXPECT_TRUE(Result().isEmpty());
  EXPECT_TRUE(Box(form, "Text2")->isReadOnly());
  EXPECT_EQ(Panes(), QStringList(3, QStringLiteral("(hidden)")));
  EXPECT_EQ(Find<QPushButton>(form, "Command1")->text(), QStringLiteral("&Calculate!"));

  // Each row pairs a menu action's object name with its caption and shortcut; an empty
  // QKeySequence means the item has no shortcut.
  struct ItemRow {
    const char* name;
    const char* caption;
    QKeySequence key;
  } items[] = {
      {"OpenFile", "Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"SaveFileAs", "Save As", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Print", "Print Window", QKeySequence(Qt::CTRL | Qt::Key_W)},
      {"ExitPgm", "Exit", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"Paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"RIght", "Right Triangles", QKeySequence(Qt::Key_F2)},
      {"Oblique", "Oblique Triangles", QKeySequence(Qt::Key_F3)},
      {"Bolt", "Bolt Circles", QKeySequence(Qt::Key_F4)},
      {"Sine", "Sine Plates", QKeySequence(Qt::Key_F5)},
      {"Geometry", "Geometry", QKeySequence(Qt::Key_F7)},
      {"SpdFd", "Speeds + Feeds", QKeySequence(Qt::Key_F8)},
      {"Menu", "Menu", QKeySequence(Qt::Key_F9)},
      {"WinCalc", "Windows Calculator", QKeySequence(Qt::Key_F1)},
      {"Convert", "Convert", QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {"Inch2", "Inches To", QKeySequence()},
      {"Inch2MM", "Millimeters", QKeySequence(Qt::CTRL | Qt::Key_M)},
      {"Mill2", "Millimeters To", QKeySequence()},
      {"MM2Inch", "Inches", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {"About", "About", QKeySequence(Qt::Key_F12)},
  };
  for (const ItemRow& r : items) {
    QAction* a = Item(form, r.name);
    // An ASSERT here returns from the whole test, so a missing action stops the checks of every
    // later row too.
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_EQ(a->text(), QString::fromLatin1(r.caption)) << r.name;
    EXPECT_EQ(a->shortcut(), r.key) << r.name;
    EXPECT_TRUE(a->isEnabled()) << r.name;
  }
  // The Edit menu holds Copy and Paste alone; Print is an item of the File
  // menu.
  EXPECT_EQ(form->MenuNamed(QStringLiteral("Edit"))->actions().size(), 2);
  // Six actions in File against two in Edit; Print is counted in File.
  EXPECT_EQ(form->MenuNamed(QStringLiteral("File"))->actions().size(), 6);
  // The window offers no item of that name.
  EXPECT_EQ(form->Item(QStringLiteral("Poly")), nullptr);
}

// The Part's cases against the closed forms, in inches, then after each unit
// command.
TEST_F(Form16Test, TheResultOfEachKindInInchesAndMillimeters) {
  Open();
  const double c30 = std::cos(Deg(30)), t30 = std::tan(Deg(30));
  const double s60 = std::sin(Deg(60)), t60 = std::tan(Deg(60));
  // One case: the count, the result option, the dimension option and the typed dimension, with the
  // expected diameter, the side length and the count as a number for the area and perimeter.
  struct Row {
    const char* sides;
    int result, dimension;
    double d;
    double diameter, side, n;
    double apothem;  // of the polygon of that side
  } rows[] = {
      // Hexagon across flats: D / cos 30 and D; side D tan 30.
      {"6", 4, 1, 1, 1 / c30, t30, 6, 0.5},
      {"6", 5, 1, 1, 1, t30, 6, 0.5},
      // Triangle from a flat to its corner: 4D/3 and 2D/3; side 2D tan 30.
      {"3", 4, 2, 3, 4.0, 2 * 3 * t30, 3, 1},
      {"3", 5, 2, 3, 2.0, 2 * 3 * t30, 3, 1},
      // Triangle across one flat: D / sin 60 and D / tan 60.
      {"3", 4, 3, 1, 1 / s60, 1, 3, 0.5 / t60},
      {"3", 5, 3, 1, 1 / t60, 1, 3, 0.5 / t60},
      // Pentagon from a flat to its corner: 2D / (1 + cos 36).
      {"5", 4, 2, 2, 4 / (1 + std::cos(Deg(36))), 4 * std::tan(Deg(18)), 5, 2 / (1 + std::cos(Deg(36))) * std::cos(Deg(36))},
  };
  // Each row is solved from whatever state the previous row and its unit commands left, so the
  // typed dimension and the options are always set afresh by Solve.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.sides << " sides, option " << r.dimension << ", option " << r.result);
    Solve(QString::fromLatin1(r.sides), r.result, r.dimension, QString::number(r.d));
    // Area is perimeter times apothem over two: for the hexagon, 6 × 0.57735 / 2 × 0.5 = 0.86603.
    const double area = r.n * r.side / 2 * r.apothem;
    // Builds the three expected pane texts with lengths scaled by k and the area by k², since one
    // inch is 25.4 mm and an area goes as the square.
    auto panes = [&](double k, const QString& unit) {
      return QStringList{QStringLiteral("Polygon Area= ") + Pattern(area * k * k, ".00000") + unit,
                         QStringLiteral("Polygon Perimeter= ") + Pattern(r.n * r.side * k, ".00000") + unit,
                         QStringLiteral("Polygon Line Segment Length= ") + Pattern(r.side * k, ".00000") + unit};
    };
    // The result box shows the diameter to four places, e.g. 1 / cos 30 = 1.15470 as "1.1547".
    EXPECT_EQ(Result(), Pattern(r.diameter, ".0000"));
    // No unit text is expected in the panes until a unit command has been given.
    EXPECT_EQ(Panes(), panes(1, QString()));
    EXPECT_EQ(form->windowTitle(), kPolygonTitle);

    // Ctrl+M rewrites the typed dimension in millimetres to fifteen places and shows the result
    // and panes in millimetres with " MM ".
    PressKey(form, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Dimension()->text(), Pattern(r.d * 25.4, ".000000000000000"));
    EXPECT_EQ(Result(), Pattern(r.diameter * 25.4, ".0000"));
    EXPECT_EQ(Panes(), panes(25.4, QStringLiteral(" MM ")));

    PressKey(form, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(LeadingNumber(Dimension()->text().toStdString()), r.d);
    EXPECT_EQ(Result(), Pattern(r.diameter, ".0000"));
    EXPECT_EQ(Panes(), panes(1, QStringLiteral(" In ")));
  }
  // No row, in any unit, may raise a message.
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
}

TEST_F(Form16Test, TheWorkedHexagonAndTriangles) {
  Open();
  // Hexagon, option 4, across flats, D = 1: 1 / cos 30 = 1.1547; side tan 30 = .57735, perimeter 6
  // × .57735 = 3.46410, area .86603.
  Solve("6", 4, 1, "1");
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));
  EXPECT_EQ(Panes(), (QStringList{"Polygon Area= .86603", "Polygon Perimeter= 3.46410",
                                  "Polygon Line Segment Length= .57735"}));
  // With a dimension already typed, choosing option 5 recalculates at once: across flats it equals
  // D, "1.0000".
  Select(5);
  EXPECT_EQ(Result(), QStringLiteral("1.0000")) << "an option click recalculates";
  // Triangle, option 5, across one flat, D = 1: 1 / tan 60 = .57735 shown as ".5774"; side 1,
  // perimeter 3, area 3 × 1 / 2 × .28868 = .43301.
  Solve("3", 5, 3, "1");
  EXPECT_EQ(Result(), QStringLiteral(".5774"));
  EXPECT_EQ(Panes(), (QStringList{"Polygon Area= .43301", "Polygon Perimeter= 3.00000",
                                  "Polygon Line Segment Length= 1.00000"}));
  // The result box has the focus: the box of Copy. The result the program
  // wrote is not selected, so no highlight is printed with the window.
  Settle();
  EXPECT_TRUE(Box(form, "Text2")->hasFocus());
  EXPECT_FALSE(Box(form, "Text2")->hasSelectedText());
  // The shared program state records the result box as the focused box, which the Copy command
  // relies on.
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text2"));
  // Paste is off while the read-only result box holds the focus.
  EXPECT_FALSE(Item(form, "Paste")->isEnabled());
  // The user's Tab into it selects it, as into any box.
  QTest::keyClick(Box(form, "Text2"), Qt::Key_Backtab);
  QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(Box(form, "Text2")->hasFocus());
  EXPECT_EQ(Box(form, "Text2")->selectedText(), QStringLiteral(".5774"));
}

TEST_F(Form16Test, TheOutlineAndTheDimensionOptionsFollowTheCount) {
  Open();
  // The outline is drawn on a circle of radius 1200 around (1842, 1842); c30 ≈ 1039.23 is the
  // horizontal offset of a corner 30 degrees below or above the centre line.
  const double c30 = 1200 * std::cos(Deg(30));
  // A triangle has its first corner straight above the centre, at y = 1842 − 1200 = 642, and the
  // other two at y = 1842 + 600 = 2442, left and right by c30.
  Pick(QStringLiteral("3"));
  auto three = Outline();
  ASSERT_EQ(three.size(), 3);
  EXPECT_NEAR(three[0].from.x(), 1842, kNear);
  EXPECT_NEAR(three[0].from.y(), 642, kNear);
  EXPECT_NEAR(three[0].to.x(), 1842 - c30, kNear);
  EXPECT_NEAR(three[0].to.y(), 2442, kNear);
  EXPECT_NEAR(three[1].to.x(), 1842 + c30, kNear);
  EXPECT_NEAR(three[1].to.y(), 2442, kNear);
  EXPECT_TRUE(Dimension()->hasFocus()) << "a count picked from the list sends the focus to the dimension";

  Pick(QStringLiteral("4"));
  // A square's corners sit at 45 degrees, each 1200 × cos 45 ≈ 848.53 from the centre on both
  // axes.
  const double c45 = 1200 * std::cos(Deg(45));
  ASSERT_EQ(Outline().size(), 4);
  for (const auto& l : Outline()) {
    EXPECT_NEAR(std::fabs(l.to.x() - 1842), c45, kNear);
    EXPECT_NEAR(std::fabs(l.to.y() - 1842), c45, kNear);
  }

  // A hexagon has corners at the top (642) and bottom (3042 = 1842 + 1200), so its sides 2 and 5
  // are vertical at x = 1842 ∓ c30.
  Pick(QStringLiteral("6"));
  ASSERT_EQ(Outline().size(), 6);
  EXPECT_NEAR(Outline()[0].to.y(), 642, kNear);
  EXPECT_NEAR(Outline()[3].to.y(), 3042, kNear);
  EXPECT_NEAR(Outline()[2].from.x(), 1842 - c30, kNear);
  EXPECT_NEAR(Outline()[2].to.x(), 1842 - c30, kNear);
  EXPECT_NEAR(Outline()[5].from.x(), 1842 + c30, kNear);
  EXPECT_NEAR(Outline()[5].to.x(), 1842 + c30, kNear);

  // 6 to 5 with "Across Flats": the corner dimension comes in its place, and
  // back.
  ASSERT_TRUE(Option(1)->isChecked());
  // An odd count disables option 1; if it was checked, option 2 is checked in its place, and an
  // even count reverses the swap.
  Pick(QStringLiteral("5"));
  EXPECT_TRUE(Option(2)->isChecked());
  EXPECT_TRUE(Option(2)->isEnabled());
  EXPECT_FALSE(Option(1)->isChecked());
  EXPECT_FALSE(Option(1)->isEnabled());
  EXPECT_EQ(Outline().size(), 5);
  Pick(QStringLiteral("6"));
  EXPECT_TRUE(Option(1)->isChecked());
  EXPECT_TRUE(Option(1)->isEnabled());
  EXPECT_FALSE(Option(2)->isEnabled());

  // "Across 1 Flat" stays through odd and even counts.
  Select(3);
  ASSERT_TRUE(Option(3)->isChecked());
  Pick(QStringLiteral("7"));
  EXPECT_TRUE(Option(3)->isChecked());
  EXPECT_FALSE(Option(1)->isEnabled());
  EXPECT_TRUE(Option(2)->isEnabled());
  Pick(QStringLiteral("8"));
  EXPECT_TRUE(Option(3)->isChecked());
  EXPECT_TRUE(Option(1)->isEnabled());
  EXPECT_FALSE(Option(2)->isEnabled());

  // A disabled option can't be chosen.
  Select(2);
  EXPECT_TRUE(Option(3)->isChecked());
}

TEST_F(Form16Test, TheResultCircleAndItsDimension) {
  Open();
  // Each row gives the radius, in drawing units, of the circle drawn for a result, measured on the
  // outline of radius 1200.
  struct Row {
    const char* sides;
    int result, dimension;
    double radius;
  } rows[] = {
      {"6", 4, 1, 1200},
      {"4", 5, 1, 1200 * std::cos(Deg(45))},
      {"3", 5, 2, 600},
      {"3", 5, 3, 600},
      {"9", 5, 2, 1200 * std::cos(Deg(20))},
      {"9", 4, 3, 1200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.sides << " " << r.result << " " << r.dimension);
    // Examples: a square's inner circle is 1200 × cos 45 ≈ 848.53; a nonagon's is 1200 × cos(180 /
    // 9) = 1200 × cos 20 ≈ 1127.63; a triangle's is 1200 × cos 60 = 600.
    Solve(QString::fromLatin1(r.sides), r.result, r.dimension, QStringLiteral("1"));
    ASSERT_EQ(Figure()->Circles().size(), 1u);
    const auto& circle = Figure()->Circles()[0];
    EXPECT_EQ(circle.centre, QPointF(1842, 1842));
    EXPECT_NEAR(circle.radius, r.radius, kNear);
    EXPECT_EQ(circle.color, kBlack);
    const auto red = Dimensioning();
    // Seven red lines: a horizontal diameter shortened by 150 at each end, then arrowheads whose
    // lines run from each tip to 60 units above and below it.
    ASSERT_EQ(red.size(), 7);
    EXPECT_NEAR(red[0].from.x(), 1842 - r.radius + 150, kNear);
    EXPECT_NEAR(red[0].to.x(), 1842 + r.radius - 150, kNear);
    EXPECT_NEAR(red[1].from.x(), 1842 - r.radius, kNear);  // left tip
    EXPECT_EQ(red[1].from.y(), 1842);
    EXPECT_EQ(red[1].to.y(), 1902);
    EXPECT_EQ(red[2].to.y(), 1782);
    EXPECT_EQ(red[3].to, red[1].from);
    EXPECT_NEAR(red[4].from.x(), 1842 + r.radius, kNear);  // right tip
    EXPECT_EQ(Outline().size(), QString::fromLatin1(r.sides).toInt());
  }
  // An edit redraws the outline alone.
  Retype(Dimension(), QStringLiteral("2"));
  EXPECT_TRUE(Figure()->Circles().empty());
  EXPECT_TRUE(Dimensioning().isEmpty());
  EXPECT_EQ(Outline().size(), 9);
}

TEST_F(Form16Test, TooFewSidesAreRefusedByTheCalculation) {
  Open();
  // Two, zero and an empty list each start from a solved hexagon, so the refusal must also undo
  // the earlier result.
  for (const char* sides : {"2", "0", ""}) {
    SCOPED_TRACE(sides);
    Solve(QStringLiteral("6"), 4, 1, QStringLiteral("1"));
    Messages().Clear();
    // A count below three draws nothing, yet the options keep the state they had for six sides.
    TypeSides(QString::fromLatin1(sides));
    EXPECT_TRUE(Figure()->Lines().empty()) << "no outline";
    EXPECT_TRUE(Option(1)->isChecked());
    EXPECT_FALSE(Option(2)->isEnabled());
    Type(Dimension(), QStringLiteral("1"));
    Click(form, "Command1");
    // Calculate refuses with one message without an icon and one beep, then puts back "6",
    // selected and focused in the list, clears both boxes and redraws the hexagon.
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), QStringLiteral("The Number of Sides Must Be Greater Than 2!"));
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
    EXPECT_TRUE(Sides()->hasFocus());
    EXPECT_EQ(Sides()->lineEdit()->selectedText(), QStringLiteral("6"));
    EXPECT_TRUE(Dimension()->text().isEmpty());
    EXPECT_TRUE(Result().isEmpty());
    EXPECT_EQ(Outline().size(), 6);
    EXPECT_EQ(form->windowTitle(), kPolygonTitle);
  }
}

TEST_F(Form16Test, TypingTheCount) {
  Open();
  // A dimension is typed first so the refusal of 37 can be seen to clear it.
  Type(Dimension(), QStringLiteral("1"));
  // 37: refused, the hexagon back, the boxes empty, the focus in the list.
  TypeSides(QStringLiteral("37"));
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Can Not Exceed 36 Sides!"));
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
  EXPECT_EQ(Outline().size(), 6);
  EXPECT_TRUE(Dimension()->text().isEmpty());
  EXPECT_TRUE(Sides()->hasFocus());

  // 12: blank after the 1, the twelve sides after the 2.
  Sides()->lineEdit()->selectAll();
  QTest::keyClick(Sides(), Qt::Key_Backspace);
  QTest::keyClick(Sides(), Qt::Key_1);
  EXPECT_TRUE(Figure()->Lines().empty());
  QTest::keyClick(Sides(), Qt::Key_2);
  EXPECT_EQ(Outline().size(), 12);
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("12"));

  // Letters are dropped with a beep.
  Messages().Clear();
  // Each of the two characters is dropped with its own beep, so a "." is not allowed in the count
  // either.
  QTest::keyClicks(Sides(), QStringLiteral("a."));
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("12"));
  EXPECT_EQ(Messages().beeps, 2);
}

// A count above 36 dragged onto the list: the drag is answered before the
// window says anything, and its source keeps the count. A source that
// offers only to move it is refused; one that offers a copy is answered a
// copy, then the window refuses the count as it refuses it typed.
TEST_F(Form16Test, ACountAboveTheMostSidesDraggedOntoTheList) {
  Open();
  // The list is emptied so the dropped text alone makes the count 40.
  Sides()->setEditText(QString());
  Messages().Clear();
  // A move-only source is refused both while hovering and at the drop, and nothing is said or
  // changed.
  const DragAnswers moved = DropAtEnd(Sides(), QStringLiteral("40"), Qt::MoveAction);
  EXPECT_EQ(moved.hovering, Qt::IgnoreAction);
  EXPECT_EQ(moved.dropped, Qt::IgnoreAction);
  EXPECT_EQ(moved.messagesWhileOpen, 0);
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(Sides()->currentText(), QString());

  // The default drop offers a copy and is accepted as one; the message comes only after the drag
  // has ended, and the hexagon returns.
  const DragAnswers copied = DropAtEnd(Sides(), QStringLiteral("40"));
  EXPECT_EQ(copied.hovering, Qt::CopyAction);
  EXPECT_EQ(copied.dropped, Qt::CopyAction);
  EXPECT_EQ(copied.messagesWhileOpen, 0);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Can Not Exceed 36 Sides!"));
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
  EXPECT_EQ(Outline().size(), 6);

  // A digit dropped after those the list holds makes the count: "3" and
  // "7" is above the most sides too.
  Sides()->setEditText(QStringLiteral("3"));
  Messages().Clear();
  // "3" followed by "7" would make 37, so the move is refused while hovering and the list keeps
  // "3".
  const DragAnswers digit = DropAtEnd(Sides(), QStringLiteral("7"), Qt::MoveAction);
  EXPECT_EQ(digit.hovering, Qt::IgnoreAction);
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("3"));
  EXPECT_TRUE(Messages().shown.isEmpty());

  // A count the window keeps is moved, and drawn.
  Sides()->setEditText(QString());
  // 36 is the most sides allowed, so the move is accepted and all 36 sides drawn without a
  // message.
  const DragAnswers kept = DropAtEnd(Sides(), QStringLiteral("36"), Qt::MoveAction);
  EXPECT_EQ(kept.hovering, Qt::MoveAction);
  EXPECT_EQ(kept.dropped, Qt::MoveAction);
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("36"));
  EXPECT_EQ(Outline().size(), 36);
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form16Test, TheKeysOfTheDimension) {
  Open();
  // The "x" and "-" are each dropped with a beep and no message, leaving "1.5".
  Type(Dimension(), QStringLiteral("1x-.5"));
  EXPECT_EQ(Dimension()->text(), QStringLiteral("1.5"));
  EXPECT_EQ(Messages().beeps, 2);
  EXPECT_TRUE(Messages().shown.isEmpty());
  // A second "." is refused with a message without an icon, and the text is unchanged.
  QTest::keyClick(Dimension(), Qt::Key_Period);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Only one instance of \".\" allowed"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("1.5"));
  // With the whole text selected the "." replaces it.
  Dimension()->selectAll();
  QTest::keyClick(Dimension(), Qt::Key_Period);
  EXPECT_EQ(Dimension()->text(), QStringLiteral("."));
}

TEST_F(Form16Test, ADimensionWithoutANumberOrBelowZeroIsRefused) {
  Open();
  struct Row {
    const char* text;
    const char* message;
  } rows[] = {
      {"", "The Form Has Not Been Completed!"},
      {".", "The Form Has Not Been Completed!"},
      {"abc", "The Form Has Not Been Completed!"},
      {"-2", "Dimension Must Be Greater Than Zero"},
  };
  // Each bad dimension is tried under both result kinds; setText skips the key filter, so "-2" and
  // "abc" reach Calculate.
  for (int result : {4, 5}) {
    Select(result);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.text << " " << result);
      Dimension()->setText(QString::fromLatin1(r.text));
      Messages().Clear();
      Click(form, "Command1");
      // Each refusal shows one message and beeps once, sends the focus back to the dimension and
      // leaves no result, pane or circle.
      ASSERT_EQ(Messages().shown.size(), 1);
      EXPECT_EQ(Messages().LastText(), QString::fromLatin1(r.message));
      EXPECT_EQ(Messages().beeps, 1);
      EXPECT_TRUE(Dimension()->hasFocus());
      EXPECT_TRUE(Result().isEmpty());
      EXPECT_EQ(Panes(), QStringList(3, QStringLiteral("(hidden)")));
      EXPECT_TRUE(Figure()->Circles().empty());
    }
  }
  // A leading number counts: "2abc" is 2.
  Dimension()->setText(QStringLiteral("2abc"));
  Click(form, "Command1");
  EXPECT_EQ(Result(), QStringLiteral("2.0000"));
}

TEST_F(Form16Test, AnOptionClickRedrawsAndRecalculatesOnlyWithADimension) {
  Open();
  // Without a dimension an option click neither calculates nor complains.
  Select(5);
  EXPECT_TRUE(Result().isEmpty());
  EXPECT_TRUE(Figure()->Circles().empty());
  EXPECT_TRUE(Messages().shown.isEmpty());
  Type(Dimension(), QStringLiteral("1"));
  // Option 3 on the default hexagon with option 4: 1 / tan 30 ≈ 1.7321.
  Select(3);
  EXPECT_EQ(Result(), Pattern(1 / std::tan(Deg(30)), ".0000"));
  EXPECT_EQ(Figure()->Circles().size(), 1u);
}

TEST_F(Form16Test, EnterCalculatesAndTheWheelTurnsTheListOnlyWithTheFocus) {
  Open();
  Type(Dimension(), QStringLiteral("1"));
  // Return in the dimension box calculates like Calculate: the default hexagon gives 1.1547.
  QTest::keyClick(Dimension(), Qt::Key_Return);
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));

  auto wheel = [this] {
    // A delta of −120 is one notch of the wheel turned down.
    QWheelEvent e(QPointF(5, 5), Sides()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Sides(), &e);
  };
  // Without the focus the list ignores the wheel, so count and result stay.
  wheel();
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("6"));
  EXPECT_EQ(Result(), QStringLiteral("1.1547"));
  Sides()->setFocus();
  // With the focus one notch steps 6 to 7, redraws seven sides and clears the result, which no
  // longer matches the count.
  wheel();
  EXPECT_EQ(Sides()->currentText(), QStringLiteral("7"));
  EXPECT_EQ(Outline().size(), 7);
  EXPECT_TRUE(Result().isEmpty());
}

TEST_F(Form16Test, TheRightButtonOverTheFigurePopsUpTheUnitsMenu) {
  Open();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), Figure()->mapToGlobal(QPointF(10, 10)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  // The menu pops up on the release of the right button, so only the release event is sent.
  QApplication::sendEvent(Figure(), &release);
  QMenu* units = form->MenuNamed(QStringLiteral("Units"));
  EXPECT_TRUE(units->isVisible());
  // Hidden so the open popup does not hold on into later tests.
  units->hide();
}

}  // namespace
}  // namespace corvalen::test
