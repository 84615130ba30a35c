// The right triangle figure, the formula pane and the two dialogs.
#include <QComboBox>

#include "shell/dms_entry_dialog.h"
#include "tests/calculators/right_triangle/form1_fixture.h"

namespace corvalen::test {
namespace {

// Colours the figure's lines are compared against: shape and frame in blue, erased lines in white,
// guide lines in kGuide.
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kGuide(172, 172, 200);

using Line = PictureBox::DrawnLine;

bool Same(const Line& l, QPointF from, QPointF to, const QColor& color) {
  return l.from == from && l.to == to && l.color == color;
}

TEST_F(Form1Test, TheTrueShapeAndItsGuideLines) {
  Open();
  // The frame is the square from (1600,600) to (3750,2750), 2150 units a side. The longer leg
  // fills one side and the shorter scales by their ratio: with b=3 and a=4, a runs up the left
  // edge and b along the bottom for 2150 × 3/4 = 1612.5, ending at x = 1600 + 1612.5 = 3212.5. The
  // guides are the frame's diagonal and the bottom run beyond the shape.
  Solve("Side b and side a", "3", "4");  // leg a the longer
  const auto& lines = Figure()->Lines();
  // The frame, then the guides, then the shape.
  ASSERT_EQ(lines.size(), 3u + 2u + 3u);
  EXPECT_TRUE(Same(lines[3], {1600, 600}, {3750, 2750}, kGuide));
  EXPECT_TRUE(Same(lines[4], {3750, 2750}, {3212.5, 2750}, kGuide));
  EXPECT_TRUE(Same(lines[5], {1600, 2750}, {1600, 600}, kBlue));
  EXPECT_TRUE(Same(lines[6], {1600, 600}, {3212.5, 2750}, kBlue));
  EXPECT_TRUE(Same(lines[7], {3212.5, 2750}, {1600, 2750}, kBlue));

  // With b=4 the bottom is full and a is shortened: its top sits at y = 2750 − 1612.5 = 1137.5,
  // and a guide covers the rest of the left edge.
  Solve("Side b and side a", "4", "3");  // leg b the longer
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(Same(lines[3], {1600, 1137.5}, {1600, 600}, kGuide));
  EXPECT_TRUE(Same(lines[6], {1600, 1137.5}, {3750, 2750}, kBlue));

  // Six lines: the frame plus a shape lying on it, with no guides since no leg is shortened.
  Solve("Side b and side a", "2", "2");  // equal legs: the shape is the frame
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(Same(lines[4], {1600, 600}, {3750, 2750}, kBlue));
}

TEST_F(Form1Test, EachDisplayPrintsEachLetterOnce) {
  Open();
  const QStringList letters{"C", "B", "A", "c", "b", "a"};
  // In "Angle B and side c" only c and B are given, so A, b and a are computed and must print in
  // regular type. The list must hold each letter once after the DMS switch and after Round Numbers
  // redraws.
  Solve("Angle B and side c", "2", "30");
  EXPECT_EQ(FigureTexts(), letters);
  Trigger(form, "DIDMS");
  EXPECT_EQ(FigureTexts(), letters);
  WithModal([&] { Trigger(form, "RN"); }, [](QWidget* dialog) { Click(dialog, "Command1"); });
  EXPECT_EQ(FigureTexts(), letters);
  for (const char* letter : {"A", "b", "a"})
    EXPECT_FALSE(FigureText(QString::fromLatin1(letter))->bold) << letter;  // computed: regular
}

TEST_F(Form1Test, LegsTooSmallToScaleLeaveTheFrameAlone) {
  Open();
  // Legs this small still solve, with no message and results shown, but the figure holds only the
  // three blue frame lines and no scaled shape.
  Solve("Side b and side a", "0.0001", "0.0002");
  EXPECT_TRUE(Messages().shown.isEmpty());
  EXPECT_TRUE(form->ResultsShown());
  const auto& lines = Figure()->Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const Line& l : lines) EXPECT_EQ(l.color, kBlue);
}

TEST_F(Form1Test, DisplayShapeSwitchesBetweenFrameAndShape) {
  // Shape=0 starts with the shape display off, so a solution draws only the frame, once at the
  // start and once at the end.
  WriteSettings({"DMS=0", "Shape=0", "Text=-1", "Rounding=4"});
  Open();
  Solve("Side b and side a", "3", "4");
  const auto& lines = Figure()->Lines();
  ASSERT_EQ(lines.size(), 6u);  // the frame at the start and again at the end

  // On: the frame erased in white, then guides and shape, values kept.
  Trigger(form, "ShapeR");
  EXPECT_TRUE(Item(form, "ShapeR")->isChecked());
  ASSERT_EQ(lines.size(), 6u + 3u + 2u + 3u);
  EXPECT_TRUE(Same(lines[6], {1600, 2750}, {1600, 600}, kWhite));
  EXPECT_TRUE(Same(lines[13], {3212.5, 2750}, {1600, 2750}, kBlue));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 5"));

  // Off: the window calculates again and shows the frame.
  Trigger(form, "ShapeR");
  EXPECT_FALSE(Item(form, "ShapeR")->isChecked());
  ASSERT_EQ(lines.size(), 6u);
  for (const Line& l : lines) EXPECT_EQ(l.color, kBlue);
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 5"));
}

TEST_F(Form1Test, FormulaOfAComputedValueUnderTheMouse) {
  Open();
  // With c=2 and B=30, a = c × cos B = 2 × 0.8660 = 1.7321; hovering a computed box puts its
  // formula in pane 3 and its value in the tool tip.
  Solve("Angle B and side c", "2", "30");
  QLabel* pane = Pane(3);
  QTest::mouseMove(Box(form, "Text8"));
  EXPECT_FALSE(pane->isHidden());
  EXPECT_EQ(pane->text(), QStringLiteral("Solution: c \u00D7 (Cos)B = a "));
  EXPECT_EQ(Box(form, "Text8")->toolTip(), QStringLiteral(" 1.7321"));
  QTest::mouseMove(Box(form, "Text5"));
  EXPECT_EQ(pane->text(), QStringLiteral("Solution: 90 - B = A "));
  // A given value leaves the pane as it was.
  QTest::mouseMove(Box(form, "Text6"));
  EXPECT_EQ(pane->text(), QStringLiteral("Solution: 90 - B = A "));
  // The bare figure hides it.
  QTest::mouseMove(Figure(), QPoint(5, 5));
  EXPECT_TRUE(pane->isHidden());
  EXPECT_TRUE(pane->text().isEmpty());

  // After an edit only the tool tip follows the box.
  Retype(Box(form, "Text1"), QStringLiteral("3"));
  // Retype leaves the display not current, so hovering shows no formula, while Text6 takes the
  // typed 3 and its tool tip follows.
  QTest::mouseMove(Box(form, "Text6"));
  QTest::mouseMove(Box(form, "Text7"));
  EXPECT_TRUE(pane->isHidden());
  EXPECT_EQ(Box(form, "Text6")->toolTip(), QStringLiteral("3"));
}

TEST_F(Form1Test, FormulasFollowTheCaseShown) {
  Open();
  struct Row {
    const char* caseText;
    const char* first;
    const char* second;
    const char* box;
    QString formula;
  } rows[] = {
      {"Side c and side b", "5", "3", "Text8", QStringLiteral("Solution: Sqr(c\u00B2 - b\u00B2) = a ")},
      {"Side c and side b", "5", "3", "Text4", QStringLiteral("Solution: b \u00F7 c = (Sin)B ")},
      {"Side b and side a", "3", "4", "Text6", QStringLiteral("Solution: Sqr(b\u00B2 + a\u00B2) = c ")},
      {"Angle A and side a", "1", "45", "Text7", QStringLiteral("Solution: a \u00F7 (Tan)A = b ")},
      {"Angle A and side b", "1", "60", "Text4", QStringLiteral("Solution: 90 - A = B ")},
  };
  // After each row the mouse moves to the bare figure, hiding and clearing the pane, so a formula
  // left from the row before cannot pass.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caseText);
    Solve(QString::fromLatin1(r.caseText), QString::fromLatin1(r.first), QString::fromLatin1(r.second));
    QTest::mouseMove(Box(form, r.box));
    EXPECT_EQ(Pane(3)->text(), r.formula);
    QTest::mouseMove(Figure(), QPoint(5, 5));
  }
}

