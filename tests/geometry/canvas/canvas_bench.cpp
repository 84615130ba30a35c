// Times the canvas on a full drawing: 12 circles, 14 lines and 14 points,
// some of them larger than the view. Not a test: run it by hand,
//   QT_QPA_PLATFORM=offscreen build/tests/geometry/canvas/geometry_canvas_bench [rounds]
// It works in a temporary folder of its own, the canvas at its designed size
// and at the size of a maximised window.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "geometry/canvas/canvas.h"
#include "geometry/model/store.h"

using namespace corvalen;
using namespace corvalen::geometry;

namespace {

// Answers the canvas as a workspace with inches checked, numbers on, no Cancel showing, empty
// Connect boxes and filter lists, and show-only on. Its notifications do nothing, except refusals,
// which go to stderr so that a failed store read shows beside the timings.
class Host : public CanvasHost {
 public:
  bool InchesChecked() const override { return true; }
  bool MillimetersChecked() const override { return false; }
  bool NoNumbersChecked() const override { return false; }
  bool CancelShown() const override { return false; }
  std::array<QString, 6> ConnectBoxTexts() const override { return {}; }
  std::array<QString, 6> FilterListTexts() const override { return {}; }
  bool ShowOnlyChosen() const override { return true; }
  void ConnectStat() override {}
  void CommandCaptions() override {}
  void ShowRefusal(const Refusal& refusal) override { std::fprintf(stderr, "%s\n", refusal.message.c_str()); }
};

// Adds 40 entities: 12 circles, 14 lines and 14 points. Coordinates go in as std::to_string text,
// which has six decimals; for example i = 2 gives a circle at "-2.000000", "-0.600000". The first
// argument runs from 0.2 to 0.2 + 11 × 0.9 = 10.1.
void Fill(GeometryStore& store, Shift shift) {
  const auto text = [](double v) { return std::to_string(v); };
  for (int i = 0; i < 12; ++i)
    store.AddCircle(0.2 + i * 0.9, text(-3 + i * 0.5), text(-1 + i * 0.2), shift);  // the last ones outgrow the view
  for (int i = 0; i < 14; ++i)
    store.AddLine(text(-4 + i * 0.3), text(-2), text(3 - i * 0.2), text(2 + i * 0.1), shift);
  for (int i = 0; i < 14; ++i) store.AddPoint(text(-2 + i * 0.3), text(1 - i * 0.15), shift);
}

// Takes the vector by value so that sorting leaves the caller's copy alone. For an even count it
// takes the upper middle: 200 rounds give v[100]. It needs at least one element, which the clamp
// on rounds guarantees.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each round times only its step, in microseconds, on the steady clock.
void Time(const char* name, int rounds, const std::function<void()>& step) {
  std::vector<double> us;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("  %-28s median %9.1f us   worst %9.1f us\n", name, Median(us), *std::max_element(us.begin(), us.end()));
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QApplication is built, so the variable must be set before
  // that. A platform the caller set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // atoi gives 0 for text that is not a number, and the clamp turns that into 1 round.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  QTemporaryDir dir;
  // Files the store opens by relative path land in the temporary folder, which is removed when dir
  // goes out of scope at the end of main.
  QDir::setCurrent(dir.path());

  WorkspaceState state;
  GeometryStore store;
  Host host;
  // The canvas is given state, store and host. They are declared before it, so they are destroyed
  // after it.
  Canvas canvas(state, store, host);
  QLabel zoom, x, y;
  canvas.SetReadouts(&zoom, &x, &y);
  store.NewStore();

  struct Size {
    const char* name;
    int width, height;
  };
  // The same drawing at 430 × 230 and at 1280 × 880.
  for (const Size& size : {Size{"designed", 430, 230}, Size{"maximised", 1280, 880}}) {
    // The canvas is resized before the default view, the table shift and the fit, so all three are
    // worked out for this size.
    canvas.resize(size.width, size.height);
    // A fresh store for each size, so the second size also shows 40 entities rather than 80.
    store.NewStore();
    canvas.SetDefaultInchView();
    Fill(store, canvas.TableShift());
    canvas.FitAll();
    std::printf("%s canvas, %dx%d pixels, %d entities:\n", size.name, size.width, size.height,
                store.tables().EntityTotal());
    Time("full redraw (reload, paint)", rounds, [&] { canvas.ReDraw(); });
    // The mouse is put at the same drawing position every round, and Hover is cleared afterwards,
    // so each round starts from the same state.
    Time("hover repaint", rounds, [&] {
      state.MouseX = 0.51f;
      state.MouseY = -0.2f;
      canvas.Repaint();
      state.Hover = false;
    });
    // Zooming in and out by turns brings the view back every two rounds, so no step runs into a
    // zoom limit.
    bool in = true;
    Time("Page Up / Page Down zoom", rounds, [&] {
      in ? canvas.ZoomIn() : canvas.ZoomOut();
      in = !in;
    });
    bool right = true;
    // Scrolling right and left by turns keeps the view swinging about the fitted one rather than
    // drifting away from the drawing.
    Time("arrow scroll", rounds, [&] {
      canvas.ScrollBy(right ? 0.05 : -0.05, 0);
      right = !right;
    });
  }
  return 0;
}
