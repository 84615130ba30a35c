#include "main_menu.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegion>
#include <QStyle>
#include <algorithm>
#include <cstdlib>

#include "shell/about_window.h"
#include "shell/files/own_file.h"
#include "shell/files/text_file.h"
#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/system.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"

namespace corvalen {

Form11::Form11() : Form(QStringLiteral("Form11")) {
  setWindowTitle(Caption(QStringLiteral("Menu")));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* central = new QWidget(this);
  setCentralWidget(central);

  picture1_ = new PictureBox(central);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->backColor = palette().color(QPalette::Base);
  PlaceTwips(picture1_, 360, 240, 3132, 3612);
  picture1_->SetFontName(QStringLiteral("Impact"));
  picture1_->SetFontSize(25.5);
  picture1_->SetFontBold(true);
  picture1_->setFocusPolicy(Qt::StrongFocus);
  picture1_->installEventFilter(this);
  picture1_->Cls();

  auto* frame = new QFrame(central);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFrameShape(QFrame::Box);
  PlaceTwips(frame, 3876, 132, 1812, 3732);

  struct Button {
    const char* name;
    const char* caption;
    int y;
    const char* target;  // window shown, or null
  };
  const Button buttons[] = {
      {"Command1", "&Right Triangles", 240, "Form1"},
      {"Command2", "&Oblique Triangles", 600, "Form2"},
      {"Command3", "&Bolt Circles", 960, "Form8"},
      {"Command4", "&Sine Plates", 1320, "Form12"},
      {"Command6", "&Polygons", 1680, "Form16"},
      {"Command8", "&Geometry", 2040, "Form17"},
      {"Command7", "&Speeds + Feeds", 2400, "Form19"},
      {"Command9", "&About Corvalen", 2760, nullptr},
      {"Command5", "&Exit", 3120, nullptr},
  };
  QWidget* previous = picture1_;
  QList<QPushButton*> column;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), frame);
    column << button;
    button->setObjectName(QString::fromUtf8(b.name));
    PlaceTwips(button, 120, b.y, 1572, 360);
    button->installEventFilter(this);
    setTabOrder(previous, button);
    previous = button;
    const QString name = button->objectName();
    if (b.target) {
      const QString target = QString::fromUtf8(b.target);
      connect(button, &QPushButton::clicked, this, [this, target] {
        // A window that refuses to open leaves the menu where it is.
        if (Windows::Instance().Show(target)) hide();
      });
    } else if (name == QLatin1String("Command9")) {
      connect(button, &QPushButton::clicked, this, [this] { ShowAbout(this); });
    } else {
      connect(button, &QPushButton::clicked, this, [this] { close(); });
    }
  }
  // The column of buttons as wide as its longest caption needs, with room
  // between the caption and the border; the frame around it grows with it.
  int width = column.first()->width();
  for (QPushButton* button : column) {
    QStyle* style = button->style();
    const int around = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + TwipsToPixels(120);
    width = std::max(width, button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + around);
  }
  for (QPushButton* button : column) button->resize(width, button->height());
  frame->resize(std::max(frame->width(), column.first()->x() * 2 + width), frame->height());
  FixSize(6030, 4140);
}

void Form11::AlenAnim() {
  PictureBox* p = picture1_;
  // Version digits from the title: " 3", "0", "5".
  const QString title = Program().appTitle;
  const QString part = title.mid(8, title.size() - 10);
  const int dot1 = part.indexOf(QLatin1Char('.'));
  const QString major = part.left(dot1);
  const QString rest = part.mid(dot1 + 1);
  const int dot2 = rest.indexOf(QLatin1Char('.'));
  const QString minor = rest.left(dot2);
  const QString patch = rest.mid(dot2 + 1);

  const QColor blue(0, 0, 255);
  p->currentX = 720;
  p->currentY = 660;
  p->Line(720, 660, 720, 2460, blue);
  p->LineTo(2520, 2460, blue);
  p->LineTo(720, 660, blue);

  struct Piece {
    QString text;
    double x, y;
    int blue;
    double size;
  };
  const Piece pieces[] = {
      {QStringLiteral("C"), 144, 525, 31, 0},
      {QStringLiteral("O"), 84, 1090, 62, 0},
      {QStringLiteral("R"), 204, 1608, 93, 0},
      {QStringLiteral("V"), 144, 2100, 124, 0},
      {QStringLiteral(" A  L  E  N"), 600, 2520, 155, 0},
      {major, 1100, 300, 51, 28},
      {QStringLiteral("."), 1500, 540, 102, 28},
      {minor, 1800, 840, 153, 28},
      {QStringLiteral("."), 2100, 1080, 204, 28},
      {patch, 2400, 1500, 255, 28},
  };
  for (const Piece& piece : pieces) {
    if (piece.size > 0) p->SetFontSize(piece.size);
    p->currentX = piece.x;
    p->currentY = piece.y;
    p->foreColor = QColor(0, 0, piece.blue);
    p->Print(piece.text);
  }
}

void Form11::GrowRegion() {
  int left = 205, bottom = 205, right = 166, top = 166;
  // The region is measured from the outer corner of the window; the mask
  // from the corner of its inner area.
  const QPoint inner = geometry().topLeft() - frameGeometry().topLeft();
  for (int step = 0; step < 5; ++step) {
    left += 128;
    bottom += 128;
    right -= 128;
    top -= 128;
    // The corners in either order; the right and bottom edges lie outside
    // the ellipse's box, as the platform's regions have it.
    const QRect box(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
    lastRegion_ = box;
    setMask(QRegion(box.translated(-inner), QRegion::Ellipse));
    repaint();
  }
  grown_ = true;
}

bool Form11::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture1_ && event->type() == QEvent::FocusIn) {
    // The window coming to the front gives the focus back to the control
    // that had it; that reveals the window only when it is first shown.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool windowFocus = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (!grown_ || !windowFocus) GrowRegion();
  } else if (event->type() == QEvent::KeyPress) {
    // Enter presses the button that has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (auto* button = qobject_cast<QPushButton*>(watched);
        button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      button->click();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

bool Form11::ReadyToUnload() { return Windows::Instance().ReadyToShutDown(this); }

void Form11::Unload() {
  // The geometry working store never outlives the program: a store that a
  // copy of this user's program left here goes. The shut-down makes nothing
  // and follows no link; anything else at the store's name stays, without a
  // word, and so does the store of another copy's workspace that is open in
  // this folder. A store that can't be removed does not stop the shut-down.
  if (const auto store = TakeStoreLock(); store->error() != FileError::Locked) RemoveLeftOwnFile(kGeometryStore);
  Windows::Instance().Shutdown();
}

bool StartUp() {
  Program().appTitle = kAppTitle;
  const int h = ScreenHeightPixels();
  if (h <= 480) {
    Beep();
    ShowMessage(nullptr, QStringLiteral("Corvalen Will Not Function Properly\nIn Resolutions Less Than 800 x 600"),
                MsgIcon::Critical);
    return false;
  }
  if (h < 600) {
    Beep();
    ShowMessage(nullptr, QStringLiteral("This Program Is Best Viewed\nIn Resolutions Greater Than 800 x 600"),
                MsgIcon::Critical);
  }
  Program().scrHeight = std::min(h, 32767);
  auto* menu = qobject_cast<Form11*>(Windows::Instance().Show(QStringLiteral("Form11")));
  if (!menu) return false;
  CentreOnScreen(menu);
  menu->AlenAnim();
  menu->findChild<QWidget*>(QStringLiteral("Picture1"))->setFocus();
  return true;
}

}  // namespace corvalen
