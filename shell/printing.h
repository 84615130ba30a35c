// Capturing a window and printing pictures and figures.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace corvalen {

class PictureBox;
class Printer;

// The size of a heading's letters, in points.
inline constexpr double kHeadingPoints = 16;

// The whole window as the screen shows it: inner area, menu and status bar
// (the window manager's frame can't be captured portably); `ratio` pixels of
// the image for one of the window, the screen's own ratio when 0. Figures are
// drawn again in the image's pixels.
QImage GrabForm(QWidget* form, double ratio = 0);
// The window in pixels fine enough that PrintPictureFitted prints it at 300
// dots per inch or more on the printer's present page.
QImage GrabFormToPrint(QWidget* form, Printer& printer);

// Paints a picture at the top left of the printable area, `top` twips down,
// scaled to fit the area below with its aspect kept; the page is turned to
// landscape when the picture is wider than high. Throws PrintError when the
// printer fails.
void PrintPictureFitted(Printer& printer, const QImage& picture, double top = 0);

// Print > Window on one page: the window's caption at the top left in the
// heading's font (16-point bold "Times New Roman"), and the window's picture
// under it, fitted to the rest of the page (PrintPictureFitted). Throws
// PrintError when the printer fails.
void PrintWindowPicture(Printer& printer, const QString& caption, const QImage& window);

// Prints the copies chosen in the printer dialog, each drawn by `printCopy`,
// one after the other (Printer::EndCopy), and ends the document. A failure
// ends the command: it is told once (ReportPrintError) and the result is
// false; so is a `printCopy` that returns false after a failure it told.
bool PrintCopies(QWidget* parent, Printer& printer, const std::function<bool()>& printCopy);

// Prints a picture box with the controls on it, at its size on the screen,
// with its top-left corner at (x, y) twips on the page, after one empty line;
// never higher than the foot of the text above it on the page (a heading
// over several lines). The figure is drawn again on the printer at the
// printer's resolution, the controls as paper shows them (a box's text
// without selection); one too large for the room right of and below its
// corner is made smaller to fit. Afterwards the box keeps what it printed,
// the controls on it. A failure is reported in a box titled "Printer Error!",
// unless the command told one already; returns false then.
bool PrintPicBox(QWidget* messageParent, Printer& printer, PictureBox* box, double x, double y);

// The heading above a printed figure: two empty lines, the caption at tab
// column 5 in 16-point bold "Times New Roman", two empty lines. The size,
// the tab column and the empty lines are parameters. A caption wider than
// the page goes on over the next lines (Printer::PrintLine).
void PrintHeading(Printer& printer, const QString& caption, double points = kHeadingPoints, int tabColumn = 5,
                  int emptyBefore = 2, int emptyAfter = 2);

// Reports a print failure in the box titled "Printer Error!".
void ReportPrintError(QWidget* parent, const QString& description);
// The same once for the printer's command: nothing when it told one already.
void ReportPrintError(QWidget* parent, Printer& printer, const QString& description);

}  // namespace corvalen
