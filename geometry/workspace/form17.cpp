#include "geometry/workspace/form17.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "geometry/workspace/entity_list.h"
#include "geometry/workspace/form18.h"
#include "geometry/workspace/settings_dialogs.h"
#include "geometry/workspace/show_hide_lists.h"
#include "shell/conventions/number_text.h"
#include "shell/files/own_file.h"
#include "shell/files/text_file.h"
#include "shell/files/working_files.h"
#include "shell/main_menu.h"
#include "shell/platform/customize_toolbar.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/system.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/round_numbers_dialog.h"
#include "shell/value_boxes.h"

namespace corvalen::geometry {
namespace {

// The working store's lock for a workspace about to open, or to show again
// after its Exit, and the store itself, made empty where `make` (at the
// first showing). None while another copy of the program has the workspace
// of this folder open (its store is that copy's), where something that no
// copy holds stands where the lock file belongs and can't be replaced, or
// where something that bears the store's name stays
// (GeometryStore::OpenWorkspace): the user is told.
// In a folder this user may not write the workspace opens all the same,
// and says once that it can keep no drawing there.
std::unique_ptr<FileLock> TakeWorkspaceStore(GeometryStore& store, bool make) {
  const GeometryStore::OpeningStart start = store.BeginOpening();
  auto lock = TakeStoreLock(store.path());
  if (lock->error() == FileError::Locked) {
    BeepAndShow(nullptr,
                QStringLiteral("The geometry workspace of this folder is open in another copy of the "
                               "program. Please close it there, or start the program in another folder."),
                MsgIcon::Exclamation);
    return nullptr;
  }
  // Nothing was written: the opening tells what stands in the lock file's
  // way.
  if (lock->error() == FileError::StaleLock) {
    BeepAndShow(nullptr, Q(store.LockInTheWay().message), MsgIcon::Exclamation);
    return nullptr;
  }
  const GeometryStore::Opening opening = store.OpenWorkspace(start, make);
  if (!opening.message.empty()) BeepAndShow(nullptr, Q(opening.message), MsgIcon::Exclamation);
  return opening.opens ? std::move(lock) : nullptr;
}

// The window's client area as designed, toolbar included, in twips.
constexpr double kInnerWidth = 7455;
constexpr double kInnerHeight = 6675;
// The toolbar along the top of the client area; the controls below it are
// placed from the client area's top.
constexpr double kToolbarHeight = 540;
constexpr double kTwipsPerInch = 1440;

// The longest text of a coordinate or size box and of an entity number box.
constexpr int kCoordinateLength = 20;
constexpr int kEntityNumberLength = 5;

// Places a control of the client area, given in twips from its top.
void Place(QWidget* w, double left, double top, double width, double height) {
  PlaceTwips(w, left, top - kToolbarHeight, width, height);
}

// A picture of our own for a toolbar button.
QIcon ButtonIcon(const QString& key) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 2));
  if (key == QLatin1String("Circle")) {
    p.drawEllipse(QPointF(12, 12), 8, 8);
  } else if (key == QLatin1String("Line")) {
    p.drawLine(4, 20, 20, 4);
  } else if (key == QLatin1String("Point")) {
    p.drawLine(7, 7, 17, 17);
    p.drawLine(17, 7, 7, 17);
  } else if (key == QLatin1String("Connect")) {
    p.drawEllipse(QPointF(7, 15), 4, 4);
    p.drawEllipse(QPointF(18, 8), 3, 3);
    p.drawLine(7, 11, 18, 5);
  } else if (key == QLatin1String("CircTan")) {
    p.drawLine(3, 21, 21, 21);
    p.drawLine(3, 21, 18, 4);
    p.drawEllipse(QPointF(14, 16), 5, 5);
  } else if (key == QLatin1String("PotInt")) {
    p.drawLine(3, 20, 11, 12);
    p.drawLine(21, 20, 13, 12);
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
    p.drawLine(11, 12, 12, 5);
    p.drawLine(13, 12, 12, 5);
  } else if (key == QLatin1String("ID")) {
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("ID"));
  } else if (key == QLatin1String("Zoom") || key == QLatin1String("UnZoom")) {
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(14, 14, 21, 21);
    p.drawLine(7, 10, 13, 10);
    if (key == QLatin1String("Zoom")) p.drawLine(10, 7, 10, 13);
  } else if (key == QLatin1String("Fit")) {
    p.drawRect(4, 4, 16, 16);
    p.drawLine(8, 12, 16, 12);
    p.drawLine(12, 8, 12, 16);
  } else if (key == QLatin1String("Delete")) {
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(6, 6, 18, 18);
    p.drawLine(18, 6, 6, 18);
  }
  return QIcon(pixmap);
}

}  // namespace

Form17::Form17(std::unique_ptr<FileLock> storeLock, GeometryStore store)
    : CalcWindow(QStringLiteral("Form17"), QStringLiteral("Geometry"), true),
      store_(std::move(store)),
      storeLock_(storeLock ? std::move(storeLock) : TakeWorkspaceStore(store_, true)) {
  BuildControls();
  BuildToolbar();
  BuildMenus();
  ConnectConstructionControls();
  ShowHideLists::Controls lists;
  for (size_t i = 0; i < lists.lists.size(); ++i) lists.lists[i] = combos_[QStringLiteral("Combo%1").arg(i + 3)];
  lists.showOnly = options_[QStringLiteral("Option9")];
  lists.hideOnly = options_[QStringLiteral("Option10")];
  lists.deleteIt = options_[QStringLiteral("Option11")];
  lists.placeIt = commands_[QStringLiteral("Command1")];
  lists.reset = commands_[QStringLiteral("Command16")];
  lists_ = std::make_unique<ShowHideLists>(lists, state_, store_, picture1_, *this, this);
  // The window as designed, the toolbar inside its client area.
  resize(TwipsToPixels(kInnerWidth), TwipsToPixels(kInnerHeight - kToolbarHeight) + toolbar1_->sizeHint().height() +
                                         menuBar()->sizeHint().height());
  // A fixed single border: no smaller than designed, and a larger size only
  // by the maximise box (resizeEvent).
  designedSize_ = size();
  setMinimumSize(designedSize_);
  // GetPboxData: what the layout keeps of the window as designed.
  state_.PboxBottomGap = static_cast<float>((kInnerHeight - (2640 + 3444)) / kTwipsPerInch);
  state_.PboxAspect = 0.53452516f;
  Load();
}

Form17::~Form17() = default;

// --- Controls ------------------------------------------------------------------

