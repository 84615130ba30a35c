// The oblique triangle window: cases, calculation, display, figure, formula
// texts, settings file and its two dialogs.
#include <QComboBox>
#include <QDir>
#include <QStatusBar>

#include "tests/calculators/oblique_triangle/form2_fixture.h"
#include "shell/conventions/dms.h"

namespace corvalen::test {
namespace {

// One triangle (A 50, B 60, C 70, a 7.5) given through each case, the sides
// typed to four places; the expected boxes were worked out apart from the
// program with the ordinary laws of sines and cosines.
struct SolvedCase {
  // The case text as it appears in Combo1, followed by the three inputs in the order of its parts.
  const char* caseText;
  const char* v1;
  const char* v2;
  const char* v3;
  // Text4 (B), Text5 (a), Text6 (C), Text7 (b), Text8 (A), Text9 (c).
  const char* boxes[6];
};

// The nine cases with two angles and a side reproduce the boxes exactly. The cases built on two or
// three sides start from sides cut to four places, so some computed angles drift in the fourth
// place, such as 60.0004 for B.
const SolvedCase kCases[] = {
    {"Angle A, Angle B, side a", "50", "60", "7.5", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, Angle C, side a", "50", "70", "7.5", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle B, Angle C, side a", "60", "70", "7.5", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, Angle B, side b", "50", "60", "8.4789", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, Angle C, side b", "50", "70", "8.4789", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle B, Angle C, side b", "60", "70", "8.4789", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, Angle B, side c", "50", "60", "9.2001", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, Angle C, side c", "50", "70", "9.2001", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle B, Angle C, side c", "60", "70", "9.2001", {" 60", " 7.5", " 70", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, side a, side b", "50", "7.5", "8.4789", {" 60.0004", " 7.5", " 69.9996", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, side a, side c", "50", "7.5", "9.2001", {" 60.0002", " 7.5", " 69.9998", " 8.4789", " 50", " 9.2001"}},
    {"Angle A, side b, side c",
     "50",
     "8.4789",
     "9.2001",
     {" 60.0003", " 7.5", " 69.9997", " 8.4789", " 50", " 9.2001"}},
    {"Angle B, side a, side b", "60", "7.5", "8.4789", {" 60", " 7.5", " 70.0002", " 8.4789", " 49.9998", " 9.2002"}},
    {"Angle B, side a, side c", "60", "7.5", "9.2001", {" 60", " 7.5", " 69.9999", " 8.4789", " 50.0001", " 9.2001"}},
    {"Angle B, side b, side c",
     "60",
     "8.4789",
     "9.2001",
     {" 60", " 7.5001", " 69.9992", " 8.4789", " 50.0008", " 9.2001"}},
    {"Angle C, side a, side b", "70", "7.5", "8.4789", {" 60.0001", " 7.5", " 70", " 8.4789", " 49.9999", " 9.2001"}},
    {"Angle C, side a, side c", "70", "7.5", "9.2001", {" 59.9999", " 7.5", " 70", " 8.4789", " 50.0001", " 9.2001"}},
    {"Angle C, side b, side c",
     "70",
     "8.4789",
     "9.2001",
     {" 60.0005", " 7.4999", " 70", " 8.4789", " 49.9995", " 9.2001"}},
    {"Side a, side b, side c",
     "7.5",
     "8.4789",
     "9.2001",
     {" 60.0003", " 7.5", " 69.9997", " 8.4789", " 50", " 9.2001"}},
};

// Value boxes in the order of SolvedCase::boxes, with the quantity each shows.
const std::pair<const char*, const char*> kBoxes[] = {{"Text4", "Angle B"}, {"Text5", "Side a"},  {"Text6", "Angle C"},
                                                      {"Text7", "Side b"},  {"Text8", "Angle A"}, {"Text9", "Side c"}};

TEST_F(Form2Test, OpensWithItsCaseListAndDefaults) {
  Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvalen 3.0.5- Solutions To Oblique Triangles"));
  QComboBox* cases = Find<QComboBox>(form, "Combo1");
  // There are nineteen cases; the first is selected and holds the focus.
  ASSERT_EQ(cases->count(), 19);
  EXPECT_EQ(cases->currentIndex(), 0);
  EXPECT_EQ(form->focusWidget(), cases);
  // Opening with no settings file creates an empty aleno.ini and uses the defaults: decimal
  // degrees, Text On, the shape item checked but hidden and disabled, and four places.
  EXPECT_TRUE(QFile::exists(QStringLiteral("aleno.ini")));
  EXPECT_EQ(QFile(QStringLiteral("aleno.ini")).size(), 0);
  EXPECT_FALSE(Item(form, "DIDMSO")->isChecked());
  EXPECT_TRUE(Item(form, "TextOn")->isChecked());
  EXPECT_TRUE(Item(form, "ShapeO")->isChecked());
  EXPECT_FALSE(Item(form, "ShapeO")->isVisible());
  EXPECT_FALSE(Item(form, "ShapeO")->isEnabled());
  EXPECT_EQ(OblRounding(), QStringLiteral("4"));
  EXPECT_FALSE(Check("Check3")->isEnabled());
  // The area, height and perimeter panes and the formula pane stay hidden until there is a result.
  EXPECT_EQ(Panes(), (QStringList{"(hidden)", "(hidden)", "(hidden)"}));
  EXPECT_TRUE(Pane(4)->isHidden());
  EXPECT_TRUE(form->DisplayCurrent());
  EXPECT_FALSE(form->ResultsShown());
  // The reference triangle and the letters inside it.
  ASSERT_EQ(Figure()->Lines().size(), 3u);
  EXPECT_EQ(Figure()->Lines()[0].from, QPointF(750, 2350.5));
  EXPECT_EQ(Figure()->Lines()[0].to, QPointF(1850, 445.5));
  EXPECT_EQ(Figure()->Lines()[1].to, QPointF(2950, 2350.5));
  EXPECT_EQ(Figure()->Lines()[2].to, QPointF(750, 2350.5));
  EXPECT_EQ(Figure()->Lines()[0].color, QColor(0, 0, 255));
  EXPECT_EQ(FigureTexts(), (QStringList{"A", "B", "C", "a", "b", "c"}));
  EXPECT_EQ(FigureText("A")->at, QPointF(850, 2175));

  // Each case relabels the inputs; a check box is on beside an angle only.
  for (int i = 0; i < 19; ++i) {
    const SolvedCase& c = kCases[i];
    SCOPED_TRACE(c.caseText);
    EXPECT_EQ(cases->itemText(i), QString::fromLatin1(c.caseText));
    cases->setCurrentIndex(i);
    QStringList labels;
    for (const char* l : {"Label1", "Label2", "Label3"}) labels << Text(form, l);
    const QStringList parts = QString::fromLatin1(c.caseText).split(QStringLiteral(", "));
    for (int k = 0; k < 3; ++k) {
      QString expected = parts[k];
      expected[0] = expected[0].toUpper();
      EXPECT_EQ(labels[k], expected);
    }
    EXPECT_EQ(Check("Check1")->isEnabled(), labels[0].startsWith(QStringLiteral("Angle")));
    EXPECT_EQ(Check("Check2")->isEnabled(), labels[1].startsWith(QStringLiteral("Angle")));
  }
}

TEST_F(Form2Test, SolvesEveryCaseAndMarksTheGivenValues) {
  Open();
  for (const SolvedCase& c : kCases) {
    SCOPED_TRACE(c.caseText);
    Solve(QString::fromLatin1(c.caseText), QString::fromLatin1(c.v1), QString::fromLatin1(c.v2),
          QString::fromLatin1(c.v3));
    EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
    EXPECT_TRUE(form->ResultsShown());
    // Angle boxes carry a degree sign. A box counts as given when one of the three labels names
    // its quantity; given boxes are bold red and the others regular black.
    for (size_t i = 0; i < 6; ++i) {
      const auto [box, quantity] = kBoxes[i];
      QString expected = QString::fromLatin1(c.boxes[i]);
      if (QByteArray(quantity).startsWith("Angle")) expected += kDeg;
      EXPECT_EQ(BoxText(box), expected) << box;
      const bool given = Text(form, "Label1") == QLatin1String(quantity) ||
                         Text(form, "Label2") == QLatin1String(quantity) ||
                         Text(form, "Label3") == QLatin1String(quantity);
      EXPECT_TRUE(given ? BoldRed(box) : RegularBlack(box)) << box;
    }
    // Messages are cleared so the next case's no-message check concerns that case alone.
    Messages().Clear();
  }
}

TEST_F(Form2Test, PrintsTheValuesOnTheFigureWhenTextIsOff) {
  // Text=0 hides the value boxes and writes the values on the figure instead, at the places the
  // letters held.
  WriteLines(QStringLiteral("aleno.ini"), {"DMS=0", "Shape=-1", "Text=0", "Rounding=4"});
  Open();
  EXPECT_TRUE(Box(form, "Text4")->isHidden());
  EXPECT_EQ(FigureTexts(), (QStringList{"A", "B", "C", "a", "b", "c"}));
  EXPECT_EQ(FigureText("A")->at, QPointF(200, 2400));
  Solve("Angle A, Angle B, side a", "47.5", "60", "7.001");
  // C = 180 − 47.5 − 60 = 72.5; b and c are rounded to four places.
  EXPECT_EQ(FigureTexts(),
            (QStringList{"A= 47.5" + kDeg, "B= 60" + kDeg, "C= 72.5" + kDeg, "a= 7.001", "b= 8.2236", "c= 9.0563"}));
  const auto* a = FigureText("A= 47.5" + kDeg);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->at, QPointF(200, 2400));
  // On the figure, the given A is bold red and the computed C regular black, the same colours as
  // the boxes.
  EXPECT_TRUE(a->bold);
  EXPECT_EQ(a->color, QColor(255, 0, 0));
  const auto* c = FigureText("C= 72.5" + kDeg);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->at, QPointF(3200, 2400));
  EXPECT_FALSE(c->bold);
  EXPECT_EQ(c->color, QColor(0, 0, 0));

