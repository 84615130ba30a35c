// Times one Calculate of the bolt circle window, as the button gives it:
// the checks, the holes, the figure and the report shown in its box, at 360
// holes and at the most holes a circle can have, in both report forms; and,
// beside it, the report text alone as the calculation writes it. Not a test:
// run it by hand,
//   QT_QPA_PLATFORM=offscreen build/tests/calculators/bolt_circle/bolt_report_bench [rounds]
// It works in a temporary folder of its own.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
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

// Milliseconds of one run of the step.
template <class Step>
double Time(Step&& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
      std::vector<double> ms;
      for (int r = 0; r < rounds; ++r) ms.push_back(Time([&] { calculate->click(); }));
      BoltInput input;
      input.texts = {values[0], values[1], values[2], std::to_string(holes), values[4]};
      input.labels = {"X+", "Y+", "X-", "Y-"};
      input.anglesOnly = angles;
      std::vector<double> text;
      for (int r = 0; r < rounds; ++r) text.push_back(Time([&] { SolveBoltCircle(input); }));
      std::printf(
          "%5d holes, %-12s one Calculate: median %8.2f ms   worst %8.2f ms   report text alone: median %6.2f ms"
          "   (%lld report characters)\n",
          holes, angles ? "angles only" : "coordinates", Median(ms), *std::max_element(ms.begin(), ms.end()),
          Median(text), static_cast<long long>(report->toPlainText().size()));
    }
  }
  return 0;
}
