/*
 * Builds the modal Contacts dialog. Four addresses are read from the user's settings: each is
 * written back with its default when absent, and the default is used when the value is blank. They
 * are laid out as one column of labels under a heading, and the four address labels become links.
 * A left click on a link, caught by the dialog's event filter, opens its target and closes the
 * dialog. Escape is swallowed, so OK or a link closes it; the window keeps its designed size
 * unless the texts need more.
 */
#include "about_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <algorithm>

#include "shell/platform/system.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/window_registry.h"

namespace corvalen {
namespace {

// A missing key is written with the fallback, so the user finds it in the settings to change. A
// value that is blank or only whitespace still yields the fallback.
QString Setting(QSettings& s, const QString& key, const QString& fallback) {
  if (!s.contains(key)) s.setValue(key, fallback);
  const QString v = s.value(key).toString().trimmed();
  return v.isEmpty() ? fallback : v;
}

}  // namespace

AboutAddresses LoadAboutAddresses() {
  const AboutAddresses defaults{QStringLiteral("https://www.example.com/"),
                                QStringLiteral("https://www.example.com/corvalen/"),
                                QStringLiteral("info@example.com"), QStringLiteral("support@example.com")};
  // A settings file too large to be the program's is left unread: the
  // defaults stand.
  const std::unique_ptr<QSettings> s = OpenSettings(QStringLiteral("Corvalen"), QStringLiteral("Corvalen"));
  if (!s) return defaults;
  s->beginGroup(QStringLiteral("About"));
  AboutAddresses a;
  a.makerWebSite = Setting(*s, QStringLiteral("MakerWebSite"), defaults.makerWebSite);
  a.productPage = Setting(*s, QStringLiteral("ProductPage"), defaults.productPage);
  a.makerMail = Setting(*s, QStringLiteral("MakerMail"), defaults.makerMail);
  a.supportMail = Setting(*s, QStringLiteral("SupportMail"), defaults.supportMail);
  s->endGroup();
  return a;
}

Form7::Form7(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form7"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setWindowTitle(Caption(QStringLiteral("Contacts")));

  // Plain text: an address read from the settings is shown as written, never as rich text.
  auto label = [this](const QString& name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  // Creation order doesn't matter; the column order is set by the loop below.
  label4_ = label(QStringLiteral("Label4"));
  label1_ = label(QStringLiteral("Label1"));
  label6_ = label(QStringLiteral("Label6"));
  label5_ = label(QStringLiteral("Label5"));
  label2_ = label(QStringLiteral("Label2"));
  label3_ = label(QStringLiteral("Label3"));

  const AboutAddresses a = LoadAboutAddresses();
  label1_->setText(a.makerWebSite);
  label6_->setText(a.productPage);
  label5_->setText(QStringLiteral("For Support And Bug Reporting Contact:"));
  label2_->setText(a.makerMail);
  label3_->setText(a.supportMail);

  const QString title = Program().appTitle;
  // The heading takes the program title without its last two characters.
  label4_->setText(QStringLiteral("Machining Calculations For The Shop Floor") + QStringLiteral("\n") +
                   title.left(title.size() - 2) + QStringLiteral(" For Machinists And Tool Makers") +
                   QStringLiteral("\n") + QStringLiteral("The Most Recent Version of") + QStringLiteral("\n") +
                   QStringLiteral("Corvalen Can Be DownLoaded At:"));
  // The heading sits 240 twips in from the top left; its x is the left margin for every label and
  // for the width below.
  label4_->move(TwipsToPixels(240), TwipsToPixels(240));
  label4_->adjustSize();

  // One left-aligned column under the heading.
  QLabel* above = label4_;
  for (QLabel* l : {label1_, label6_, label5_, label2_, label3_}) {
    l->adjustSize();
    // Each label goes just below the one before it, at the heading's x.
    l->move(above->x(), above->y() + above->height());
    above = l;
    // Label5 is the plain caption between the links; the other four are drawn blue and underlined,
    // get the hand cursor and are watched by eventFilter.
    if (l != label5_) {
      QPalette pal = l->palette();
      pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
      l->setPalette(pal);
      QFont f = l->font();
      f.setUnderline(true);
      l->setFont(f);
      // Sized again after the font change.
      l->adjustSize();
      l->setCursor(Qt::PointingHandCursor);
      l->installEventFilter(this);
    }
  }

  command1_ = new QPushButton(QStringLiteral("&OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 180, 2220, 1752, 372);

  // The designed size holds the designed texts in the designed font; where
  // the texts need more room the window grows: as wide as the widest label
  // with the left margin repeated on the right, and the OK button below the
  // column with the designed room under it.
  const QSize designed = InnerSizeOfOuterTwips(4155, 3435);
  // The designed gap below the button, kept when the button moves down.
  const int roomUnderButton = designed.height() - (command1_->y() + command1_->height());
  int right = 0;
  for (QLabel* l : {label4_, label1_, label6_, label5_, label2_, label3_}) right = std::max(right, l->x() + l->width());
  // A gap of 120 twips below the last label; the button only ever moves down from its designed
  // place.
  const int buttonTop = label3_->y() + label3_->height() + TwipsToPixels(120);
  if (buttonTop > command1_->y()) command1_->move(command1_->x(), buttonTop);
  // For example, with the heading at x = 16 and the widest label ending at x = 400, the width is
  // at least 416: the left margin repeated on the right.
  setFixedSize(std::max(designed.width(), right + label4_->x()),
               std::max(designed.height(), command1_->y() + command1_->height() + roomUnderButton));

  command1_->setDefault(true);
  command1_->setAutoDefault(true);
  connect(command1_, &QPushButton::clicked, this, &QDialog::accept);
  command1_->setFocus();
}

// Only the four link labels have a target, and any other name gives an empty string. The two mail
// links add a subject line to the address.
QString Form7::LinkTarget(const QString& labelName) const {
  if (labelName == QLatin1String("Label1")) return label1_->text();
  if (labelName == QLatin1String("Label6")) return label6_->text();
  if (labelName == QLatin1String("Label2"))
    return QStringLiteral("mailto:") + label2_->text() + QStringLiteral("?subject=RE: Corvalen Version ");
  if (labelName == QLatin1String("Label3"))
    return QStringLiteral("mailto:") + label3_->text() + QStringLiteral("?subject=RE: Corvalen. Version  ");
  return {};
}

void Form7::OpenLink(QLabel* label) {
  OpenAddress(LinkTarget(label->objectName()));
  // The dialog closes once OpenAddress has run, whatever it did.
  accept();
}

bool Form7::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // Only a left-button release opens a link, and the event is consumed so the label sees no more
    // of it.
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::LeftButton) {
      if (auto* l = qobject_cast<QLabel*>(watched)) {
        OpenLink(l);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Form7::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // Escape does not close the window
  QDialog::keyPressEvent(event);
}

void ShowAbout(QWidget* parent) {
  Form7 about(parent);
  // Centred on the screen rather than over parent; exec blocks until the dialog closes.
  CentreOnScreen(&about);
  about.exec();
}

}  // namespace corvalen
