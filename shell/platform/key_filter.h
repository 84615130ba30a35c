// The key rules put on the input boxes and lists of a window, and the one
// rule for text that enters a box by any other way than typing.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/conventions/key_rules.h"
#include "shell/platform/messages.h"

class QLineEdit;
class QWidget;

namespace corvalen {

struct KeyFilterOptions {
  // Icon of the "Only one instance" message.
  MsgIcon messageIcon = MsgIcon::Exclamation;
  // Runs after every judged key, with what became of it.
  std::function<void(KeyAction)> afterKey;
  // A line edit's longest text (0: any length); a key or a paste that would
  // make it longer is refused with a beep.
  int maxLength = 0;
  // True while the box holds an angle: text that enters it by another way
  // than typing may then also be an angle in degrees, minutes and seconds.
  std::function<bool()> holdsAngle = nullptr;
  // True for a whole text the window keeps when the box comes to hold it;
  // false where the window puts the text aside (with a message of its own).
  // A dragged text that makes one it puts aside is dropped only as a copy,
  // so that its source keeps it. None: the window keeps every text.
  std::function<bool(const QString& text)> keeps = nullptr;
};

// Puts the rule on a line edit or a combo box (editable or not): each typed
// key is judged by the rule. The keypad's decimal key types "." whatever the
// locale makes of it; a key with Alt, AltGr or Meta held that would type a
// character is judged as well. Text that enters the box by another way is
// taken where its characters typed there would be, whatever the box holds
// around them, or when the text that results could have been typed whole,
// or when it takes the place of the box's whole text and is one the program
// itself writes for such a box (InstallTextEntryRule).
void InstallKeyRule(QWidget* box, const KeyRule& rule, KeyFilterOptions options = {});

// What typing `keys` into a box that holds `text`, with the characters from
// `from` to `to` selected, gives; nothing where a key is dropped.
using KeyTyping = std::function<std::optional<TypedText>(std::u16string_view text, size_t from, size_t to,
                                                         std::u16string_view keys)>;

// For a box whose typed keys its window judges itself: text that enters it
// by another way than typing goes in as `typing` says its characters typed
// there would write it, and is refused where typing drops one of them.
void InstallTypedTextRule(QLineEdit* box, KeyTyping typing);

// One rule for every line edit of the program (an editable list's included),
// installed once at start-up. Text that enters a box by any way but typing
// (Ctrl+V or Shift+Insert at the caret, the Paste of the box's context menu,
// a drop, the X11 selection by the middle button, an input method) ends at
// its first line break; in a box with a rule the blanks around it are
// dropped, and the box takes it only as its rule above allows; no box takes
// a character that typing can't enter (a tab, a bell); otherwise the box
// stays as it was and beeps. A text with a "-" entered into a box that
// puts a typed "-" in front of its text goes in as its characters typed there
// would, unless it replaces the whole text with a number the program writes.
// A drop is entered as a paste at the place it is dropped, and the X11
// selection at the place the middle button was pressed, whatever the box
// does with its caret meanwhile (on getting the focus, say). A drop is
// answered so already while the drag hovers there, where the box shows the
// caret: refused where the box refuses it, a copy where only part of it
// comes in or where the window puts aside the text it makes (refused when
// the source offers no copy), a move only for a text taken whole. A drop
// is answered before its text goes in, so that what the window then says of
// it keeps no drag waiting. No box takes a text longer than it holds.
// Entered at the caret or dropped, a text is one step of the box's undo, as
// the line edit's own paste is, into an empty box too.
// The same rule keeps a key with Alt, AltGr or Meta that no menu took from
// choosing an item of a list.
void InstallTextEntryRule();

// True when the text of a box with a key rule is one number, whole, as the
// program writes it for such a box (a number typed whole is one too): a "-"
// only in front where the box takes one, at most one ".", and the exponent
// part ("1E-05") where the box takes a point. What a box takes as such a
// number, its command reads.
bool HoldsWholeNumber(const QLineEdit* box);

// Pastes `text` into `box` under that rule, as one step of the box's undo:
// its first line, over the whole text when `whole` (the windows' Paste
// command, after which the box shows its text from the start), otherwise
// over the selection at the caret. False, with a beep, when the box refuses
// it.
bool PasteIntoBox(QLineEdit* box, const QString& text, bool whole);

}  // namespace corvalen
