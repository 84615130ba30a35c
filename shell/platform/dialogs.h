// The common dialogs (open, save, printer) behind one seam, so that tests can
// answer them.
#pragma once

#include <QString>

class QWidget;

namespace corvalen {

class Printer;

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;
  // An empty name means the dialog was cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
  // Asks before overwriting an existing file; adds no extension.
  virtual QString SaveFileName(QWidget* parent, const QString& filter) = 0;
  // False when cancelled; sets the printer and its number of copies.
  virtual bool ChoosePrinter(QWidget* parent, Printer& printer) = 0;
};

// `filter` is written as "Right Triangle Files(*.rgt)|*.rgt".
QString ChooseOpenFile(QWidget* parent, const QString& filter);
QString ChooseSaveFile(QWidget* parent, const QString& filter);
bool ChoosePrinter(QWidget* parent, Printer& printer);

// "Right Triangle Files(*.rgt)|*.rgt" as a Qt name filter.
QString QtFileFilter(const QString& filter);

void SetDialogSeam(DialogSeam* seam);

}  // namespace corvalen