// --- Minutes and seconds ------------------------------------------------------

class Form3Test : public Form1Test {
 protected:
  void SetUp() override {
    // Check1, which opens Form3, is enabled only once an angle case is chosen, so every test here
    // starts in "Angle B and side c".
    Open();
    Choose(form, "Combo1", QStringLiteral("Angle B and side c"));
  }
  // Opens the dialog with Check1 and lets `inside` work in it.
  void WithDialog(const std::function<void(QWidget*)>& inside) {
    WithModal([&] { Find<QCheckBox>(form, "Check1")->setChecked(true); }, inside);
  }
};

TEST_F(Form3Test, OpensWithTheWholeDegreesAndChangesTheBoxOnlyOnOk) {
  // From 30.25 the dialog takes only the whole 30 degrees. Cancel (Command2) leaves Text2 alone;
  // OK (Command1) with 15 minutes writes 30 + 15/60 = 30.25, the same text. Either way Check1 is
  // cleared again and no calculation runs.
  Type(Box(form, "Text2"), QStringLiteral("30.25"));
  WithDialog([&](QWidget* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("Form3"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvalen 3.0.5- Add Minutes And Seconds"));
    EXPECT_EQ(Text(d, "Label1"), QStringLiteral("Angle B"));
    EXPECT_EQ(Text(d, "Text1"), QStringLiteral("30"));
    EXPECT_EQ(d->focusWidget(), Box(d, "Text2"));
    EXPECT_EQ(BoxText("Text2"), QStringLiteral("30.25"));
    Click(d, "Command2");
  });
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("30.25"));  // Cancel loses nothing
  EXPECT_FALSE(Find<QCheckBox>(form, "Check1")->isChecked());

  WithDialog([&](QWidget* d) {
    Type(Box(d, "Text2"), QStringLiteral("15"));
    Click(d, "Command1");
  });
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("30.25"));
  EXPECT_FALSE(Find<QCheckBox>(form, "Check1")->isChecked());
  EXPECT_FALSE(form->ResultsShown());
}

