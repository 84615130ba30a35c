#include "placeholder_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/conventions/settings_file.h"
#include "shell/conventions/text_file.h"
#include "shell/main_menu.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"

namespace corvalen {

PlaceholderWindow::PlaceholderWindow(PlaceholderSpec spec) : CalcWindow(spec.name, spec.title), spec_(std::move(spec)) {
  setWindowTitle(Caption(spec_.title));
  QMenu* file = AddMenu(QStringLiteral("File"), QStringLiteral("&File"));
  AddItem(file, QStringLiteral("Ext"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
    if (spec_.onExit) spec_.onExit();
    // Passes whether the spec has a saveSettings hook; onExit has already run by then.
    ReturnToMenu(static_cast<bool>(spec_.saveSettings));
  });
  QStringList write;
  // Only a window with settings to save hands these names to AddNavigateMenu as its second list.
  if (spec_.saveSettings)
    write = {QStringLiteral("Form1"),  QStringLiteral("Form2"), QStringLiteral("Form12"),
             QStringLiteral("Form16"), QStringLiteral("Form8"), QStringLiteral("Form11")};
  AddNavigateMenu({}, write);
  AddHelpMenu();

  auto* central = new QLabel(QStringLiteral("This calculator is not available yet."), this);
  central->setAlignment(Qt::AlignCenter);
  setCentralWidget(central);
  FixSize(7000, 3000);
  PlaceWindow(this);
  // onLoad runs last, once the window is sized and placed.
  if (spec_.onLoad) spec_.onLoad();
}

void PlaceholderWindow::SaveSettings() {
  if (spec_.saveSettings) spec_.saveSettings();
}

void PlaceholderWindow::Unload() {
  // The hook runs before the base class unloads the window.
  if (spec_.onUnload) spec_.onUnload();
  CalcWindow::Unload();
}

namespace {

const std::vector<std::string>& BoltDefaults() {
  static const std::vector<std::string> lines = {"Rounding = 4", "X+", "Y+", "X-", "Y-", "Time = 3", "Direction = CCW"};
  return lines;
}

void Register(PlaceholderSpec spec) {
  const QString name = spec.name;
  // The lambda keeps its own copy of spec, so every window it makes shares the same hooks.
  Windows::Instance().Register(name, [spec] { return new PlaceholderWindow(spec); });
}

}  // namespace

void RegisterPlaceholders() {
  auto& w = Windows::Instance();
  if (!w.IsRegistered(QStringLiteral("Form1")))
    Register({QStringLiteral("Form1"), QStringLiteral("Solutions To Right Triangles"), {}, {}, {}, {}});
  if (!w.IsRegistered(QStringLiteral("Form2")))
    Register({QStringLiteral("Form2"), QStringLiteral("Solutions To Oblique Triangles"), {}, {}, {}, {}});
  if (!w.IsRegistered(QStringLiteral("Form8"))) {
    // The bolt circle settings: seven lines, the defaults when the file is
    // missing or short; written back as read.
    auto settings = std::make_shared<std::vector<std::string>>();
    // Both hooks hold the same shared vector, so the lines that load reads are the ones that save
    // writes back.
    Register({QStringLiteral("Form8"),
              QStringLiteral("Solutions To Bolt Circles"),
              [settings] { *settings = SettingsFile("boltcirc.ini").LoadWithDefaults(BoltDefaults()); },
              [settings] { SettingsFile("boltcirc.ini").Save(*settings); },
              {},
              {}});
  }
}

}  // namespace corvalen
