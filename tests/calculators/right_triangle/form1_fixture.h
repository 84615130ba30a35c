// The right triangle window under test.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTextStream>

#include "calculators/right_triangle/form1.h"
#include "shell/platform/picture_box.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

inline const QString kDeg = QStringLiteral("\u00B0");

class Form1Test : public testing::Test {
 protected:
  // Writes alenr.ini before the window opens (lines joined with CR LF).
  static void WriteSettings(const QStringList& lines) {
    QFile f(QStringLiteral("alenr.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines) f.write((l + QStringLiteral("\r\n")).toLatin1());
  }
  static QStringList ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromLatin1(f.readAll());
    QStringList lines = all.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  Form1* Open() {
    form = ShowWindow<Form1>("Form1");
    return form;
  }

  // Chooses the case and types the two values, then presses Calculate.
  void Solve(const QString& caseText, const QString& first, const QString& second) {
    Choose(form, "Combo1", caseText);
    Type(Box(form, "Text1"), first);
    Type(Box(form, "Text2"), second);
    Click(form, "Command1");
  }

  QString BoxText(const char* name) { return Box(form, name)->text(); }
  bool BoldRed(const char* name) { return ShownAsGiven(Box(form, name)); }
  bool RegularBlack(const char* name) { return ShownAsComputed(Box(form, name)); }
  QLabel* Pane(int n) { return Find<QLabel>(form, QStringLiteral("Panel%1").arg(n).toLatin1().constData()); }
  PictureBox* Figure() { return Find<PictureBox>(form, "Picture1"); }
  // The texts printed on the figure since it was last cleared.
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

  Form1* form = nullptr;
};

}  // namespace corvalen::test
