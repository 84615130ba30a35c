// Times one Calculate of the bolt circle window as the user waits for it: the
// button's click (the checks, the holes, the figure and the report put in its
// box) and the window's next paint, which shows them; at 360 holes and at the
// most holes a circle can have, in both report forms; and, beside it, the
// report text alone as the calculation writes it. Not a test: run it by hand,
//   QT_QPA_PLATFORM=offscreen build/tests/calculators/bolt_circle/bolt_report_bench [rounds]
// It works in a temporary folder of its own.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calculators/bolt_circle/bolt_solver.h"
#include "calculators/bolt_circle/form8.h"

using namespace corvalen;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(std::vector<QWidget*> watched) : watched_(std::move(watched)) {
    Reset();
    for (QWidget* w : watched_) w->installEventFilter(this);
  }
  void Reset() { painted_.assign(watched_.size(), false); }
  bool AllPainted() const { return std::all_of(painted_.begin(), painted_.end(), [](bool p) { return p; }); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      for (size_t i = 0; i < watched_.size(); ++i)
        if (watched_[i] == watched) painted_[i] = true;
    return false;
  }

 private:
  std::vector<QWidget*> watched_;
  std::vector<bool> painted_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());

  Form8 form;
  form.show();
  auto* calculate = form.findChild<QPushButton*>(QStringLiteral("Command1"));
  auto* anglesOnly = form.findChild<QCheckBox*>(QStringLiteral("Check1"));
  auto* report = form.findChild<QPlainTextEdit*>(QStringLiteral("Text6"));
  auto* figure = form.findChild<QWidget*>(QStringLiteral("Picture1"));
  PaintCounter paints({report->viewport(), figure});
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  settle();
  const char* values[] = {"1.5", "-2", "10", nullptr, "15"};
  for (int holes : {360, 32767}) {
    for (bool angles : {false, true}) {
      {
        // The check box calculates on its own; the timing starts afterwards.
        const QSignalBlocker quiet(anglesOnly);
        anglesOnly->setChecked(angles);
      }
      for (int i = 0; i < 5; ++i) {
        auto* box = form.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i + 1));
        box->setText(values[i] ? QString::fromLatin1(values[i]) : QString::number(holes));
      }
      settle();
      std::vector<double> click, shown;
      for (int r = 0; r < rounds; ++r) {
        paints.Reset();
        const auto start = std::chrono::steady_clock::now();
        calculate->click();
        click.push_back(Since(start));
        // Until the report box and the figure have painted what the click
        // gave them.
        for (int i = 0; i < 100 && !paints.AllPainted(); ++i) QCoreApplication::processEvents();
        shown.push_back(Since(start));
        if (!paints.AllPainted()) std::fprintf(stderr, "the window did not paint\n");
        settle();
      }
      BoltInput input;
      input.texts = {values[0], values[1], values[2], std::to_string(holes), values[4]};
      input.labels = {"X+", "Y+", "X-", "Y-"};
      input.anglesOnly = angles;
      std::vector<double> text;
      for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        SolveBoltCircle(input);
        text.push_back(Since(start));
      }
      std::printf(
          "%5d holes, %-12s click to painted: median %7.2f ms  worst %7.2f ms | click alone: median %7.2f ms"
          " | report text alone: median %6.2f ms  (%lld characters)\n",
          holes, angles ? "angles only" : "coordinates", Median(shown), Worst(shown), Median(click), Median(text),
          static_cast<long long>(report->toPlainText().size()));
    }
  }
  return 0;
}