  // Text On: the values go into the boxes, the letters inside the triangle.
  Trigger(form, "TextOn");
  // Turning Text On moves the values into the boxes, centred, and the letters back inside the
  // triangle, with the given ones still bold.
  EXPECT_FALSE(Box(form, "Text8")->isHidden());
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 47.5") + kDeg);
  EXPECT_TRUE(BoldRed("Text8"));
  EXPECT_EQ(Box(form, "Text8")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const auto* letter = FigureText(QStringLiteral("A"));
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->at, QPointF(850, 2175));
  EXPECT_TRUE(letter->bold);
}

TEST_F(Form2Test, DegreesMinutesAndSecondsAndTheNumberOfPlaces) {
  // DMS=-1 opens the window in degrees, minutes and seconds.
  WriteLines(QStringLiteral("aleno.ini"), {"DMS=-1", "Shape=-1", "Text=-1", "Rounding=4"});
  Open();
  Solve("Angle A, side a, side b", "30", "5", "8");
  // B = 53.130102° shows as 53° 7' 48.3685", the seconds taking the four places.
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53") + kDeg + QStringLiteral("  7'  48.3685\""));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 96") + kDeg + QStringLiteral("  52'  11.6315\""));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 30") + kDeg + QStringLiteral("  0'  0\""));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 9.9282"));
  // The angles keep their computed values; the sides are rounded.
  EXPECT_EQ(form->Working().B, form->Result().B);
  EXPECT_EQ(form->Working().c, 9.9282);

  // Round Numbers shows the same solution again with 1 and then 7 places.
  for (const char* places : {"1", "7"}) {
    // RNO opens the places dialog. Choosing 1 and then 7 and pressing OK redisplays the same
    // solution; at seven places the seconds read 48.368475 and c reads 9.9282032.
    WithModal([&] { Trigger(form, "RNO"); },
              [&](QWidget* dialog) {
                Choose(dialog, "Combo1", QString::fromLatin1(places));
                Click(dialog, "Command1");
              });
  }
  EXPECT_EQ(OblRounding(), QStringLiteral("7"));
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53") + kDeg + QStringLiteral("  7'  48.368475\""));
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 9.9282032"));

  // Back to decimal degrees at 2 places: 7.001 becomes 7, with no point.
  OblRounding() = QStringLiteral("2");
  Trigger(form, "DIDMSO");
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53.13") + kDeg);
  Solve("Angle A, Angle B, side a", "29.99999999", "60", "7.001");
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(" 7"));
  EXPECT_EQ(form->Working().a, 7);
  // Seconds that round to 60 carry into the minutes and the degrees.
  Trigger(form, "DIDMSO");
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 30") + kDeg + QStringLiteral("  0'  0\""));
}

