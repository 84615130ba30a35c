// The workspace window shown as the user meets it, with a drawing put into
// its store through the model.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "geometry/canvas/canvas.h"
#include "geometry/workspace/form17.h"
#include "shell/files/text_file.h"
#include "shell/program_state.h"
#include "tests/support/window_driver.h"

namespace corvalen::geometry::testing {

class WorkspaceTest : public ::testing::Test {
 public:
  // SetUp shows the window named "Form17" through the test driver and stops the test if none came
  // back, so every helper below can use form without checking it.
  void SetUp() override {
    form = test::ShowWindow<Form17>("Form17");
    ASSERT_NE(form, nullptr);
  }

  // The shift is read from the canvas on each call, so entities added after a resize take the
  // canvas's current shift.
  Shift TableShift() const { return form->Picture1()->TableShift(); }
  // Takes a diameter but hands the store a radius, so Circle(1, "0", "0") adds a circle of radius
  // 0.5; coordinates go in as text.
  void Circle(double diameter, const char* x, const char* y) {
    ASSERT_TRUE(form->Store().AddCircle(diameter / 2, x, y, TableShift()).ok());
  }
  void Line(const char* x1, const char* y1, const char* x2, const char* y2) {
    ASSERT_TRUE(form->Store().AddLine(x1, y1, x2, y2, TableShift()).ok());
  }
  void Point(const char* x, const char* y) { ASSERT_TRUE(form->Store().AddPoint(x, y, TableShift()).ok()); }

  // Circles 1 and 2, line 3, point 4.
  void FourEntities() {
    Circle(1, "0", "0");
    Circle(0.5, "1", "0");
    Line("-1", "-1", "1", "1");
    Point(".5", ".5");
  }

  QComboBox* List(const char* name) const { return form->Combo(QString::fromLatin1(name)); }
  // Copies the named combo box's entries in index order, so the list matches what the user sees
  // from top to bottom.
  QStringList Items(const char* name) const {
    QStringList out;
    QComboBox* c = List(name);
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  void Toolbar(const char* key) { form->ToolbarButton(QString::fromLatin1(key))->trigger(); }

  // Reads the whole named file through ReadTextFile and keeps only its lines.
  static std::vector<std::string> FileLines(const char* name) { return ReadTextFile(name).lines; }

  Form17* form = nullptr;
};

}  // namespace corvalen::geometry::testing
