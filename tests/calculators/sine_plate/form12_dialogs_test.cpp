// The sine plate window's two dialogs: degrees, minutes and seconds into an
// angle, and the number of decimal places.
#include <QDialog>
#include <QGuiApplication>
#include <QClipboard>

#include "shell/dms_entry_dialog.h"
#include "tests/calculators/sine_plate/form12_fixture.h"

namespace corvalen::test {
namespace {

// Checks "Add D/M/S" beside an angle and works the dialog.
void WithDms(QCheckBox* check, const std::function<void(QWidget*)>& inside) {
  // The click opens the modal Add D/M/S dialog for the angle beside `check`, and `inside` receives
  // that dialog to fill in and close.
  WithModal([&] { check->click(); }, inside);
}

TEST_F(Form12Test, DmsDialogWritesTheCheckedBoxAndClearsTheChecks) {
  Open();
  // 30.25 is 30 degrees 15 minutes, so the dialog opens on an angle that is already filled in.
  Solve(QStringLiteral("30.25"));
  ASSERT_TRUE(form->ResultsShown());
  QString label, degrees;
  WithDms(Check("Check1"), [&](QWidget* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("Form13"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvalen 3.0.5- Add Minutes And Seconds"));
    // Both values are copied out while the dialog is up and compared once it has closed.
    label = Text(d, "Label1");
    degrees = Text(d, "Text1");
    EXPECT_EQ(d->focusWidget(), Box(d, "Text2")) << "the degrees are there: the minutes come next";
    // The dialog takes only the whole degrees of 30.25 and leaves the 15 minutes out, so 30
    // degrees and 30 minutes give 30 + 30/60 = 30.5.
    Type(Box(d, "Text2"), QStringLiteral("30"));
    Click(d, "Command1");
  });
  EXPECT_EQ(label, QStringLiteral("Required Angle:"));
  EXPECT_EQ(degrees, QStringLiteral("30"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30.5"));
  // OK writes the angle back into the window and unchecks the box.
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_FALSE(form->ResultsShown()) << "the dialog does not calculate";

  // Seconds alone: no digit before the point.
  Box(form, "Text1")->clear();
  // With the window's Text1 empty, the dialog's degrees box is empty too, so the focus starts in
  // Text1.
  WithDms(Check("Check1"), [&](QWidget* d) {
    EXPECT_EQ(d->focusWidget(), Box(d, "Text1"));
    Type(Box(d, "Text1"), QStringLiteral("0"));
    Type(Box(d, "Text3"), QStringLiteral("36"));
    Click(d, "Command1");
  });
  // 0 degrees and 36 seconds give 36/3600 = 0.01, written back without its leading zero.
  EXPECT_EQ(BoxText("Text1"), QStringLiteral(".01"));

  // Compound: each box its own label and angle.
  Option("Option2")->click();
  // Switching to Compound empties Text1, so the bottom angle is typed again.
  Type(Box(form, "Text1"), QStringLiteral("12.5"));
  WithDms(Check("Check1"), [&](QWidget* d) {
    label = Text(d, "Label1");
    // Cancel (Command2) on the bottom angle leaves the typed 12.5 in place.
    Click(d, "Command2");
  });
  EXPECT_EQ(label, QStringLiteral("Bottom Angle:"));
  WithDms(Check("Check2"), [&](QWidget* d) {
    label = Text(d, "Label1");
    // 20 degrees 30 minutes is 20.5, and it goes to Text2, the box whose check opened this dialog.
    Type(Box(d, "Text1"), QStringLiteral("20"));
    Type(Box(d, "Text2"), QStringLiteral("30"));
    Click(d, "Command1");
  });
  EXPECT_EQ(label, QStringLiteral("Top Angle:"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("12.5"));
  EXPECT_EQ(BoxText("Text2"), QStringLiteral("20.5"));
  EXPECT_FALSE(Check("Check1")->isChecked());
  EXPECT_FALSE(Check("Check2")->isChecked());
}

TEST_F(Form12Test, DmsDialogRefusesSixtyAndCancelKeepsTheAngle) {
  Open();
  Solve(QStringLiteral("30.25"));
  bool stayed = false;
  int beeps = -1;
  QString pointMessage;
  WithDms(Check("Check1"), [&](QWidget* d) {
    // Sixty minutes is refused at OK. The dialog stays up with the 60 still in Text2, and no beep
    // sounds.
    Type(Box(d, "Text2"), QStringLiteral("60"));
    Click(d, "Command1");
    stayed = d->isVisible() && Box(d, "Text2")->text() == QStringLiteral("60");
    beeps = Messages().beeps;
    // Text3 already holds one point, so the typed second point brings the one-point message, which
    // is the second of the two messages.
    Retype(Box(d, "Text2"), QStringLiteral("1"));
    Type(Box(d, "Text3"), QStringLiteral("1.5"));
    QTest::keyClicks(Box(d, "Text3"), QStringLiteral("."));
    pointMessage = Messages().LastText();
    // Cancel closes the dialog without writing anything into the window.
    Click(d, "Command2");
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(beeps, 0);
  ASSERT_EQ(Messages().shown.size(), 2);
  EXPECT_EQ(Messages().shown[0].text, kSixtyMessage);
  EXPECT_EQ(pointMessage, QStringLiteral("Only one instance of \".\" allowed"));
  EXPECT_EQ(BoxText("Text1"), QStringLiteral("30.25")) << "Cancel leaves the angle as it was";
  // 5 sin 30.25 degrees = 5 × 0.50378 = 2.5189, so the results of the earlier Solve stay on show
  // after Cancel.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5189"));
  EXPECT_FALSE(Check("Check1")->isChecked());
}

TEST_F(Form12Test, RoundNumbersKeepsItsLastChoice) {
  Windows::Instance().Show(QStringLiteral("Form11"));
  Open();
  Solve(QStringLiteral("30"));
  QString shown;
  // Opens Round Numbers from the menu item, notes the places the combo shows on opening, chooses
  // `places` and presses `button`: Command1 is OK and Command2 is Cancel.
  auto pick = [&](const char* places, const char* button) {
    WithModal([&] { Trigger(form, "RoundNumbers"); },
              [&](QWidget* d) {
                shown = Find<QComboBox>(d, "Combo1")->currentText();
                Choose(d, "Combo1", QString::fromLatin1(places));
                Click(d, button);
              });
  };
  // At 6 places, 5 sin 30 = 2.5 is shown as 2.500000, and the window calculates again at OK.
  pick("6", "Command1");
  EXPECT_EQ(shown, QStringLiteral("4"));
  EXPECT_EQ(SineRounding(), 6);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.500000"));
  // Cancel: the places stay, the window calculates again all the same.
  Retype(Box(form, "Text1"), QStringLiteral("45"));
  // Cancel keeps 6 places, yet the combo next opens on the 8 that was chosen before Cancel. 5 sin
  // 45 = 3.5355339 is shown as 3.535534.
  pick("8", "Command2");
  EXPECT_EQ(shown, QStringLiteral("6"));
  EXPECT_EQ(SineRounding(), 6);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("3.535534"));
  pick("2", "Command1");
  EXPECT_EQ(shown, QStringLiteral("8"));
  // At 2 places, 3.5355339 rounds to 3.54.
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("3.54"));

  // The window closed and loaded again: 4 places in force, the dialog shows
  // what it last showed.
  form->close();
  Settle();
  Open();
  // The reloaded window is back to 4 places, while the dialog still opens on 2, the last choice.
  // At 3 places the result is 2.500.
  EXPECT_EQ(SineRounding(), 4);
  Solve(QStringLiteral("30"));
  pick("3", "Command1");
  EXPECT_EQ(shown, QStringLiteral("2"));
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.500"));
}

TEST_F(Form12Test, RoundNumbersDialogTakesOnlyItsItems) {
  Open();
  Solve(QStringLiteral("30"));
  int typedBeeps = -1, okBeeps = -1;
  bool stayed = false, sizable = false;
  QString afterTyping;
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [&](QWidget* d) {
              EXPECT_EQ(d->objectName(), QStringLiteral("Form14"));
              EXPECT_EQ(d->windowTitle(), QStringLiteral("Corvalen 3.0.5- Round Numbers"));
              EXPECT_EQ(Text(d, "Label1"), QStringLiteral("Round to "));
              // True only if the dialog's size can change and its flags carry minimise, maximise
              // and close buttons.
              sizable = d->minimumSize() != d->maximumSize() &&
                        d->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
              auto* combo = Find<QComboBox>(d, "Combo1");
              EXPECT_TRUE(combo->isEditable());
              combo->setFocus();
              // A typed key is refused with a beep and the combo keeps 4. setEditText below gets
              // around that key rule.
              QTest::keyClicks(combo, QStringLiteral("7"));
              typedBeeps = Messages().beeps;
              afterTyping = combo->currentText();
              // Pasted text that is no item: OK beeps and the dialog stays.
              for (const char* text : {"abc", "16", "0", ""}) {
                combo->setEditText(QString::fromLatin1(text));
                Click(d, "Command1");
              }
              okBeeps = Messages().beeps - typedBeeps;
              stayed = d->isVisible();
              // 15 is an item, so OK takes it, and 2.5 is shown to 15 places.
              combo->setEditText(QStringLiteral("15"));
              Click(d, "Command1");
            });
  EXPECT_TRUE(sizable);
  EXPECT_EQ(typedBeeps, 1);
  EXPECT_EQ(afterTyping, QStringLiteral("4"));
  EXPECT_EQ(okBeeps, 4);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(SineRounding(), 15);
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.500000000000000"));
}

TEST_F(Form12Test, RoundNumbersCloseBoxUnloadsTheDialog) {
  Open();
  Solve(QStringLiteral("30"));
  QString shown;
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [&](QWidget* d) {
              // 9 is chosen and then the dialog is closed from its close box, not from a button.
              Choose(d, "Combo1", QStringLiteral("9"));
              d->close();
            });
  EXPECT_EQ(SineRounding(), 4) << "the close box is Cancel";
  EXPECT_EQ(BoxText("Text3"), QStringLiteral("2.5000"));
  // After Settle the dialog is built anew, so it opens on the 4 in force, not on the 9 last
  // chosen. A Cancel button press keeps the last choice instead.
  Settle();
  WithModal([&] { Trigger(form, "RoundNumbers"); },
            [&](QWidget* d) {
              shown = Find<QComboBox>(d, "Combo1")->currentText();
              Click(d, "Command2");
            });
  EXPECT_EQ(shown, QStringLiteral("4")) << "loaded afresh";
}

}  // namespace
}  // namespace corvalen::test
