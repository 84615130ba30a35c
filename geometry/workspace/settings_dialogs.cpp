#include "geometry/workspace/settings_dialogs.h"

#include <QWidget>
#include <algorithm>

#include "shell/files/file_lock.h"
#include "shell/files/settings_file.h"
#include "shell/platform/messages.h"
#include "shell/round_numbers_dialog.h"

namespace corvalen::geometry {
namespace {

RoundNumbersLayout ListLayout(const char* name, const QString& title, double width, const QString& label,
                              QRectF labelRect, double listLeft = 2100) {
  RoundNumbersLayout l;
  l.name = QString::fromLatin1(name);
  l.title = title;
  l.width = width;
  l.height = 1365;
  l.label1 = label;
  l.label1Rect = labelRect;
  l.label2.clear();
  l.listRect = {listLeft, 240, 852, 288};
  l.okRect = {600, 720, 1092, 372};
  l.cancelRect = {2520, 720, 1092, 372};
  l.listLast = 10;
  return l;
}

// The file read again under its lock (another copy may have changed it
// while the dialog was open), the chosen value put in, and the file
// rewritten whole; a failure is reported. Returns the settings written.
SettingsChoice Write(QWidget* workspace, const std::optional<int>& chosen, int GeometrySettings::*value) {
  const FileLock lock(kGeometrySettingsFile);
  SettingsChoice out{ReadGeometrySettingsFile(), chosen.has_value()};
  if (chosen) out.settings.*value = *chosen;
  const FileError error =
      lock ? SettingsFile(kGeometrySettingsFile).Save(GeometrySettingsLines(out.settings)) : lock.error();
  ReportSettingsFailure(workspace, error, kGeometrySettingsFile);
  return out;
}

SettingsChoice ListCommand(QWidget* workspace, const RoundNumbersLayout& layout, int GeometrySettings::*value) {
  std::optional<int> chosen;
  {
    RoundNumbersDialog dialog(workspace, layout);
    chosen = dialog.ChooseNumber(ReadGeometrySettingsFile().*value, workspace);
  }
  return Write(workspace, chosen, value);
}

}  // namespace

GeometrySettings ReadGeometrySettingsFile() {
  const TextFile file = ReadTextFile(kGeometrySettingsFile);
  return ReadGeometrySettings(file.ok() ? file.lines : std::vector<std::string>{});
}

SettingsChoice RoundNumbersCommand(QWidget* workspace, std::unique_ptr<RoundNumbersDialog>& form24) {
  const GeometrySettings shown = ReadGeometrySettingsFile();
  QWidget* over = nullptr;
  if (!form24) {
    RoundNumbersLayout l;
    l.name = QStringLiteral("Form24");
    l.width = 4320;
    l.height = 1365;
    l.okRect = {600, 720, 1092, 372};
    l.cancelRect = {2520, 720, 1092, 372};
    l.sizable = true;
    l.editable = true;
    l.takesTyping = true;
    l.okDefault = false;
    form24 = std::make_unique<RoundNumbersDialog>(workspace, l);
    over = workspace;  // centred at its first showing, then where it was left
  }
  // Whole numbers in the report (0) are not an entry of the list: "1".
  const std::optional<int> chosen = form24->ChooseNumber(std::max(shown.rounding, 1), over);
  return Write(workspace, chosen, &GeometrySettings::rounding);
}

SettingsChoice ScrollSpeedCommand(QWidget* workspace) {
  return ListCommand(
      workspace,
      ListLayout("Form22", QStringLiteral("Set Scroll Speed"), 4290, QStringLiteral("Choose Scroll Speed"),
                 // The label shows whole in the fonts at hand.
                 {300, 300, 1980, 252}, 2340),
      &GeometrySettings::scroll);
}

SettingsChoice SetZoomCommand(QWidget* workspace) {
  return ListCommand(workspace,
                     ListLayout("Form23", QStringLiteral("Set Zoom Scale"), 4305, QStringLiteral("Set Zoom Scale"),
                                {660, 300, 1440, 252}),
                     &GeometrySettings::zoom);
}

}  // namespace corvalen::geometry
