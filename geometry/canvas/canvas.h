// The geometry workspace's canvas: the drawing in drawing units with y
// growing upwards, the grey cross hairs through the drawing origin, the three
// drawing passes with their colours, hover tests, tool tips, marks, filter and
// number labels, and the view's fit, zoom and scroll.
//
// The view: ViewLeft and ViewTop are the drawing coordinates of the point at
// the centre of the view, ViewWidth its width and ViewHeight (negative) its
// height. The entity tables hold every drawing point shifted by half the
// view's width and height (the drawing origin lies at the canvas point
// (ViewWidth/2, ViewHeight/2)), so a change of the view's size reloads the
// tables; a scroll only repaints. The canvas's user scale shows the view
// about its centre with one scale along both axes, inside a few pixels of
// room along the canvas's edges (Room): where the proportion of that inner
// area differs from the view's, the scale reaches past the view along one
// axis. A fit and a zoom step give the view the canvas's own proportion.
//
// Every repaint clears the kept image and runs the passes again from an
// event handler, never from a paint event: the passes have effects (marks,
// tool tip, picks that may show a message).
#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>
#include <string>

#include "geometry/canvas/canvas_state.h"
#include "geometry/model/store.h"
#include "shell/platform/picture_box.h"

class QLabel;

namespace corvalen::geometry {

class Canvas : public PictureBox {
  Q_OBJECT

 public:
  Canvas(WorkspaceState& state, GeometryStore& store, CanvasHost& host, QWidget* parent = nullptr);

  // The readouts that the view steps write: zoom, and the view's centre.
  void SetReadouts(QLabel* zoom, QLabel* centreX, QLabel* centreY);

  // --- The view ---
  float ViewLeft() const { return left_; }
  float ViewTop() const { return top_; }
  float ViewWidth() const { return width_; }
  float ViewHeight() const { return height_; }
  // Sets the scale from (x1, y1) to (x2, y2), as single-precision values.
  void SetView(double x1, double y1, double x2, double y2);
  // The shift of the tables for the current view: half its width and height.
  Shift TableShift() const;
  // (0, 0)-(4.475, -2.391667) and (0, 0)-(113.665, -60.7483418).
  void SetDefaultInchView();
  void SetDefaultMillimeterView();
  // The default view of the checked unit.
  void SetDefaultView();

  // --- Redraw ---
  void CrossHairs();
  // Reloads the tables from the store (a store that can't be read is shown
  // and the tables stay as they were), clears the canvas and paints.
  bool ReDraw();
  // Clears the canvas and paints: cross hairs, circles, lines, points.
  void Repaint();
  // The passes alone, on what the canvas holds.
  void PaintAll();
  void CircleStuff();
  void LineStuff();
  void PointStuff();

  // --- Fit, zoom, scroll ---
  void GetExtents();
  void ExtentsZero();
  // Fits the view to the extents in the canvas's proportion and reloads; a
  // fitted width outside 0.002 to 31000 leaves the view. A fitted view whose
  // sides single precision makes one number (a small drawing far out) can't
  // be drawn by: the default view is taken instead. An error while
  // reloading keeps view, tables and store as they were.
  void FitIt();
  // GetExtents, FitIt, ExtentsZero.
  void FitAll();
  // One zoom step about the view's centre; false when refused at the limit.
  bool ZoomIn();
  bool ZoomOut();
  // Moves the view by the scroll step and repaints.
  void ScrollBy(double dx, double dy);
  // Writes the view's centre into its readouts.
  void ShowViewCentre();

  // The half size of a point's marker in the checked unit.
  double MarkerHalfSize() const;

  // An entity's number with its top-left corner at (x, y) in the canvas's
  // scale, where that place shows (see Shows): a number whose place lies far
  // off the canvas is not drawn.
  void PrintNumber(int number, double x, double y);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Band {
    double left = 0, right = 0, bottom = 0, top = 0;
  };
  enum class Kind { Circle = 1, Line = 2, Point = 3 };

  // The canvas's width over its height, in pixels.
  double Aspect() const;
  // The pixels along the canvas's edges that the view leaves free: room for
  // the lines' width on every side, and right and below for the entity
  // numbers, which stand right of and below the point they name. A fit,
  // zoom and scroll all keep it.
  QMarginsF Room() const;
  void ApplyScale();
  void ZoomStep(bool in);
  void UpdateBand(Band& band) const;
  // Step 2 of a pass: the band's colour, marks and pick.
  void BandStep(Kind kind, int at, int number, bool inside);
  // The hover hit of a pass: its colour, mark and tool tip.
  void Hovered(Kind kind, int at, const std::function<std::string()>& toolTip);
  // Steps 6 and 7: the outline under the mouse during a selection or a
  // connect drag.
  void OutlineSteps(Kind kind, int at, int number, bool under);
  void Mark(Kind kind, int position);
  // True when the box from (x1, y1) to (x2, y2) in the canvas's scale shows
  // on the canvas: the scale places points to the pixel, and the box reaches
  // the canvas or lies near it. What does not show is not drawn: far outside
  // the canvas (or where the scale can't tell it from the view's corner) its
  // pixels would be no place the drawing has.
  bool Shows(double x1, double y1, double x2, double y2) const;
  // The same for a circle's outline: also not where it runs round the whole
  // canvas.
  bool ShowsCircle(const ScalePoint& centre, double radius) const;
  // Steps 8 to 11 of a pass for one entity: the boxes, the filter, the shape
  // (where it shows) and the label (where its entity and it show).
  template <class DrawShape>
  void FinishEntity(int number, bool shows, double labelX, double labelY, const DrawShape& draw);
  void TakePick(Kind kind, int number);
  QColor DrawQColor() const;
  void ShowZoom(const QString& text);

  WorkspaceState& state_;
  GeometryStore& store_;
  CanvasHost& host_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  QLabel* zoomReadout_ = nullptr;
  QLabel* centreXReadout_ = nullptr;
  QLabel* centreYReadout_ = nullptr;
};

}  // namespace corvalen::geometry
