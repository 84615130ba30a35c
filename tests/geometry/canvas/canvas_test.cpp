// The canvas on its own: a fake workspace supplies the controls it reads, a
// store in the test's folder supplies the drawing.
#include "geometry/canvas/canvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "geometry/model/store.h"
#include "shell/platform/twips.h"

// Placed in Qt's namespace, where QString lives, so that googletest's lookup by argument type
// finds it. A failed comparison of QStrings then prints quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace corvalen::geometry {
namespace {

// Each control the canvas reads is a plain field that a test sets. The counters record how often
// the canvas calls ConnectStat and CommandCaptions, and refusals are collected so tests can check
// them.
class FakeHost : public CanvasHost {
 public:
  bool InchesChecked() const override { return inches; }
  // Millimetres is the opposite of inches, so exactly one unit is always checked.
  bool MillimetersChecked() const override { return !inches; }
  bool NoNumbersChecked() const override { return noNumbers; }
  bool CancelShown() const override { return cancelShown; }
  std::array<QString, 6> ConnectBoxTexts() const override { return boxes; }
  std::array<QString, 6> FilterListTexts() const override { return lists; }
  bool ShowOnlyChosen() const override { return showOnly; }
  void ConnectStat() override { ++picks; }
  void CommandCaptions() override { ++captions; }
  void ShowRefusal(const Refusal& refusal) override { refusals.push_back(refusal); }

  bool inches = true;
  bool noNumbers = false;
  bool cancelShown = false;
  std::array<QString, 6> boxes;
  std::array<QString, 6> lists;
  bool showOnly = true;
  int picks = 0;
  int captions = 0;
  std::vector<Refusal> refusals;
};

// The colours the tests look for: blue for an ordinary entity, red for one taken by a band, orange
// for one hovered, green for one named in a Connect box, and grey for the cross hairs.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kOrange(255, 115, 0);
const QColor kGreen(0, 180, 0);
const QColor kGrey(150, 150, 150);

// The canvas is made in the constructor, after the members it refers to. Being declared last, it
// is destroyed first.
class CanvasTest : public testing::Test {
 public:
  CanvasTest() {
    canvas = std::make_unique<Canvas>(state, store, host);
    // The canvas at its designed size, 6444 x 3444 twips.
    canvas->resize(430, 230);
    // The zoom and centre readouts go to the fixture's labels, so tests can read their text.
    canvas->SetReadouts(&zoom, &centreX, &centreY);
    // A constructor cannot use ASSERT_, so a store that fails to start is only recorded.
    EXPECT_TRUE(store.NewStore().ok());
  }

  void Circle(double diameter, const char* x, const char* y) {
    // The helper takes a diameter and the store a radius: Circle(2, ...) adds a circle of radius
    // 1. An ASSERT here ends only this helper, which is why callers wrap DrawAfresh in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(store.AddCircle(diameter / 2, x, y, canvas->TableShift()).ok());
  }
  void Line(const char* x1, const char* y1, const char* x2, const char* y2) {
    ASSERT_TRUE(store.AddLine(x1, y1, x2, y2, canvas->TableShift()).ok());
  }
  void Point(const char* x, const char* y) { ASSERT_TRUE(store.AddPoint(x, y, canvas->TableShift()).ok()); }

  // An empty store and the default view, then the drawing.
  void DrawAfresh(const std::function<void(CanvasTest&)>& draw) {
    ASSERT_TRUE(store.NewStore().ok());
    canvas->SetDefaultInchView();
    // The empty store is redrawn before the entities go in, so each test brings them onto the
    // canvas with its own fit or redraw.
    ASSERT_TRUE(canvas->ReDraw());
    draw(*this);
  }

  // A hover repaint with the mouse at a drawing position.
  void HoverAt(float x, float y) {
    state.MouseX = x;
    state.MouseY = y;
    // With both drags off, the repaint hovers instead of working a band.
    state.SelectDrag = state.ConnectDrag = false;
    state.Hover = false;
    canvas->Repaint();
    // Hover is cleared again after the repaint, so no later repaint starts with it set.
    state.Hover = false;
  }
  // The colours of the shapes drawn, cross hairs left out.
  std::vector<QColor> CircleColours() const {
    std::vector<QColor> out;
    for (const auto& c : canvas->Circles()) out.push_back(c.color);
    return out;
  }
  std::vector<QColor> LineColours() const {
    std::vector<QColor> out;
    // The first two lines are the cross hairs, which are drawn first. A point's X marker adds two
    // lines of its own.
    for (size_t i = 2; i < canvas->Lines().size(); ++i) out.push_back(canvas->Lines()[i].color);
    return out;
  }
  std::vector<QString> Labels() const {
    std::vector<QString> out;
    for (const auto& t : canvas->Texts()) out.push_back(t.text);
    return out;
  }

