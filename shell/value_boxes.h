// The value boxes on a figure: borderless, read-only boxes with a white
// background that show each quantity, a given value bold in red and a
// computed one regular in black.
#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace corvalen {

// A value box on `figure` at its place in twips, 288 twips high.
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

}  // namespace corvalen