void Form17::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  central->setFont(font);
  // Moves over the bare window reach the filter that empties the read-out.
  central->setMouseTracking(true);
  central->installEventFilter(this);

  picture2_ = new PictureBox(central);
  picture2_->setObjectName(QStringLiteral("Picture2"));
  Place(picture2_, 1560, 2640, 4452, 3132);

  BuildModeFrames(central);

  auto button = [&](const char* name, const QString& caption, double l, double t, double w, double h) {
    auto* b = new QPushButton(caption, central);
    b->setObjectName(QString::fromLatin1(name));
    Place(b, l, t, w, h);
    commands_[b->objectName()] = b;
    return b;
  };
  button("Command1", QStringLiteral("&Place It"), 5760, 840, 1332, 372);
  button("Command2", QStringLiteral("&Remove"), 5760, 1440, 1332, 372);
  button("Command13", QStringLiteral("&Keep All"), 5760, 1440, 1332, 372);
  button("Command3", QStringLiteral("C&ancel"), 5760, 2040, 1332, 372);
  // The copies of the Keep buttons under the maximised canvas.
  button("Command8", QString(), 5760, 1200, 372, 252);
  button("Command10", QString(), 5760, 1200, 372, 252);
  button("Command11", QString(), 5760, 1200, 372, 252);
  button("Command12", QString(), 5760, 1200, 372, 252);
  button("Command14", QStringLiteral("All"), 5760, 1200, 372, 252);
  button("Command15", QStringLiteral("Cancel"), 5760, 1200, 612, 252);
  for (const char* name : {"Command8", "Command10", "Command11", "Command12", "Command14", "Command15"})
    commands_[QString::fromLatin1(name)]->hide();
  QPushButton* command9 = button("Command9", QStringLiteral("+"), 6840, 6060, 252, 252);
  command9->setToolTip(QStringLiteral("Maximize"));
  connect(command9, &QPushButton::clicked, this, &Form17::MaximiseCanvas);
  connect(commands_[QStringLiteral("Command2")], &QPushButton::clicked, this, &Form17::RemoveSelected);
  connect(commands_[QStringLiteral("Command1")], &QPushButton::clicked, this, &Form17::PlaceIt);
  SetDefaultButton(commands_[QStringLiteral("Command1")]);

  auto label = [&](const char* name, const QString& caption, double l, double t, double w, double h) {
    auto* lb = new QLabel(caption, central);
    lb->setObjectName(QString::fromLatin1(name));
    Place(lb, l, t, w, h);
    labels_[lb->objectName()] = lb;
    lb->setMouseTracking(true);
    lb->installEventFilter(this);
    return lb;
  };
  label("Label20", QStringLiteral("Position:  X"), 420, 2400, 900, 252);
  label("Label21", QString(), 1380, 2340, 1100, 252);
  label("Label22", QStringLiteral("Y"), 2580, 2400, 200, 252);
  label("Label23", QString(), 2820, 2340, 1100, 252);
  label("Label25", QStringLiteral("Units:"), 4560, 2400, 540, 252);
  QLabel* units = label("Label26", QStringLiteral("Inches"), 5160, 2400, 1200, 252);
  QFont bold = font;
  bold.setBold(true);
  units->setFont(bold);
  label("Label15", QStringLiteral("Zoom Factor"), 420, 6480, 900, 252);
  label("Label16", QStringLiteral("0"), 1380, 6480, 600, 252);
  label("Label11", QStringLiteral("Scroll X Position"), 2040, 6480, 1260, 252);
  label("Label13", QString(), 3360, 6480, 900, 252);
  label("Label12", QStringLiteral("Scroll Y Position"), 4320, 6480, 1260, 252);
  label("Label14", QString(), 5640, 6480, 900, 252);
  label("Label34", QStringLiteral("Keep"), 5760, 1200, 420, 252)->hide();
  SpaceReadouts({{"Label20", {}},
                 {"Label21", "-99999.9999"},
                 {"Label22", {}},
                 {"Label23", "-99999.9999"},
                 {"Label25", {}},
                 {"Label26", "Millimeters"}});
  SpaceReadouts({{"Label15", {}},
                 {"Label16", "-100x"},
                 {"Label11", {}},
                 {"Label13", "-99999.9999"},
                 {"Label12", {}},
                 {"Label14", "-99999.9999"}});

  picture1_ = new Canvas(state_, store_, *this, central);
  Place(picture1_, 420, 2640, 6444, 3444);
  picture1_->SetReadouts(labels_[QStringLiteral("Label16")], labels_[QStringLiteral("Label13")],
                         labels_[QStringLiteral("Label14")]);
  picture1_->raise();
  command9->raise();
  connect(picture1_, &PictureBox::mousePressed, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF at) { CanvasPressed(b, at); });
  connect(picture1_, &PictureBox::mouseMoved, this,
          [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPointF at) { CanvasMoved(b, at); });
  connect(picture1_, &PictureBox::mouseReleased, this,
          [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF) { CanvasReleased(b); });
  connect(picture1_, &PictureBox::clicked, this, [this] { CanvasClicked(); });
  connect(picture1_, &PictureBox::doubleClicked, this, [this] { CanvasDoubleClicked(); });
  connect(picture1_, &PictureBox::keyPressed, this, [this](int key) { CanvasKey(key); });

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &Form17::RestoreToolbarLayout);
}

void Form17::SpaceReadouts(const QList<std::pair<const char*, QString>>& row) {
  // From the left: a caption as wide as its text, a readout as wide as the
  // widest text it writes; a label that would cover the one before it moves
  // right. A readout longer than that shows "…".
  int right = -1;
  for (const auto& [name, widest] : row) {
    QLabel* label = labels_[QString::fromLatin1(name)];
    const QString text = widest.isEmpty() ? label->text() : widest;
    const int width = std::max(label->width(), label->fontMetrics().horizontalAdvance(text) + 2 * label->margin());
    const int left = right < 0 ? label->x() : std::max(label->x(), right + 1 + TwipsToPixels(60));
    label->setGeometry(left, label->y(), width, label->height());
    if (!widest.isEmpty()) ElideWhenCut(label);
    right = label->geometry().right();
  }
}