  WorkspaceState state;
  GeometryStore store;
  FakeHost host;
  QLabel zoom, centreX, centreY;
  std::unique_ptr<Canvas> canvas;
};

TEST_F(CanvasTest, CrossHairsRunThroughTheDrawingOriginInGrey) {
  // With an empty store, a repaint draws exactly two lines: the upright hair first, then the flat
  // one.
  canvas->Repaint();
  ASSERT_EQ(canvas->Lines().size(), 2u);
  const auto& y = canvas->Lines()[0];
  const auto& x = canvas->Lines()[1];
  EXPECT_EQ(y.color, kGrey);
  // From edge to edge of the canvas, which shows the view of 4.475 by
  // 2.391667 inside its room along the edges.
  EXPECT_NEAR(y.from.x(), 4.475 / 2, 1e-6);
  // The upright hair spans the whole scale, from its top to its bottom, room included, not just
  // the view.
  EXPECT_DOUBLE_EQ(y.from.y(), canvas->ScaleTop());
  EXPECT_DOUBLE_EQ(y.to.y(), canvas->ScaleTop() + canvas->ScaleHeight());
  EXPECT_NEAR(x.from.y(), -2.391667 / 2, 1e-6);
  EXPECT_DOUBLE_EQ(x.from.x(), canvas->ScaleLeft());
  EXPECT_DOUBLE_EQ(x.to.x(), canvas->ScaleLeft() + canvas->ScaleWidth());
  // The view runs from canvas point (0, 0) to (4.475, -2.391667); y is negative downwards. At
  // least 2 pixels must be left on each side.
  const QRectF view(canvas->ToPixels({0, 0}), canvas->ToPixels({4.475, -2.391667}));
  EXPECT_GE(view.left(), 2);
  EXPECT_LE(view.right(), 430 - 2);
  EXPECT_GE(view.top(), 2);
  EXPECT_LE(view.bottom(), 230 - 2);
}

// Heights are negative, since y runs downwards on the canvas. In these cases ViewLeft and ViewTop
// come out as the drawing's centre: the 4 by 3 line gives 2 and 1.5.
struct FitCase {
  const char* name;
  std::function<void(CanvasTest&)> draw;
  double width, height, left, top;
  const char *centreX, *centreY;
};

TEST_F(CanvasTest, FitShowsTheWholeDrawingCentredInTheCanvassProportion) {
  const double aspect = 430.0 / 230;
  const FitCase cases[] = {
      {"circle", [](CanvasTest& t) { t.Circle(2, "0", "0"); }, 2 * aspect, -2, 0, 0, ".0000", ".0000"},
      {"flat line", [](CanvasTest& t) { t.Line("0", "0", "4", "0"); }, 4, -4 / aspect, 2, 0, "2.0000", ".0000"},
      {"upright line", [](CanvasTest& t) { t.Line("0", "0", "0", "4"); }, 4 * aspect, -4, 0, 2, ".0000", "2.0000"},
      {"4 by 3", [](CanvasTest& t) { t.Line("0", "0", "4", "3"); }, 3 * aspect, -3, 2, 1.5, "2.0000", "1.5000"},
      {"point", [](CanvasTest& t) { t.Point("1", "1"); }, 0.1768 * aspect, -0.1768, 1, 1, "1.0000", "1.0000"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(DrawAfresh(c.draw));
    // The zoom readout is seeded with " 2x" so the test sees the fit reset it to "0".
    zoom.setText(QStringLiteral(" 2x"));
    canvas->FitAll();
    EXPECT_NEAR(canvas->ViewWidth(), c.width, 1e-5);
    EXPECT_NEAR(canvas->ViewHeight(), c.height, 1e-5);
    EXPECT_NEAR(canvas->ViewLeft(), c.left, 1e-5);
    EXPECT_NEAR(canvas->ViewTop(), c.top, 1e-5);
    EXPECT_EQ(zoom.text(), "0");
    EXPECT_EQ(centreX.text(), c.centreX);
    EXPECT_EQ(centreY.text(), c.centreY);
    EXPECT_EQ(state.Extents, ExtentsBox{});
  }
}

// The drawing as the canvas shows it, cross hairs left out: the box of its
// pixels, lines, markers and numbers.
QRect DrawingPixels(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel counts unless it is exactly white (the background) or exactly the cross hairs'
      // grey. With no such pixel the box stays empty.
      if (c != Qt::white && c != kGrey) box |= QRect(x, y, 1, 1);
    }
  return box;
}

// A fit leaves room along every edge: no entity lies on the canvas's border,
// and every number shows whole beside its entity. A zoom step in and out
// keeps the same room.
TEST_F(CanvasTest, AFitShowsEveryEntityAndItsNumberInsideTheCanvas) {
  struct Drawing {
    const char* name;
    std::function<void(CanvasTest&)> draw;
  };
  const Drawing cases[] = {
      {"a flat line at the lowest y of a tall drawing",
       [](CanvasTest& t) {
         t.Line("0", "0", "0", "4");
         t.Line("0", "0", "1", "0");
       }},
      {"an upright line at the right of a wide drawing",
       [](CanvasTest& t) {
         t.Line("0", "0", "4", "0");
         t.Line("4", "0", "4", "1");
       }},
      {"points at the corners", [](CanvasTest& t) {
         for (const char* x : {"0", "2"})
           for (const char* y : {"0", "1"}) t.Point(x, y);
       }},
      {"circles at the edges",
       [](CanvasTest& t) {
         t.Circle(.1, "0", "0");
         t.Circle(.1, "3", "-1");
         t.Circle(2, "1", "0");
       }},
  };
  for (const Drawing& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(DrawAfresh(c.draw));
    // The inner loop checks the fit first. It ends with a zoom in and out, so its second pass
    // checks the view that round trip leaves.
    canvas->FitAll();
    for (const char* step : {"fit", "zoomed in and out"}) {
      SCOPED_TRACE(step);
      const QImage image = canvas->Image();
      const QRect drawn = DrawingPixels(image);
      EXPECT_GE(drawn.left(), 2);
      EXPECT_GE(drawn.top(), 2);
      // Pixels run from 0 to width - 1, so right ≤ width - 3 keeps the last two columns clear; for
      // 430 that means right ≤ 427.
      EXPECT_LE(drawn.right(), image.width() - 3);
      EXPECT_LE(drawn.bottom(), image.height() - 3);
      // The numbers: each one's text whole inside the canvas.
      const QFontMetricsF metrics(canvas->DrawFont(), canvas.get());
      ASSERT_FALSE(canvas->Texts().empty());
      for (const auto& label : canvas->Texts()) {
        // The number's box starts at its anchor pixel and runs to the size of its text.
        const QRectF text(canvas->ToPixels(label.at), metrics.size(0, label.text));
        EXPECT_TRUE(QRectF(0, 0, 430, 230).contains(text)) << label.text.toStdString();
      }
      ASSERT_TRUE(canvas->ZoomIn());
      ASSERT_TRUE(canvas->ZoomOut());
    }
  }
}

TEST_F(CanvasTest, FitOfAnEmptyOrHugeDrawingKeepsTheView) {
  zoom.setText(QStringLiteral(" 4x"));
  canvas->FitAll();
  // An empty drawing leaves the default 4.475 inch view, yet the zoom readout is still reset.
  EXPECT_EQ(zoom.text(), "0");
  EXPECT_NEAR(canvas->ViewWidth(), 4.475, 1e-6);

  // 40000 is far wider than 15500, a width from which no zoom step out is allowed, and the fit
  // leaves the view as it was.
  Line("0", "0", "40000", "0");
  canvas->FitAll();
  EXPECT_NEAR(canvas->ViewWidth(), 4.475, 1e-6);
  EXPECT_NEAR(canvas->ViewLeft(), 0, 1e-6);
}

// The views a fit gives drawings near the origin and far from it, out to
// 1E+15, as the canvas's single precision places them (a view far out
// stands off the drawing's centre by what single precision loses there, or
// is left as it was where the drawing's extent comes to nothing); and the
// default view of the unit where the fitted view's sides would be one
// number. A fit that leaves the view leaves its readouts too.
TEST_F(CanvasTest, FitsOfDrawingsNearAndFarGiveTheirViews) {
  struct Drawing {
    const char* name;
    bool inches;
    std::function<void(CanvasTest&)> draw;
    // The view is kept in single precision and the scale in double, and both are compared exactly,
    // so each value is what the canvas's own arithmetic gives.
    float left, top, width, height;
    double scaleLeft, scaleTop, scaleWidth, scaleHeight;
    const char *centreX, *centreY;
  };
  // In every case with a view, ScaleWidth is about 1.086 times ViewWidth, and likewise the
  // heights. The view of 4.475 by 2.391667, or 113.665 = 4.475 × 25.4 in millimetres, is the
  // default view.
  const Drawing cases[] = {
      {"circle at the origin", true, [](CanvasTest& t) { t.Circle(2, "0", "0"); },
       0, 0, 3.7391305f, -2, -0.089327740440509396, 0.028339483394833949, 4.0619926199261993, -2.1726937269372697,
       ".0000", ".0000"},
      {"line 4 by 3", true, [](CanvasTest& t) { t.Line("0", "0", "4", "3"); },
       2, 1.5f, 5.60869551f, -3, 1.8660082701299463, 1.542509225092251, 6.0929889298892999, -3.2590405904059043,
       "2.0000", "1.5000"},
      {"point", true, [](CanvasTest& t) { t.Point("1", "1"); },
       1, 1, 0.330539167f, -0.176800013f, 0.99210343091250341, 1.002505210510479, 0.35908017316867502,
       -0.19206613913673309, "1.0000", "1.0000"},
      {"a circle, a line and a point in millimetres", false,
       [](CanvasTest& t) {
         t.Circle(10, "-20", "5");
         t.Line("0", "0", "30", "-12");
         t.Point("7", "8");
       },
       2.5f, -0.877319813f, 55, -29.4186039f, 1.1860515409378114, -0.46046579445420155, 59.749075959265447,
       -31.958808071235012, "2.5000", "-.8773"},
      {"circle at 1E+6", true, [](CanvasTest& t) { t.Circle(1, "1E+6", "0"); },
       1000000, 0, 1.86956525f, -1, 999999.95533612987, 0.014169741697416974, 2.0309963099425659,
       -1.0863468634686348, "1000000.0000", ".0000"},
      {"circle at 1E+12", true, [](CanvasTest& t) { t.Circle(1, "1E+12", "-1E+12"); },
       0, 0, 4.4749999f, -2.39166689f, -0.10500979822940049, 0.033889302046096637, 4.8574666266071844,
       -2.5981798235340756, "-", "-"},
      {"line at 1E+12", true, [](CanvasTest& t) { t.Line("1E+12", "0", "1E+12", "30"); },
       9.99999996e+11f, 15, 56.086956f, -30, 999999995902.66016, 15.425092250922509, 60.929931640625,
       -32.59040590405904, "999999995904.0000", "15.0000"},
      {"circle at 1E+15", true, [](CanvasTest& t) { t.Circle(1, "1E+15", "0"); },
       9.99999987e+14f, 0, 1.86956525f, -1, 999999986991103.88, 0.014169741697416974, 2, -1.0863468634686348,
       "999999986991104.0000", ".0000"},
      {"point at -1E+15 in millimetres", false, [](CanvasTest& t) { t.Point("-1E+15", "1E+15"); },
       0, 0, 4.4749999f, -2.39166689f, -0.10500979822940049, 0.033889302046096637, 4.8574666266071844,
       -2.5981798235340756, "-", "-"},
      {"line at 1E+15", true, [](CanvasTest& t) { t.Line("1E+15", "1", "1000000000000010", "1"); },
       0, 0, 4.4749999f, -2.39166689f, -0.10500979822940049, 0.033889302046096637, 4.8574666266071844,
       -2.5981798235340756, "-", "-"},
      {"circle at 1E+30", true, [](CanvasTest& t) { t.Circle(1, "1E+30", "0"); },
       0, 0, 4.4749999f, -2.39166689f, -0.10500979822940049, 0.033889302046096637, 4.8574666266071844,
       -2.5981798235340756, ".0000", ".0000"},
      {"circle at 1E+30 in millimetres", false, [](CanvasTest& t) { t.Circle(1, "1E+30", "0"); },
       0, 0, 113.665f, -60.7483418f, -2.6672487940207645, 0.86078829494349618, 123.37965560856782,
       -65.993769279001384, ".0000", ".0000"},
  };
  for (const Drawing& c : cases) {
    SCOPED_TRACE(c.name);
    host.inches = c.inches;
    ASSERT_NO_FATAL_FAILURE(DrawAfresh(c.draw));
    // Seeding "-" shows which fits leave the readouts unwritten: the far cases where the expected
    // text is still "-".
    centreX.setText(QStringLiteral("-"));
    centreY.setText(QStringLiteral("-"));
    canvas->FitAll();
    EXPECT_EQ(canvas->ViewLeft(), c.left);
    EXPECT_EQ(canvas->ViewTop(), c.top);
    EXPECT_EQ(canvas->ViewWidth(), c.width);
    EXPECT_EQ(canvas->ViewHeight(), c.height);
    EXPECT_EQ(canvas->ScaleLeft(), c.scaleLeft);
    EXPECT_EQ(canvas->ScaleTop(), c.scaleTop);
    EXPECT_EQ(canvas->ScaleWidth(), c.scaleWidth);
    EXPECT_EQ(canvas->ScaleHeight(), c.scaleHeight);
    EXPECT_EQ(centreX.text(), c.centreX);
    EXPECT_EQ(centreY.text(), c.centreY);
  }
}

// A drawing far from the view, or a view far out whose scale can't tell
// points apart to the pixel: nothing is drawn where no entity lies, neither
// a shape nor a number.
TEST_F(CanvasTest, NothingIsDrawnWhereNoEntityLies) {
  struct FarCase {
    const char* name;
    std::function<void(CanvasTest&)> draw;
    bool fit;
  };
  // The circle of diameter 2E+20 has its outline far outside the view on every side, though its
  // centre is in the middle of the view.
  const FarCase nothing[] = {
      {"a small circle at 1E+30, fitted", [](CanvasTest& t) { t.Circle(1, "1E+30", "0"); }, true},
      {"a small circle at -1E+20, 1E+20, fitted", [](CanvasTest& t) { t.Circle(1, "-1E+20", "1E+20"); }, true},
      {"a point at 1E+15, fitted", [](CanvasTest& t) { t.Point("1E+15", "0"); }, true},
      {"a point at 1E+17, fitted", [](CanvasTest& t) { t.Point("1E+17", "0"); }, true},
      {"a circle, a line and a point at 1E+8", [](CanvasTest& t) {
         t.Circle(1, "1E+8", "0");
         t.Line("1E+8", "1E+8", "100000001", "100000001");
         t.Point("0", "-1E+8");
       }, false},
      {"a circle, a line and a point at 1E+30", [](CanvasTest& t) {
         t.Circle(1, "1E+30", "-1E+30");
         t.Line("1E+30", "0", "1E+30", "1");
         t.Point("-1E+30", "0");
       }, false},
      {"a circle round the whole canvas", [](CanvasTest& t) { t.Circle(2E+20, "0", "0"); }, false},
  };
  for (const FarCase& c : nothing) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(DrawAfresh(c.draw));
    // The unfitted cases keep the default view, far from where their entities lie.
    if (c.fit) canvas->FitAll();
    canvas->ReDraw();
    const QRect drawn = DrawingPixels(canvas->Image());
    // Nothing but white and grey may show: no stray segment, marker or clipped outline.
    EXPECT_TRUE(drawn.isEmpty()) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    EXPECT_EQ(Labels(), std::vector<QString>());
  }
}

