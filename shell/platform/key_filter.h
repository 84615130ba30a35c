// The key rules put on the input boxes and lists of a window.
#pragma once

#include <functional>

#include "shell/conventions/key_rules.h"
#include "shell/platform/messages.h"

class QWidget;

namespace corvalen {

struct KeyFilterOptions {
  // Icon of the "Only one instance" message.
  MsgIcon messageIcon = MsgIcon::Exclamation;
  // Runs after every judged key, with what became of it.
  std::function<void(KeyAction)> afterKey;
  // A line edit's longest text (0: any length); a key that would make it
  // longer is dropped with a beep.
  int maxLength = 0;
  // A line edit takes pasted or dropped text only when typing could have
  // made the text that results; other text is refused with a beep.
  bool pasteAsTyped = false;
};

// Puts the rule on a line edit, a combo box (editable or not) or a list.
void InstallKeyRule(QWidget* box, const KeyRule& rule, KeyFilterOptions options = {});

}  // namespace corvalen
