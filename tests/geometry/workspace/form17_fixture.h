// The geometry workspace window under test.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QToolBar>

#include "geometry/workspace/form17.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

// PrintTo sits in Qt's namespace so gtest finds it by argument-dependent lookup for QString and
// prints a failing value as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace corvalen::test {

using geometry::Form17;

// Resolves against the current directory at call time, so Store() reads whatever geometry.dat lies
// in the directory the test runs in.
inline QString Path(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A fatal assertion here returns only from WriteBytes; the failure is recorded, but the calling
  // test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // An unopenable file reads as "<missing>", which differs from an existing empty file, so
  // comparing against QByteArray() also requires the file to exist.
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

// A record laid out by columns: each piece at its 1-based column.
inline std::string Columns(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string out;
  for (const auto& [column, text] : pieces) {
    // Pads with spaces up to column-1 characters, so {{2,"1"},{16,"2"}} gives " 1", then spaces to
    // 15 characters, then "2"; a column to the left of text already placed cuts that text off.
    out.resize(static_cast<size_t>(column - 1), ' ');
    out += text;
  }
  return out;
}

// File text: the lines, each ended by CR LF.
inline QByteArray Lines(std::initializer_list<std::string> lines) {
  QByteArray out;
  // Every line, the last included, ends in CR LF.
  for (const auto& l : lines) out += QByteArray::fromStdString(l) + "\r\n";
  return out;
}

class Form17Test : public testing::Test {
 protected:
  Form17* Open() {
    // Must run before any other helper: they all dereference form, which starts as nullptr.
    form = ShowWindow<Form17>("Form17");
    return form;
  }

  QLineEdit* BoxOf(const char* name) { return Box(form, name); }
  QString BoxText(const char* name) { return Box(form, name)->text(); }
  // Types `text` into an emptied box; "<" presses Home.
  void Enter(const char* name, const QString& text) {
    // Select-all plus Backspace empties the box through key events, so the box's own handlers see
    // the deletion before the typing.
    QLineEdit* box = Box(form, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    for (QChar c : text) {
      // Home moves the caret to the start, so later characters go in front: "-3<5" leaves "5-3" in
      // the box.
      if (c == QLatin1Char('<'))
        QTest::keyClick(box, Qt::Key_Home);
      else
        QTest::keyClicks(box, QString(c));
    }
  }
  // Triggers the toolbar action for that mode, which decides which boxes Place It reads.
  void Mode(const char* key) { form->ToolbarButton(QString::fromLatin1(key))->trigger(); }
  void PlaceIt() { Click(form, "Command1"); }

  // Size goes in Text3, then X in Text1 and Y in Text2.
  void Circle(const QString& size, const QString& x, const QString& y) {
    Mode("Circle");
    Enter("Text3", size);
    Enter("Text1", x);
    Enter("Text2", y);
    PlaceIt();
  }
  void Line(const QString& x1, const QString& y1, const QString& x2, const QString& y2) {
    Mode("Line");
    Enter("Text6", x1);
    Enter("Text7", y1);
    Enter("Text8", x2);
    Enter("Text9", y2);
    PlaceIt();
  }
  void Point(const QString& x, const QString& y) {
    Mode("Point");
    Enter("Text10", x);
    Enter("Text11", y);
    PlaceIt();
  }

  // Reads the store file from disk, not the form's tables.
  QByteArray Store() { return ReadBytes(Path("geometry.dat")); }
  // Empty when no widget has focus.
  QString Focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
  bool Checked(const char* item) { return Item(form, item)->isChecked(); }
  bool Enabled(const char* item) { return Item(form, item)->isEnabled(); }
  bool ButtonEnabled(const char* key) { return form->ToolbarButton(QString::fromLatin1(key))->isEnabled(); }

  Form17* form = nullptr;
};

}  // namespace corvalen::test
