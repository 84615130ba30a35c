/*
 * Starts the program. A Qt application is built and named, and the shared input rules are
 * installed. A single-instance lock is taken before any window is registered, so a second copy
 * leaves without registering or showing anything. Closing the last window does not quit; the event
 * loop runs until the program ends it.
 */
#include "program.h"

#include <QApplication>

#include "calculators/bolt_circle/form8.h"
#include "calculators/oblique_triangle/form2.h"
#include "calculators/polygon/form16.h"
#include "calculators/right_triangle/form1.h"
#include "calculators/sine_plate/form12.h"
#include "calculators/speeds_feeds/form19.h"
#include "geometry/workspace/form17.h"
#include "shell/main_menu.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/system.h"
#include "shell/value_boxes.h"

namespace corvalen {

void RegisterWindows() {
  Windows::Instance().Register(QStringLiteral("Form11"), [] { return new Form11; });
  RegisterRightTriangleWindows();
  RegisterObliqueTriangleWindows();
  RegisterBoltCircleWindows();
  RegisterSinePlateWindows();
  RegisterPolygonWindows();
  geometry::RegisterGeometryWindows();
  RegisterSpeedsFeedsWindows();
}

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvalen"));
  QApplication::setOrganizationName(QStringLiteral("Corvalen"));
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutes();
  InstallWheelRule();
  InstallTextEntryRule();
  InstallListItemRule();
  // A second running copy ends at once, silently; a lock that can't be made
  // is no reason not to start.
  const InstanceLock lock = LockSingleInstance();
  if (lock.state == InstanceLockState::OtherCopyRuns) return 0;
  RegisterWindows();
  // A start-up that fails exits with code 0 before the event loop runs.
  if (!StartUp()) return 0;
  return QApplication::exec();
}

}  // namespace corvalen
