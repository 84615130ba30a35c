// Times the key rules of the input boxes: what one typed key costs the rule
// of a box that holds 10 to 20,000 characters. Not a test: run it by hand,
//   QT_QPA_PLATFORM=offscreen build/tests/shell/shell_key_filter_bench [rounds]
// "check" is the rule's own work on a key (the box never receives the key,
// so the line edit's own work is left out); "keystroke" is the whole key into
// the box, the line edit's insertion and layout of its text included.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"

using namespace corvalen;

namespace {

// No message box and no beep: the bench times the rules, not the dialogs.
class Silent : public MessageSeam {
 public:
  MsgAnswer Show(QWidget*, const Message&) override { return MsgAnswer::Ok; }
  void Beep() override {}
};

// Takes every key that the rule let through, so that the box never sees it.
class Swallow : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One key into `box`, `rounds` times; the median in microseconds.
double TimeKey(QLineEdit* box, Qt::Key key, const QString& text, int rounds) {
  std::vector<double> us;
  for (int i = 0; i < rounds; ++i) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(box, &press);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(us);
}

QString Digits(int length) {
  QString s(length, QLatin1Char('1'));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  Silent silent;
  SetMessageSeam(&silent);
  InstallTextEntryRule();  // as the program has it: it sees every key too

  const int lengths[] = {10, 1000, 10000, 20000};
  struct Case {
    const char* name;
    KeyRule rule;
    QString prefix;  // put in front of the digits
    Qt::Key key;
    QString text;
  };
  const Case cases[] = {
      {"digit, decimal box", kDecimalKeys, QString(), Qt::Key_5, QStringLiteral("5")},
      {"'.' into 1.111..., decimal box", kDecimalKeys, QStringLiteral("1."), Qt::Key_Period, QStringLiteral(".")},
      {"'.' into 111..., decimal box", kDecimalKeys, QString(), Qt::Key_Period, QStringLiteral(".")},
      {"'-' into 111..., signed box", kSignedDecimalKeys, QString(), Qt::Key_Minus, QStringLiteral("-")},
      {"'-' into -111..., signed box", kSignedDecimalKeys, QStringLiteral("-"), Qt::Key_Minus, QStringLiteral("-")},
      {"'.' into 1-111..., feed range", kDecimalRangeKeys, QStringLiteral("1-"), Qt::Key_Period, QStringLiteral(".")},
      {"letter, decimal box", kDecimalKeys, QString(), Qt::Key_A, QStringLiteral("a")},
  };

  std::printf("The check of one key (median of %d), microseconds:\n", rounds);
  std::printf("  %-34s", "");
  for (int n : lengths) std::printf("%10d", n);
  std::printf("\n");
  for (const Case& c : cases) {
    std::printf("  %-34s", c.name);
    for (int n : lengths) {
      QLineEdit box;
      Swallow swallow;
      box.installEventFilter(&swallow);
      InstallKeyRule(&box, c.rule);
      box.setText(c.prefix + Digits(n));
      box.end(false);
      std::printf("%10.2f", TimeKey(&box, c.key, c.text, rounds));
    }
    std::printf("\n");
  }

  std::printf("A whole keystroke, a digit typed at the end (median of %d), microseconds:\n", std::min(rounds, 200));
  std::printf("  %-34s", "");
  for (int n : lengths) std::printf("%10d", n);
  std::printf("\n  %-34s", "digit, decimal box");
  for (int n : lengths) {
    QLineEdit box;
    InstallKeyRule(&box, kDecimalKeys);
    box.resize(200, 24);
    box.show();
    box.setText(Digits(n));
    box.end(false);
    std::printf("%10.2f", TimeKey(&box, Qt::Key_5, QStringLiteral("5"), std::min(rounds, 200)));
  }
  std::printf("\n");
  return 0;
}
