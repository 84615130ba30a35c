// Program-wide values that every window reads.
#pragma once

#include <QString>

namespace corvalen {

// The window-title prefix of every caption.
inline const QString kAppTitle = QStringLiteral("Corvalen 3.0.5- ");

struct ProgramState {
  QString appTitle = kAppTitle;  // set at start-up
  int scrHeight = 0;             // screen height in pixels, measured at start-up
  QString focusedBox;            // name of the value box that last got the focus
};

ProgramState& Program();

// The caption of a window: AppTitle followed by its own title.
inline QString Caption(const QString& title) { return Program().appTitle + title; }

}  // namespace corvalen
