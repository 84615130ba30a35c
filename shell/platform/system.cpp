#include "system.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#ifndef Q_OS_UNIX
#include <QLockFile>
#endif
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "shell/files/text_file.h"
#include "shell/platform/messages.h"

namespace corvalen {
namespace {

int gScreenHeightOverride = 0;
QRect gWindowAreaOverride;

class RealSystem : public SystemSeam {
 public:
  bool StartProgram(const QString& path) override { return QProcess::startDetached(path, {}); }
  bool OpenUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
};

RealSystem gRealSystem;
SystemSeam* gSystem = &gRealSystem;

}  // namespace

int ScreenHeightPixels() {
  if (gScreenHeightOverride > 0) return gScreenHeightOverride;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

QRect ScreenArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  QRect r = s ? s->geometry() : QRect(0, 0, 1024, 768);
  if (gScreenHeightOverride > 0) r.setHeight(gScreenHeightOverride);
  return r;
}

void SetScreenHeightForTests(int pixels) { gScreenHeightOverride = pixels; }

QRect WindowArea(const QWidget* on) {
  if (!gWindowAreaOverride.isEmpty()) return gWindowAreaOverride;
  const QScreen* s = on ? on->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetWindowAreaForTests(const QRect& area) { gWindowAreaOverride = area; }

namespace {
QString gInstanceLockFolder;
}  // namespace

QString InstanceLockFolder() {
  if (!gInstanceLockFolder.isEmpty()) return gInstanceLockFolder;
#ifdef Q_OS_UNIX
  return QStringLiteral("/tmp/corvalen-%1").arg(::geteuid());
#else
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#endif
}

void SetInstanceLockFolder(const QString& folder) { gInstanceLockFolder = folder; }

namespace {

// True when `folder` is the user's own folder, closed to others, made so
// when it is missing.
bool PrivateFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  // Opened without following a link, and judged by what was opened.
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                   (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  ::close(fd);
  return own;
#else
  return QDir().mkpath(folder);
#endif
}

}  // namespace

InstanceLock LockSingleInstance(const QString& folder) {
  InstanceLock out;
  if (folder.isEmpty() || !PrivateFolder(folder)) return out;
  const QString file = QDir(folder).filePath(QStringLiteral("corvalen.lock"));
#ifdef Q_OS_UNIX
  const QByteArray path = QFile::encodeName(file);
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | kFlags, 0600);
  // A file in the user's own folder that the user can't open (or that is no
  // plain file) is no lock: it makes way for one.
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0 && ::unlink(path.constData()) == 0)
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600);
  if (fd < 0) return out;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) out.state = InstanceLockState::OtherCopyRuns;
    ::close(fd);
    return out;
  }
  // The holder's process id, for a person who looks.
  const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
  if (::ftruncate(fd, 0) == 0) {
    const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
    static_cast<void>(written);
  }
  out.state = InstanceLockState::Held;
  out.lock = std::shared_ptr<int>(new int(fd), [](int* held) {
    ::close(*held);
    delete held;
  });
#else
  auto lock = std::make_shared<QLockFile>(file);
  lock->setStaleLockTime(0);  // a lock whose holder has died is taken over
  if (lock->tryLock(0)) {
    out.state = InstanceLockState::Held;
    out.lock = lock;
  } else if (lock->error() == QLockFile::LockFailedError) {
    out.state = InstanceLockState::OtherCopyRuns;
  }
#endif
  return out;
}

namespace {

// A settings format that reads nothing: QSettings built with it names the
// files it would read, without reading them.
QSettings::Format NamingFormat() {
  static const QSettings::Format format = QSettings::registerFormat(
      QStringLiteral("corvalen-name"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
      [](QIODevice&, const QSettings::SettingsMap&) { return true; });
  return format;
}

// The files QSettings(organization, application) reads: for the user and
// for the system, the application's file and the organization's.
QStringList SettingsFiles(const QString& organization, const QString& application) {
  QStringList files;
  const QString suffix = QStringLiteral(".corvalen-name");
  for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
    QString stem = QSettings(NamingFormat(), scope, organization, application).fileName();
    if (!stem.endsWith(suffix)) continue;
    stem.chop(suffix.size());
    files << stem + QStringLiteral(".conf") << QFileInfo(stem).path() + QStringLiteral(".conf");
  }
  return files;
}

}  // namespace

