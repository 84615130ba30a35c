// The main menu: the window with which the program starts, and the hub to
// which every calculator returns. Its unloading is the shut-down.
#pragma once

#include <QRect>

#include "shell/files/working_files.h"
#include "shell/window_registry.h"

class QPushButton;

namespace corvalen {

class PictureBox;

class Form11 : public Form {
  Q_OBJECT

 public:
  Form11();

  // Draws the start-up picture.
  void AlenAnim();
  // Reveals the window through five growing elliptic regions.
  void GrowRegion();
  // The bounding box of the region last applied, in pixels of the whole window.
  QRect LastRegion() const { return lastRegion_; }

  void Unload() override;
  // Closing the main menu ends the program: every other window is asked
  // first.
  bool ReadyToUnload() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PictureBox* picture1_;
  QRect lastRegion_;
  bool grown_ = false;  // the region has grown once
};

// The start-up: refuses a too low screen and warns about a low one, sets
// AppTitle and ScrHeight, and shows the main menu. Returns false when the
// program must end.
bool StartUp();

}  // namespace corvalen
