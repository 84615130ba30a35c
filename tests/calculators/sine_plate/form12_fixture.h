// The sine plate window under test.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>

#include "calculators/sine_plate/form12.h"
#include "shell/program_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/test_env.h"
#include "tests/support/window_driver.h"

namespace corvalen::test {

// The degree sign, for building degrees-minutes-seconds angle texts.
inline const QString kDeg = QStringLiteral("\u00B0");

// Every helper looks its control up under `form`, so a test calls Open before using any of them.
class Form12Test : public testing::Test {
 protected:
  Form12* Open() {
    form = ShowWindow<Form12>("Form12");
    return form;
  }

  QComboBox* Spacing() { return Find<QComboBox>(form, "Combo1"); }
  QRadioButton* Option(const char* name) { return Find<QRadioButton>(form, name); }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(form, name); }
  QString BoxText(const char* name) { return Box(form, name)->text(); }
  QLabel* Pane() { return Find<QLabel>(form, "Panel1"); }
  // A hidden pane reads as "(hidden)", so a test can tell it apart from a pane showing empty text.
  QString PaneText() { return Pane()->isHidden() ? QStringLiteral("(hidden)") : Pane()->text(); }
  bool Shown(const char* name) { return !Find<QWidget>(form, name)->isHidden(); }

  // The user picks an item of the centre-spacing list.
  void Pick(int index) {
    Spacing()->setCurrentIndex(index);
    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the signal is raised
    // by hand to run the window's pick handling.
    emit Spacing()->activated(index);
  }
  // Types the angles (the top one in Compound mode) and presses Calculate.
  void Solve(const QString& a, const QString& b = {}) {
    Retype(Box(form, "Text1"), a);
    // An empty `b` leaves Text2 untouched, as Single mode needs.
    if (!b.isEmpty()) Retype(Box(form, "Text2"), b);
    Click(form, "Command1");
  }
  // Works the Round Numbers dialog through OK. Its menu item is enabled only once the angle boxes
  // hold text, so the angles must be typed first.
  void SetPlaces(int places) {
    WithModal([&] { Trigger(form, "RoundNumbers"); },
              [places](QWidget* dialog) {
                Choose(dialog, "Combo1", QString::number(places));
                Click(dialog, "Command1");
              });
  }

  // Null until Open. Each Open points it at the newly shown window.
  Form12* form = nullptr;
};

}  // namespace corvalen::test