TEST_F(Form2Test, AreaHeightAndPerimeter) {
  Open();
  Solve("Side a, side b, side c", "3", "4", "5");
  // 3, 4, 5 is a right triangle: area 6, perimeter 12 and C 90. The expected heights in this test
  // equal 2 × area ÷ b (6 × 2 ÷ 4 = 3).
  EXPECT_EQ(Panes(), (QStringList{"Area: 6.00000 ", "Height: 3.00000 ", "Perimeter: 12.00000 "}));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 90") + kDeg);
  // From the display-rounded values.
  OblRounding() = QStringLiteral("1");
  // At one place the sides count as 1.3, 1.3 and 1.4, so the perimeter is 4.00000 rather than
  // 4.04, and the height is .77897 × 2 ÷ 1.3 = 1.19842.
  Solve("Side a, side b, side c", "1.26", "1.34", "1.44");
  EXPECT_EQ(Panes(), (QStringList{"Area: .77897 ", "Height: 1.19842 ", "Perimeter: 4.00000 "}));
}

TEST_F(Form2Test, TheAmbiguousCaseAndItsSecondSolution) {
  Open();
  QCheckBox* check3 = Check("Check3");
  // A 30, a 5, b 8 gives sin B = 8 × 0.5 ÷ 5 = 0.8, which fits two triangles: B = 53.1301 or B =
  // 180 − 53.1301 = 126.8699.
  Solve("Angle A, side a, side b", "30", "5", "8");
  EXPECT_TRUE(check3->isEnabled());
  EXPECT_FALSE(check3->isChecked());
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53.1301") + kDeg);
  EXPECT_EQ(Panes(), (QStringList{"Area: 19.85641 ", "Height: 4.96410 ", "Perimeter: 22.92820 "}));

  // Ticking it solves the other triangle; clearing it returns to the first.
  check3->click();
  EXPECT_TRUE(check3->isChecked());
  // In the second triangle C = 180 − 30 − 126.8699 = 23.1301, and the panes are worked out from
  // it.
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 126.8699") + kDeg);
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 23.1301") + kDeg);
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 3.9282"));
  EXPECT_EQ(Panes(), (QStringList{"Area: 7.85641 ", "Height: 1.96410 ", "Perimeter: 16.92820 "}));
  EXPECT_TRUE(check3->isEnabled());
  check3->click();
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 53.1301") + kDeg);

  // Choosing another case while the second solution shows: everything goes.
  check3->click();
  // Changing the case clears the inputs, the second solution and the solved drawing, without any
  // message.
  Choose(form, "Combo1", QStringLiteral("Angle B, side a, side b"));
  EXPECT_FALSE(check3->isChecked());
  EXPECT_FALSE(check3->isEnabled());
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  EXPECT_EQ(Figure()->Lines().size(), 3u);
  EXPECT_TRUE(Messages().shown.isEmpty());

  // enabledBefore is read after typing, and typing is an edit that disables Check3; enabledAfter
  // is read after calculating. A side a at least as long as b allows one triangle only. In exact
  // terms a = 4 gives sin B = 1, but the double sine of 30° makes it just below 1, so two
  // solutions are offered.
  struct Row {
    const char* caseText;
    const char *v1, *v2, *v3;
    bool enabledBefore;
    bool enabledAfter;
  } rows[] = {
      {"Angle A, side a, side b", "30", "8", "5", false, false},  // the given side the longer
      {"Angle A, side a, side b", "30", "8", "8", false, false},  // equal sides
      {"Angle A, side a, side b", "30", "4", "8", false, true},   // a sine just below 1
      {"Angle C, side b, side c", "40", "6", "5", false, true},
      // An obtuse given angle leaves the box as it was (an edit disabled it).
      {"Angle A, side a, side b", "100", "8", "5", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.caseText) + " " + r.v1 + " " + r.v2 + " " + r.v3);
    Choose(form, "Combo1", QString::fromLatin1(r.caseText));
    Type(Box(form, "Text1"), QString::fromLatin1(r.v1));
    Type(Box(form, "Text2"), QString::fromLatin1(r.v2));
    Type(Box(form, "Text3"), QString::fromLatin1(r.v3));
    EXPECT_EQ(check3->isEnabled(), r.enabledBefore);
    Click(form, "Command1");
    EXPECT_TRUE(form->ResultsShown());
    EXPECT_EQ(check3->isEnabled(), r.enabledAfter);
  }
  // Only the case with an angle, its side and side c disables the box for a
  // sine of exactly 1; the same data through side b keep it enabled.
  const QString half = QString::number(std::sin(30 * kRadiansPerDegree), 'g', 17);
  SolveWritten("Angle A, side a, side b", "30", half, "1");
  EXPECT_EQ(BoxText("Text4"), QStringLiteral(" 90") + kDeg);
  EXPECT_TRUE(check3->isEnabled());
  SolveWritten("Angle A, side a, side c", "30", half, "1");
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 90") + kDeg);
  EXPECT_FALSE(check3->isEnabled());
}

