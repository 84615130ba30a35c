// The report box beside a plain text box that holds one line to a paragraph:
// the two must look, scroll, select and copy alike.
#include "shell/platform/report_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "tests/support/test_env.h"

namespace corvalen::test {
namespace {

// A report of `lines` lines ended by CR LF; with `wrapping`, every 37th line
// is too long for the boxes and wraps between words.
std::string Report(int lines, bool wrapping = false) {
  std::string text;
  for (int k = 1; k <= lines; ++k) {
    text += "Hole " + std::to_string(k) + ": X= -1234.5678 , Y= " + std::to_string(k * 7 % 1000) + ".25";
    if (wrapping && k % 37 == 0) text += " , and a few more words that need a second line";
    text += "\r\n";
  }
  return text;
}

// The two boxes side by side, set up alike.
struct Boxes {
  QWidget window;
  ReportBox* report = new ReportBox(&window);
  QPlainTextEdit* plain = new QPlainTextEdit(&window);

  Boxes() {
    window.resize(600, 260);
    for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(report), plain}) {
      box->setReadOnly(true);
      box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->setWordWrapMode(QTextOption::WordWrap);
      box->setCursorWidth(0);  // the one with the focus would show its cursor
    }
    // Wide enough for a line of a three-digit hole and no more.
    report->setGeometry(0, 0, 260, 240);
    plain->setGeometry(260, 0, 260, 240);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void Show(const std::string& text) {
    report->SetReport(text);
    plain->setPlainText(QString::fromStdString(text));
    Settle();
  }

  // Both boxes scrolled to the value; the report box looks as the plain one.
  testing::AssertionResult LookAlikeAt(int value) {
    report->verticalScrollBar()->setValue(value);
    plain->verticalScrollBar()->setValue(value);
    Settle();
    if (report->verticalScrollBar()->maximum() != plain->verticalScrollBar()->maximum())
      return testing::AssertionFailure() << "scroll range " << report->verticalScrollBar()->maximum() << " against "
                                         << plain->verticalScrollBar()->maximum();
    if (report->verticalScrollBar()->value() != plain->verticalScrollBar()->value())
      return testing::AssertionFailure() << "scrolled to " << report->verticalScrollBar()->value();
    if (report->grab().toImage() != plain->grab().toImage())
      return testing::AssertionFailure() << "they look different at " << value;
    return testing::AssertionSuccess();
  }

  // Both boxes scrolled to their top or their end; the lines show alike.
  testing::AssertionResult LinesAlikeAt(bool end) {
    for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(report), plain}) {
      box->verticalScrollBar()->setValue(end ? box->verticalScrollBar()->maximum() : 0);
      Settle();
    }
    if (report->viewport()->grab().toImage() != plain->viewport()->grab().toImage())
      return testing::AssertionFailure() << "the lines look different at the " << (end ? "end" : "top");
    return testing::AssertionSuccess();
  }
};

TEST(ReportBox, LooksAndScrollsAsOneLineToAParagraph) {
  Boxes boxes;
  const std::string text = Report(1000);
  boxes.Show(text);
  EXPECT_EQ(boxes.report->toPlainText(), boxes.plain->toPlainText());
  EXPECT_LT(boxes.report->document()->blockCount(), 1000 / 20);
  // A step of the scroll bar for every line.
  EXPECT_GE(boxes.report->verticalScrollBar()->maximum(), 1000 - 20);
  for (int value : {0, 1, 31, 32, 33, 36, 37, 40, 500, 997, 10000}) EXPECT_TRUE(boxes.LookAlikeAt(value));
  // Scrolled back to the top through lines laid out on the way.
  for (int value : {600, 300, 0}) EXPECT_TRUE(boxes.LookAlikeAt(value));

  // Everything selected.
  boxes.report->selectAll();
  boxes.plain->selectAll();
  for (int value : {0, 30, 500}) EXPECT_TRUE(boxes.LookAlikeAt(value));

  // A new width lays the lines out again; a new, shorter report replaces the
  // old one and shows from its first line.
  boxes.report->resize(320, 240);
  boxes.plain->resize(320, 240);
  for (int value : {0, 400, 10000}) EXPECT_TRUE(boxes.LookAlikeAt(value));
  boxes.Show(Report(70));
  EXPECT_EQ(boxes.report->verticalScrollBar()->value(), 0);
  for (int value : {0, 40, 10000}) EXPECT_TRUE(boxes.LookAlikeAt(value));
  boxes.Show("");
  EXPECT_TRUE(boxes.report->toPlainText().isEmpty());
  EXPECT_TRUE(boxes.LookAlikeAt(0));
}

