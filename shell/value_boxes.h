// The value boxes on a figure: borderless, read-only boxes with a white
// background that show each quantity, a given value bold in red and a
// computed one regular in black.
#pragma once

#include <QString>
#include <Qt>

class QLineEdit;
class QWidget;

namespace corvalen {

// A value box on `figure` at its place in twips, 288 twips high.
QLineEdit* AddValueBox(QWidget* figure, const QString& name, double left, double top, double width,
                       Qt::Alignment alignment);

// Writes a value into its box: bold red when it was given, regular black
// when it was computed.
void ShowValue(QLineEdit* box, const QString& text, bool given);

}  // namespace corvalen