// A circle and a line 1 and 1000 long and a point placed from 1E+4 to 1E+29
// from the origin, either way, in inches and in millimetres, after a fit and
// zoom steps in: each shape the canvas draws stands where its entity lies, to
// the pixel, as its number does; or neither is drawn. (Single precision, in
// which the view is kept, is off by a pixel or more there.)
TEST_F(CanvasTest, AShapeFarOutIsDrawnWhereItLiesOrNotAtAll) {
  // Counts the steps at which something was drawn, so the test shows that its checks ran.
  int drawn = 0;
  std::vector<int> exponents{20, 25, 29};
  // Exponents 4 to 17, 20, 25 and 29: 17 in all. Two units, two signs and five shape and size
  // cases make 340 drawings, each with up to 4 steps.
  for (int exponent = 4; exponent <= 17; ++exponent) exponents.push_back(exponent);
  for (const bool inches : {true, false})
    for (const int exponent : exponents)
      for (const char* sign : {"", "-"})
        for (int kind = 0; kind < 3; ++kind)
          for (const double size : {1.0, 1000.0}) {
            if (kind == 2 && size != 1) continue;  // a point's marker has one size
            // The mantissa 1.23456789 keeps the coordinate off a round power of ten.
            const std::string far = std::string(sign) + "1.23456789E+" + std::to_string(exponent);
            const double at = std::stod(far);
            SCOPED_TRACE(far +
                         (kind == 0   ? " circle "
                          : kind == 1 ? " line "
                                      : " point ") +
                         std::to_string(size) + (inches ? "" : " in mm"));
            host.inches = inches;
            // The line runs from -0.3 × size to 0.7 × size. The circle, centred at 0.2 × size with
            // radius size / 2, spans the same heights.
            const std::string low = std::to_string(-0.3 * size), high = std::to_string(0.7 * size);
            ASSERT_NO_FATAL_FAILURE(DrawAfresh([&](CanvasTest& t) {
              if (kind == 0) t.Circle(size, far.c_str(), std::to_string(0.2 * size).c_str());
              if (kind == 1) t.Line(far.c_str(), low.c_str(), far.c_str(), high.c_str());
              if (kind == 2) t.Point("0.3", far.c_str());
            }));
            canvas->FitAll();
            for (int step = 0; step < 4; ++step) {
              SCOPED_TRACE(step == 0 ? "fitted" : "zoomed in");
              // Where the entity lies and its number belongs, in pixels.
              const auto place = [&](double x, double y) {
                // These are worked in double from the full value of at, unlike the canvas's
                // single-precision view. As in the other tests, the drawing moves onto the canvas
                // by half the view's width and height.
                return canvas->ToPixels({x + canvas->ViewWidth() / 2.0, y + canvas->ViewHeight() / 2.0});
              };
              std::vector<QPointF> lies, kept;
              QPointF label;
              const double half = canvas->MarkerHalfSize();
              if (kind == 0) {
                // Kept in the same order as the circle's pixels below: left-bottom, then
                // right-top.
                lies = {place(at - size / 2, -0.3 * size), place(at + size / 2, 0.7 * size)};
                label = place(at - size / 2, 0.2 * size);
              } else if (kind == 1) {
                lies = {place(at, -0.3 * size), place(at, 0.7 * size)};
                label = place(at, 0.2 * size);
              } else {
                // The order of the X marker's ends: first line from (-h, +h) to (+h, -h), second
                // from (+h, +h) to (-h, -h).
                lies = {place(0.3 - half, at + half), place(0.3 + half, at - half), place(0.3 + half, at + half),
                        place(0.3 - half, at - half)};
                label = place(0.3, at);
              }
              for (const auto& c : canvas->Circles()) {
                const double r = canvas->LengthToPixels(c.radius);
                // Pixel y grows downwards, so centre - (r, -r) is the bottom-left of the circle's
                // box and centre + (r, -r) its top-right.
                kept.push_back(canvas->ToPixels(c.centre) - QPointF(r, -r));
                kept.push_back(canvas->ToPixels(c.centre) + QPointF(r, -r));
              }
              for (const auto& l : canvas->Lines()) {
                // The cross hairs are told apart only by their grey.
                if (l.color == kGrey) continue;
                kept.push_back(canvas->ToPixels(l.from));
                kept.push_back(canvas->ToPixels(l.to));
              }
              const std::vector<QString> labels = Labels();
              // A shape is drawn exactly when a number is.
              EXPECT_EQ(kept.empty(), labels.empty());
              if (!kept.empty()) {
                ++drawn;
                // Lines give their two ends, circles two corners, and a point two lines, so the
                // counts match the expected ends one for one.
                ASSERT_EQ(kept.size(), lies.size());
                for (size_t i = 0; i < kept.size(); ++i) {
                  EXPECT_LT(std::fabs(kept[i].x() - lies[i].x()), 1)
                      << i << ": " << kept[i].x() << " against " << lies[i].x();
                  EXPECT_LT(std::fabs(kept[i].y() - lies[i].y()), 1)
                      << i << ": " << kept[i].y() << " against " << lies[i].y();
                }
              }
              if (!labels.empty()) {
                const QPointF number = canvas->ToPixels(canvas->Texts()[0].at);
                EXPECT_NEAR(number.x(), label.x(), 0.5);
                EXPECT_NEAR(number.y(), label.y(), 0.5);
              }
              // ZoomIn returns false at its limit, which ends the steps early.
              if (!canvas->ZoomIn()) break;
            }
          }
  // Out to where the fitted view frames them, they are drawn.
  EXPECT_GT(drawn, 0);
}

