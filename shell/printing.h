// Capturing a window and printing pictures and figures.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace corvalen {

class PictureBox;
class Printer;

// The whole window as the screen shows it: inner area, menu and status bar
// (the window manager's frame can't be captured portably); `ratio` pixels of
// the image for one of the window, the screen's own ratio when 0. Figures are
// drawn again in the image's pixels.
QImage GrabForm(QWidget* form, double ratio = 0);
// The window in pixels fine enough that PrintPictureFitted prints it at 300
// dots per inch or more on the printer's present page.
QImage GrabFormToPrint(QWidget* form, Printer& printer);

// Paints a picture at the top left of the printable area, scaled to fit it
// with its aspect kept; the page is turned to landscape when the picture is
// wider than high. Throws PrintError when the printer fails.
void PrintPictureFitted(Printer& printer, const QImage& picture);

// Prints a picture box with the controls on it, at its size on the screen,
// with its top-left corner at (x, y) twips on the page, after one empty line.
// The figure is drawn again on the printer at the printer's resolution; one
// too large for the room right of and below (x, y) is made smaller to fit.
// Afterwards the box keeps what it printed, the controls on it. A failure is
// reported in a box titled "Printer Error!" (unless `reportFailure` is
// false); returns false then.
bool PrintPicBox(QWidget* messageParent, Printer& printer, PictureBox* box, double x, double y,
                 bool reportFailure = true);

// The heading above a printed figure: two empty lines, the caption at tab
// column 5 in 16-point bold "Times New Roman", two empty lines. The size,
// the tab column and the empty lines are parameters.
void PrintHeading(Printer& printer, const QString& caption, double points = 16, int tabColumn = 5,
                  int emptyBefore = 2, int emptyAfter = 2);

// Reports a print failure in the box titled "Printer Error!".
void ReportPrintError(QWidget* parent, const QString& description);

}  // namespace corvalen
