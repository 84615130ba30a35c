// The commands that every calculator window shares: its boxes' focus, Open
// and Save As of its inputs, the two print commands, Copy and Paste, and the
// unit commands.
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>

#include "shell/calc_window.h"
#include "shell/conventions/checked_math.h"
#include "shell/conventions/number_text.h"
#include "shell/files/text_file.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/printer.h"
#include "shell/platform/report_box.h"
#include "shell/platform/system.h"
#include "shell/platform/text_conversion.h"
#include "shell/printing.h"
#include "shell/program_state.h"
#include "shell/value_boxes.h"

namespace corvalen {

void CalcWindow::WatchBox(QLineEdit* box, bool input, bool copyPaste) {
  (!copyPaste ? watchedSelectOnly_ : input ? watchedInputs_ : watchedValues_) << box;
  box->installEventFilter(this);
  ShowStartWhenWritten(box);
}

void CalcWindow::WatchBox(QPlainTextEdit* box) {
  watchedReports_ << box;
  box->installEventFilter(this);
}

bool CalcWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* report = qobject_cast<QPlainTextEdit*>(watched); report && watchedReports_.contains(report)) {
      Program().focusedBox = report->objectName();
      if (paste_) paste_->setEnabled(false);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool input = watchedInputs_.contains(box);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool selectOnly = watchedSelectOnly_.contains(box);
    if (box && (input || selectOnly || watchedValues_.contains(box))) {
      // A closing menu or message box, or the window becoming active again,
      // gives the box its focus back: the user's selection stays as it was.
      // A result the program shows and gives the focus to is not selected.
      const bool resultFromCode = watchedValues_.contains(box) && reason == Qt::OtherFocusReason;
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !resultFromCode) {
        box->selectAll();
        QTimer::singleShot(0, box, [box] { box->selectAll(); });  // after a mouse click too
      }
      if (selectOnly) return Form::eventFilter(watched, event);
      // However the focus comes, the box is the one Copy and Paste act on,
      // coming back from another window included. A closing menu only gives
      // back the focus the box had: Paste stays as the Edit menu set it.
      Program().focusedBox = box->objectName();
      if (paste_ && reason != Qt::PopupFocusReason) paste_->setEnabled(input);
    }
  }
  return Form::eventFilter(watched, event);
}

QLineEdit* CalcWindow::FocusedBoxOfWindow() const {
  const QString& name = Program().focusedBox;
  for (const auto* list : {&watchedInputs_, &watchedValues_})
    for (QLineEdit* box : *list)
      if (box->objectName() == name) return box;
  return nullptr;
}

std::optional<CalcWindow::OpenedFile> CalcWindow::OpenInputFile(
    const char* filter, size_t groupSize, const std::function<bool(const std::string&)>& firstLineValid,
    const std::function<bool(const std::vector<std::string>&)>& groupValid) {
  const QString path = ChooseOpenFile(this, QString::fromLatin1(filter));
  if (path.isEmpty()) return std::nullopt;
  InputFileRead read = ReadInputFile(path.toStdString(), groupSize, firstLineValid, groupValid);
  if (!read.ok()) {
    BeepAndShow(this, Q(InputFileMessage(read, path.toStdString())), MsgIcon::Exclamation);
    return std::nullopt;
  }
  // The file is taken as it stands, and the user told what stands beside it.
  if (read.mayBeTorn) BeepAndShow(this, Q(TornFileMessage(path.toStdString())), MsgIcon::Exclamation);
  pendingPath_ = path;
  return OpenedFile{path, std::move(read)};
}

bool CalcWindow::SaveInputFile(bool resultsShown, const char* filter, const std::vector<std::string>& lines,
                               MsgIcon notCompletedIcon) {
  if (!resultsShown) {
    BeepAndShow(this, QStringLiteral("The Form Has Not Been Completed!"), notCompletedIcon);
    return false;
  }
  // A line break in a value (dropped or pasted in by other means than Paste)
  // would break the file: nothing is written.
  if (HoldsLineBreak(lines)) {
    BeepAndShow(this, QString::fromLatin1(kLineBreakMessage), MsgIcon::Exclamation);
    return false;
  }
  for (const std::string& line : lines) {
    if (HoldsControlCharacter(line)) {
      BeepAndShow(this, QString::fromLatin1(kControlCharacterMessage), MsgIcon::Exclamation);
      return false;
    }
  }
  const QString path = ChooseSaveFile(this, QString::fromLatin1(filter));
  if (path.isEmpty()) return false;
  const FileError error = WriteInputFile(path.toStdString(), lines);
  if (error != FileError::None) BeepAndShow(this, Q(FileErrorMessage(error, path.toStdString())), MsgIcon::Exclamation);
  if (!Written(error)) return false;
  pendingPath_ = path;
  return true;
}

