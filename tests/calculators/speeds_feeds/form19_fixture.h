// The speeds and feeds window under test.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <initializer_list>
#include <utility>

#include "calculators/speeds_feeds/form19.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

// A small cutting-data file: inch and metric records, two records of one
// choice (the later one shows), a malformed line, an empty line.
inline const QByteArray kMillFixture =
    "I_Drill!Carbide@Steel#200-300$.001-.003%1.5^\r\n"
    "I_Drill!HSS@Steel#60-90$.002-.004%^\r\n"
    "I_Drill!Carbide@Brass#300-400$.002-.005%^\r\n"
    "M_Drill!Carbide@Steel#60-90$.03-.07%4^\r\n"
    "I_Mill!Carbide@Steel#400-600$.003-.006%1^\r\n"
    "broken line\r\n"
    "\r\n"
    "I_Drill!Carbide@Steel#250-350$.002-.004%^\r\n";

class Form19Test : public testing::Test {
 protected:
  static QByteArray Mill() { return FileBytes(QStringLiteral("Mill.dat")); }

  Form19* Open(const QByteArray& mill = kMillFixture) {
    EXPECT_TRUE(WriteBytes(QStringLiteral("Mill.dat"), mill));
    form = ShowWindow<Form19>("Form19");
    return form;
  }

  QComboBox* List(const char* name) { return Find<QComboBox>(form, name); }
  QStringList Items(const char* name) {
    QStringList out;
    QComboBox* c = List(name);
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  QString ChoiceOf(const char* name) {
    QComboBox* c = List(name);
    return c->currentIndex() < 0 ? QString() : c->currentText();
  }
  QString BoxText(const char* name) { return Box(form, name)->text(); }
  QString FrameTitle(const char* name) { return Find<QGroupBox>(form, name)->title(); }
  QWidget* Focused() { return QApplication::focusWidget(); }
  QString FocusName() { return Focused() ? Focused()->objectName() : QString(); }

  // The choice of an operation, a tool material and a work material.
  void ChooseData(const QString& op, const QString& tool, const QString& work) {
    Pick(form, "Combo2", op);
    Pick(form, "Combo3", tool);
    Pick(form, "Combo4", work);
  }

  void Fill(const char* name, const QString& text) { Retype(Box(form, name), text); }
  // Types each text into its box, in turn.
  void Fill(std::initializer_list<std::pair<const char*, const char*>> texts) {
    for (const auto& [name, text] : texts) Fill(name, QString::fromLatin1(text));
  }

  void PressEnter(const char* boxName) { QTest::keyClick(Box(form, boxName), Qt::Key_Return); }

  Form19* form = nullptr;
};

}  // namespace corvalen::test