TEST_F(Form2Test, DataWithoutATriangleHaveNoSolution) {
  Open();
  Solve("Angle A, side a, side b", "30", "5", "8");
  // The first solution is kept as the Result that every refused row has to leave unchanged.
  const OblTriangle before = form->Result();
  struct Row {
    const char* caseText;
    const char *v1, *v2, *v3;
  } rows[] = {
      {"Angle A, Angle B, side a", "100", "90", "5"},  // angles over 180
      {"Angle A, side a, side b", "30", "3", "8"},     // a sine beyond 1
      {"Angle A, side a, side b", "150", "5", "8"},    // obtuse, facing the shorter side
      {"Angle A, side a, side b", "120", "5", "5"},
      // Values that read as 0: refused, never a failure.
      {"Angle A, side a, side b", "0", "5", "8"},
      {"Side a, side b, side c", "3", ".", "5"},
      {"Angle B, Angle C, side a", "100", "80", "0.000"},
  };
  // The rows are angles summing to 190; sin B = 8 × 0.5 ÷ 3 ≈ 1.33; an obtuse A facing a side no
  // longer than b; and inputs such as "." or "0.000" that read as 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.caseText) + " " + r.v1 + " " + r.v2 + " " + r.v3);
    Messages().Clear();
    Solve(QString::fromLatin1(r.caseText), QString::fromLatin1(r.v1), QString::fromLatin1(r.v2),
          QString::fromLatin1(r.v3));
    ASSERT_EQ(Messages().shown.size(), 1);
    // Refused data give this text with no icon, the Corvalen title and one beep, unlike the
    // exclamation messages for failures in the next test.
    EXPECT_EQ(Messages().LastText(), QStringLiteral("No Solution Exists for this Triangle."));
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
    EXPECT_EQ(Messages().shown.last().title, QStringLiteral("Corvalen"));
    EXPECT_EQ(Messages().beeps, 1);
    // The inputs stay; the focus is in the first box.
    EXPECT_EQ(BoxText("Text1"), QString::fromLatin1(r.v1));
    EXPECT_EQ(BoxText("Text3"), QString::fromLatin1(r.v3));
    EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));
    EXPECT_FALSE(form->DisplayCurrent());
    EXPECT_FALSE(form->ResultsShown());
    EXPECT_EQ(form->Result(), before);
    EXPECT_EQ(Figure()->Lines().size(), 3u);
    EXPECT_TRUE(FigureTexts().contains(QStringLiteral("B")));
  }
}

TEST_F(Form2Test, FailuresAreNamedAndKeepTheInputs) {
  Open();
  Solve("Angle A, side a, side b", "30", "5", "8");
  const OblTriangle before = form->Result();
  // The inputs are written directly, so texts like "1e200" and the degree marks get past the key
  // filter.
  struct Row {
    const char* caseText;
    QString v1, v2, v3;
    const char* name;
  } rows[] = {
      {"Side a, side b, side c", "2", "3", "5", "DIVISION BY ZERO"},
      {"Side a, side b, side c", "1", "1", "3", "ILLEGAL FUNCTION CALL"},
      {"Angle B, Angle C, side a", "100", "80", "5", "DIVISION BY ZERO"},
      {"Side a, side b, side c", "1e200", "1e200", "1e200", "OVERFLOW"},
      {"Angle A, side a, side b", "1e400", "5", "8", "OVERFLOW"},
      // A degrees text whose marks are out of order can't be read.
      {"Angle A, side a, side b", "15' 30" + kDeg, "5", "8", "ILLEGAL FUNCTION CALL"},
  };
  // The rows include 2 + 3 = 5, a flat triangle; 1, 1, 3, where cos C would be (1 + 1 − 9) ÷ 2 =
  // −3.5; angles of 100 and 80 that leave A at 0; sides whose squares pass the double range; and
  // 1e400, beyond a double.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v1.toStdString() + " " + r.name);
    Messages().Clear();
    SolveWritten(QString::fromLatin1(r.caseText), r.v1, r.v2, r.v3);
    ASSERT_EQ(Messages().shown.size(), 1);
    // The lines of the message are separated by a CR alone, and the failure's name ends it.
    EXPECT_EQ(Messages().LastText(), QStringLiteral("These Values Are Not Valid For Calculating\rSolutions To An "
                                                    "Oblique Triangle.\rError: ") +
                                         QString::fromLatin1(r.name));
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Messages().beeps, 1);
    EXPECT_EQ(BoxText("Text1"), r.v1);
    EXPECT_EQ(BoxText("Text2"), r.v2);
    EXPECT_EQ(BoxText("Text3"), r.v3);
    EXPECT_EQ(form->focusWidget(), Box(form, "Text1"));
    EXPECT_FALSE(form->ResultsShown());
    EXPECT_FALSE(form->DisplayCurrent());
    // A failure also disables Check3 and hides the panes, besides keeping the inputs and the
    // earlier result.
    EXPECT_FALSE(Check("Check3")->isEnabled());
    EXPECT_TRUE(Pane(1)->isHidden());
    EXPECT_EQ(form->Result(), before);
    EXPECT_EQ(Figure()->Lines().size(), 3u);
  }
}

