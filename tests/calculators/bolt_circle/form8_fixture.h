// The bolt circle window under test.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "calculators/bolt_circle/form8.h"
#include "shell/platform/picture_box.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

// The degree sign, which the tests join to numbers to build degree texts such as "10° 30'".
inline const QString kDeg = QStringLiteral("\u00B0");

class Form8Test : public testing::Test {
 protected:
  // Every other helper reads form, so Open must come first; the window is shown by its name and
  // the pointer kept.
  Form8* Open() {
    form = ShowWindow<Form8>("Form8");
    return form;
  }
  // Closes the window (its settings written) and loads it afresh.
  Form8* Reload() {
    // Closing writes the settings, and Settle lets that close finish before the window is shown
    // again, so the reloaded window reads the file just written.
    form->close();
    Settle();
    return Open();
  }

  // Types the five values and presses Calculate.
  void Solve(const QString& x, const QString& y, const QString& d, const QString& n, const QString& s) {
    Fill(x, y, d, n, s);
    Click(form, "Command1");
  }
  // The five texts go to Text1 to Text5 in the order centre X, centre Y, diameter, holes, start
  // angle. An empty text clears its box instead of being retyped.
  void Fill(const QString& x, const QString& y, const QString& d, const QString& n, const QString& s) {
    const QString texts[] = {x, y, d, n, s};
    for (int i = 0; i < 5; ++i) {
      QLineEdit* box = Box(form, QStringLiteral("Text%1").arg(i + 1).toLatin1().constData());
      if (texts[i].isEmpty()) {
        box->clear();
      } else {
        Retype(box, texts[i]);
      }
    }
  }
  // Writes the boxes as Paste or Open do: no key filter.
  void Write(const char* name, const QString& text) { Box(form, name)->setText(text); }

  QString BoxText(const char* name) { return Box(form, name)->text(); }
  // Text1 to Text5.
  QStringList Inputs() {
    QStringList out;
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"}) out << BoxText(name);
    return out;
  }
  QString Report() { return Find<QPlainTextEdit>(form, "Text6")->toPlainText(); }
  QStringList ReportLines() {
    // The trailing empty entry from a final newline is dropped and carriage returns are stripped,
    // so "a\r\nb\r\n" gives {"a", "b"}.
    QStringList lines = Report().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& l : lines) l.remove(QLatin1Char('\r'));
    return lines;
  }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(form, name); }
  QLabel* Pane() { return Find<QLabel>(form, "Panel1"); }
  // A hidden pane reads "(hidden)", so one string comparison covers both its visibility and its
  // text.
  QString PaneText() { return Pane()->isHidden() ? QStringLiteral("(hidden)") : Pane()->text(); }
  PictureBox* Figure() { return Find<PictureBox>(form, "Picture1"); }
  bool Checked(const char* item) { return Item(form, item)->isChecked(); }
  QWidget* Focused() { return form->focusWidget(); }
  QStringList MessageTexts() {
    QStringList out;
    for (const Message& m : Messages().shown) out << m.text;
    return out;
  }
  // The figure shows the empty circle alone.
  bool EmptyCircle() {
    // True only for exactly one circle of radius 1400 with no lines and no texts.
    return Figure()->Circles().size() == 1 && Figure()->Lines().empty() && Figure()->Texts().empty() &&
           Figure()->Circles()[0].radius == 1400;
  }

  // Null until Open; Reload and every box helper go through it.
  Form8* form = nullptr;
};

}  // namespace corvalen::test
