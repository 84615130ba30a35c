/*
 * Sends the open, save and printer dialogs through a seam pointer that starts at an object
 * wrapping Qt's file and print dialogs. SetDialogSeam swaps in another seam, and null puts the Qt
 * one back. Filters written as name|pattern pairs become Qt name filters before the file dialogs
 * get them.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QStringList>

#include "shell/platform/printer.h"

namespace corvalen {
namespace {

class RealDialogs : public DialogSeam {
 public:
  QString OpenFileName(QWidget* parent, const QString& filter) override {
    QFileDialog d(parent, QStringLiteral("Open"), QString(), QtFileFilter(filter));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    // A dialog that is not accepted, or that selected no file, gives an empty name, which callers
    // take as cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
  }
  QString SaveFileName(QWidget* parent, const QString& filter) override {
    QFileDialog d(parent, QStringLiteral("Save As"), QString(), QtFileFilter(filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
  }
  bool ChoosePrinter(QWidget* parent, Printer& printer) override {
    QPrintDialog d(&printer.device(), parent);
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (d.exec() != QDialog::Accepted) return false;
    // The copy count chosen in the dialog moves to the Printer, and the device is set back to one
    // copy.
    printer.setCopies(printer.device().copyCount());
    printer.device().setCopyCount(1);
    return true;
  }
};

RealDialogs gReal;
DialogSeam* gSeam = &gReal;

}  // namespace

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts are read in name|pattern pairs, and an odd last part is dropped. "Text|*.txt" becomes
  // "Text (*.txt)". "A(*.a)|*.a" stays "A(*.a)", since its name already has a pattern.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    if (!name.contains(QLatin1Char('('))) name += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    out << name;
  }
  // A filter with no '|' is passed on whole.
  if (out.isEmpty()) out << filter;
  return out.join(QStringLiteral(";;"));
}

QString ChooseOpenFile(QWidget* parent, const QString& filter) { return gSeam->OpenFileName(parent, filter); }
QString ChooseSaveFile(QWidget* parent, const QString& filter) { return gSeam->SaveFileName(parent, filter); }
bool ChoosePrinter(QWidget* parent, Printer& printer) { return gSeam->ChoosePrinter(parent, printer); }

void SetDialogSeam(DialogSeam* seam) { gSeam = seam ? seam : &gReal; }

}  // namespace corvalen