TEST_F(Form2Test, AMissingValueIsAskedFor) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle A, side b, side c"));
  Type(Box(form, "Text1"), QStringLiteral("60"));
  Type(Box(form, "Text3"), QStringLiteral("8"));
  Click(form, "Command1");
  ASSERT_EQ(Messages().shown.size(), 1);
  // Side b was left empty, so the window asks for it by name with the question icon and moves the
  // focus to that box.
  EXPECT_EQ(Messages().LastText(), QStringLiteral("What is Side b"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Question);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_EQ(form->focusWidget(), Box(form, "Text2"));
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_EQ(Figure()->Lines().size(), 3u);
  EXPECT_EQ(FigureTexts(), (QStringList{"A", "B", "C", "a", "b", "c"}));
  // Nothing on show belongs to these inputs: Round Numbers shows nothing.
  Type(Box(form, "Text2"), QStringLiteral("5"));
  Click(form, "Command1");
  // With b at 5, a² = 25 + 64 − 2 × 5 × 8 × cos 60 = 49, so a = 7.
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(" 7"));
  Box(form, "Text2")->clear();
  Click(form, "Command1");
  // After the second prompt nothing on show belongs to the inputs, so RNO redisplays nothing and
  // Text5 stays empty.
  WithModal([&] { Trigger(form, "RNO"); }, [](QWidget* dialog) { Click(dialog, "Command1"); });
  EXPECT_TRUE(BoxText("Text5").isEmpty());
  EXPECT_EQ(Figure()->Lines().size(), 3u);
}

TEST_F(Form2Test, DegreesMinutesAndSecondsInputsAreConverted) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  Box(form, "Text1")->setText(QStringLiteral(" 45") + kDeg + QStringLiteral("  30'  0\""));
  // Each box by itself: no minutes here count 0.
  Box(form, "Text2")->setText(QStringLiteral("60") + kDeg);
  Type(Box(form, "Text3"), QStringLiteral("5"));
  Click(form, "Command1");
  EXPECT_TRUE(Messages().shown.isEmpty()) << Messages().LastText().toStdString();
  // Calculate rewrites each angle input in decimal degrees: 45° 30' becomes 45.5, and C = 180 −
  // 45.5 − 60 = 74.5.
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(" 45.5"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral(" 60"));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 74.5") + kDeg);
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_TRUE(form->DisplayCurrent());
}

TEST_F(Form2Test, EditingClearsTheResultsAndShowsTheTypedValue) {
  Open();
  Solve("Angle A, side a, side b", "30", "5", "8");
  ASSERT_TRUE(Check("Check3")->isEnabled());
  Check("Check3")->click();
  // Retyping side a copies the typed text into its value box, Text5, in bold red; Text8 takes "30"
  // from Text1; and the computed boxes are emptied.
  Retype(Box(form, "Text2"), QStringLiteral("5.123456"));
  EXPECT_EQ(BoxText("Text5"), QStringLiteral("5.123456"));
  EXPECT_TRUE(BoldRed("Text5"));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral("30"));
  EXPECT_TRUE(BoxText("Text4").isEmpty());
  EXPECT_EQ(Panes(), (QStringList{"(hidden)", "(hidden)", "(hidden)"}));
  EXPECT_FALSE(form->ResultsShown());
  EXPECT_FALSE(form->DisplayCurrent());
  EXPECT_FALSE(Check("Check3")->isChecked());
  EXPECT_FALSE(Check("Check3")->isEnabled());
  EXPECT_EQ(Figure()->Lines().size(), 3u);
  // The display items change only their marks until the next calculation.
  Trigger(form, "DIDMSO");
  // The menu item's mark changes at once, but the boxes stay empty until the next calculation.
  EXPECT_TRUE(Item(form, "DIDMSO")->isChecked());
  EXPECT_TRUE(BoxText("Text4").isEmpty());
  // Enter calculates.
  QTest::keyClick(Box(form, "Text2"), Qt::Key_Return);
  EXPECT_TRUE(form->ResultsShown());
  // The Return key recalculates from the first solution with a = 5.123456, giving c = 10.1297.
  EXPECT_EQ(BoxText("Text9"), QStringLiteral(" 10.1297"));
}

TEST_F(Form2Test, KeyFilterOfTheInputBoxes) {
  Open();
  Solve("Angle A, Angle B, side a", "30", "60", "12.5");
  // The lengths are converted to millimetres first so the unit flags can be followed; inchesTo
  // starts out false.
  Trigger(form, "Inches2Millimeters");
  ASSERT_TRUE(form->UnitState().inMillimeters);
  ASSERT_FALSE(form->UnitState().inchesTo);
  QLineEdit* t3 = Box(form, "Text3");
  const QString mm = t3->text();

  // A second "." with the caret anywhere: refused with the message, no icon.
  Messages().Clear();
  t3->setFocus();
  // The caret goes to the end; the text already holds a point from the conversion.
  t3->end(false);
  QTest::keyClicks(t3, QStringLiteral("."));
  EXPECT_EQ(t3->text(), mm);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Only one instance of \".\" allowed"));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_FALSE(form->UnitState().inchesTo);

  // Signs, letters and blanks, in each box: a beep, the text and the results
  // stay; the two Units submenus are enabled.
  Messages().Clear();
  // Three refused keys in each of three boxes make nine beeps and no message. The refused keys
  // still set inchesTo and millimetersTo, so both Units submenus are enabled.
  for (const char* name : {"Text1", "Text2", "Text3"}) QTest::keyClicks(Box(form, name), QStringLiteral("-x "));
  EXPECT_EQ(Messages().beeps, 9);
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_EQ(t3->text(), mm);
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30"));
  EXPECT_TRUE(form->ResultsShown());
  EXPECT_TRUE(form->UnitState().inchesTo);
  EXPECT_TRUE(form->UnitState().millimetersTo);
  EXPECT_FALSE(form->UnitState().inchesToMillimeters);
  EXPECT_TRUE(form->UnitState().inMillimeters);

  // A wholly selected text is replaced by ".".
  t3->selectAll();
  // With the whole text selected the point is accepted, and that edit turns inMillimeters off.
  QTest::keyClicks(t3, QStringLiteral(".5"));
  EXPECT_EQ(t3->text(), QStringLiteral(".5"));
  EXPECT_FALSE(form->UnitState().inMillimeters);
}

