#include "printing.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "shell/platform/twips.h"

namespace corvalen {

namespace {

// The resolution of a window image on paper, at the least.
constexpr double kPrintDotsPerInch = 300;
// The most pixels of the image for one pixel of the window.
constexpr double kMostPrintRatio = 8;
// The room between a window's caption and its picture on paper, in twips: a
// twelfth of an inch.
constexpr double kCaptionGap = 120;

}  // namespace

QImage GrabForm(QWidget* form, double ratio) {
  if (ratio <= 0) ratio = form->devicePixelRatioF();
  QImage image(form->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(form->palette().window().color());
  form->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return image;
}

QImage GrabFormToPrint(QWidget* form, Printer& printer) {
  // Fitted to the page in either orientation, the image's long side is at
  // most the long side of the printable area.
  const double pageInches = std::max(printer.ScaleWidth(), printer.ScaleHeight()) / 1440.0;
  const int formPixels = std::max({form->width(), form->height(), 1});
  return GrabForm(form,
                  std::clamp(kPrintDotsPerInch * pageInches / formPixels, form->devicePixelRatioF(), kMostPrintRatio));
}

void PrintPictureFitted(Printer& printer, const QImage& picture, double top) {
  if (picture.isNull() || picture.height() == 0) throw PrintError{QStringLiteral("There is no picture to print.")};
  printer.setOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const double r = static_cast<double>(picture.width()) / picture.height();
  const double pw = printer.ScaleWidth();
  const double ph = printer.ScaleHeight() - top;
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
  p.drawImage(QRectF(0, printer.TwipsToDevice(top), printer.TwipsToDevice(w), printer.TwipsToDevice(h)), picture);
}

void PrintWindowPicture(Printer& printer, const QString& caption, const QImage& window) {
  // The page is turned before the caption begins it.
  if (!window.isNull())
    printer.setOrientation(window.width() > window.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.SetFont(QStringLiteral("Times New Roman"), kHeadingPoints, true);
  printer.PrintLine(caption, 1);
  // A caption that takes the most of the page leaves the picture a page of
  // its own.
  double top = printer.TextFoot() + kCaptionGap;
  if (top > printer.ScaleHeight() / 2) {
    printer.NewPage();
    top = 0;
  }
  PrintPictureFitted(printer, window, top);
}

bool PrintCopies(QWidget* parent, Printer& printer, const std::function<bool()>& printCopy) {
  try {
    for (int copy = 0; copy < printer.copies(); ++copy) {
      if (!printCopy()) {
        printer.EndDoc();
        return false;
      }
      printer.EndCopy();
    }
    if (!printer.EndDoc()) throw PrintError{printer.WriteFailure()};
    return true;
  } catch (const PrintError& e) {
    printer.EndDoc();
    ReportPrintError(parent, printer, e.description);
    return false;
  }
}

bool PrintPicBox(QWidget* messageParent, Printer& printer, PictureBox* box, double x, double y) {
  try {
    printer.PrintLine();
    y = std::max(y, printer.TextFoot());
    // At its size on the screen: a pixel is 1/96 inch, 15 twips.
    const double w = PixelsToTwips(box->width());
    const double h = PixelsToTwips(box->height());
    const double fit = std::min({1.0, (printer.ScaleWidth() - x) / w, (printer.ScaleHeight() - y) / h});
    if (fit > 0) {
      QPainter& p = printer.painter();
      p.save();
      p.translate(printer.TwipsToDevice(x), printer.TwipsToDevice(y));
      p.scale(printer.TwipsToDevice(kTwipsPerPixel) * fit, printer.TwipsToDevice(kTwipsPerPixel) * fit);
      box->Replay(p);
      p.restore();
    }
    box->CopyFigure(*box);
    return true;
  } catch (const PrintError& e) {
    ReportPrintError(messageParent, printer, e.description);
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

void ReportPrintError(QWidget* parent, Printer& printer, const QString& description) {
  if (printer.failureTold) return;
  printer.failureTold = true;
  ReportPrintError(parent, description);
}

}  // namespace corvalen
