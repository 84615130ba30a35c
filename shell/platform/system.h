// What the program asks of the system: the screen height, another running
// copy, other programs and web and mail addresses, the clipboard.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;
class QWidget;

namespace corvalen {

// --- Screen ---------------------------------------------------------------
// Height in pixels of the primary screen; tests set it.
int ScreenHeightPixels();
// The area of the primary screen in which windows are placed.
QRect ScreenArea();
void SetScreenHeightForTests(int pixels);  // 0 restores the real screen

// --- Single instance ----------------------------------------------------------
// Holds the lock of the running copy in the user's runtime directory. Returns
// null when another copy holds it.
std::unique_ptr<QLockFile> LockSingleInstance();
QString InstanceLockPath();

// --- Other programs and addresses -------------------------------------------
class SystemSeam {
 public:
  virtual ~SystemSeam() = default;
  // Starts a program by its path, detached; false when it didn't start.
  virtual bool StartProgram(const QString& path) = 0;
  virtual bool OpenUrl(const QString& url) = 0;
};
void SetSystemSeam(SystemSeam* seam);

// "CALC.EXE" and "Convert.exe": on Windows those names; elsewhere the first
// desktop calculator or unit converter found on the PATH (never the current
// directory, never through a shell). When none starts, a message titled
// AppName says so and nothing else changes.
void StartExternalProgram(QWidget* parent, const QString& windowsName);
// The programs tried in place of a Windows name, in order.
QStringList ProgramCandidates(const QString& windowsName);

// Opens a web or mail address with the user's programs; only http, https and
// mailto addresses are opened. Returns false for any other address.
bool OpenAddress(const QString& address);

// --- Fonts ------------------------------------------------------------------
// The fonts the windows ask for, mapped to fonts that are installed:
// "Times New Roman" to a serif, "MS Sans Serif" to the default sans,
// "Impact" to a bold sans.
void InstallFontSubstitutes();

// --- Lists -------------------------------------------------------------------
// One rule for every list (combo box) of the program, installed once at
// start-up: the mouse wheel changes a list's choice only while the list has
// the focus; over a list without it the wheel neither changes the choice nor
// gives the list the focus.
void InstallWheelRule();

// --- Clipboard --------------------------------------------------------------
bool ClipboardHasText();
QString ClipboardText();
void SetClipboardText(const QString& text);

}  // namespace corvalen