TEST_F(Form2Test, FormulaTextsOverTheValueBoxes) {
  Open();
  // Before any result the boxes show no formula.
  MoveOver(Box(form, "Text4"));
  EXPECT_TRUE(Pane(4)->isHidden());

  struct Row {
    const char* caseText;
    const char *v1, *v2, *v3;
    bool second;
    const char* box;
    const char* formula;  // nullptr: the pane keeps what it showed
  } rows[] = {
      {"Angle A, side a, side b", "30", "5", "8", false, "Text4", "Solution: (b × (Sin)A) ÷ a = (Sin)B "},
      {"Angle A, side a, side b", "30", "5", "8", true, "Text4", "Solution: 180 - B in orginal calculation. "},
      {"Angle A, side a, side b", "30", "5", "8", true, "Text6", "Solution: 180 - (A + B) = C "},
      {"Angle A, side a, side b", "30", "5", "8", false, "Text8", nullptr},
      {"Angle A, Angle C, side b", "50", "70", "8", false, "Text5", "Solution: (b × (Sin)A) ÷ (Sin)B = a "},
      {"Angle A, Angle C, side b", "50", "70", "8", false, "Text4", "Solution: 180 - (A + C) = B "},
      {"Angle A, side b, side c", "60", "5", "8", false, "Text5",
       "Solution: Sqr((b² + c²) - (2 × b × c × (Cos)A)) = a "},
      {"Side a, side b, side c", "3", "4", "5", false, "Text6", "Solution: ((a² + b²) - c²) ÷ (2 × a × b) = (Cos)C "},
      {"Side a, side b, side c", "3", "4", "5", false, "Text9", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.caseText) + " " + r.box);
    Solve(QString::fromUtf8(r.caseText), QString::fromLatin1(r.v1), QString::fromLatin1(r.v2),
          QString::fromLatin1(r.v3));
    if (r.second) Check("Check3")->click();
    // Pane 4 is set to "before" and shown, so a row whose formula is nullptr proves the move left
    // it untouched. That happens over given values: Text8 in the first case and Text9 in the last.
    Pane(4)->setText(QStringLiteral("before"));
    Pane(4)->show();
    QLineEdit* box = Box(form, r.box);
    MoveOver(box);
    // Each value box shows its own text as its tool tip.
    EXPECT_EQ(box->toolTip(), box->text());
    EXPECT_FALSE(Pane(4)->isHidden());
    EXPECT_EQ(Pane(4)->text(), r.formula ? QString::fromUtf8(r.formula) : QStringLiteral("before"));
  }
  // The bare figure hides the pane; an input box shows its text as tip.
  MoveOver(Figure());
  EXPECT_TRUE(Pane(4)->isHidden());
  EXPECT_TRUE(Pane(4)->text().isEmpty());
  MoveOver(Box(form, "Text2"));
  EXPECT_EQ(Box(form, "Text2")->toolTip(), QStringLiteral("4"));
}

TEST_F(Form2Test, TheSolvedTriangleIsDrawnToScale) {
  Open();
  struct Row {
    const char* caseText;
    const char *v1, *v2, *v3;
    // The expected vertices of the solved triangle: its first line runs from A to C, its second
    // ends at B, and its third returns to A.
    QPointF A, C, B;
  } rows[] = {
      {"Side a, side b, side c", "1", "1", "1", {4000, 2350.5}, {6200, 2350.5}, {5100, 445.2}},
      {"Side a, side b, side c", "3", "4", "5", {4000, 2350.5}, {5760, 2350.5}, {5760, 1030.5}},
      {"Angle A, Angle B, side c", "90", "45", "2", {4000, 2350.5}, {5555.6, 2350.5}, {4000, 794.9}},
      {"Angle A, side b, side c", "105", "5", "5", {4000, 2350.5}, {5386.5, 2350.5}, {3641.1, 1011.2}},
      // An angle A over 105 moves the drawing right: B lies left of A.
      {"Angle A, side b, side c", "120", "5", "5", {5000, 2350.5}, {6270.2, 2350.5}, {4364.9, 1250.5}},
  };
  // For 3, 4, 5 the base of 1760 and the rise of 1320 keep b ÷ a = 4 ÷ 3. For 1, 1, 1 the height
  // of 1905.3 is 2200 × sin 60.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.caseText) + " " + r.v1 + " " + r.v2 + " " + r.v3);
    Solve(QString::fromLatin1(r.caseText), QString::fromLatin1(r.v1), QString::fromLatin1(r.v2),
          QString::fromLatin1(r.v3));
    const auto& lines = Figure()->Lines();
    ASSERT_EQ(lines.size(), 6u);  // the reference triangle, then the solved one
    // Points are compared within 0.1 to allow for the floating-point work of the scaling.
    auto near = [](QPointF got, QPointF want) {
      return std::abs(got.x() - want.x()) < 0.1 && std::abs(got.y() - want.y()) < 0.1;
    };
    EXPECT_TRUE(near(lines[3].from, r.A)) << lines[3].from.x() << "," << lines[3].from.y();
    EXPECT_TRUE(near(lines[3].to, r.C)) << lines[3].to.x() << "," << lines[3].to.y();
    EXPECT_TRUE(near(lines[4].to, r.B)) << lines[4].to.x() << "," << lines[4].to.y();
    EXPECT_EQ(lines[5].to, lines[3].from);
    EXPECT_EQ(lines[5].color, QColor(0, 0, 255));
  }
  // Another number of places draws the same triangle.
  const auto before = Figure()->Lines();
  WithModal([&] { Trigger(form, "RNO"); },
            [](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("1"));
              Click(dialog, "Command1");
            });
  ASSERT_EQ(Figure()->Lines().size(), 6u);
  // Changing the places redraws from the unrounded solution, so B's point is unchanged while Text5
  // shows √75 ≈ 8.66 as 8.7.
  EXPECT_EQ(Figure()->Lines()[4].to, before[4].to);
  EXPECT_EQ(BoxText("Text5"), QStringLiteral(" 8.7"));
}