void CalcWindow::ShowFileCaption() {
  setWindowTitle(pendingPath_.isEmpty() ? Caption(Title()) : Program().appTitle + pendingPath_);
  pendingPath_.clear();
}

void CalcWindow::PrintWindowCommand(bool resultsShown) {
  if (!resultsShown) {
    BeepAndShow(this, QStringLiteral("Nothing to Print!"));
    return;
  }
  Printer printer;
  const QImage window = GrabFormToPrint(this, printer);  // before the printer dialog covers it
  const QString caption = windowTitle();
  if (!ChoosePrinter(this, printer)) return;
  PrintCopies(this, printer, [&] {
    PrintWindowPicture(printer, caption, window);
    return true;
  });
}

void CalcWindow::PrintPictureCommand(bool resultsShown, PictureBox* figure, PictureBox* canvas) {
  if (!resultsShown) {
    BeepAndShow(this, QStringLiteral("Nothing to Print!"));
    return;
  }
  Printer printer;
  if (!ChoosePrinter(this, printer)) return;
  PrintCopies(this, printer, [&] {
    PrintHeading(printer, windowTitle());
    printer.SetFontSize(8);
    // The figure with the value boxes on it; the boxes never leave the
    // figure. A figure that fails ends the command.
    canvas->CopyFigure(*figure);
    return PrintPicBox(this, printer, canvas, 1000, 1500);
  });
  canvas->Cls();
}

void CalcWindow::CopyFocusedBox() {
  if (QLineEdit* box = FocusedBoxOfWindow()) SetClipboardText(box->text());
  for (QPlainTextEdit* report : watchedReports_)
    if (report->objectName() == Program().focusedBox)
      SetClipboardText(SelectedLines(*report));
}

void CalcWindow::PasteIntoFocusedBox() {
  QLineEdit* box = FocusedBoxOfWindow();
  if (!watchedInputs_.contains(box)) return;  // never into a computed value
  if (box->isHidden()) return;                // nor into a box the window hides
  if (!ClipboardHasText()) {
    Beep();
    return;
  }
  PasteIntoBox(box, ClipboardText(), true);
}

QLineEdit* CalcWindow::PasteKeyBox(QWidget* widget) const {
  if (!widget) return nullptr;
  auto* list = qobject_cast<QComboBox*>(widget);
  if (auto* parent = qobject_cast<QComboBox*>(widget->parentWidget()); parent && parent->lineEdit() == widget)
    list = parent;
  if (list) {
    QLineEdit* edit = list->isEditable() ? list->lineEdit() : nullptr;
    return edit && list->isEnabled() && !edit->isReadOnly() ? edit : nullptr;
  }
  auto* box = qobject_cast<QLineEdit*>(widget);
  if (!box || box != FocusedBoxOfWindow() || !watchedInputs_.contains(box)) return nullptr;
  return box->isReadOnly() ? nullptr : box;
}

void CalcWindow::PasteAtCaret(QLineEdit* box) {
  if (!ClipboardHasText()) {
    Beep();
    return;
  }
  PasteIntoBox(box, ClipboardText(), false);
}

bool CalcWindow::ConvertLengths(UnitsState& units, bool toMillimeters, const QList<QLineEdit*>& lengths,
                                const char* pattern, const QList<QLineEdit*>& mustHold,
                                std::optional<int> inchPlaces) {
  if (toMillimeters ? units.inMillimeters : units.inInches) {
    Beep();
    return true;
  }
  for (QLineEdit* box : mustHold.isEmpty() ? watchedInputs_ : mustHold)
    if (box->text().isEmpty()) return true;
  // All or nothing: "-", "." or letters are no length to convert; the
  // calculation that follows names the box.
  for (QLineEdit* box : lengths)
    if (!HasLeadingNumber(box->text().toStdString())) return true;
  QList<double> converted;
  for (QLineEdit* box : lengths) {
    const double v = LeadingNumber(box->text().toStdString());
    converted << (toMillimeters ? v * kMillimetersPerInch : v / kMillimetersPerInch);
    if (!std::isfinite(converted.last())) {
      BeepAndShow(this, Q(kTooLargeToConvert));
      return false;
    }
  }
  for (qsizetype i = 0; i < lengths.size(); ++i) {
    const std::string text = !toMillimeters && inchPlaces ? RoundTrim(SignText(converted[i]), *inchPlaces)
                                                          : PatternText(converted[i], pattern);
    lengths[i]->setText(Q(text));
  }
  // The writes above reset the state; the conversion's own state comes after.
  if (toMillimeters) {
    units.ConvertedToMillimeters();
  } else {
    units.ConvertedToInches();
  }
  ShowUnits(units);
  return true;
}

}  // namespace corvalen
