// A drawing surface that keeps what is drawn on it: lines, circles and texts
// go into an image that the box repaints from, in twips or in a user scale,
// at a current position, with a fore colour and a font. The box also keeps a
// record of what was drawn since it was last cleared, so that a figure can be
// read back as texts, lines and circles.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <vector>

namespace corvalen {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  enum class LineStyle { Solid, DashDot, Dot, DashDotDot };

  struct DrawnText {
    QString text;
    QPointF at;  // top-left corner, in the scale of the box
    QColor color;
    bool bold = false;
    double points = 0;
  };
  struct DrawnLine {
    QPointF from, to;
    QColor color;
  };
  struct DrawnCircle {
    QPointF centre;
    double radius = 0;
    QColor color;
  };

  explicit PictureBox(QWidget* parent = nullptr);

  // --- Scale -------------------------------------------------------------
  // Twips with the origin at the top-left corner (the default).
  void SetTwipsScale();
  // A user scale: the top-left corner of the box is (left, top) and the
  // bottom-right corner (right, bottom); y may grow upwards.
  void SetScale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const;
  double ScaleHeight() const;
  QPointF ToPixels(QPointF p) const;
  QPointF ToScale(QPointF pixels) const;
  // A length along x in the scale of the box, in pixels.
  double LengthToPixels(double length) const;

  // --- Drawing state -------------------------------------------------------
  QColor foreColor = Qt::black;
  QColor backColor = Qt::white;
  double currentX = 0;
  double currentY = 0;
  int drawWidth = 1;
  LineStyle drawStyle = LineStyle::Solid;
  void SetFontBold(bool bold);
  void SetFontSize(double points);
  void SetFontName(const QString& family);
  const QFont& DrawFont() const { return font_; }

  // --- Drawing ------------------------------------------------------------
  // Clears to the back colour, empties the record and moves the current
  // position to the top-left corner of the scale.
  void Cls();
  // A line; afterwards the current position is its end.
  void Line(double x1, double y1, double x2, double y2, const QColor& color);
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, foreColor); }
  // A line from the current position.
  void LineTo(double x, double y, const QColor& color);
  void LineTo(double x, double y) { LineTo(x, y, foreColor); }
  // A rectangle outline or a filled one.
  void Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled);
  // A circle; the current position goes to its centre.
  void Circle(double x, double y, double radius, const QColor& color);
  // A text with its top-left corner at the current position, followed by a
  // line end: x goes back to the left of the scale, y down one text height.
  void Print(const QString& text);
  // The same without the line end: x moves past the text.
  void PrintInline(const QString& text);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("Xg")) const;

  // --- Picture ------------------------------------------------------------
  const QImage& Image() const { return image_; }
  // Replaces the kept image (a copy of another box's figure, a window
  // capture); the record is emptied.
  void SetImage(const QImage& image);
  // The box with the controls on it, as the screen shows them.
  QImage Snapshot();

  // --- Record -------------------------------------------------------------
  const std::vector<DrawnText>& Texts() const { return texts_; }
  const std::vector<DrawnLine>& Lines() const { return lines_; }
  const std::vector<DrawnCircle>& Circles() const { return circles_; }

 signals:
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at);
  void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at);
  void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF at);
  void doubleClicked(QPointF at);
  // A press and release of one button over the box, after its release.
  void clicked(Qt::MouseButton button, QPointF at);
  // A key pressed while the box has the keyboard focus (boxes that take the
  // focus only).
  void keyPressed(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPen MakePen(const QColor& color) const;
  void EnsureImage();

  QImage image_;
  QFont font_;
  Qt::MouseButton pressedButton_ = Qt::NoButton;
  bool twipsScale_ = true;
  double scaleLeft_ = 0;
  double scaleTop_ = 0;
  double scaleRight_ = 0;
  double scaleBottom_ = 0;
  std::vector<DrawnText> texts_;
  std::vector<DrawnLine> lines_;
  std::vector<DrawnCircle> circles_;
};

}  // namespace corvalen
