// What every calculator window inherits from the menu frame and the shared
// dialogs: Copy and Paste of the box the user is in, one line pasted, lists
// that the wheel changes only while they have the focus, and the minutes and
// seconds dialogs left by their close button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWheelEvent>

#include "calculators/oblique_triangle/form2.h"
#include "calculators/right_triangle/form1.h"
#include "shell/files/input_file.h"
#include "shell/platform/system.h"
#include "shell/program_state.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {
namespace {

QString Path(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

// Steps to another window by its Navigate key and waits until it is active.
template <class T>
T* StepTo(QWidget* from, Qt::Key key, const char* name) {
  PressKey(from, key);
  auto* to = Windows::Instance().Get<T>(QString::fromLatin1(name));
  EXPECT_NE(to, nullptr);
  if (to) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(to));
  }
  return to;
}

TEST(CalcWindowTest, CopyAndPasteActOnTheBoxTheUserIsInAfterAWindowSwitch) {
  auto* form1 = ShowWindow<Form1>("Form1");
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1));
  Type(Box(form1, "Text1"), QStringLiteral("3"));
  Type(Box(form1, "Text2"), QStringLiteral("4"));
  ASSERT_EQ(Program().focusedBox, QStringLiteral("Text2"));
  // The Edit menu, opened with nothing on the clipboard, disables Paste.
  emit form1->MenuNamed(QStringLiteral("Edit"))->aboutToShow();
  ASSERT_FALSE(Item(form1, "Paste")->isEnabled());

  // Copy in the oblique window's Text1 ...
  auto* form2 = StepTo<Form2>(form1, Qt::Key_F3, "Form2");
  ASSERT_NE(form2, nullptr);
  Type(Box(form2, "Text1"), QStringLiteral("5"));
  Type(Box(form2, "Text3"), QStringLiteral("9"));
  Box(form2, "Text1")->setFocus();
  PressKey(form2, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(ClipboardText(), QStringLiteral("5"));

  // ... and back: the caret is in Text2 again, so that is where Paste goes.
  form1 = StepTo<Form1>(form2, Qt::Key_F2, "Form1");
  ASSERT_NE(form1, nullptr);
  EXPECT_EQ(form1->focusWidget(), Box(form1, "Text2"));
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text2"));
  EXPECT_TRUE(Item(form1, "Paste")->isEnabled());
  PressKey(form1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Box(form1, "Text1")->text(), QStringLiteral("3"));
  EXPECT_EQ(Box(form1, "Text2")->text(), QStringLiteral("5"));

  // The other way: Copy in the right triangle window's Text1 goes to the
  // oblique window's box that had the caret (Text1), not to its Text3.
  Box(form1, "Text1")->setFocus();
  PressKey(form1, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(ClipboardText(), QStringLiteral("3"));
  form2 = StepTo<Form2>(form1, Qt::Key_F3, "Form2");
  ASSERT_NE(form2, nullptr);
  EXPECT_EQ(Program().focusedBox, QStringLiteral("Text1"));
  PressKey(form2, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Box(form2, "Text1")->text(), QStringLiteral("3"));
  EXPECT_EQ(Box(form2, "Text3")->text(), QStringLiteral("9"));
  Trigger(form2, "Copy");
  EXPECT_EQ(ClipboardText(), QStringLiteral("3"));
}

TEST(CalcWindowTest, PasteTakesOneLineAndTheFileGivesBackTheTypedValues) {
  auto* form = ShowWindow<Form1>("Form1");
  Choose(form, "Combo1", QStringLiteral("Side c and side b"));
  struct Row {
    const char* name;
    QString first, second;
  } rows[] = {
      {"lf.rgt", QStringLiteral("5\n"), QStringLiteral("3\nmore")},
      {"cr.rgt", QStringLiteral("5\r"), QStringLiteral("3\r4")},
      {"crlf.rgt", QStringLiteral("5\r\n"), QStringLiteral("3\r\n\r\n")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Box(form, "Text1")->setFocus();
    SetClipboardText(r.first);
    PressKey(form, Qt::Key_V, Qt::ControlModifier);
    Box(form, "Text2")->setFocus();
    SetClipboardText(r.second);
    PressKey(form, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box(form, "Text1")->text(), QStringLiteral("5"));
    EXPECT_EQ(Box(form, "Text2")->text(), QStringLiteral("3"));
    Click(form, "Command1");
    Dialogs().saveAnswers << Path(r.name);
    Trigger(form, "SaveFileAs");
    QFile f(Path(r.name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Side c and side b\r\n5\r\n3\r\n"));

    Box(form, "Text1")->clear();
    Box(form, "Text2")->clear();
    Dialogs().openAnswers << Path(r.name);
    Trigger(form, "OPenFile");
    EXPECT_EQ(Box(form, "Text1")->text(), QStringLiteral("5"));
    EXPECT_EQ(Box(form, "Text2")->text(), QStringLiteral("3"));
    EXPECT_TRUE(form->ResultsShown());
  }
  EXPECT_TRUE(Messages().shown.isEmpty());
}

TEST(CalcWindowTest, SaveAsRefusesAValueWithALineBreak) {
  auto* form = ShowWindow<Form2>("Form2");
  Choose(form, "Combo1", QStringLiteral("Angle A, Angle B, side a"));
  Box(form, "Text1")->setText(QStringLiteral("40"));
  Box(form, "Text2")->setText(QStringLiteral("60"));
  Box(form, "Text3")->setText(QStringLiteral("10"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  // A line break that came in by another way than Paste (a drop, say).
  Box(form, "Text3")->setText(QStringLiteral("10\n"));
  Click(form, "Command1");
  ASSERT_TRUE(form->ResultsShown());
  Messages().Clear();
  Dialogs().saveAnswers << Path("broken.obl");
  Trigger(form, "SaveFileAs");
  ASSERT_EQ(Messages().shown.size(), 1);
  EXPECT_EQ(Messages().LastText(), QString::fromLatin1(kLineBreakMessage));
  EXPECT_EQ(Messages().shown.last().icon, MsgIcon::Exclamation);
  EXPECT_EQ(Messages().beeps, 1);
  EXPECT_FALSE(QFile::exists(Path("broken.obl")));
  EXPECT_EQ(Dialogs().saveAnswers.size(), 1);  // no file was asked for
}

// A wheel notch over a control, as the window system delivers it.
void WheelOver(QWidget* w, int notches) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
}

TEST(CalcWindowTest, TheWheelChangesAListOnlyWhileItHasTheFocus) {
  auto* form = ShowWindow<Form2>("Form2");
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  auto* list = Find<QComboBox>(form, "Combo1");
  Type(Box(form, "Text1"), QStringLiteral("40"));
  Type(Box(form, "Text2"), QStringLiteral("60"));
  Type(Box(form, "Text3"), QStringLiteral("10"));
  const int before = list->currentIndex();

  // Over the list while the caret is in a box: nothing changes, and the
  // list does not take the focus from the box.
  EXPECT_NE(list->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);
  WheelOver(list, 1);
  EXPECT_EQ(list->currentIndex(), before);
  EXPECT_EQ(Box(form, "Text1")->text(), QStringLiteral("40"));
  EXPECT_EQ(Box(form, "Text3")->text(), QStringLiteral("10"));
  EXPECT_TRUE(Box(form, "Text3")->hasFocus());

  // With the focus the wheel changes the case, as the user asked.
  list->setFocus();
  WheelOver(list, 1);
  EXPECT_EQ(list->currentIndex(), before + 1);
  EXPECT_TRUE(Box(form, "Text1")->text().isEmpty());

  // The same rule holds for the lists of the dialogs.
  WithModal([&] { Trigger(form, "RNO"); },
            [](QWidget* dialog) {
              auto* places = Find<QComboBox>(dialog, "Combo1");
              Find<QPushButton>(dialog, "Command1")->setFocus();
              const QString shown = places->currentText();
              WheelOver(places, 1);
              EXPECT_EQ(places->currentText(), shown);
              Click(dialog, "Command2");
            });
}

TEST(CalcWindowTest, ClosingAMinutesAndSecondsDialogIsCancel) {
  auto* form1 = ShowWindow<Form1>("Form1");
  Choose(form1, "Combo1", QStringLiteral("Angle B and side c"));
  Type(Box(form1, "Text2"), QStringLiteral("30.5"));
  auto* check = Find<QCheckBox>(form1, "Check1");
  WithModal([&] { check->setChecked(true); },
            [](QWidget* dialog) {
              EXPECT_EQ(dialog->objectName(), QStringLiteral("Form3"));
              Type(Box(dialog, "Text2"), QStringLiteral("15"));
              dialog->close();
            });
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(Box(form1, "Text2")->text(), QStringLiteral("30.5"));
  // The next click opens the dialog again at once.
  bool opened = false;
  WithModal([&] { check->click(); },
            [&](QWidget* dialog) {
              opened = true;
              dialog->close();
            });
  EXPECT_TRUE(opened);
  EXPECT_FALSE(check->isChecked());

  auto* form2 = ShowWindow<Form2>("Form2");
  Choose(form2, "Combo1", QStringLiteral("Angle A, Angle C, side b"));
  for (const char* name : {"Check1", "Check2"}) {
    SCOPED_TRACE(name);
    auto* box = Find<QCheckBox>(form2, name);
    WithModal([&] { box->click(); },
              [](QWidget* dialog) {
                EXPECT_EQ(dialog->objectName(), QStringLiteral("Form4"));
                dialog->close();
              });
    EXPECT_FALSE(Find<QCheckBox>(form2, "Check1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(form2, "Check2")->isChecked());
  }
}

}  // namespace
}  // namespace corvalen::test