TEST_F(Form2Test, SettingsFileIsReadAndWritten) {
  struct Row {
    QStringList file;
    bool dms, shape, text;
    const char* rounding;
  } rows[] = {
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding=7"}, true, false, false, "7"},
      {{"DMS=0", "Shape=-1", "Text=-1", "Rounding=12"}, false, true, true, "12"},
      {{"DMS=1", "Shape=x", "Text=1", "Rounding=0"}, false, true, true, "4"},
      // Only positions count: any four characters before the DMS value.
      {{"ABCD-1", "Shape=0", "Text=0", "Rounding=16"}, true, false, false, "4"},
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding=07"}, true, false, false, "4"},
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding=4.5"}, true, false, false, "4"},
      {{"DMS=-1", "Shape=0", "Text=0", "Rounding="}, true, false, false, "4"},
      // An empty second line: line 1 stands, the rest take their defaults.
      {{"DMS=-1", "", "Text=0", "Rounding=3"}, true, true, true, "4"},
      // Eight lines: the second group decides.
      {{"DMS=0", "Shape=0", "Text=0", "Rounding=3", "DMS=-1", "Shape=-1", "Text=0", "Rounding=9"},
       true,
       true,
       false,
       "9"},
      // Lines shorter than their keys.
      {{"D", "S"}, false, true, true, "4"},
  };
  // Accepted roundings here are 7, 12 and 9; 0, 16, "07", 4.5 and an empty value fall back to 4.
  // Only -1 turns a flag on and only 0 turns it off, while 1 or x keep the defaults, as in the
  // third row.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file.join(QStringLiteral("|")).toStdString());
    // Reset unloads the windows so that each row's Open reads the file afresh.
    Windows::Instance().Reset();
    WriteLines(QStringLiteral("aleno.ini"), r.file);
    Open();
    EXPECT_EQ(Item(form, "DIDMSO")->isChecked(), r.dms);
    EXPECT_EQ(Item(form, "ShapeO")->isChecked(), r.shape);
    EXPECT_EQ(Item(form, "TextOn")->isChecked(), r.text);
    EXPECT_EQ(OblRounding(), QString::fromLatin1(r.rounding));
  }
  // The window writes what it holds.
  Trigger(form, "Ext2");
  // Ext2 writes the last row's state as four lines, hides the window and shows Form11.
  EXPECT_EQ(ReadLines(QStringLiteral("aleno.ini")), (QStringList{"DMS=0", "Shape=-1", "Text=-1", "Rounding=4"}));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))->isVisible());
}

TEST_F(Form2Test, TheCloseBoxWritesTheSettingsAndTheNextShowingStartsAfresh) {
  WriteLines(QStringLiteral("aleno.ini"), {"DMS=0", "Shape=-1", "Text=-1", "Rounding=4"});
  Open();
  Solve("Angle A, side a, side b", "30", "5", "8");
  Trigger(form, "DIDMSO");
  // Closing the window writes the current toggles, including the DMS just switched on, and unloads
  // Form2.
  form->close();
  Settle();
  EXPECT_EQ(ReadLines(QStringLiteral("aleno.ini")), (QStringList{"DMS=-1", "Shape=-1", "Text=-1", "Rounding=4"}));
  EXPECT_EQ(Windows::Instance().Loaded(QStringLiteral("Form2")), nullptr);

  // No earlier solution comes back: not by Round Numbers, not by the toggles.
  Open();
  EXPECT_TRUE(Item(form, "DIDMSO")->isChecked());
  EXPECT_TRUE(BoxText("Text1").isEmpty());
  // Neither RNO nor the toggles redraw anything: the earlier solution went with the unloaded
  // window.
  WithModal([&] { Trigger(form, "RNO"); }, [](QWidget* dialog) { Click(dialog, "Command1"); });
  Trigger(form, "TextOn");
  Trigger(form, "TextOn");
  Trigger(form, "DIDMSO");
  EXPECT_TRUE(BoxText("Text4").isEmpty());
  EXPECT_EQ(Figure()->Lines().size(), 3u);
}