TEST_F(CanvasTest, ZoomStepsStopAtTheirLimits) {
  // A view 0.004 wide does not zoom in, but one 0.0041 wide does, although 0.0041 / 1.55 ≈ 0.00265
  // is below 0.004. The limit is on the width before the step.
  canvas->SetView(0, 0, 0.004, -0.002);
  EXPECT_FALSE(canvas->ZoomIn());
  EXPECT_NEAR(canvas->ViewWidth(), 0.004, 1e-9);
  canvas->SetView(0, 0, 0.0041, -0.002);
  EXPECT_TRUE(canvas->ZoomIn());
  canvas->SetView(0, 0, 15500, -8000);
  EXPECT_FALSE(canvas->ZoomOut());
  EXPECT_NEAR(canvas->ViewWidth(), 15500, 1e-3);
}

// Each step in divides the width by 1.55. A fit writes "0" to the zoom readout, while zooming back
// out writes " 0x".
TEST_F(CanvasTest, ZoomInThenOutRestoresTheViewAboutItsCentre) {
  Circle(2, "1", "1");
  canvas->FitAll();
  const float width = canvas->ViewWidth(), height = canvas->ViewHeight();
  ASSERT_TRUE(canvas->ZoomIn());
  EXPECT_EQ(zoom.text(), " 2x");
  EXPECT_NEAR(canvas->ViewWidth(), width / 1.55, 1e-5);
  ASSERT_TRUE(canvas->ZoomIn());
  EXPECT_EQ(zoom.text(), " 4x");
  ASSERT_TRUE(canvas->ZoomOut());
  ASSERT_TRUE(canvas->ZoomOut());
  EXPECT_EQ(zoom.text(), " 0x");
  EXPECT_NEAR(canvas->ViewWidth(), width, 1e-5);
  EXPECT_NEAR(canvas->ViewHeight(), height, 1e-5);
  // After the round trip, ViewLeft and ViewTop are the circle's centre (1, 1), as the fit left
  // them.
  EXPECT_NEAR(canvas->ViewLeft(), 1, 1e-6);
  EXPECT_NEAR(canvas->ViewTop(), 1, 1e-6);
  // The circle is drawn where it is, whatever the zoom.
  ASSERT_EQ(canvas->Circles().size(), 1u);
  EXPECT_NEAR(canvas->Circles()[0].centre.x() - canvas->ViewWidth() / 2, 1, 1e-5);
}

