// A read-only box for a long report: it scrolls, wraps a line too long for
// it between words, and lets the user select and copy its text, as a plain
// text box does. It takes a report of tens of thousands of lines about as
// quickly as one of a thousand: the lines go into the box's document in
// paragraphs of several lines each, joined by line separators, and the box
// counts, draws and scrolls them line by line as it would one line to a
// paragraph.
#pragma once

#include <QPlainTextEdit>
#include <QPointF>
#include <string_view>
#include <utility>

namespace corvalen {

class ReportBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The report lines that one paragraph of the document holds.
  static constexpr int kLinesPerParagraph = 32;

  explicit ReportBox(QWidget* parent = nullptr);

  // Shows the text, whose lines end in "\r\n" or "\n"; the box shows it from
  // its first line, with nothing selected.
  void SetReport(std::string_view utf8);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Gives every paragraph not laid out yet as many lines as it holds report
  // lines, so that the scroll bar counts lines, not paragraphs.
  void CountLines();
  // Where the report line at a position of the document starts, and where
  // the next line starts (or the document ends).
  std::pair<int, int> LineAround(int position) const;
  // Selects the lines from the one three clicks chose to the one at the
  // point, each with its line end.
  void SelectClickedLines(QPointF at);

  qint64 doubleClickAt_ = -1;  // when the last double click came, in ms
  QPointF doubleClickPoint_;
  // The line three clicks selected, while the button is down: its start and
  // the start of the next line; {-1, -1} otherwise.
  std::pair<int, int> tripleClicked_{-1, -1};
};

// The text selected in a plain text box, each line ended by "\n".
QString SelectedLines(const QPlainTextEdit& box);

}  // namespace corvalen