// Lines too long for the box wrap between words, as in the plain box. (Each
// box learns that lines wrap as it lays them out, the plain box line by line
// and the report box paragraph by paragraph, so their scroll bars may differ
// by the wrapped lines that only one of them has laid out.)
TEST(ReportBox, WrapsLongLinesAsThePlainBoxDoes) {
  Boxes boxes;
  boxes.Show(Report(1000, true));
  for (bool end : {false, true, false}) EXPECT_TRUE(boxes.LinesAlikeAt(end));
  const QTextBlock second = boxes.report->document()->findBlockByNumber(1);
  EXPECT_EQ(second.layout()->lineCount(), ReportBox::kLinesPerParagraph + 2);
}

// Hidden while the report is put in, shown later: the scroll bar has all
// the lines all the same.
TEST(ReportBox, FilledWhileHidden) {
  Boxes boxes;
  boxes.window.hide();
  boxes.report->SetReport(Report(500));
  boxes.plain->setPlainText(QString::fromStdString(Report(500)));
  boxes.report->resize(260, 240);
  boxes.plain->resize(260, 240);
  boxes.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boxes.window));
  for (int value : {0, 250, 10000}) EXPECT_TRUE(boxes.LookAlikeAt(value));
}

TEST(ReportBox, SelectsAndCopiesLinesAsThePlainBoxDoes) {
  Boxes boxes;
  boxes.Show(Report(100));
  // Two lines and a part of a third, by the keyboard, across the end of a
  // paragraph of the document.
  for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(boxes.report), boxes.plain}) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < ReportBox::kLinesPerParagraph - 1; ++i) QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 4; ++i) QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
  }
  const QString lines = QStringLiteral("Hole 32: X= -1234.5678 , Y= 224.25\nHole 33: X= -1234.5678 , Y= 231.25\nHole");
  EXPECT_EQ(SelectedLines(*boxes.report), lines) << SelectedLines(*boxes.report).toStdString();
  EXPECT_EQ(SelectedLines(*boxes.plain), lines);
  Settle();
  EXPECT_TRUE(boxes.LookAlikeAt(boxes.plain->verticalScrollBar()->value()));

  // Three clicks select the line under the pointer with its line end; a
  // drag goes on line by line.
  ReportBox* box = boxes.report;
  box->verticalScrollBar()->setValue(0);
  Settle();
  const int lineHeight = box->fontMetrics().lineSpacing();
  const QPoint second(30, static_cast<int>(box->document()->documentMargin()) + lineHeight * 3 / 2);
  QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, second);
  QTest::mousePress(box->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(SelectedLines(*box).toStdString(), "Hole 2: X= -1234.5678 , Y= 14.25\n");
  QMouseEvent drag(QEvent::MouseMove, second + QPoint(0, lineHeight), box->viewport()->mapToGlobal(second + QPoint(0, lineHeight)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box->viewport(), &drag);
  EXPECT_EQ(SelectedLines(*box).toStdString(), "Hole 2: X= -1234.5678 , Y= 14.25\nHole 3: X= -1234.5678 , Y= 21.25\n");
  QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, second + QPoint(0, lineHeight));
  // A click later is one click again.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, second);
  EXPECT_TRUE(SelectedLines(*box).isEmpty());
}

}  // namespace
}  // namespace corvalen::test
