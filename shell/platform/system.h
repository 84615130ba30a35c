// What the program asks of the system: the screen height, another running
// copy, other programs and web and mail addresses, the clipboard.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace corvalen {

// --- Screen ---------------------------------------------------------------
// Height in pixels of the primary screen; tests set it.
int ScreenHeightPixels();
// The area of the primary screen in which windows are placed.
QRect ScreenArea();
void SetScreenHeightForTests(int pixels);  // 0 restores the real screen
// The area for windows (without the desktop's panels) of the screen that
// `on` stands on; tests set one.
QRect WindowArea(const QWidget* on);
void SetWindowAreaForTests(const QRect& area);  // an empty one restores the screen's

// --- Single instance ----------------------------------------------------------
// The folder of the running copy's lock: one per user, whatever the
// session's environment says (a desktop, "su", "sudo -u", cron): "/tmp/corvalen-"
// and the user's id; another when one was set.
QString InstanceLockFolder();
// Sets the folder of the lock (tests keep theirs apart from the user's);
// empty restores the user's.
void SetInstanceLockFolder(const QString& folder);

enum class InstanceLockState {
  Held,           // this copy holds the lock
  OtherCopyRuns,  // a live copy holds it: this one ends at once, silently
  Unavailable,    // no lock could be made: this copy runs without the guard
};
struct InstanceLock {
  InstanceLockState state = InstanceLockState::Unavailable;
  std::shared_ptr<void> lock;  // held for as long as this lives (the copy runs)
};
// Takes the lock "corvalen.lock" in `folder`, which is made the user's own
// folder (mode 700) when it is missing. A folder that is not the user's own,
// is open to others or is a link is never used (another user could have put
// it there to stop or steer the program): the lock is then Unavailable.
// The lock is the system's lock on that file, which the system lets go of
// when its holder ends: what the file holds (the holder's process id, for
// a person to read) decides nothing, so a file left by a copy that died,
// an empty one or one written on another host never stops a start.
InstanceLock LockSingleInstance(const QString& folder = InstanceLockFolder());

// --- Settings ----------------------------------------------------------------
// The user's settings of `application` under `organization`, as QSettings
// keeps them; null when one of the files QSettings would read for them is
// over the program's file-size limit or is no plain file. Such a file is
// never read (it would hold the program up) nor written: the caller goes on
// with its defaults.
std::unique_ptr<QSettings> OpenSettings(const QString& organization, const QString& application);
// The first of those files that stands in OpenSettings' way (over the limit,
// or no plain file); empty when none does.
QString SettingsFileInTheWay(const QString& organization, const QString& application);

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
// AppName says so, naming the programs looked for, and nothing else changes.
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
