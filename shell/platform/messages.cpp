/*
 * Shows the program's message boxes and beeps through one seam. ShowMessage, BeepAndShow and Beep
 * all call whatever gSeam points at. That is a RealMessages object until SetMessageSeam puts
 * another in its place. RealMessages maps a Message's icon, buttons and default button onto a
 * modal QMessageBox and maps the clicked button back to a MsgAnswer. ReportSettingsFailure shows
 * the message for each failed settings file only once per run.
 */
#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <filesystem>
#include <set>

#include "shell/files/text_file.h"

namespace corvalen {
namespace {

class RealMessages : public MessageSeam {
 public:
  MsgAnswer Show(QWidget* parent, const Message& m) override {
    QMessageBox box(parent);
    // Plain text, so a message holding "<" or "&" shows as written rather than as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(m.title);
    box.setText(m.text);
    switch (m.icon) {
      case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
      case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
      case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
      case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
      case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (m.buttons) {
      case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
      case MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // With no default given, QMessageBox picks its own.
    if (m.defaultButton) {
      switch (*m.defaultButton) {
        case MsgAnswer::Ok:
          box.setDefaultButton(QMessageBox::Ok);
          break;
        case MsgAnswer::Cancel:
          box.setDefaultButton(QMessageBox::Cancel);
          break;
        case MsgAnswer::Yes:
          box.setDefaultButton(QMessageBox::Yes);
          break;
        case MsgAnswer::No:
          box.setDefaultButton(QMessageBox::No);
          break;
      }
    }
    // Plain buttons: the icons some styles put on OK and Cancel look foreign
    // next to the rest of the program. The message's own icon stays.
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    // Any result other than Cancel, Yes or No comes back as Ok.
    switch (box.exec()) {
      case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
      case QMessageBox::Yes:
        return MsgAnswer::Yes;
      case QMessageBox::No:
        return MsgAnswer::No;
      default:
        return MsgAnswer::Ok;
    }
  }
  void Beep() override { QApplication::beep(); }
};

RealMessages gReal;
// Starts at the real boxes; SetMessageSeam(nullptr) points it back here.
MessageSeam* gSeam = &gReal;

}  // namespace

MsgAnswer ShowMessage(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                      std::optional<MsgAnswer> defaultButton) {
  return gSeam->Show(parent, Message{text, title, icon, buttons, defaultButton});
}

MsgAnswer BeepAndShow(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons) {
  // The beep comes first because ShowMessage blocks until the box is answered.
  Beep();
  return ShowMessage(parent, text, icon, buttons);
}

void Beep() { gSeam->Beep(); }

void SetMessageSeam(MessageSeam* seam) { gSeam = seam ? seam : &gReal; }

void ReportSettingsFailure(QWidget* parent, FileError error, const std::string& file) {
  // A success records nothing, so a later failure of the same file is still reported.
  if (error == FileError::None) return;
  // By the file's full path: the same name in another folder is another file.
  static std::set<std::string> told;
  // If absolute() fails, the name as given is the key. Otherwise "a/../s.ini" and "s.ini" both
  // normalize to the same absolute path, so the second report is skipped.
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(file, ec);
  if (!told.insert(ec ? file : path.lexically_normal().string()).second) return;
  ShowMessage(parent, QString::fromStdString(SettingsErrorMessage(error, file)), MsgIcon::Exclamation);
}

}  // namespace corvalen
