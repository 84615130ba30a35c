// The value boxes on a figure: borderless, read-only boxes with a white
// background that show each quantity, a given value bold in red and a
// computed one regular in black.
//
// And what every box and pane the program writes shows: its text from the
// first character, and a result never in part: a result box widens to hold
// its text, or shows an ellipsis with the whole text as its tool tip.
#pragma once

#include <QString>
#include <Qt>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace corvalen {

// A value box on `figure` at its place in twips, 288 twips high. It keeps
// its text whole (KeepTextWhole), anchored as it is aligned.
QLineEdit* AddValueBox(QWidget* figure, const QString& name, double left, double top, double width,
                       Qt::Alignment alignment);

// A caption on `figure` in bold "Times New Roman" of `points`, at its place
// in twips (a size of 0 makes it as large as its text, which is empty). On a
// white back it hides the lines drawn under it; otherwise the figure shows
// through it, and so do the figure's mouse events.
QLabel* AddFigureLabel(QWidget* figure, const QString& name, double left, double top, double width, double height,
                       double points, bool underline, bool whiteBack);

// Writes a value into its box: bold red when it was given, regular black
// when it was computed.
void ShowValue(QLineEdit* box, const QString& text, bool given);

// --- Whole texts ----------------------------------------------------------------

// Every text the program writes into `box` shows from its first character:
// the box no longer scrolls to the end of a text set from code. What the
// user types, pastes into it himself or moves through stays as he left it.
void ShowStartWhenWritten(QLineEdit* box);

// The edge of a result box that stays where it is when the box widens.
enum class BoxAnchor { Left, Centre, Right };

// A box the user does not type into, holding a result: whatever the program
// writes into it shows whole. A text wider than the box widens it about its
// anchor, into the free room of its parent (the window's area, its frame or
// the figure), never over another control of that row; where the room is
// too small the box shows the start of its text followed by "…", and its
// tool tip holds the whole text. A move or resize by a layout gives the box
// its new size. The box also shows its text from the first character.
void KeepTextWhole(QLineEdit* box, BoxAnchor anchor);

// A label or status pane too narrow for its text shows the start of the text
// followed by "…", and the whole text as its tool tip.
void ElideWhenCut(QLabel* label);
// The same for a box that shows a list's choice over the list: while the
// user is not in it, a text too long for it shows its start and "…", and
// the whole text as its tool tip where the box has no tip of its own.
void ElideWhenCut(QLineEdit* box);

// Every closed list (combo box) of the program that can't show its item
// whole shows the start of the item followed by "…", and the whole item as
// its tool tip where the list has no tip of its own. Installed once at
// start-up.
void InstallListItemRule();
// The closed list can't show its item whole.
bool ListItemCut(const QComboBox* list);

// The control shows "…" in place of the end of its text.
bool ShowsEllipsis(const QWidget* control);

// The width in pixels that a line edit gives its text (its contents less its
// frame and the margins it keeps beside the text).
int TextRoom(const QLineEdit* box);
// The width in pixels that a label gives its text (its contents less its
// margin or indent on each side).
int TextRoom(const QLabel* label);

}  // namespace corvalen