TEST_F(Form3Test, WritesTheDecimalAngle) {
  struct Row {
    const char* degrees;
    const char* minutes;
    const char* seconds;
    const char* result;
  } rows[] = {
      {"30", "15", "", "30.25"},
      {"", "30", "", ".5"},
      {"", "", "", "0"},
      {"89", "59", "59.9", "89.9999722222222"},
      {"10", "0", "59.5", "10.0165277777778"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.degrees) + "/" + r.minutes + "/" + r.seconds);
    // Emptied so the dialog opens with no degrees carried from the previous row.
    Box(form, "Text2")->clear();
    WithDialog([&](QWidget* d) {
      Type(Box(d, "Text1"), QString::fromLatin1(r.degrees));
      Type(Box(d, "Text2"), QString::fromLatin1(r.minutes));
      Type(Box(d, "Text3"), QString::fromLatin1(r.seconds));
      Click(d, "Command1");
    });
    EXPECT_EQ(BoxText("Text2"), QString::fromLatin1(r.result));
  }
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST_F(Form3Test, RefusesSixtyAndNinety) {
  struct Row {
    const char* degrees;
    const char* minutes;
    const char* seconds;
    const QString* message;
  } rows[] = {
      {"10", "60", "", &kSixtyMessage}, {"10", "", "60", &kSixtyMessage},
      {"89", "60", "", &kSixtyMessage},  // the 60 test comes first
      {"90", "", "", &kNinetyMessage},  {"89", "59", "60", &kSixtyMessage},
  };
  // Each refusal keeps the dialog open with Check1 checked until Cancel; then one message, no
  // icon, no beep, and Text2 still 7. 89° 60' would also total 90, yet the sixty message comes
  // because minutes and seconds are checked first.
  for (const Row& r : rows) {
    Messages().Clear();
    Box(form, "Text2")->setText(QStringLiteral("7"));
    WithDialog([&](QWidget* d) {
      // The dialog opens with Text2's whole degrees, 7, so Retype replaces them instead of adding
      // to them.
      Retype(Box(d, "Text1"), QString::fromLatin1(r.degrees));
      Type(Box(d, "Text2"), QString::fromLatin1(r.minutes));
      Type(Box(d, "Text3"), QString::fromLatin1(r.seconds));
      Click(d, "Command1");
      EXPECT_TRUE(d->isVisible());  // the dialog stays with its entries
      EXPECT_TRUE(Find<QCheckBox>(form, "Check1")->isChecked());
      Click(d, "Command2");
    });
    ASSERT_EQ(Messages().shown.size(), 1);
    EXPECT_EQ(Messages().LastText(), *r.message);
    EXPECT_EQ(Messages().shown.last().icon, MsgIcon::None);
    EXPECT_EQ(Messages().beeps, 0);
    EXPECT_EQ(BoxText("Text2"), QStringLiteral("7"));
  }
  // Pins the exact text of kSixtyMessage, line break and closing quotation mark included.
  EXPECT_EQ(kSixtyMessage,
            QStringLiteral(
                "These Values Will Not Work. Neither Minutes NOR\nSeconds Can Be Equal To, Or Greater Than 60.\""));
}

