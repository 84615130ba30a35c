// A drawing surface that keeps what is drawn on it: lines, circles and texts
// go into an image that the box repaints from, in twips or in a user scale,
// at a current position, with a fore colour and a font. The image has the
// screen's own pixels (twice as many each way on a screen of pixel ratio 2),
// so that lines and letters are as sharp as the screen can show them. The box
// also keeps what was drawn since it was last cleared twice over: as texts,
// lines and circles in its scale, so that a figure can be read back, and as
// the drawing itself, so that it can be drawn again at any resolution (on the
// printer, on a screen of another pixel ratio).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "shell/conventions/line_clip.h"

class QPainter;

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
  // True when the user scale tells points apart: its sides are finite, and
  // left and right are two numbers, and so are top and bottom (far from the
  // origin a narrow scale's sides may round to one number).
  bool ScaleHasArea() const;
  // True when the user scale places every point it shows to the pixel: it
  // has an area, and the numbers at its sides lie no further apart, at
  // their size, than a pixel's width and height.
  bool ScaleResolvesPixels() const;
  // True when two points in the scale of the box fall on one pixel of its
  // kept image.
  bool OnOnePixel(QPointF a, QPointF b) const;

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
  // A line; afterwards the current position is its end. What the painter
  // gets of it is its part on the box (a little beyond), worked out from the
  // full numbers of its ends, so that it shows where it lies however far
  // its ends lie; the record keeps the whole line.
  void Line(double x1, double y1, double x2, double y2, const QColor& color);
  // The same with ends that one double each way can't hold exactly.
  void Line(const ScalePoint& from, const ScalePoint& to, const QColor& color);
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, foreColor); }
  // A line from the current position.
  void LineTo(double x, double y, const QColor& color);
  void LineTo(double x, double y) { LineTo(x, y, foreColor); }
  // A rectangle outline or a filled one.
  void Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled);
  // A circle; the current position goes to its centre. A circle of a
  // radius of thousands of pixels and more, or far beyond the box, goes to
  // the painter as the part of its outline that passes the box (a little
  // beyond), worked out from the full numbers of its centre, so that it shows
  // where it lies however large it is or however far out its centre lies;
  // the record keeps the whole circle.
  void Circle(double x, double y, double radius, const QColor& color);
  // The same about a centre that one double each way can't hold exactly.
  void Circle(const ScalePoint& centre, double radius, const QColor& color);
  // Circles of one radius and colour at the centres, in the present style
  // and width, as calls of Circle one after the other draw them; the current
  // position goes to the last centre. Many circles are drawn side by side on
  // the machine's processors.
  void Circles(const std::vector<QPointF>& centres, double radius, const QColor& color);
  // A text with its top-left corner at the current position, followed by a
  // line end: x goes back to the left of the scale, y down one text height.
  void Print(const QString& text);
  // The same without the line end: x moves past the text.
  void PrintInline(const QString& text);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("Xg")) const;

  // --- Picture ------------------------------------------------------------
  // The kept image, in the screen's pixels (its device pixel ratio is the
  // screen's).
  const QImage& Image() const { return image_; }
  // The box with the controls on it, as the screen shows them, in the
  // screen's pixels.
  QImage Snapshot();
  // Makes this box a copy of another box's figure with the controls on it,
  // as paper shows them: a box's text without its selection; the record of
  // texts, lines and circles is emptied, the drawing is kept so that the copy
  // prints as sharp as the original.
  void CopyFigure(PictureBox& source);
  // Draws what the box shows, with the controls on it, on a painter whose
  // coordinates are the box's pixels: lines and texts are drawn again at the
  // painter's resolution, as wide and as large as on a screen of 96 dots per
  // inch; the controls are pictures of four times the screen's resolution,
  // as paper shows them (a box's text without its selection).
  void Replay(QPainter& painter);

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
  // One thing drawn, in the box's pixels. What each kind uses:
  //   Fill      the whole area in the colour
  //   Line      from a to b
  //   Rect      an outline, top-left corner a, width and height b
  //   FillRect  the same filled
  //   Circle    centre a, radius b.x()
  //   Circles   the centres of the extra, radius b.x()
  //   Polyline  the points of the extra, one after the other
  //   Text      top-left corner a, the text and font of the extra
  //   Picture   top-left corner a, width and height b, the image of the extra
  struct Extra {
    QString text;
    QFont font;
    QImage image;
    std::vector<QPointF> points;
  };
  struct Op {
    enum class Kind : unsigned char { Fill, Line, Rect, FillRect, Circle, Circles, Polyline, Text, Picture };
    Kind kind = Kind::Fill;
    LineStyle style = LineStyle::Solid;
    int width = 1;
    QSize area;  // the size of the box when it was drawn, which clipped it
    QColor color;
    QPointF a, b;
    std::shared_ptr<const Extra> extra;
  };
  // Where the drawing goes: the screen's image, with lines one pixel of the
  // screen wide, or anything else (the printer, a window image for it), with
  // lines and texts as wide and as large as on a screen of 96 dots per inch.
  enum class Surface { Screen, Paper };

  // Draws the op on the kept image and keeps it.
  void Draw(Op op);
  // Draws circles on the kept image, many of them side by side.
  void DrawCirclesOnImage(const Op& op);
  void DrawOps(QPainter& painter, const std::vector<Op>& ops, Surface surface) const;
  void DrawOp(QPainter& painter, const Op& op, Surface surface) const;
  QPen MakePen(const Op& op, Surface surface, const QPainter& painter) const;
  // The drawing with the visible controls on it as pictures.
  std::vector<Op> DrawingWithControls();
  // The box's pixels along each axis of the scale, kept to a little beyond
  // its edges.
  std::pair<PixelAxis, PixelAxis> KeptPixels() const;
  // The pixels a line is drawn between: its part on the box and a little
  // beyond; nothing where it shows nowhere there.
  std::optional<std::pair<QPointF, QPointF>> LinePixels(const ScalePoint& from, const ScalePoint& to) const;
  // A line, rectangle or circle in the present style and width.
  Op ShapeOp(Op::Kind kind, const QColor& color) const;
  Op FillOp() const;
  void EnsureImage();

  QImage image_;
  QSize imageSize_;  // the size of the kept image in the box's pixels
  std::vector<Op> ops_;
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
