// The workspace's three settings commands of its Edit menu: "Round Numbers"
// (Form24, kept between uses), "Set Scroll Speed" (Form22) and "Set Zoom
// Scale" (Form23). Each reads "geometry.ini", shows its dialog preset from
// the file, and rewrites the file whole with what the dialog left.
#pragma once

#include <memory>

#include "geometry/workspace/geometry_settings.h"

class QWidget;

namespace corvalen {
class RoundNumbersDialog;
}

namespace corvalen::geometry {

// The settings as the file holds them now (defaults for a missing file).
GeometrySettings ReadGeometrySettingsFile();

// What a command leaves: the settings as written, and whether the dialog
// ended by OK.
struct SettingsChoice {
  GeometrySettings settings;
  bool chosen = false;
};

// "Round Numbers": `form24` is made at the first use and kept hidden for the
// next, where it was left.
SettingsChoice RoundNumbersCommand(QWidget* workspace, std::unique_ptr<RoundNumbersDialog>& form24);
// "Set Scroll Speed" and "Set Zoom Scale": the dialog is made afresh,
// centred on the workspace; after OK the caller takes the new scroll step or
// zoom factor from the settings.
SettingsChoice ScrollSpeedCommand(QWidget* workspace);
SettingsChoice SetZoomCommand(QWidget* workspace);

}  // namespace corvalen::geometry
