// The polygon window under test.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "calculators/polygon/form16.h"
#include "shell/platform/picture_box.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

inline const QString kPolygonTitle = QStringLiteral("Corvalen 3.0.5- Solutions To Polygons");

class Form16Test : public testing::Test {
 protected:
  Form16* Open() {
    form = ShowWindow<Form16>("Form16");
    if (form) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }
    return form;
  }

  QComboBox* Sides() { return Find<QComboBox>(form, "Combo1"); }
  QRadioButton* Option(int n) {
    return Find<QRadioButton>(form, QStringLiteral("Option%1").arg(n).toLatin1().constData());
  }
  QLineEdit* Dimension() { return Box(form, "Text1"); }
  QString Result() { return Box(form, "Text2")->text(); }
  PictureBox* Figure() { return Find<PictureBox>(form, "Picture1"); }
  QLabel* Pane(int n) { return Find<QLabel>(form, QStringLiteral("Panel%1").arg(n).toLatin1().constData()); }
  QStringList Panes() {
    QStringList out;
    for (int n = 1; n <= 3; ++n) out << (Pane(n)->isHidden() ? QStringLiteral("(hidden)") : Pane(n)->text());
    return out;
  }

  // Picks a count from the list, as a click on its item does.
  void Pick(const QString& sides) {
    QComboBox* c = Sides();
    const int i = c->findText(sides);
    ASSERT_GE(i, 0) << sides.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  // Replaces the list's text by typing.
  void TypeSides(const QString& text) {
    QComboBox* c = Sides();
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, text);
  }
  void Select(int option) {
    QRadioButton* o = Option(option);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
  }

  // The count from the list, the result kind (4 Inscribed, 5 Circumscribed),
  // the dimension kind (1 Across Flats, 2 Flat and Corner, 3 Across 1 Flat),
  // the dimension typed, Calculate.
  void Solve(const QString& sides, int result, int dimension, const QString& d) {
    Pick(sides);
    Select(result);
    Select(dimension);
    Retype(Dimension(), d);
    Click(form, "Command1");
  }

  // The blue lines of the outline, the black circles and the red lines of
  // the dimension on the figure.
  QList<PictureBox::DrawnLine> LinesOf(const QColor& color) {
    QList<PictureBox::DrawnLine> out;
    for (const auto& l : Figure()->Lines())
      if (l.color == color) out << l;
    return out;
  }
  QList<PictureBox::DrawnLine> Outline() { return LinesOf(QColor(0, 0, 255)); }
  QList<PictureBox::DrawnLine> Dimensioning() { return LinesOf(QColor(255, 0, 0)); }

  static void WriteLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) bytes += (l + QStringLiteral("\r\n")).toLatin1();
    ASSERT_TRUE(WriteBytes(path, bytes));
  }

  Form16* form = nullptr;
};

}  // namespace corvalen::test
