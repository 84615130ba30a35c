// Message boxes and the beep, behind one seam so that tests can answer them
// and read back what was shown.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace corvalen {

// The title of every message box of the program.
inline const QString kAppName = QStringLiteral("Corvalen");

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct Message {
  QString text;
  QString title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  std::optional<MsgAnswer> defaultButton;  // none: the message box's usual one
};

class MessageSeam {
 public:
  virtual ~MessageSeam() = default;
  virtual MsgAnswer Show(QWidget* parent, const Message& message) = 0;
  virtual void Beep() = 0;
};

// Shows a modal message box (plain text, never rich text). The title is
// AppName unless given.
MsgAnswer ShowMessage(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok, const QString& title = kAppName,
                      std::optional<MsgAnswer> defaultButton = std::nullopt);
// The usual failure report: a beep, then the message.
MsgAnswer BeepAndShow(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok);
void Beep();

enum class FileError;
// Tells the user that a settings file could not be written (its folder and
// why), once for each file in a run: the windows go on with the settings
// they have, and a window that writes the file again says nothing more.
void ReportSettingsFailure(QWidget* parent, FileError error, const std::string& file);

// Replaces the seam (nullptr restores the real message boxes). The seam is
// not owned.
void SetMessageSeam(MessageSeam* seam);

}  // namespace corvalen
