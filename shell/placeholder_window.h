// Calculator windows that are not built yet: each opens with its caption,
// creates and removes the files the rest of the program relies on, and leads
// back to the main menu and on to every other window.
#pragma once

#include "shell/calc_window.h"

namespace corvalen {

struct PlaceholderSpec {
  QString name;   // "Form8"
  QString title;  // "Solutions To Bolt Circles"
  std::function<void()> onLoad;
  std::function<void()> saveSettings;  // before most navigation steps and at unload
  std::function<void()> onUnload;
  std::function<void()> onExit;  // File > Exit, before the window returns to the main menu
};

class PlaceholderWindow : public CalcWindow {
  Q_OBJECT

 public:
  explicit PlaceholderWindow(PlaceholderSpec spec);
  void Unload() override;

 protected:
  void SaveSettings() override;

 private:
  PlaceholderSpec spec_;
};

// Registers the windows that are still placeholders.
void RegisterPlaceholders();

}  // namespace corvalen