TEST_F(Form2Test, ASettingsFileThatCannotBeUsedNeverStopsTheWindow) {
  // A folder where the settings file should be: it can be neither read nor
  // replaced.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral("aleno.ini/inside")));
  Open();
  EXPECT_TRUE(Item(form, "TextOn")->isChecked());
  EXPECT_EQ(OblRounding(), QStringLiteral("4"));
  Solve("Side a, side b, side c", "3", "4", "5");
  EXPECT_TRUE(form->ResultsShown());
  // Menu tries to write the settings; the failure is reported in one message naming the file, and
  // Form11 is shown all the same.
  Trigger(form, "Menu");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_TRUE(Messages().LastText().contains(QStringLiteral("aleno.ini")));
  EXPECT_TRUE(Windows::Instance().Loaded(QStringLiteral("Form11"))->isVisible());
  // Told once.
  Windows::Instance().Show(QStringLiteral("Form2"));
  Trigger(form, "Menu");
  EXPECT_EQ(Messages().shown.size(), 1);
}

TEST_F(Form2Test, MinutesAndSecondsDialogFillsTheBoxItsCheckBoxNames) {
  Open();
  Choose(form, "Combo1", QStringLiteral("Angle A, Angle C, side b"));
  Type(Box(form, "Text1"), QStringLiteral("30.25"));

  // Check1 serves Text1: the whole degrees go into the dialog; the calling
  // box changes only on OK.
  WithModal([&] { Check("Check1")->click(); },
            [&](QWidget* dialog) {
              EXPECT_EQ(dialog->objectName(), QStringLiteral("Form4"));
              EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Corvalen 3.0.5- Add Minutes And Seconds"));
              EXPECT_EQ(Text(dialog, "Label1"), QStringLiteral("Angle A"));
              // The dialog receives the whole degrees of 30.25, which is 30.
              EXPECT_EQ(Box(dialog, "Text1")->text(), QStringLiteral("30"));
              EXPECT_EQ(Find<QPushButton>(dialog, "Command1")->width(), TwipsToPixels(1212));
              EXPECT_EQ(BoxText("Text1"), QStringLiteral("30.25"));
              Click(dialog, "Command2");
            });
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30.25"));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_FALSE(Check("Check2")->isChecked());

  // Check2 serves Text2; no limit on the total, minutes of 60 refused.
  WithModal([&] { Check("Check2")->click(); },
            [&](QWidget* dialog) {
              EXPECT_EQ(Text(dialog, "Label1"), QStringLiteral("Angle C"));
              EXPECT_TRUE(Box(dialog, "Text1")->text().isEmpty());
              Type(Box(dialog, "Text1"), QStringLiteral("200"));
              Type(Box(dialog, "Text2"), QStringLiteral("60"));
              Click(dialog, "Command1");
              // Minutes of 60 are refused with a message; the dialog stays open and Check2 stays
              // checked.
              EXPECT_TRUE(dialog->isVisible());
              EXPECT_TRUE(Messages().LastText().startsWith(QStringLiteral("These Values Will Not Work.")));
              EXPECT_TRUE(Check("Check2")->isChecked());
              Retype(Box(dialog, "Text2"), QStringLiteral("15"));
              Type(Box(dialog, "Text3"), QStringLiteral("36"));
              Click(dialog, "Command1");
            });
  // 200° 15' 36" = 200 + 15 ÷ 60 + 36 ÷ 3600 = 200.26, with no upper limit on the degrees.
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("200.26"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30.25"));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_FALSE(Check("Check2")->isChecked());
  // Filling the box counts as an edit, so the results are cleared.
  EXPECT_FALSE(form->ResultsShown());
}

TEST_F(Form2Test, RoundNumbersDialog) {
  Open();
  // With sides 3, 4 and 6, angle A is 26.3843.
  Solve("Side a, side b, side c", "3", "4", "6");
  WithModal([&] { Trigger(form, "RNO"); },
            [&](QWidget* dialog) {
              EXPECT_EQ(dialog->objectName(), QStringLiteral("Form6"));
              auto* list = Find<QComboBox>(dialog, "Combo1");
              EXPECT_EQ(list->currentText(), QStringLiteral("4"));
              EXPECT_EQ(list->geometry(),
                        QRect(TwipsToPixels(1320), TwipsToPixels(240), TwipsToPixels(972), TwipsToPixels(288)));
              // The buttons show whole.
              for (const char* button : {"Command1", "Command2"})
                EXPECT_TRUE(dialog->rect().contains(Find<QPushButton>(dialog, button)->geometry())) << button;
              // No typed key changes the choice.
              Messages().Clear();
              // The "5" and the "a" each beep, and the list keeps 4.
              QTest::keyClicks(list, QStringLiteral("5a"));
              EXPECT_EQ(list->currentText(), QStringLiteral("4"));
              EXPECT_EQ(Messages().beeps, 2);
              Choose(dialog, "Combo1", QStringLiteral("2"));
              Click(dialog, "Command2");
            });
  // Cancel (Command2) keeps four places; only OK, as in the next call, applies 2.
  EXPECT_EQ(OblRounding(), QStringLiteral("4"));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 26.3843") + kDeg);
  WithModal([&] { Trigger(form, "RNO"); },
            [&](QWidget* dialog) {
              Choose(dialog, "Combo1", QStringLiteral("2"));
              Click(dialog, "Command1");
            });
  EXPECT_EQ(OblRounding(), QStringLiteral("2"));
  EXPECT_EQ(BoxText("Text8"), QStringLiteral(" 26.38") + kDeg);
}

TEST_F(Form2Test, ShowShapeKeyDoesNothing) {
  Open();
  Solve("Side a, side b, side c", "3", "4", "5");
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Ctrl+H leaves the shape item checked, the six lines drawn and the results shown.
  PressKey(form, Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(Item(form, "ShapeO")->isChecked());
  EXPECT_EQ(Figure()->Lines().size(), 6u);
  EXPECT_TRUE(form->ResultsShown());
}

}  // namespace
}  // namespace corvalen::test
