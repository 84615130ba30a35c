// The geometry workspace under test: entities put into its store directly,
// the window driven by clicks, drags on the canvas and keys.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include "geometry/model/records.h"
#include "geometry/workspace/form17.h"
#include "tests/geometry/workspace/workspace_fixture.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace corvalen::test {

using geometry::Form17;

class Form17Test : public geometry::testing::WorkspaceTest {
 public:
  geometry::Canvas* Pic() { return form->Picture1(); }

  // The entities put in are shown as Place It leaves them: fitted, the
  // Connect button following the count.
  void Fit() {
    form->ToolbarButton("Connect")->setEnabled(form->Store().CheckStuff() >= 2);
    form->State().ZoomLevel = 0;
    Pic()->FitAll();
  }

  // The entity numbers of the store's records, in order.
  std::vector<int> Numbers() {
    std::vector<int> out;
    const auto records = form->Store().Records();
    EXPECT_TRUE(records.ok());
    for (const std::string& r : records.value()) out.push_back(geometry::ReadEntityRecord(r).number);
    return out;
  }

  // Removes the selection by "&Remove" (Command2), Edit > Remove
  // (RemoveIt) or the toolbar's Delete.
  void RemoveBy(const char* command) {
    if (QLatin1String(command) == QLatin1String("Command2"))
      Click(form, command);
    else if (QLatin1String(command) == QLatin1String("RemoveIt"))
      Trigger(form, command);
    else
      Toolbar(command);
  }

  QStringList Captions(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << Find<QPushButton>(form, n)->text();
    return out;
  }
  QStringList ConnectKeeps() { return Captions({"Command4", "Command5", "Command6", "Command7"}); }
  QStringList TangentKeeps() { return Captions({"Command17", "Command18", "Command19", "Command20"}); }
  QStringList Mirrors() { return Captions({"Command8", "Command10", "Command11", "Command12"}); }
  bool Shown(const char* name) { return !Find<QWidget>(form, name)->isHidden(); }

  void ChooseOption(const char* name) { QTest::mouseClick(Find<QRadioButton>(form, name), Qt::LeftButton); }

  // Types a connection and presses "&Place It".
  void TypedConnection(const char* connectOption, const char* connectBox, const char* number, const char* toOption,
                       const char* toBox, const char* toNumber) {
    Toolbar("Connect");
    ChooseOption(connectOption);
    Type(Box(form, connectBox), QString::fromLatin1(number));
    ChooseOption(toOption);
    Type(Box(form, toBox), QString::fromLatin1(toNumber));
    Click(form, "Command1");
  }

  // Mouse events on the canvas at drawing positions.
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF drawing) {
    const QPointF scale(drawing.x() + Pic()->ViewWidth() / 2.0, drawing.y() + Pic()->ViewHeight() / 2.0);
    const QPointF px = Pic()->ToPixels(scale);
    QMouseEvent e(type, px, Pic()->mapToGlobal(px), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Pic(), &e);
  }
  // A drag: press, a few moves, release.
  void Drag(Qt::MouseButton button, QPointF from, QPointF to) {
    Mouse(QEvent::MouseButtonPress, button, button, from);
    for (int i = 1; i <= 3; ++i)
      Mouse(QEvent::MouseMove, Qt::NoButton, button, from + (to - from) * (i / 3.0));
    Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
  }
  void Hover(QPointF at) { Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at); }
  void CanvasKey(Qt::Key key) {
    Pic()->setFocus();
    QTest::keyClick(Pic(), key);
  }
};

}  // namespace corvalen::test
