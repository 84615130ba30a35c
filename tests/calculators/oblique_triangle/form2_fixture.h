// The oblique triangle window under test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMouseEvent>

#include "calculators/oblique_triangle/form2.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

inline const QString kDeg = QStringLiteral("\u00B0");

class Form2Test : public testing::Test {
 protected:
  // Writes a text file, lines joined with CR LF (bytes as given, Latin-1).
  static void WriteLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines) f.write((l + QStringLiteral("\r\n")).toLatin1());
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QStringList ReadLines(const QString& path) {
    QStringList lines = QString::fromLatin1(ReadBytes(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  Form2* Open() {
    form = ShowWindow<Form2>("Form2");
    return form;
  }

  // Chooses the case, types the three values and presses Calculate.
  void Solve(const QString& caseText, const QString& v1, const QString& v2, const QString& v3) {
    Choose(form, "Combo1", caseText);
    Type(Box(form, "Text1"), v1);
    Type(Box(form, "Text2"), v2);
    Type(Box(form, "Text3"), v3);
    Click(form, "Command1");
  }
  // The same with the values written straight into the boxes, as Paste
  // or Open write them: no key filter.
  void SolveWritten(const QString& caseText, const QString& v1, const QString& v2, const QString& v3) {
    Choose(form, "Combo1", caseText);
    Box(form, "Text1")->setText(v1);
    Box(form, "Text2")->setText(v2);
    Box(form, "Text3")->setText(v3);
    Click(form, "Command1");
  }

  QString BoxText(const char* name) { return Box(form, name)->text(); }
  bool BoldRed(const char* name) { return ShownAsGiven(Box(form, name)); }
  bool RegularBlack(const char* name) { return ShownAsComputed(Box(form, name)); }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(form, name); }
  QLabel* Pane(int n) { return Find<QLabel>(form, QStringLiteral("Panel%1").arg(n).toLatin1().constData()); }
  QStringList Panes() {
    QStringList out;
    for (int n = 1; n <= 3; ++n) out << (Pane(n)->isHidden() ? QStringLiteral("(hidden)") : Pane(n)->text());
    return out;
  }
  PictureBox* Figure() { return Find<PictureBox>(form, "Picture1"); }
  QStringList FigureTexts() {
    QStringList out;
    for (const auto& t : Figure()->Texts()) out << t.text;
    return out;
  }
  const PictureBox::DrawnText* FigureText(const QString& text) {
    for (const auto& t : Figure()->Texts())
      if (t.text == text) return &t;
    return nullptr;
  }
  // A mouse move over a control, without a button.
  static void MoveOver(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }

  Form2* form = nullptr;
};

}  // namespace corvalen::test