TEST_F(Form3Test, KeyFilters) {
  WithDialog([&](QWidget* d) {
    // Degrees and minutes take digits only; seconds take one point. The six beeps are a, - and .
    // in degrees, . in minutes, the second . in seconds, which also brings the one message, and
    // Escape, which does not close the dialog.
    Type(Box(d, "Text1"), QStringLiteral("4a-.5"));
    EXPECT_EQ(Text(d, "Text1"), QStringLiteral("45"));
    Type(Box(d, "Text2"), QStringLiteral("1.2"));
    EXPECT_EQ(Text(d, "Text2"), QStringLiteral("12"));
    Type(Box(d, "Text3"), QStringLiteral("1.2.3"));
    EXPECT_EQ(Text(d, "Text3"), QStringLiteral("1.23"));
    QTest::keyClick(Box(d, "Text3"), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    Click(d, "Command2");
  });
  EXPECT_EQ(Messages().beeps, 6);
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QStringLiteral("Only one instance of \".\" allowed"));
}

// --- Round numbers -----------------------------------------------------------------

TEST_F(Form1Test, RoundNumbersDialog) {
  Open();
  Solve("Side b and side a", "1", "3");
  // With b=1 and a=3, c = √10 = 3.16227766, shown as 3.1623 at four places. The list holds 15
  // choices and takes no typed key, so the typed 5 and Escape make two beeps; Cancel keeps four
  // places whatever was chosen.
  WithModal([&] { Trigger(form, "RN"); },
            [&](QWidget* d) {
              EXPECT_EQ(d->objectName(), QStringLiteral("Form5"));
              EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvalen 3.0.5- Round Numbers"));
              auto* list = Find<QComboBox>(d, "Combo1");
              ASSERT_EQ(list->count(), 15);
              EXPECT_EQ(list->currentText(), QStringLiteral("4"));
              // The list takes no typed key; Escape only beeps.
              QTest::keyClicks(list, QStringLiteral("5"));
              EXPECT_EQ(list->currentText(), QStringLiteral("4"));
              QTest::keyClick(list, Qt::Key_Escape);
              EXPECT_TRUE(d->isVisible());
              Choose(d, "Combo1", QStringLiteral("7"));
              Click(d, "Command2");
            });
  EXPECT_EQ(Messages().beeps, 2);
  EXPECT_EQ(RightRounding(), QStringLiteral("4"));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 3.1623"));

  // OK applies seven places at once, c becoming 3.1622777, and leaving through Menu saves
  // Rounding=7 as the last line of alenr.ini.
  WithModal([&] { Trigger(form, "RN"); },
            [&](QWidget* d) {
              EXPECT_EQ(Find<QComboBox>(d, "Combo1")->currentText(), QStringLiteral("4"));
              Choose(d, "Combo1", QStringLiteral("7"));
              Click(d, "Command1");
            });
  EXPECT_EQ(RightRounding(), QStringLiteral("7"));
  EXPECT_EQ(BoxText("Text6"), QStringLiteral(" 3.1622777"));
  Trigger(form, "Menu");
  EXPECT_EQ(ReadLines(QStringLiteral("alenr.ini")).last(), QStringLiteral("Rounding=7"));
}

}  // namespace
}  // namespace corvalen::test