void Form17::BuildModeFrames(QWidget* central) {
  QFont regular = central->font();
  QFont bold = regular;
  bold.setBold(true);
  auto frame = [&](QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                   double h) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFont(bold);
    if (parent == central) {
      Place(f, l, t, w, h);
      modeFrames_ << f;
    } else {
      PlaceTwips(f, l, t, w, h);
    }
    return f;
  };
  // Each control of a frame: named, in the regular font, placed in twips on
  // its frame, and kept by its name.
  const auto put = [&regular](auto* control, const char* name, double l, double t, double w, double h) {
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(regular);
    PlaceTwips(control, l, t, w, h);
    return control;
  };
  auto text = [&](QWidget* parent, const char* name, double l, double t, double w) {
    return texts_[QString::fromLatin1(name)] = put(new QLineEdit(parent), name, l, t, w, 288);
  };
  auto label = [&](QWidget* parent, const char* name, const QString& caption, double l, double t, double w) {
    return labels_[QString::fromLatin1(name)] = put(new QLabel(caption, parent), name, l, t, w, 252);
  };
  auto option = [&](QWidget* parent, const char* name, const QString& caption, double l, double t, double w) {
    return options_[QString::fromLatin1(name)] = put(new QRadioButton(caption, parent), name, l, t, w, 252);
  };
  auto combo = [&](QWidget* parent, const char* name, double l, double t, double w) {
    QComboBox* c = combos_[QString::fromLatin1(name)] = put(new QComboBox(parent), name, l, t, w, 300);
    InstallKeyRule(c, kListOnlyKeys);
    return c;
  };
  auto command = [&](QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                     double h) {
    return commands_[QString::fromLatin1(name)] = put(new QPushButton(caption, parent), name, l, t, w, h);
  };

  // The circle.
  QGroupBox* f1 = frame(central, "Frame1", QStringLiteral("Create a Circle"), 360, 720, 5172, 1572);
  label(f1, "Label4", QStringLiteral("Diameter:"), 120, 360, 900);
  text(f1, "Text3", 1080, 320, 1200);
  check2_ = put(new QCheckBox(QStringLiteral("This is the Radius."), f1), "Check2", 2520, 340, 2400, 252);
  label(f1, "Label1", QStringLiteral("Place Center at:"), 120, 960, 1320);
  label(f1, "Label2", QStringLiteral("X:"), 1500, 960, 240);
  text(f1, "Text1", 1800, 920, 1300);
  label(f1, "Label3", QStringLiteral("Y:"), 3240, 960, 240);
  text(f1, "Text2", 3540, 920, 1300);

  // The line.
  QGroupBox* f2 = frame(central, "Frame2", QStringLiteral("Create a Line"), 360, 720, 5172, 1572);
  label(f2, "Label5", QStringLiteral("Line Starts at"), 120, 320, 1320);
  label(f2, "Label6", QStringLiteral("X:"), 1500, 320, 240);
  text(f2, "Text6", 1800, 280, 1300);
  label(f2, "Label7", QStringLiteral("Y:"), 3240, 320, 240);
  text(f2, "Text7", 3540, 280, 1300);
  label(f2, "Label8", QStringLiteral("Line Ends at"), 120, 760, 1320);
  label(f2, "Label9", QStringLiteral("X:"), 1500, 760, 240);
  text(f2, "Text8", 1800, 720, 1300);
  label(f2, "Label10", QStringLiteral("Y:"), 3240, 760, 240);
  text(f2, "Text9", 3540, 720, 1300);
  check1_ = put(new QCheckBox(QStringLiteral("Begin next line here."), f2), "Check1", 1800, 1170, 2400, 252);

  // The point.
  QGroupBox* f3 = frame(central, "Frame3", QStringLiteral("Create a Point"), 360, 720, 5172, 1572);
  label(f3, "Label17", QStringLiteral("Locate Point At:"), 120, 660, 1320);
  label(f3, "Label18", QStringLiteral("X:"), 1500, 660, 240);
  text(f3, "Text10", 1800, 620, 1300);
  label(f3, "Label19", QStringLiteral("Y:"), 3240, 660, 240);
  text(f3, "Text11", 3540, 620, 1300);

  // Connecting two entities.
  QGroupBox* f4 = frame(central, "Frame4", QStringLiteral("Connect Two Entities"), 360, 720, 5172, 1572);
  QGroupBox* f5 = frame(f4, "Frame5", QStringLiteral("Connect"), 120, 240, 1980, 1212);
  QGroupBox* f6 = frame(f4, "Frame6", QStringLiteral("To"), 2160, 240, 1980, 1212);
  QGroupBox* f7 = frame(f4, "Frame7", QStringLiteral("Keep"), 4200, 240, 852, 1212);
  const char* connectOptions[] = {"Option1", "Option2", "Option3"};
  const char* toOptions[] = {"Option4", "Option5", "Option6"};
  const QString connectCaptions[] = {QStringLiteral("&Circle"), QStringLiteral("&Line"), QStringLiteral("P&oint")};
  const QString toCaptions[] = {QStringLiteral("C&ircle"), QStringLiteral("Li&ne"), QStringLiteral("Poin&t")};
  const char* connectBoxes[] = {"Text12", "Text13", "Text14"};
  const char* toBoxes[] = {"Text15", "Text16", "Text17"};
  for (int i = 0; i < 3; ++i) {
    option(f5, connectOptions[i], connectCaptions[i], 120, 260 + 300.0 * i, 960);
    text(f5, connectBoxes[i], 1140, 240 + 300.0 * i, 720);
    option(f6, toOptions[i], toCaptions[i], 120, 260 + 300.0 * i, 960);
    text(f6, toBoxes[i], 1140, 240 + 300.0 * i, 720);
  }
  const char* keep1[] = {"Command4", "Command5", "Command6", "Command7"};
  const char* keep2[] = {"Command17", "Command18", "Command19", "Command20"};
  for (int i = 0; i < 4; ++i) command(f7, keep1[i], QString(), 120, 220 + 240.0 * i, 612, 228);

  // A circle tangent to an angle.
  QGroupBox* f8 = frame(central, "Frame8", QStringLiteral("Circle Tangent to  Angle"), 360, 720, 5172, 1572);
  QGroupBox* f9 = frame(f8, "Frame9", QStringLiteral("Circle:"), 120, 240, 3960, 1212);
  text(f9, "Text4", 120, 300, 1000);
  option(f9, "Option7", QStringLiteral("Diameter"), 1260, 320, 1100);
  option(f9, "Option8", QStringLiteral("Radius"), 2460, 320, 1100);
  label(f9, "Label24", QStringLiteral("Lines"), 120, 800, 540);
  combo(f9, "Combo1", 720, 760, 3120);
  QGroupBox* f11 = frame(f8, "Frame11", QStringLiteral("Keep"), 4200, 240, 852, 1212);
  for (int i = 0; i < 4; ++i) command(f11, keep2[i], QString(), 120, 220 + 240.0 * i, 612, 228);

  // Extending two lines to their crossing.
  QGroupBox* f10 = frame(central, "Frame10", QStringLiteral("Extend Lines to Intersection"), 360, 720, 5172, 1572);
  label(f10, "Label27", QStringLiteral("Potential Intersections:"), 120, 420, 1860);
  combo(f10, "Combo2", 2040, 380, 3000);
  label(f10, "Label28", QStringLiteral("Will Intersect At:"), 120, 960, 1860);
  QLineEdit* text5 = text(f10, "Text5", 2040, 920, 3000);
  text5->setReadOnly(true);
  KeepTextWhole(text5, BoxAnchor::Left);

  // Showing, hiding and deleting entities.
  QGroupBox* f12 = frame(central, "Frame12", QStringLiteral("Show, Hide, Delete Entities"), 360, 720, 5172, 1572);
  // The options are wider than designed, within their gaps, so that the
  // captions show whole.
  option(f12, "Option9", QStringLiteral("Show Only"), 240, 420, 1400);
  option(f12, "Option10", QStringLiteral("Hide Only"), 1680, 420, 1220);
  option(f12, "Option11", QStringLiteral("Delete"), 2940, 420, 852);
  const char* lists[] = {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8"};
  for (int i = 0; i < 6; ++i) combo(f12, lists[i], 120 + 840.0 * i, 960, 732);
  command(f12, "Command16", QStringLiteral("Reset"), 3900, 360, 852, 372);

  // The boxes' keys: coordinates signed, sizes unsigned, entity numbers
  // digits only; at most 20 characters for a coordinate or size, 5 digits
  // for an entity number, so that every record keeps its columns.
  for (const char* name : {"Text1", "Text2", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11"})
    InstallKeyRule(texts_[QString::fromLatin1(name)], kSignedDecimalKeys,
                   {QString::fromLatin1(name) == QLatin1String("Text1") ? MsgIcon::Exclamation : MsgIcon::None, {},
                    kCoordinateLength});
  for (const char* name : {"Text3", "Text4"})
    InstallKeyRule(texts_[QString::fromLatin1(name)], kDecimalKeys, {MsgIcon::None, {}, kCoordinateLength});
  for (const char* name : {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"})
    InstallKeyRule(texts_[QString::fromLatin1(name)], kDigitKeys, {MsgIcon::None, {}, kEntityNumberLength});
  // Each box selects its text when it gets the focus; the workspace has no
  // Copy or Paste of a focused box.
  for (auto it = texts_.begin(); it != texts_.end(); ++it)
    if (it.key() != QLatin1String("Text5")) WatchBox(it.value(), true, false);
}

void Form17::BuildToolbar() {
  // No title: the toolbar is known by its name alone, which the user never
  // sees.
  toolbar1_ = new ArrangedToolbar(this);
  toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  addToolBar(Qt::TopToolBarArea, toolbar1_);
  toolbar1_->setIconSize(QSize(24, 24));
  // Along the top edge, where nothing moves it, floats it or hides it; the
  // user arranges its buttons in its own dialog.
  toolbar1_->setMovable(false);
  toolbar1_->setFloatable(false);
  toolbar1_->setAllowedAreas(Qt::TopToolBarArea);
  modes_ = new QActionGroup(this);
  modes_->setExclusive(true);
  struct ButtonSpec {
    const char* key;
    const char* tip;
    bool mode;
  };
  const ButtonSpec specs[] = {
      {"Circle", "Create a Circle", true},
      {"Line", "Create a Line", true},
      {"Point", "Create a Point", true},
      {"Connect", "Connect 2 Entities", true},
      {"CircTan", "Circle Tangent To Angle", true},
      {"PotInt", "Extend Lines to Intersection", true},
      {"ID", "Show, Hide, Delete Entities", true},
      {nullptr, nullptr, false},
      {"Zoom", "Zoom In", false},
      {"UnZoom", "Zoom Out", false},
      {"Fit", "Fit In Window", false},
      {nullptr, nullptr, false},
      {"Delete", "Delete Entity", false},
  };
  // Every button lives on while the user keeps it off the toolbar: the
  // workspace sets and reads it by its key all the same.
  for (const ButtonSpec& spec : specs) {
    if (!spec.key) {
      toolbar1_->AddSeparatorEntry();
      continue;
    }
    const QString key = QString::fromLatin1(spec.key);
    QAction* a = toolbar1_->AddButton(key, ButtonIcon(key), QString::fromLatin1(spec.tip));
    if (spec.mode) {
      a->setCheckable(true);
      modes_->addAction(a);
    }
    buttons_[key] = a;
    connect(a, &QAction::triggered, this, [this, key] {
      try {
        ToolbarClick(key);
      } catch (const std::exception&) {
        BeepAndShow(this, QStringLiteral("Error In ToolBar!"), MsgIcon::Exclamation);
        state_.ZoomLevel = 0;
      }
    });
  }
  buttons_[QStringLiteral("Circle")]->setChecked(true);
  // The user's arrangement of the toolbar is kept for the next time.
  toolbar1_->SetChangeHandler([this] { return SaveToolbarLayout(); });
}

void Form17::BuildMenus() {
  QMenu* file = AddMenu(QStringLiteral("File"), QStringLiteral("&File"));
  AddItem(file, QStringLiteral("NewGeo"), QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
    if (!MayDiscardDrawing()) return;
    NewStuff();
    setWindowTitle(Caption(Title()));
  });
  AddItem(file, QStringLiteral("OpenIt"), QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
          [this] { OpenDrawing(); });
  saveAs_ = AddItem(file, QStringLiteral("SaveAs"), QStringLiteral("Save As"), QKeySequence(Qt::CTRL | Qt::Key_S),
                    [this] { SaveDrawing(); });
  AddSeparator(file);
  QMenu* print = AddSubmenu(file, QStringLiteral("Prnt"), QStringLiteral("Print"));
  AddItem(print, QStringLiteral("PrntWin"), QStringLiteral("Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
          [this] { PrintWindowCommand(HoldsEntities()); });
  AddItem(print, QStringLiteral("PrntPic"), QStringLiteral("Picture"), QKeySequence(Qt::CTRL | Qt::Key_P),
          [this] { PrintPicture(); });
  AddItem(print, QStringLiteral("Rep"), QStringLiteral("Report"), QKeySequence(Qt::CTRL | Qt::Key_T),
          [this] { ShowGeometryReport(*this); });
  AddSeparator(file);
  AddItem(file, QStringLiteral("Exit"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Exit(); });

  QMenu* edit = AddMenu(QStringLiteral("Edit"), QStringLiteral("&Edit"));
  removeIt_ = AddItem(edit, QStringLiteral("RemoveIt"), QStringLiteral("Remove"), QKeySequence(Qt::CTRL | Qt::Key_X),
                      [this] { RemoveSelected(); });
  AddSeparator(edit);
  noNums_ = AddItem(edit, QStringLiteral("NoNums"), QStringLiteral("No Numbers"), QKeySequence(Qt::CTRL | Qt::Key_U),
                    [this] { ToggleNoNumbers(); });
  noNums_->setCheckable(true);
  AddSeparator(edit);
  AddItem(edit, QStringLiteral("RndNum"), QStringLiteral("Round Numbers"), QKeySequence(Qt::CTRL | Qt::Key_R),
          [this] { RndNum(); });
  AddItem(edit, QStringLiteral("ScrollSpeed"), QStringLiteral("Set Scroll Speed"), QKeySequence(Qt::CTRL | Qt::Key_F3),
          [this] { ScrollSpeed(); });
  AddItem(edit, QStringLiteral("SetZoom"), QStringLiteral("Set Zoom Scale"), QKeySequence(Qt::CTRL | Qt::Key_F2),
          [this] { SetZoom(); });

  AddNavigateMenu({{QStringLiteral("Form1"), QStringLiteral("RightTri")},
                   {QStringLiteral("Form2"), QStringLiteral("Oblique")},
                   {QStringLiteral("Form8"), QStringLiteral("BoltCirc")},
                   {QStringLiteral("Form12"), QStringLiteral("Sines")},
                   {QStringLiteral("Form16"), QStringLiteral("Polygons")}},
                  {});

  QMenu* units = AddMenu(QStringLiteral("Units"), QStringLiteral("&Units"));
  inchTo_ = AddItem(units, QStringLiteral("InchTo"), QStringLiteral("Scale In Inches"),
                    QKeySequence(Qt::CTRL | Qt::Key_I), [this] { ChangeUnits(Unit::Inches); });
  AddSeparator(units);
  mm_ = AddItem(units, QStringLiteral("MM"), QStringLiteral("Scale In Millimeters"), QKeySequence(Qt::CTRL | Qt::Key_M),
                [this] { ChangeUnits(Unit::Millimeters); });
  inchTo_->setCheckable(true);
  mm_->setCheckable(true);

  QMenu* geometry = AddMenu(QStringLiteral("Geom"), QStringLiteral("Geometry"));
  AddItem(geometry, QStringLiteral("GeoRpt"), QStringLiteral("Report"), QKeySequence(Qt::CTRL | Qt::Key_G),
          [this] { ShowGeometryReport(*this); });
  AddHelpMenu(QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("About"));
}

// --- Life cycle --------------------------------------------------------------

void Form17::Load() {
  setWindowTitle(Caption(Title()));
  PlaceWindow(this);
  // The working store was made empty as the workspace opened, whatever an
  // earlier run left at its name.
  picture1_->SetDefaultInchView();
  picture1_->Cls();
  picture1_->CrossHairs();
  ShowModeFrame(modeFrames_[0]);
  labels_[QStringLiteral("Label16")]->setText(QStringLiteral("0"));
  removeIt_->setEnabled(false);
  buttons_[QStringLiteral("Connect")]->setEnabled(false);
  buttons_[QStringLiteral("Delete")]->setEnabled(false);
  commands_[QStringLiteral("Command2")]->hide();
  commands_[QStringLiteral("Command3")]->hide();
  commands_[QStringLiteral("Command13")]->hide();
  saveAs_->setEnabled(false);
  for (const char* name : {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"})
    texts_[QString::fromLatin1(name)]->hide();
  commands_[QStringLiteral("Command9")]->setText(QStringLiteral("+"));
  commands_[QStringLiteral("Command9")]->hide();
  state_.ConnectFound = false;
  for (const char* name : {"Command4", "Command5", "Command6", "Command7", "Command17", "Command18", "Command19",
                           "Command20"})
    commands_[QString::fromLatin1(name)]->setEnabled(false);
  options_[QStringLiteral("Option7")]->setChecked(true);
  options_[QStringLiteral("Option9")]->setChecked(true);
  ShowUnits(Unit::Inches);
  timer1_->start(1);
  commands_[QStringLiteral("Command1")]->setText(QStringLiteral("&Place It"));
  // A default write that fails is told, as the later writes are.
  FileError defaultsWritten = FileError::None;
  settings_ = LoadGeometrySettings(&defaultsWritten);
  // A folder that takes no file was told of as the workspace opened, its
  // settings with it.
  if (FolderBarredReason(kGeometrySettingsFile).empty())
    ReportSettingsFailure(this, defaultsWritten, kGeometrySettingsFile);
  state_.ScrollStep = settings_.ScrollStep();
  state_.ZoomMultiplier = settings_.ZoomMultiplier();
  loaded_ = true;
}

void Form17::NewStuff() {
  if (const Outcome<> fresh = store_.NewStore(); !fresh) ShowRefusal(fresh.refusal());
  ClearWorkspace();
}

void Form17::ClearWorkspace() {
  keptRecords_.clear();
  keptUnit_ = Unit::Inches;
  state_.ClearMarks();
  selection_ = {};
  state_.ZoomLevel = 0;
  picture1_->ExtentsZero();
  state_.ClearSelRect();
  state_.DrawColor = {};
  state_.SelectDrag = state_.ConnectDrag = false;
  saveAs_->setEnabled(false);
  state_.EntityCount = state_.PickedNum = state_.PickPhase = 0;
  picture1_->SetDefaultInchView();
  labels_[QStringLiteral("Label16")]->setText(QStringLiteral("0"));
  removeIt_->setEnabled(false);
  buttons_[QStringLiteral("Delete")]->setEnabled(false);
  commands_[QStringLiteral("Command2")]->hide();
  commands_[QStringLiteral("Command3")]->hide();
  commands_[QStringLiteral("Command13")]->hide();
  for (auto it = texts_.begin(); it != texts_.end(); ++it)
    if (it.key() != QLatin1String("Text4")) it.value()->clear();
  picture1_->Cls();
  picture1_->CrossHairs();
  commands_[QStringLiteral("Command1")]->setEnabled(true);
  state_.FilterOn = false;
  for (QComboBox* c : combos_) c->clear();
  ShowUnits(Unit::Inches);
  // No Keep number of the old drawing may drop an entity of the new one.
  for (const char* name : {"Command4", "Command5", "Command6", "Command7", "Command17", "Command18", "Command19",
                           "Command20", "Command8", "Command10", "Command11", "Command12"}) {
    QPushButton* b = commands_[QString::fromLatin1(name)];
    b->setText(QString());
    b->setEnabled(false);
  }
  for (const char* name : {"Command8", "Command10", "Command11", "Command12", "Command14", "Command15"})
    commands_[QString::fromLatin1(name)]->hide();
  labels_[QStringLiteral("Label34")]->hide();
  state_.PickKind = 0;
}

void Form17::Exit() {
  if (!MayDiscardDrawing()) return;
  // Emptied as NewStuff empties it, without a store made only to go: the
  // store goes where its name still bears it, and nothing else does.
  store_.DeleteStore();
  ClearWorkspace();
  // The lock goes with the store: another copy may open the workspace of
  // this folder until this one shows again.
  storeLock_.reset();
  ReturnToMenu(false);
}

bool Form17::ReadyToShow() {
  if (storeLock_) return true;
  // The workspace shows as its Exit left it, without a store: one standing
  // now goes where a copy of this user's that ended with its workspace open
  // can have left it; anything else keeps the workspace closed, and is told.
  storeLock_ = TakeWorkspaceStore(store_, false);
  return storeLock_ != nullptr;
}

// Closed by its Exit, the workspace holds no drawing to lose.
bool Form17::ReadyToUnload() { return !storeLock_ || MayDiscardDrawing(); }

void Form17::Unload() {
  // Closed by its Exit, the workspace has no store: one standing now is
  // another copy's.
  if (storeLock_) {
    store_.DeleteStore();
    ClearWorkspace();
    storeLock_.reset();
  }
  ReturnToMenu(false);
}

void Form17::showEvent(QShowEvent* event) {
  CalcWindow::showEvent(event);
  UsePBoxData();
}

void Form17::resizeEvent(QResizeEvent* event) {
  CalcWindow::resizeEvent(event);
  const auto normal = [this] {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  };
  if (normal() && designedSize_.isValid() && size() != designedSize_) {
    // A window manager that maximises one axis alone (a middle click on the
    // maximise box) keeps the window stretched along that axis whatever
    // size the window asks for: the window takes the full maximise instead,
    // laid out meanwhile for the size it has. It asks for its own size
    // first, so that a restore comes back to that and not to the stretch.
    const QRect screen = ScreenArea();
    const QSize frame = frameGeometry().size().expandedTo(size());
    const bool tall = size().width() == designedSize_.width() && frame.height() >= 0.9 * screen.height();
    const bool wide = size().height() == designedSize_.height() && frame.width() >= 0.9 * screen.width();
    if (tall || wide) {
      if (isVisible()) UsePBoxData();
      QMetaObject::invokeMethod(
          this, [this, normal] {
            if (!normal() || size() == designedSize_) return;
            resize(designedSize_);
            setWindowState(windowState() | Qt::WindowMaximized);
          },
          Qt::QueuedConnection);
      return;
    }
    // Dragged to another size: the window goes back to its own size.
    resize(designedSize_);
    return;
  }
  if (isVisible()) UsePBoxData();
}

bool Form17::eventFilter(QObject* watched, QEvent* event) {
  // The position readout is empty while the mouse is off the canvas.
  if (event->type() == QEvent::MouseMove && watched != picture1_) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == centralWidget() || labels_.values().contains(qobject_cast<QLabel*>(w)))) {
      const QString name = w->objectName();
      if (w == centralWidget() || name == QLatin1String("Label20") || name == QLatin1String("Label21") ||
          name == QLatin1String("Label22") || name == QLatin1String("Label23") || name == QLatin1String("Label25") ||
          name == QLatin1String("Label26")) {
        labels_[QStringLiteral("Label21")]->clear();
        labels_[QStringLiteral("Label23")]->clear();
      }
    }
  }
  return CalcWindow::eventFilter(watched, event);
}

QGroupBox* Form17::ShownModeFrame() const {
  for (QGroupBox* f : modeFrames_)
    if (!f->isHidden()) return f;
  return nullptr;
}

void Form17::ShowModeFrame(QGroupBox* frame) {
  for (QGroupBox* f : modeFrames_) {
    f->setVisible(f == frame);
    f->setEnabled(f == frame);
  }
}

// --- Layout ----------------------------------------------------------------------

void Form17::UsePBoxData() {
  QPushButton* command9 = commands_[QStringLiteral("Command9")];
  command9->setText(QStringLiteral("+"));
  maximised_ = false;
  for (const char* key : {"Circle", "Line", "Point", "Connect", "CircTan", "PotInt", "ID"})
    buttons_[QString::fromLatin1(key)]->setEnabled(true);
  if (ScreenHeightPixels() * kTwipsPerPixel <= 7200) return;
  // In inches of the client area, from its top; the toolbar lies inside it.
  const double clientHeight = (centralWidget()->height() * kTwipsPerPixel + kToolbarHeight) / kTwipsPerInch;
  const double h = clientHeight - state_.PboxBottomGap - 1.75;
  const auto inches = [](double v) { return v * kTwipsPerInch; };
  // The canvas keeps its proportion where the window is wide enough, and
  // ends at the client area's right edge where it isn't (a window maximised
  // on a 4:3 or 5:4 screen).
  const double clientWidth = centralWidget()->width() * kTwipsPerPixel / kTwipsPerInch;
  const double w = std::min(h / state_.PboxAspect, clientWidth - 0.278);
  if (h > 0 && w > 0) Place(picture1_, inches(0.278), inches(1.75), inches(w), inches(h));
  const double canvasTop = (picture1_->y() * kTwipsPerPixel + kToolbarHeight) / kTwipsPerInch;
  const double canvasBottom = canvasTop + picture1_->height() * kTwipsPerPixel / kTwipsPerInch;
  const double canvasLeft = picture1_->x() * kTwipsPerPixel / kTwipsPerInch;
  const double canvasRight = canvasLeft + picture1_->width() * kTwipsPerPixel / kTwipsPerInch;
  const auto top = [&](QWidget* w, double t) { w->move(w->x(), TwipsToPixels(inches(t) - kToolbarHeight)); };
  for (const char* name : {"Label20", "Label21", "Label22", "Label23", "Label25", "Label26"})
    top(labels_[QString::fromLatin1(name)], 1.583);
  for (const char* name : {"Label11", "Label12", "Label13", "Label14", "Label15", "Label16"})
    top(labels_[QString::fromLatin1(name)], canvasBottom + 0.275);
  command9->move(TwipsToPixels(inches(canvasRight)) - command9->width(),
                 TwipsToPixels(inches(canvasBottom) - kToolbarHeight));
  picture2_->setGeometry(picture1_->geometry());
  if (const Outcome<> loaded = store_.Load(picture1_->TableShift(), LoadRule::FromZero); !loaded)
    ShowRefusal(loaded.refusal());
  picture1_->Repaint();
  QPushButton* command1 = commands_[QStringLiteral("Command1")];
  command1->setEnabled(true);
  for (QGroupBox* f : modeFrames_) top(f, 0.5);
  command1->show();
  command9->setVisible(frameGeometry().height() >= 0.9 * ScreenHeightPixels());
  command9->raise();
  state_.ZoomLevel = 0;
  picture1_->FitAll();
}

void Form17::MaximiseCanvas() {
  QPushButton* command9 = commands_[QStringLiteral("Command9")];
  QPushButton* command1 = commands_[QStringLiteral("Command1")];
  if (maximised_) {
    command9->setToolTip(QStringLiteral("Maximize"));
    buttons_[QStringLiteral("Connect")]->setEnabled(true);
    for (const char* name : {"Command8", "Command10", "Command11", "Command12", "Command14", "Command15"})
      commands_[QString::fromLatin1(name)]->hide();
    labels_[QStringLiteral("Label34")]->hide();
    UsePBoxData();
    return;
  }
  maximised_ = true;
  command9->setText(QStringLiteral("-"));
  command9->setToolTip(QStringLiteral("Minumize"));
  command1->setEnabled(false);
  QAction* connectButton = buttons_[QStringLiteral("Connect")];
  if (!connectButton->isChecked()) connectButton->setEnabled(false);
  MirrorKeeps();

  const auto inches = [](double v) { return v * kTwipsPerInch; };
  const double clientWidth = centralWidget()->width() * kTwipsPerPixel / kTwipsPerInch;
  const double clientHeight = (centralWidget()->height() * kTwipsPerPixel + kToolbarHeight) / kTwipsPerInch;
  Place(picture1_, 0, inches(0.633), inches(clientWidth), inches(clientHeight - 1.05));
  const double canvasBottom = 0.633 + clientHeight - 1.05;
  const auto top = [&](QWidget* w, double t) { w->move(w->x(), TwipsToPixels(inches(t) - kToolbarHeight)); };
  for (const char* name : {"Label20", "Label21", "Label22", "Label23", "Label25", "Label26"})
    top(labels_[QString::fromLatin1(name)], 0.4335);
  for (const char* name : {"Label11", "Label12", "Label13", "Label14", "Label15", "Label16"})
    top(labels_[QString::fromLatin1(name)], canvasBottom + 0.1);
  QLabel* keep = labels_[QStringLiteral("Label34")];
  QLabel* label14 = labels_[QStringLiteral("Label14")];
  // A quarter inch after the readout's place, or after its widest text.
  const int keepLeft =
      std::max(label14->x() + TwipsToPixels(inches(0.25)), label14->geometry().right() + 1 + TwipsToPixels(60));
  keep->move(keepLeft, TwipsToPixels(inches(canvasBottom + 0.1) - kToolbarHeight));
  QWidget* before = keep;
  for (const char* name : {"Command8", "Command10", "Command11", "Command12", "Command14", "Command15"}) {
    QPushButton* b = commands_[QString::fromLatin1(name)];
    b->move(before->x() + before->width() + TwipsToPixels(inches(0.05)),
            TwipsToPixels(inches(canvasBottom + 0.1) - kToolbarHeight));
    b->raise();
    before = b;
  }
  command9->move(picture1_->x() + picture1_->width() - command9->width(),
                 TwipsToPixels(inches(canvasBottom) - kToolbarHeight));
  command9->raise();
  for (QGroupBox* f : modeFrames_) top(f, 1.583);
  command1->hide();
  picture2_->setGeometry(picture1_->geometry());
  if (const Outcome<> loaded = store_.Load(picture1_->TableShift(), LoadRule::FromZero); !loaded)
    ShowRefusal(loaded.refusal());
  for (const char* key : {"Circle", "Line", "Point", "CircTan", "PotInt", "ID"})
    buttons_[QString::fromLatin1(key)]->setEnabled(false);
  state_.ZoomLevel = 0;
  picture1_->FitAll();
}

// --- Toolbar ---------------------------------------------------------------------

void Form17::ToolbarClick(const QString& key) {
  buttons_[QStringLiteral("Delete")]->setEnabled(false);
  commands_[QStringLiteral("Command2")]->hide();
  QPushButton* command1 = commands_[QStringLiteral("Command1")];
  command1->setText(QStringLiteral("&Place It"));
  const QStringList modes = {QStringLiteral("Circle"), QStringLiteral("Line"),   QStringLiteral("Point"),
                             QStringLiteral("Connect"), QStringLiteral("CircTan"), QStringLiteral("PotInt"),
                             QStringLiteral("ID")};
  if (const qsizetype mode = modes.indexOf(key); mode >= 0) {
    buttons_[key]->setChecked(true);
    CancelIt();
    ShowModeFrame(modeFrames_[mode]);
    if (key == QLatin1String("ID"))
      lists_->FillLists();
    else
      lists_->ClearShowHide();
    const char* focus[] = {"Text3", "Text6", "Text10", nullptr, "Text4", nullptr, nullptr};
    if (focus[mode]) texts_[QString::fromLatin1(focus[mode])]->setFocus();
    if (key == QLatin1String("PotInt")) combos_[QStringLiteral("Combo2")]->setFocus();
    if (key == QLatin1String("CircTan") || key == QLatin1String("PotInt")) FindAng();
    if (key == QLatin1String("ID")) {
      command1->setText(options_[QStringLiteral("Option9")]->isChecked()    ? QStringLiteral("&Show")
                        : options_[QStringLiteral("Option10")]->isChecked() ? QStringLiteral("H&ide")
                                                                            : QStringLiteral("&Delete"));
    }
    return;
  }
  if (key == QLatin1String("Zoom") || key == QLatin1String("UnZoom")) {
    const bool in = key == QLatin1String("Zoom");
    if (in ? picture1_->ZoomIn() : picture1_->ZoomOut()) {
      picture1_->setFocus();
      return;
    }
    BeepAndShow(this, in ? QStringLiteral("Maximum Zoom!") : QStringLiteral("Minimum UnZoom!"), MsgIcon::Exclamation);
    state_.ZoomLevel = 0;
    picture1_->FitAll();
    return;
  }
  if (key == QLatin1String("Fit")) {
    state_.ZoomLevel = 0;
    picture1_->FitAll();
    return;
  }
  if (key == QLatin1String("Delete")) RemoveSelected();
}

// The layout is kept in the user's settings like the program's other
// settings: a file too large to be ours, or one that is no plain file, is
// neither read nor written (the toolbar's dialog says the layout isn't
// kept). A kept layout that is no arrangement of this toolbar leaves it as
// created.
QString Form17::SaveToolbarLayout() {
  return toolbar1_->SaveArrangement(Program().appTitle, QStringLiteral("Geometry"), QStringLiteral("Toolbar1"));
}

void Form17::RestoreToolbarLayout() {
  toolbar1_->RestoreArrangement(Program().appTitle, QStringLiteral("Geometry"), QStringLiteral("Toolbar1"));
}

// --- Printing --------------------------------------------------------------------

void Form17::PrintPicture() {
  // The picture goes to paper at its size on the screen, made smaller where
  // the page has no room for it, and its numbers with it: a canvas as large
  // as a big screen would print them too small to read. Such a canvas is
  // drawn once more for the paper, with the same view, at a size that any
  // page takes whole (6.5 by 9 inches), its lines and numbers at their own
  // width and size.
  const QSize paper(TwipsToPixels(6.5 * kTwipsPerInch), TwipsToPixels(9 * kTwipsPerInch));
  if (picture1_->width() <= paper.width() && picture1_->height() <= paper.height()) {
    PrintPictureCommand(HoldsEntities(), picture1_, picture2_);
    return;
  }
  Canvas figure(state_, store_, *this);
  figure.resize(picture1_->size().scaled(paper, Qt::KeepAspectRatio));
  figure.SetView(picture1_->ViewLeft(), picture1_->ViewTop(),
                 static_cast<double>(picture1_->ViewLeft()) + picture1_->ViewWidth(),
                 static_cast<double>(picture1_->ViewTop()) + picture1_->ViewHeight());
  figure.Repaint();
  const QRect kept = picture2_->geometry();
  picture2_->resize(figure.size());
  PrintPictureCommand(HoldsEntities(), &figure, picture2_);
  picture2_->setGeometry(kept);
}

// --- The canvas's mouse and keys ------------------------------------------------

void Form17::EndSelection(bool hideCancel) {
  state_.ClearSelRect();
  buttons_[QStringLiteral("Delete")]->setEnabled(false);
  commands_[QStringLiteral("Command2")]->hide();
  if (hideCancel) commands_[QStringLiteral("Command3")]->hide();
  removeIt_->setEnabled(false);
  commands_[QStringLiteral("Command1")]->setEnabled(true);
}

void Form17::CanvasPressed(Qt::MouseButton button, QPointF at) {
  if (button == Qt::LeftButton) {
    state_.ClearMarks();
    state_.SelectDrag = true;
    state_.SelRect[0] = at.x();
    state_.SelRect[1] = at.y();
  } else if (button == Qt::RightButton && modeFrames_[3]->isVisible()) {
    CheckStuff();
    if (state_.EntityCount >= 2) {
      state_.ClearMarks();
      state_.ConnectDrag = true;
      state_.SelRect[0] = at.x();
      state_.SelRect[1] = at.y();
    }
  }
}

void Form17::CanvasMoved(Qt::MouseButtons buttons, QPointF at) {
  state_.SelRect[2] = at.x();
  state_.SelRect[3] = at.y();
  const double x = at.x() - picture1_->ViewWidth() / 2.0;
  const double y = at.y() - picture1_->ViewHeight() / 2.0;
  state_.MouseX = static_cast<float>(LeadingNumber(PatternText(x, ".00")));
  state_.MouseY = static_cast<float>(LeadingNumber(PatternText(y, ".00")));
  labels_[QStringLiteral("Label21")]->setText(Q(PatternText(x, ".0000")));
  labels_[QStringLiteral("Label23")]->setText(Q(PatternText(y, ".0000")));
  QPushButton* command1 = commands_[QStringLiteral("Command1")];
  QPushButton* command2 = commands_[QStringLiteral("Command2")];
  QPushButton* command3 = commands_[QStringLiteral("Command3")];
  const bool anyEntity = store_.tables().EntityTotal() > 0;
  if (buttons == Qt::LeftButton && state_.SelectDrag && anyEntity) {
    state_.ConnectDrag = false;
    state_.PickedNum = state_.PickKind = state_.PickPhase = 0;
    for (const char* name : {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"})
      texts_[QString::fromLatin1(name)]->clear();
    state_.ClearMarks();
    picture1_->Cls();
    picture1_->drawStyle = PictureBox::LineStyle::Dot;
    picture1_->Box(state_.SelRect[0], state_.SelRect[1], at.x(), at.y(), QColor(255, 0, 0), false);
    picture1_->drawStyle = PictureBox::LineStyle::Solid;
    picture1_->PaintAll();
    const bool selected = state_.Selected != 0;
    removeIt_->setEnabled(selected);
    buttons_[QStringLiteral("Delete")]->setEnabled(selected);
    command2->setVisible(selected);
    command3->setVisible(selected);
    command1->setEnabled(!selected);
    state_.Selected = 0;
  }
  if (buttons == Qt::RightButton && modeFrames_[3]->isVisible() && state_.ConnectDrag) {
    state_.SelectDrag = false;
    state_.Selected = 0;
    state_.ClearMarks();
    picture1_->Cls();
    picture1_->drawStyle = PictureBox::LineStyle::Dot;
    picture1_->Box(state_.SelRect[0], state_.SelRect[1], at.x(), at.y(), QColor(0, 180, 0), false);
    picture1_->drawStyle = PictureBox::LineStyle::Solid;
    ShowModeFrame(modeFrames_[3]);
    picture1_->PaintAll();
    if (state_.PickPhase == 1) {
      command3->setVisible(state_.PickKind != 0);
      command1->setEnabled(state_.PickKind == 0);
    }
  }
  const bool noDragButton = !(buttons & Qt::LeftButton) && !(buttons & Qt::RightButton);
  if (noDragButton && command2->isHidden() && command3->isHidden()) {
    state_.ConnectDrag = state_.SelectDrag = false;
    if (state_.DrawColor.g != kHoverColor.g) picture1_->setToolTip(QString());
    picture1_->Repaint();
    state_.Hover = false;
  }
  if (state_.PickKind != 0 && noDragButton && command3->isVisible()) {
    picture1_->setToolTip(QString());
    picture1_->Repaint();
  }
}

void Form17::CanvasReleased(Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    picture1_->Repaint();
    // What this drag caught is what Remove deletes, each entity once.
    selection_ = {};
    const auto once = [](const std::vector<int>& marks) {
      std::vector<int> out;
      for (int m : marks)
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
      return out;
    };
    if (state_.Selected != 0 || commands_[QStringLiteral("Command2")]->isVisible())
      selection_ = {once(state_.marks.circles), once(state_.marks.lines), once(state_.marks.points)};
    state_.SelectDrag = false;
    state_.ClearSelRect();
  }
  if (button == Qt::RightButton && modeFrames_[3]->isVisible()) {
    picture1_->Repaint();
    state_.ConnectDrag = false;
    state_.ClearSelRect();
    state_.PickedNum = 0;
  }
}

void Form17::CanvasClicked() {
  if (state_.Selected == 0 && state_.PickKind == 0 && state_.PickPhase == 0) {
    EndSelection(false);
    state_.ConnectDrag = false;
    selection_ = {};
  }
  state_.Selected = 0;
}

void Form17::CanvasDoubleClicked() {
  state_.ClearSelRect();
  state_.PickedNum = state_.PickKind = state_.PickPhase = 0;
  EndSelection(true);
  commands_[QStringLiteral("Command13")]->hide();
  selection_ = {};
  CancelIt();
}

void Form17::CanvasKey(int key) {
  switch (key) {
    case Qt::Key_Up:
      picture1_->ScrollBy(0, state_.ScrollStep);
      break;
    case Qt::Key_Down:
      picture1_->ScrollBy(0, -state_.ScrollStep);
      break;
    case Qt::Key_Right:
      picture1_->ScrollBy(state_.ScrollStep, 0);
      break;
    case Qt::Key_Left:
      picture1_->ScrollBy(-state_.ScrollStep, 0);
      break;
    case Qt::Key_PageUp:
      if (!picture1_->ZoomIn()) {
        BeepAndShow(this, QStringLiteral("Maximum Zoom!"));
        return;
      }
      break;
    case Qt::Key_PageDown:
      if (!picture1_->ZoomOut()) {
        BeepAndShow(this, QStringLiteral("Minimum UnZoom!"));
        return;
      }
      break;
    default:
      break;
  }
  if (key == Qt::Key_Home) {
    state_.ZoomLevel = 0;
    picture1_->FitAll();
  } else {
    picture1_->Repaint();
  }
  picture1_->ShowViewCentre();
}

void Form17::RemoveSelected() {
  if (selection_.circles.empty() && selection_.lines.empty() && selection_.points.empty()) return;
  const Outcome<> removed = store_.RemoveStuff(selection_);
  if (!removed) {
    ShowRefusal(removed.refusal());
    return;
  }
  buttons_[QStringLiteral("Delete")]->setEnabled(false);
  removeIt_->setEnabled(false);
  commands_[QStringLiteral("Command2")]->hide();
  commands_[QStringLiteral("Command3")]->hide();
  commands_[QStringLiteral("Command13")]->hide();
  state_.ClearMarks();
  selection_ = {};
  state_.ClearSelRect();
  CheckStuff();
  picture1_->ExtentsZero();
  picture1_->GetExtents();
  picture1_->FitIt();
  commands_[QStringLiteral("Command1")]->setEnabled(true);
  CancelIt();
  FindAng();
  lists_->FillLists();
}

void Form17::ToggleNoNumbers() {
  // The item's check mark has already toggled.
  picture1_->Repaint();
}

// --- Settings ---------------------------------------------------------------------

bool Form17::HoldsEntities() const {
  const Outcome<std::vector<std::string>> records = store_.Records();
  return records && HoldsEntity(records.value());
}

void Form17::RndNum() { settings_ = RoundNumbersCommand(this, form24_).settings; }

void Form17::ScrollSpeed() {
  const SettingsChoice choice = ScrollSpeedCommand(this);
  settings_ = choice.settings;
  if (choice.chosen) state_.ScrollStep = settings_.ScrollStep();
  picture1_->setFocus();
}

void Form17::SetZoom() {
  const SettingsChoice choice = SetZoomCommand(this);
  settings_ = choice.settings;
  if (choice.chosen) state_.ZoomMultiplier = settings_.ZoomMultiplier();
  picture1_->setFocus();
}

// --- CanvasHost --------------------------------------------------------------------

bool Form17::InchesChecked() const { return inchTo_->isChecked(); }
bool Form17::MillimetersChecked() const { return mm_->isChecked(); }
bool Form17::NoNumbersChecked() const { return noNums_->isChecked(); }
bool Form17::CancelShown() const { return commands_[QStringLiteral("Command3")]->isVisible(); }

std::array<QString, 6> Form17::ConnectBoxTexts() const {
  std::array<QString, 6> out;
  const char* names[] = {"Text12", "Text13", "Text14", "Text15", "Text16", "Text17"};
  for (size_t i = 0; i < out.size(); ++i) out[i] = texts_[QString::fromLatin1(names[i])]->text();
  return out;
}

std::array<QString, 6> Form17::FilterListTexts() const {
  std::array<QString, 6> out;
  const char* names[] = {"Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8"};
  for (size_t i = 0; i < out.size(); ++i) out[i] = combos_[QString::fromLatin1(names[i])]->currentText();
  return out;
}

bool Form17::ShowOnlyChosen() const { return options_[QStringLiteral("Option9")]->isChecked(); }

void Form17::ShowRefusal(const Refusal& refusal) {
  // A lasting state of the store is told once; the refusals after it beep.
  if (!store_.Tell(refusal)) {
    Beep();
    return;
  }
  MsgIcon icon = MsgIcon::None;
  switch (refusal.icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Stop:
      icon = MsgIcon::Critical;
      break;
    case MessageIcon::Question:
      icon = MsgIcon::Question;
      break;
    case MessageIcon::Exclamation:
      icon = MsgIcon::Exclamation;
      break;
  }
  BeepAndShow(this, QString::fromStdString(refusal.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              icon);
}

void RegisterGeometryWindows() {
  // While another copy of the program has the workspace of this folder, the
  // workspace does not open here.
  Windows::Instance().Register(QStringLiteral("Form17"), []() -> Form* {
    GeometryStore store = GeometryStore::Workspace();
    auto lock = TakeWorkspaceStore(store, true);
    return lock ? new Form17(std::move(lock), std::move(store)) : nullptr;
  });
}

}  // namespace corvalen::geometry
