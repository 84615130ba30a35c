#include "printing.h"

#include <QPainter>
#include <QWidget>

#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"

namespace corvalen {

QImage GrabForm(QWidget* form) { return form->grab().toImage(); }

void PrintPictureFitted(Printer& printer, const QImage& picture) {
  if (picture.isNull() || picture.height() == 0) throw PrintError{QStringLiteral("There is no picture to print.")};
  printer.setOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const double r = static_cast<double>(picture.width()) / picture.height();
  const double pw = printer.ScaleWidth();
  const double ph = printer.ScaleHeight();
  double w = 0;
  double h = 0;
  if (r >= pw / ph) {
    w = pw;
    h = pw / r;
  } else {
    h = ph;
    w = ph * r;
  }
  QPainter& p = printer.painter();
  p.drawImage(QRectF(0, 0, printer.TwipsToDevice(w), printer.TwipsToDevice(h)), picture);
}

bool PrintPicBox(QWidget* messageParent, Printer& printer, PictureBox* box, double x, double y, bool reportFailure) {
  try {
    printer.PrintLine();
    const QImage snapshot = box->Snapshot();
    box->SetImage(snapshot);
    // At its size on the screen: a pixel is 1/96 inch, 15 twips.
    const double w = snapshot.width() * 15.0;
    const double h = snapshot.height() * 15.0;
    QPainter& p = printer.painter();
    p.drawImage(
        QRectF(printer.TwipsToDevice(x), printer.TwipsToDevice(y), printer.TwipsToDevice(w), printer.TwipsToDevice(h)),
        snapshot);
    return true;
  } catch (const PrintError& e) {
    if (reportFailure) ReportPrintError(messageParent, e.description);
    return false;
  }
}

void PrintHeading(Printer& printer, const QString& caption, double points, int tabColumn, int emptyBefore,
                  int emptyAfter) {
  printer.SetFont(QStringLiteral("Times New Roman"), points, true);
  for (int i = 0; i < emptyBefore; ++i) printer.PrintLine();
  printer.PrintLine(caption, tabColumn);
  for (int i = 0; i < emptyAfter; ++i) printer.PrintLine();
}

void ReportPrintError(QWidget* parent, const QString& description) {
  ShowMessage(parent, description, MsgIcon::None, MsgButtons::Ok, QStringLiteral("Printer Error!"));
}

}  // namespace corvalen