QString SettingsFileInTheWay(const QString& organization, const QString& application) {
  for (const QString& file : SettingsFiles(organization, application)) {
    const QFileInfo info(file);
    if (info.exists() && (!info.isFile() || info.size() > static_cast<qint64>(kMaxTextFileSize))) return file;
  }
  return {};
}

std::unique_ptr<QSettings> OpenSettings(const QString& organization, const QString& application) {
  if (!SettingsFileInTheWay(organization, application).isEmpty()) return nullptr;
  return std::make_unique<QSettings>(organization, application);
}

void SetSystemSeam(SystemSeam* seam) { gSystem = seam ? seam : &gRealSystem; }

QStringList ProgramCandidates(const QString& windowsName) {
#ifdef Q_OS_WIN
  return {windowsName};
#else
  if (windowsName.compare(QStringLiteral("CALC.EXE"), Qt::CaseInsensitive) == 0)
    return {QStringLiteral("gnome-calculator"),
            QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),
            QStringLiteral("qalculate-qt"),
            QStringLiteral("xcalc")};
  return {QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"), QStringLiteral("gnome-calculator"),
          QStringLiteral("kcalc")};
#endif
}

namespace {

// The folders of the PATH that name a folder for certain: "." and other
// relative entries (an empty entry among them) would be the current
// directory, whatever it is at the time, and are left out.
QStringList AbsolutePathFolders() {
  QStringList folders;
  const QStringList entries = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::KeepEmptyParts);
  for (const QString& entry : entries)
    if (!entry.isEmpty() && QDir::isAbsolutePath(entry)) folders << entry;
  return folders;
}

}  // namespace

void StartExternalProgram(QWidget* parent, const QString& windowsName) {
  const QStringList folders = AbsolutePathFolders();
  for (const QString& name : ProgramCandidates(windowsName)) {
    // Searched on the PATH only, so a file of that name in the current
    // directory is never started.
    const QString path = folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
    if (!path.isEmpty() && gSystem->StartProgram(path)) return;
  }
  const bool calculator = windowsName.compare(QStringLiteral("CALC.EXE"), Qt::CaseInsensitive) == 0;
  const QString none = calculator ? QStringLiteral("No calculator program could be started.")
                                  : QStringLiteral("No unit conversion program could be started.");
  const QString looked = ProgramCandidates(windowsName).join(QStringLiteral(", "));
  ShowMessage(parent, none + QStringLiteral(" Looked for on the PATH: ") + looked + QLatin1Char('.'),
              MsgIcon::Exclamation);
}

bool OpenAddress(const QString& address) {
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
    return false;
  return gSystem->OpenUrl(address);
}

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Impact"),
                             {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("DejaVu Sans")});
}

namespace {

class WheelRule : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      // A list takes the focus by a click or the Tab key, never by the wheel.
      auto* list = qobject_cast<QComboBox*>(watched);
      if (list && list->focusPolicy() == Qt::WheelFocus) list->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel) {
      auto* list = qobject_cast<QComboBox*>(watched);
      if (list && !list->hasFocus()) {
        event->ignore();  // left to the controls under the list, as if it were not there
        return true;
      }
    }
    return false;
  }
};

}  // namespace

void InstallWheelRule() {
  static WheelRule* rule = nullptr;
  if (rule) return;
  rule = new WheelRule;
  qApp->installEventFilter(rule);
}

bool ClipboardHasText() {
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  return d && d->hasText();
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace corvalen