TEST_F(CanvasTest, ScrollMovesTheViewAndTheCrossHairsStayAtTheOrigin) {
  // Each call moves the view 0.05 inches.
  canvas->ScrollBy(0.05, 0);
  canvas->ScrollBy(0, -0.05);
  EXPECT_NEAR(canvas->ViewLeft(), 0.05, 1e-6);
  EXPECT_NEAR(canvas->ViewTop(), -0.05, 1e-6);
  // The upright hair keeps its x of 4.475 / 2 in the canvas's coordinates, as before the scroll.
  EXPECT_NEAR(canvas->Lines()[0].from.x(), 4.475 / 2, 1e-6);
}

struct HoverCase {
  float x, y;
  bool hovered;
};

TEST_F(CanvasTest, ACircleIsHoveredOnItsOutlineToTheUnitsRounding) {
  // These cases take the outline within 0.04 but not 0.06 inches, and within 0.4 but not 0.6
  // millimetres. The centre, on no outline, is not hovered.
  Circle(2, "0", "0");
  canvas->ReDraw();
  for (const HoverCase& c : {HoverCase{1.04f, 0, true}, {1.06f, 0, false}, {0, 0, false}, {0, -1.02f, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    HoverAt(c.x, c.y);
    ASSERT_EQ(canvas->Circles().size(), 1u);
    EXPECT_EQ(canvas->Circles()[0].color, c.hovered ? kOrange : kBlue);
  }

  host.inches = false;
  ASSERT_TRUE(store.NewStore().ok());
  // After the switch to millimetres, the default view changes unit too.
  canvas->SetDefaultMillimeterView();
  Circle(20, "0", "0");
  canvas->ReDraw();
  for (const HoverCase& c : {HoverCase{9.6f, 0, true}, {10.4f, 0, true}, {10.6f, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << " mm");
    HoverAt(c.x, c.y);
    EXPECT_EQ(canvas->Circles()[0].color, c.hovered ? kOrange : kBlue);
  }
}

TEST_F(CanvasTest, HoverToolTipsNameEachEntity) {
  Line("0", "0", "1", "1");
  Line("5", "5", "6", "6");
  Circle(1, ".5", "-.25");
  Point("-1", "-1");
  canvas->ReDraw();
  // (1, -0.25) is the rightmost point of the circle of diameter 1 at (.5, -.25).
  HoverAt(1, -0.25);
  EXPECT_EQ(canvas->toolTip(), "Circle  3  Diameter = 1.0000  X = .5000  Y = -.2500");
  HoverAt(0.5, 0.5);
  // The angle is written unrounded, to 15 significant digits.
  EXPECT_TRUE(canvas->toolTip().startsWith(
      "Line  1  Length= 1.4142 Start X= .0000, Start Y= .0000 - End X= 1.0000, End Y= 1.0000, Angle=  45"))
      << canvas->toolTip().toStdString();
  // 0.02 from the point on both axes, within its marker.
  HoverAt(-1.02f, -0.98f);
  EXPECT_EQ(canvas->toolTip(), "Point  4  X = -1.0000 Y = -1.0000");

  // While "Cancel" shows, the entity turns orange but the tip stays.
  host.cancelShown = true;
  HoverAt(1, -0.25);
  EXPECT_EQ(canvas->Circles()[0].color, kOrange);
  // The tip is still the one from the earlier hover of the point.
  EXPECT_EQ(canvas->toolTip(), "Point  4  X = -1.0000 Y = -1.0000");
}

TEST_F(CanvasTest, ALineIsHoveredAlongItsSlopeAndWithinItsEnds) {
  struct LineHover {
    const char *x1, *y1, *x2, *y2;
    float mx, my;
    bool hovered;
  };
  const LineHover cases[] = {
      {"0", "0", "0", "2", 0, 1, true},        {"0", "0", "0", "2", 0.01f, 1, false},
      {"0", "0", "0", "2", -0.01f, 1, false},  {"0", "0", "0", "2", 0, 2.5f, false},
      {"0", "1", "2", "1", 1, 1.04f, true},    {"0", "1", "2", "1", 1, 1.06f, false},
      {"0", "1", "2", "1", 1, 0, false},       {"0", "1", "2", "1", 2.5f, 1, false},
      {"0", "0", "4", "1", 2, 0.5f, true},     {"0", "0", "4", "1", 2, 0.6f, false},
      {"1", "1", "1", "1", 1, 1, false},
  };
  for (const LineHover& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at " << c.mx << ","
                                    << c.my);
    ASSERT_TRUE(store.NewStore().ok());
    Line(c.x1, c.y1, c.x2, c.y2);
    canvas->ReDraw();
    HoverAt(c.mx, c.my);
    ASSERT_EQ(LineColours().size(), 1u);
    EXPECT_EQ(LineColours()[0], c.hovered ? kOrange : kBlue);
  }
}

TEST_F(CanvasTest, TheLineToolTipGivesItsDirection) {
  struct Direction {
    const char *x1, *y1, *x2, *y2;
    float mx, my;
    const char* angle;
  };
  const Direction cases[] = {
      {"0", "0", "1", "1", 0.5f, 0.5f, " 45"}, {"1", "1", "0", "0", 0.5f, 0.5f, " 225"},
      {"0", "0", "0", "1", 0, 0.5f, " 90"},     {"0", "1", "0", "0", 0, 0.5f, " 270"},
      {"0", "0", "-1", "0", -0.5f, 0, " 180"},  {"0", "0", "1", "0", 0.5f, 0, " 0"},
      {"0", "0", "1", "-1", 0.5f, -0.5f, " 315"},
  };
  for (const Direction& c : cases) {
    SCOPED_TRACE(c.angle);
    ASSERT_TRUE(store.NewStore().ok());
    Line(c.x1, c.y1, c.x2, c.y2);
    canvas->ReDraw();
    // The tip is cleared so that a tip left from an earlier case cannot pass.
    canvas->setToolTip(QString());
    HoverAt(c.mx, c.my);
    const QString tip = canvas->toolTip();
    ASSERT_TRUE(tip.contains(QStringLiteral("Angle="))) << tip.toStdString() << LineColours().size();
    // The text after "Angle=" is read as a number, since the tip writes it unrounded.
    EXPECT_NEAR(tip.section(QStringLiteral("Angle="), 1).trimmed().toDouble(), QString::fromLatin1(c.angle).toDouble(),
                1e-9);
  }
}

TEST_F(CanvasTest, APointIsHoveredInItsCellOfTheRoundingGrid) {
  struct PointHover {
    bool inches;
    const char *x, *y;
    float mx, my;
    bool hovered;
  };
  const PointHover cases[] = {
      {true, "1.23", ".5", 1.24f, 0.46f, true}, {true, "1.23", ".5", 1.26f, 0.5f, false},
      {true, "1.149", "0", 1.16f, 0, false},    {true, "1.149", "0", 1.06f, 0, true},
      {false, "10.4", "5", 9.6f, 5.3f, true},
  };
  for (const PointHover& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.mx << "," << c.my);
    host.inches = c.inches;
    ASSERT_TRUE(store.NewStore().ok());
    Point(c.x, c.y);
    canvas->ReDraw();
    HoverAt(c.mx, c.my);
    // A point draws two marker lines; the first carries its colour.
    ASSERT_EQ(LineColours().size(), 2u);
    EXPECT_EQ(LineColours()[0], c.hovered ? kOrange : kBlue);
  }
}

TEST_F(CanvasTest, APointIsAnXMarkerOfTheUnitsSize) {
  for (const bool inches : {true, false}) {
    host.inches = inches;
    ASSERT_TRUE(store.NewStore().ok());
    Point("0", "0");
    canvas->ReDraw();
    // The marker's half size: 0.0884 inches, or 0.0884 × 25.4 = 2.245 millimetres.
    const double h = inches ? 0.0884 : 0.0884 * 25.4;
    const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
    ASSERT_EQ(canvas->Lines().size(), 4u);
    const auto& a = canvas->Lines()[2];
    const auto& b = canvas->Lines()[3];
    EXPECT_NEAR(a.from.x() - w, -h, 1e-6);
    EXPECT_NEAR(a.from.y() - v, h, 1e-6);
    EXPECT_NEAR(a.to.x() - w, h, 1e-6);
    EXPECT_NEAR(a.to.y() - v, -h, 1e-6);
    EXPECT_NEAR(b.from.x() - w, h, 1e-6);
    EXPECT_NEAR(b.to.y() - v, -h, 1e-6);
  }
}

TEST_F(CanvasTest, OnlyTheFirstEntityUnderTheMouseIsHovered) {
  Circle(2, "0", "0");
  Circle(2, "0", "0");
  Point("1", "0");
  canvas->ReDraw();
  // (1, 0) lies on both circles' outlines and on the point. Only the first circle turns orange,
  // and marks hold its zero-based index.
  HoverAt(1, 0);
  EXPECT_EQ(CircleColours(), (std::vector<QColor>{kOrange, kBlue}));
  EXPECT_EQ(LineColours()[0], kBlue);
  EXPECT_EQ(state.marks.circles, std::vector<int>{0});
}

TEST_F(CanvasTest, AnEntityNamedInAConnectBoxIsGreenAndFreesTheHover) {
  Circle(2, "0", "0");
  Circle(2, "0", "0");
  canvas->ReDraw();
  // " 1" names circle 1, which turns green. The hover then passes to circle 2 on the same outline.
  host.boxes[0] = QStringLiteral(" 1");
  HoverAt(1, 0);
  EXPECT_EQ(CircleColours(), (std::vector<QColor>{kGreen, kOrange}));
  EXPECT_EQ(host.captions, 0);
  // With PickKind 1, a hover at (5, 5), on nothing, calls CommandCaptions once.
  state.PickKind = 1;
  HoverAt(5, 5);
  EXPECT_EQ(host.captions, 1);
}

TEST_F(CanvasTest, ABandSelectsWhatLiesInsideItAndMarksIt) {
  Circle(1, "0", "0");
  Line("1", "1", "2", "1");
  Point("3", "3");
  canvas->ReDraw();
  const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
  state.SelectDrag = true;
  // In drawing terms the band runs from (-0.5, -0.5) to (2, 1.5). It holds the circle of diameter
  // 1 at the origin and the line, but not the point at (3, 3).
  state.SelRect = {w - 0.5, v - 0.5, w + 2, v + 1.5};
  canvas->Repaint();
  EXPECT_EQ(CircleColours()[0], kRed);
  EXPECT_EQ(LineColours()[0], kRed);
  EXPECT_EQ(LineColours()[1], kBlue);
  // Selected is 1 after this band and 0 after the empty one below.
  EXPECT_EQ(state.Selected, 1);
  EXPECT_EQ(state.marks.circles, std::vector<int>{0});
  EXPECT_EQ(state.marks.lines, std::vector<int>{0});
  EXPECT_TRUE(state.marks.points.empty());

  // A band with no width selects nothing.
  state = {};
  state.SelectDrag = true;
  state.SelRect = {w + 1, v - 0.5, w + 1, v + 1.5};
  canvas->Repaint();
  EXPECT_EQ(state.Selected, 0);
}

// A band takes a line by its midpoint, worked out from the line's full
// numbers: a line whose ends lie near 1E+29 either side of the origin, as the
// same line near the origin, by a band about the origin and not by one about
// the view's top-left corner (where its rounded ends put the midpoint).
TEST_F(CanvasTest, ABandTakesAFarLineByItsMidpoint) {
  // All three lines have their midpoint at the origin. The full numbers give it as (-8.66E+28 +
  // 8.66E+28) / 2 = 0.
  const std::array<const char*, 4> lines[] = {{"-8.660254037844E+28", "-5E+28", "8.660254037844E+28", "5E+28"},
                                              {"-1E+29", "0", "1E+29", "0"},
                                              {"-8.660254037844", "-5", "8.660254037844", "5"}};
  for (const auto& ends : lines) {
    SCOPED_TRACE(ends[0]);
    ASSERT_NO_FATAL_FAILURE(DrawAfresh([&](CanvasTest& t) { t.Line(ends[0], ends[1], ends[2], ends[3]); }));
    const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
    for (const bool aboutTheOrigin : {true, false}) {
      // (0, 0) on the canvas is the view's top-left corner, not the drawing's origin.
      const double x = aboutTheOrigin ? w : 0, y = aboutTheOrigin ? v : 0;
      state = {};
      // The mouse beyond the lines' ends, where it is on none of them.
      state.MouseX = state.MouseY = 1e30f;
      state.SelectDrag = true;
      state.SelRect = {x - 0.1, y - 0.1, x + 0.1, y + 0.1};
      canvas->Repaint();
      EXPECT_EQ(state.marks.lines, aboutTheOrigin ? std::vector<int>{0} : std::vector<int>{}) << x << "," << y;
    }
  }
}

TEST_F(CanvasTest, AConnectBandPicksTheFirstEntityInsideIt) {
  Circle(1, "0", "0");
  Circle(1, ".5", "0");
  canvas->ReDraw();
  const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
  // The marks are cleared, and the mouse at (5, 5) lies on neither circle, so only the band picks.
  state.ClearMarks();
  state.MouseX = state.MouseY = 5;
  state.ConnectDrag = true;
  state.SelRect = {w - 1, v - 1, w + 1, v + 1};
  canvas->Repaint();
  EXPECT_EQ(host.picks, 1);
  // The first circle inside the band, kind 1, is picked and turns green, yet both circles are
  // marked.
  EXPECT_EQ(state.PickedNum, 1);
  EXPECT_EQ(state.PickKind, 1);
  EXPECT_EQ(CircleColours(), (std::vector<QColor>{kGreen, kBlue}));
  EXPECT_EQ(state.marks.circles, (std::vector<int>{0, 1}));
}

TEST_F(CanvasTest, TheFilterAndNoNumbersDecideWhatIsDrawnAndLabelled) {
  Circle(1, "0", "0");
  Circle(1, "1", "0");
  Circle(1, "2", "0");
  canvas->ReDraw();
  state.FilterOn = true;
  // With list 2 holding " 2", only circle 2 is drawn and labelled under show-only; without it, the
  // other two are. Numbers are written with a leading space.
  host.lists[2] = QStringLiteral(" 2");
  host.showOnly = true;
  canvas->Repaint();
  EXPECT_EQ(canvas->Circles().size(), 1u);
  EXPECT_EQ(Labels(), std::vector<QString>{QStringLiteral(" 2")});

  host.showOnly = false;
  canvas->Repaint();
  EXPECT_EQ(canvas->Circles().size(), 2u);
  EXPECT_EQ(Labels(), (std::vector<QString>{QStringLiteral(" 1"), QStringLiteral(" 3")}));

  // A filter with no list holding a choice draws everything.
  host.lists = {};
  canvas->Repaint();
  EXPECT_EQ(canvas->Circles().size(), 3u);
  EXPECT_EQ(Labels().size(), 3u);

  host.noNumbers = true;
  canvas->Repaint();
  EXPECT_EQ(canvas->Circles().size(), 3u);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(CanvasTest, ALabelStandsAtTheCirclesLeftmostPointAndTheLinesMidpoint) {
  Circle(2, "1", "1");
  Line("0", "0", "2", "-2");
  canvas->ReDraw();
  const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
  ASSERT_EQ(canvas->Texts().size(), 2u);
  // The circle's label is at its leftmost point (1 - 1, 1) = (0, 1); the line's is at its midpoint
  // (1, -1).
  EXPECT_NEAR(canvas->Texts()[0].at.x() - w, 0, 1e-6);
  EXPECT_NEAR(canvas->Texts()[0].at.y() - v, 1, 1e-6);
  EXPECT_NEAR(canvas->Texts()[1].at.x() - w, 1, 1e-6);
  EXPECT_NEAR(canvas->Texts()[1].at.y() - v, -1, 1e-6);
}

// The pixels of the canvas's picture in a colour.
std::vector<QPoint> PixelsOf(const QImage& image, const QColor& colour) {
  std::vector<QPoint> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) out.push_back({x, y});
  return out;
}

// A circle drawn touching a flat and an upright line touches them on the
// rendered canvas, whatever the canvas's proportion and the view.
TEST_F(CanvasTest, ATangencyDrawnIsATangencySeen) {
  // With numbers off, only shapes give the blue pixels counted.
  host.noNumbers = true;
  const std::pair<const char*, QSize> canvases[] = {{"2:1", QSize(460, 230)}, {"4:3", QSize(400, 300)}};
  const std::pair<const char*, std::function<void()>> views[] = {
      {"as it was", [] {}}, {"fitted", [this] { canvas->FitAll(); }}, {"zoomed", [this] { canvas->ZoomIn(); }}};
  for (const auto& [proportion, size] : canvases) {
    ASSERT_TRUE(store.NewStore().ok());
    // Each drawing is made on the designed canvas with its default view, so its entities go in
    // with that size's table shift. The canvas is resized to the size under test afterwards.
    canvas->resize(430, 230);
    canvas->SetDefaultInchView();
    // The circle of diameter 1 at (.5, .5) spans 0 to 1 on both axes, so it touches y = 0 at its
    // bottom and x = 1 at its right.
    Circle(1, ".5", ".5");
    Line("-1", "0", "2", "0");
    Line("1", "-1", "1", "1");
    canvas->resize(size);
    for (const auto& [view, set] : views) {
      SCOPED_TRACE(std::string(proportion) + ", " + view);
      set();
      // The first repaint draws circle 1 alone, the second everything else: the two lines.
      state.FilterOn = true;
      host.lists[0] = QStringLiteral(" 1");
      host.showOnly = true;
      canvas->Repaint();
      const std::vector<QPoint> circle = PixelsOf(canvas->Image(), kBlue);
      host.showOnly = false;
      canvas->Repaint();
      const std::vector<QPoint> lines = PixelsOf(canvas->Image(), kBlue);
      ASSERT_FALSE(circle.empty());
      ASSERT_FALSE(lines.empty());
      // The flat line's row and the upright line's column: the ones that
      // hold most of the lines' pixels.
      std::map<int, int> rows, columns;
      for (const QPoint& p : lines) {
        ++rows[p.y()];
        ++columns[p.x()];
      }
      const auto most = [](const std::map<int, int>& counts) {
        // Gives the key with the highest count, the smallest such key on a tie.
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
      };
      int lowest = 0, rightmost = 0;
      for (const QPoint& p : circle) {
        // Pixel y grows downwards, so the circle's lowest pixel has the largest y.
        lowest = std::max(lowest, p.y());
        rightmost = std::max(rightmost, p.x());
      }
      EXPECT_NEAR(lowest, most(rows), 1);
      EXPECT_NEAR(rightmost, most(columns), 1);
    }
  }
}

TEST_F(CanvasTest, AMissingStoreIsAnEmptyDrawing) {
  // With no store at all, the canvas draws only the cross hairs and refuses nothing.
  ASSERT_TRUE(store.DeleteStore().ok());
  EXPECT_TRUE(canvas->ReDraw());
  canvas->FitAll();
  EXPECT_TRUE(host.refusals.empty());
  EXPECT_EQ(canvas->Lines().size(), 2u);
}

TEST_F(CanvasTest, AStoreThatCantBeReadKeepsTheDrawingAndTheView) {
  Circle(2, "0", "0");
  canvas->FitAll();
  const float width = canvas->ViewWidth();
  // Thirteen circles: more than the tables hold.
  {
    QFile f(QStringLiteral("geometry.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines numbered 1 to 13, each a "Circle" entry ending in CR LF.
    for (int i = 1; i <= 13; ++i)
      f.write(QStringLiteral(" %1            2             0             0                           Circle\r\n")
                  .arg(i)
                  .toLatin1());
  }
  // The zoom reports success, yet the refused read leaves the width as it was.
  EXPECT_TRUE(canvas->ZoomIn());
  EXPECT_FALSE(host.refusals.empty());
  EXPECT_NEAR(canvas->ViewWidth(), width, 1e-5);
  canvas->FitAll();
  // The tables keep the single circle added before the file was overwritten.
  EXPECT_EQ(store.tables().CircleData.size(), 1u);
  EXPECT_EQ(canvas->Circles().size(), 1u);
  EXPECT_NEAR(canvas->ViewWidth(), width, 1e-5);
}


// --- Pictures -------------------------------------------------------------------------

// The canvas's picture against a reference picture, pixel for pixel (numbers
// off, so no font enters it). CORVALEN_WRITE_REFERENCES=1 writes the
// references afresh, to be looked at before they are kept.
void ExpectPicture(const Canvas& canvas, const char* name) {
  // CANVAS_REFERENCES gives the folder of the reference pictures.
  const QString path = QStringLiteral(CANVAS_REFERENCES "/%1.png").arg(QString::fromLatin1(name));
  // Both pictures are compared in one format, whatever format the file was saved in.
  const QImage shown = canvas.Image().convertToFormat(QImage::Format_RGB32);
  // When writing, the picture is saved and nothing is compared.
  if (qEnvironmentVariableIsSet("CORVALEN_WRITE_REFERENCES")) {
    ASSERT_TRUE(shown.save(path)) << path.toStdString();
    return;
  }
  QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << path.toStdString();
  reference = reference.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), reference.size()) << name;
  // Every differing pixel is counted, so a failure shows how much of the picture moved.
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != reference.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << name;
}

TEST_F(CanvasTest, PicturesOfTheCrossHairsTheColoursAndARoundCircle) {
  host.noNumbers = true;
  canvas->Repaint();
  ExpectPicture(*canvas, "cross_hairs");

  // Selected red, named in a Connect box green, the rest blue.
  Circle(1, "-1", ".5");
  Line("0", "-.8", "1.5", ".8");
  Point("1.5", "-.5");
  Circle(.6, "-1.2", "-.6");
  canvas->ReDraw();
  const double w = canvas->ViewWidth() / 2.0, v = canvas->ViewHeight() / 2.0;
  host.boxes[1] = QStringLiteral(" 4");
  state.SelectDrag = true;
  state.SelRect = {w - 1.6, v + 0.1, w - 0.4, v + 0.9};
  canvas->Repaint();
  ExpectPicture(*canvas, "selected_and_picked");

  // Hovered orange.
  state = {};
  state.MouseX = 1.5f;
  state.MouseY = -0.5f;
  canvas->Repaint();
  ExpectPicture(*canvas, "hovered");

  // A round circle on a canvas far wider than the view's proportion, as the
  // maximised canvas is: the view widened to the canvas about its centre.
  ASSERT_TRUE(store.NewStore().ok());
  host.boxes = {};
  Circle(.8, "0", "0");
  canvas->ReDraw();
  // The canvas is widened after the redraw; a repaint is enough to show it.
  canvas->resize(900, 230);
  canvas->Repaint();
  ExpectPicture(*canvas, "round_on_a_wide_canvas");
}

// Ordinary drawings near the origin, in inches and in millimetres, after a
// fit, zoom steps in and out and scrolls, on the canvas as designed and on a
// wide one: their pictures, pixel for pixel (numbers off, so no font enters
// them).
TEST_F(CanvasTest, PicturesOfOrdinaryDrawingsNearTheOrigin) {
  host.noNumbers = true;
  struct Drawing {
    const char* name;
    bool inches;
    std::function<void(CanvasTest&)> draw;
  };
  const Drawing drawings[] = {
      {"inches", true,
       [](CanvasTest& t) {
         t.Circle(1, "-1", ".5");
         t.Circle(.6, "-1.2", "-.6");
         t.Circle(2.5, ".3", ".2");
         t.Circle(.125, "1.75", "-.8");
         t.Line("0", "-.8", "1.5", ".8");
         t.Line("-2", "-1", "2", "-1");
         t.Line(".5", "-1", ".5", "1");
         t.Line("-1.9", ".9", "1.3", "-.37");
         t.Point("1.5", "-.5");
         t.Point("-.25", ".75");
         t.Point("0", "0");
       }},
      {"millimetres", false,
       [](CanvasTest& t) {
         t.Circle(25.4, "-20", "5");
         t.Circle(6, "12.7", "-3.2");
         t.Circle(50.8, "0", "0");
         t.Line("0", "0", "30", "-12");
         t.Line("-40", "10", "35", "10");
         t.Line("-3.175", "-25", "-3.175", "25");
         t.Point("7", "8");
         t.Point("-15", "-9");
       }},
  };
  for (const Drawing& d : drawings) {
    SCOPED_TRACE(d.name);
    host.inches = d.inches;
    // Back to the designed size, since the previous drawing ended on the wide canvas.
    canvas->resize(430, 230);
    ASSERT_NO_FATAL_FAILURE(DrawAfresh(d.draw));
    const std::string name = std::string("near_") + d.name;
    canvas->FitAll();
    ExpectPicture(*canvas, (name + "_fit").c_str());
    ASSERT_TRUE(canvas->ZoomIn());
    ASSERT_TRUE(canvas->ZoomIn());
    ExpectPicture(*canvas, (name + "_zoomed_in").c_str());
    // One step of 0.05 inches, or 1.27 = 0.05 × 25.4 millimetres.
    const double step = d.inches ? 0.05 : 1.27;
    for (int i = 0; i < 3; ++i) canvas->ScrollBy(step, 0);
    for (int i = 0; i < 2; ++i) canvas->ScrollBy(0, -step);
    ExpectPicture(*canvas, (name + "_scrolled").c_str());
    // Three steps out after two in leave the view one step wider than the fit.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(canvas->ZoomOut());
    ExpectPicture(*canvas, (name + "_zoomed_out").c_str());
    canvas->resize(900, 230);
    canvas->FitAll();
    ExpectPicture(*canvas, (name + "_wide").c_str());
  }
}

}  // namespace
}  // namespace corvalen::geometry
