#include "shell/platform/report_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextDocumentLayout>
#include <QStyleHints>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

namespace corvalen {
namespace {

// A document layout that counts a paragraph it has not laid out yet as many
// lines as the paragraph holds, where a plain text box counts it as one
// line: the scroll bar then has a step for every line of the report.
class LineCountingLayout : public QPlainTextDocumentLayout {
 public:
  explicit LineCountingLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

  void CountLines() {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) Count(block);
    emit documentSizeChanged(documentSize());
  }

 protected:
  void documentChanged(int from, int removed, int added) override {
    // Counted before the plain layout looks at the paragraphs, which then
    // keeps the counts.
    const QTextBlock last = document()->findBlock(std::max(0, from + added - 1));
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
      Count(block);
      if (block == last) break;
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
  }

 private:
  static void Count(QTextBlock block) {
    if (!block.isVisible() || (block.layout() && block.layout()->lineCount() > 0)) return;
    const QString text = block.text();
    block.setLineCount(static_cast<int>(std::count(text.begin(), text.end(), QChar(QChar::LineSeparator))) + 1);
  }
};

}  // namespace

ReportBox::ReportBox(QWidget* parent) : QPlainTextEdit(parent) {
  document()->setDocumentLayout(new LineCountingLayout(document()));
}

void ReportBox::CountLines() {
  if (auto* layout = dynamic_cast<LineCountingLayout*>(document()->documentLayout())) layout->CountLines();
}

void ReportBox::SetReport(std::string_view utf8) {
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Line ends become "\n"; every paragraph but the last holds
  // kLinesPerParagraph lines, the others' ends are line separators. The
  // last line end stays the end of a paragraph, as in a plain text box.
  QChar* chars = text.data();
  const qsizetype size = text.size();
  qsizetype kept = 0;
  int lines = 0;
  for (qsizetype i = 0; i < size; ++i) {
    QChar c = chars[i];
    if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') continue;
    if (c == u'\n' && ++lines % kLinesPerParagraph != 0 && i + 1 < size) c = QChar::LineSeparator;
    chars[kept++] = c;
  }
  text.truncate(kept);
  setPlainText(text);
  CountLines();
}

QString SelectedLines(const QPlainTextEdit& box) {
  QString text = box.textCursor().selectedText();
  for (QChar& c : text)
    if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u'\n';
  return text;
}

std::pair<int, int> ReportBox::LineAround(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const QString text = block.text();
  const int offset = std::clamp(position - block.position(), 0, static_cast<int>(text.size()));
  const int start = offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(QChar::LineSeparator, offset - 1)) + 1;
  const qsizetype end = text.indexOf(QChar::LineSeparator, offset);
  // The next line starts after this one's line end.
  const int next = block.position() + static_cast<int>(end < 0 ? text.size() : end) + 1;
  return {block.position() + start, std::min(next, document()->characterCount() - 1)};
}

void ReportBox::SelectClickedLines(QPointF at) {
  const std::pair<int, int> here = LineAround(cursorForPosition(at.toPoint()).position());
  QTextCursor cursor(document());
  if (here.first >= tripleClicked_.first) {
    cursor.setPosition(tripleClicked_.first);
    cursor.setPosition(here.second, QTextCursor::KeepAnchor);
  } else {
    cursor.setPosition(tripleClicked_.second);
    cursor.setPosition(here.first, QTextCursor::KeepAnchor);
  }
  setTextCursor(cursor);
}

// Three clicks select one line of the report, where a plain text box would
// select its paragraph; a drag then goes on line by line.
void ReportBox::mousePressEvent(QMouseEvent* event) {
  const bool third = event->button() == Qt::LeftButton && doubleClickAt_ >= 0 &&
                     static_cast<qint64>(event->timestamp()) - doubleClickAt_ <
                         QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                     (event->position() - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
  doubleClickAt_ = -1;
  QPlainTextEdit::mousePressEvent(event);
  if (!third) return;
  tripleClicked_ = LineAround(cursorForPosition(event->position().toPoint()).position());
  SelectClickedLines(event->position());
}

void ReportBox::mouseMoveEvent(QMouseEvent* event) {
  if (tripleClicked_.first >= 0 && (event->buttons() & Qt::LeftButton)) {
    SelectClickedLines(event->position());
    return;
  }
  QPlainTextEdit::mouseMoveEvent(event);
}

void ReportBox::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) tripleClicked_ = {-1, -1};
}

void ReportBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  doubleClickAt_ = static_cast<qint64>(event->timestamp());
  doubleClickPoint_ = event->position();
}

// A new width lays the paragraphs out afresh, each counted as one line
// again until it is drawn.
void ReportBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  CountLines();
}

void ReportBox::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  CountLines();
}

// The box draws as a plain text box does, with one difference: scrolled to
// a line inside a paragraph, the plain box puts the line where the one above
// it ends to a fraction of a pixel, and the text may show a pixel lower than
// at the start of a paragraph; here every report line starts where it would
// in a paragraph of its own.
void ReportBox::paintEvent(QPaintEvent* event) {
  if (!placeholderText().isEmpty() || backgroundVisible()) {
    QPlainTextEdit::paintEvent(event);
    return;
  }
  QPainter painter(viewport());
  QPointF offset = contentOffset();
  QTextBlock block = firstVisibleBlock();
  if (offset.y() < 0 && block.isValid()) {
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int end = line.textStart() + line.textLength() - 1;
      if (std::fabs(line.naturalTextRect().bottom() + offset.y()) < 1 && end >= 0 && end < text.size() &&
          text.at(end) == QChar::LineSeparator) {
        offset.setY(-layout->lineAt(i + 1).y());
        break;
      }
    }
  }
  QRect clip = event->rect();
  const qreal widest = document()->documentLayout()->documentSize().width();
  clip.setRight(std::min(clip.right(), static_cast<int>(offset.x() + std::max<qreal>(viewport()->width(), widest) -
                                                        document()->documentMargin() + cursorWidth())));
  painter.setBrushOrigin(offset);
  painter.setClipRect(clip);
  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  painter.setPen(context.palette.text().color());
  const bool cursorShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
  for (; block.isValid(); block = block.next()) {
    const QRectF r = blockBoundingRect(block).translated(offset);
    if (block.isVisible() && r.bottom() >= clip.top() && r.top() <= clip.bottom()) {
      QList<QTextLayout::FormatRange> selections;
      const int start = block.position();
      const int length = block.length();
      const QString text = block.text();
      QTextLayout* layout = block.layout();
      for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
        int from = std::max(range.cursor.selectionStart() - start, 0);
        const int to = std::min(range.cursor.selectionEnd() - start, length);
        // A selected line end shows as a selected paragraph end does: a
        // narrow mark after the line, a quarter of its height wide.
        while (from < to) {
          const qsizetype end = text.indexOf(QChar::LineSeparator, from);
          const int stop = end < 0 || end >= to ? to : static_cast<int>(end);
          if (stop > from) selections.append({from, stop - from, range.format});
          if (stop < to) {
            QRectF line = layout->lineForTextPosition(stop).naturalTextRect().translated(offset);
            line.setBottom(std::ceil(line.bottom()));
            QPainterPath mark;
            mark.addRect(QRectF(line.right(), line.top(), line.height() / 4, line.height()) & QRectF(clip));
            painter.save();
            painter.setPen(range.format.penProperty(QTextFormat::OutlinePen));
            painter.setBrush(range.format.brushProperty(QTextFormat::BackgroundBrush));
            painter.drawPath(mark);
            painter.restore();
          }
          from = stop + 1;
        }
      }
      layout->draw(&painter, offset, selections, clip);
      if (cursorShown && context.cursorPosition >= start && context.cursorPosition < start + length)
        layout->drawCursor(&painter, offset, context.cursorPosition - start, cursorWidth());
    }
    offset.ry() += r.height();
    if (offset.y() > viewport()->height()) break;
  }
}

}  // namespace corvalen
