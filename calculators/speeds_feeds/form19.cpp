/*
 * The window for milling speeds and feeds. It builds its controls from a twip layout table and
 * fills four chained lists (machine, operation, tool material, material being cut) from the
 * machine's data file. It hands the boxes' texts to PressCalculate and shows either its message or
 * its results. The design proportions are recorded once after building and reapplied on every
 * resize of the central widget. The ticked Operations menu item is the entry mode, in which the
 * name and range boxes become editable and a press saves the record. The flags listBusy_,
 * quietRefill_ and pressWriting_ keep handlers from re-running while code itself changes lists and
 * boxes.
 */
#include "calculators/speeds_feeds/form19.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "calculators/speeds_feeds/cutting_data.h"
#include "calculators/speeds_feeds/speeds_feeds.h"
#include "shell/conventions/checked_math.h"
#include "shell/files/text_file.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/program_state.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

// The design layout: name, container (0 the window, else the frame's
// number), left, top, width, height in twips, caption.
struct Place {
  const char* name;
  int frame;
  double left, top, width, height;
  const char* caption;
};
// Order matters here. A frame comes before the controls inside it, because BuildControls looks up
// the parent in frame_ as it goes. Text17, Text18 and Text19 follow the lists they share a place
// with, so as later siblings they are stacked over them. This order is also the order of controls_
// and of the ratios GetFormData records.
constexpr Place kLayout[] = {
    {"Frame2", 0, 120, 60, 4752, 1752, "Operations (Mode: SAFE)"},
    {"Label1", 2, 480, 240, 612, 192, "Machine"},
    {"Label2", 2, 2040, 240, 708, 192, "Operation"},
    {"Label3", 2, 3480, 240, 948, 192, "Tool Material"},
    {"Combo1", 2, 180, 480, 1300, 288, nullptr},
    {"Combo2", 2, 1740, 480, 1300, 288, nullptr},
    {"Text17", 2, 1740, 480, 1032, 288, nullptr},
    {"Combo3", 2, 3300, 480, 1300, 288, nullptr},
    {"Text18", 2, 3300, 480, 1032, 288, nullptr},
    {"Label4", 2, 360, 1020, 1296, 192, "Material Being Cut"},
    {"Label5", 2, 2280, 1020, 900, 192, "Range: SFM"},
    {"Label6", 2, 3600, 1020, 876, 192, "Range: FPT"},
    {"Combo4", 2, 180, 1260, 1716, 288, nullptr},
    {"Text19", 2, 180, 1260, 1032, 288, nullptr},
    {"Text1", 2, 2160, 1260, 1056, 288, nullptr},
    {"Text2", 2, 3480, 1260, 1056, 288, nullptr},
    {"Frame1", 0, 120, 1920, 4752, 1032, "REQUIRED DATA (Units: INCHES)"},
    {"Label7", 1, 180, 300, 936, 192, "Choose SFM"},
    {"Label8", 1, 1320, 300, 912, 192, "Choose FPT"},
    {"Label9", 1, 2520, 300, 660, 192, "Tool Dia."},
    {"Label10", 1, 3660, 300, 720, 192, "# of Teeth"},
    {"Text3", 1, 180, 540, 912, 288, nullptr},
    {"Text4", 1, 1320, 540, 912, 288, nullptr},
    {"Text5", 1, 2460, 540, 912, 288, nullptr},
    {"Text6", 1, 3600, 540, 912, 288, nullptr},
    {"Frame5", 0, 120, 3060, 4752, 1032, "Results"},
    {"Label16", 5, 360, 300, 360, 192, "RPM"},
    {"Label17", 5, 1200, 300, 276, 192, "IPM"},
    {"Label18", 5, 2100, 300, 372, 192, "MRR"},
    {"Label19", 5, 2820, 300, 792, 192, "Time in Cut"},
    {"Label20", 5, 3780, 300, 684, 192, "Req. H.P."},
    {"Text10", 5, 180, 540, 672, 288, nullptr},
    {"Text11", 5, 1080, 540, 672, 288, nullptr},
    {"Text12", 5, 1980, 540, 672, 288, nullptr},
    {"Text13", 5, 2880, 540, 672, 288, nullptr},
    {"Text16", 5, 3780, 540, 672, 288, nullptr},
    {"Frame4", 0, 5040, 60, 2892, 1092, "To Calculate Required H.P."},
    {"Label13", 4, 420, 240, 1908, 192, "Power Constant/HP Factor"},
    {"Text9", 4, 900, 540, 852, 288, nullptr},
    {"Frame3", 0, 5040, 1260, 2892, 1092, "To Calculate Metal Removal Rate"},
    {"Label11", 3, 240, 300, 864, 192, "Depth of Cut"},
    {"Label12", 3, 1620, 300, 840, 192, "Width of Cut"},
    {"Text7", 3, 240, 600, 852, 288, nullptr},
    {"Text8", 3, 1620, 600, 852, 288, nullptr},
    {"Frame6", 0, 5040, 2460, 2892, 1092, "To Calculate Cutting Time"},
    {"Label14", 6, 240, 300, 912, 192, "Length of Cut"},
    {"Label15", 6, 1440, 300, 1092, 192, "Number of Cuts"},
    {"Text14", 6, 240, 600, 852, 288, nullptr},
    {"Text15", 6, 1560, 600, 852, 288, nullptr},
    {"Command1", 0, 5040, 3660, 1332, 432, "Calculate!"},
    {"Command2", 0, 6600, 3660, 1332, 432, "Clear &All"},
};

// The window's outer design size.
constexpr double kDesignWidth = 8055;
constexpr double kDesignHeight = 4245;
// What an overlay box leaves free of its list: the drop-down button.
constexpr double kButtonWidth = 268;

// The number after the prefix, used as an array index: "Label13" with the prefix "Label" gives 13.
int Number(const char* name, const char* prefix) { return QByteArray(name).mid(qstrlen(prefix)).toInt(); }

// A null caption, as the lists and boxes have, gives an empty text.
QString DesignCaption(const char* caption) { return caption ? QString::fromLatin1(caption) : QString(); }

// The unit letter that the machine-file lookups and the saved record carry: 'M' with metric data,
// 'I' with inch data.
char UnitLetter(bool metric) { return metric ? 'M' : 'I'; }

}  // namespace

// The steps run in a needed order. GetFormData reads the geometry BuildControls placed. The resize
// adds the menu bar's height so the central widget gets the designed inner size. Load comes after
// BuildMenus because its ComboClick reads the entry mode and enables menu items.
Form19::Form19() : CalcWindow(QStringLiteral("Form19"), QStringLiteral(" Mill Speeds and Feeds"), true) {
  BuildControls();
  BuildMenus();
  GetFormData();
  resize(designInner_.width(), designInner_.height() + menuBar()->sizeHint().height());
  PlaceWindow(this);
  Load();
}

// The entry mode is the tick of the Operations menu item and nothing else.
bool Form19::EntryMode() const { return dataOp_->isChecked(); }

// --- Building ----------------------------------------------------------------

void Form19::BuildControls() {
  central_ = new QWidget(this);
  setCentralWidget(central_);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  central_->setFont(font);

  // Each entry's name prefix picks the kind of control, and its number picks the slot in the
  // matching array. The parent is the frame_ slot of the entry's frame number, so that frame must
  // already be built.
  for (const Place& p : kLayout) {
    QWidget* parent = p.frame == 0 ? central_ : frame_[static_cast<size_t>(p.frame)];
    const QByteArray name(p.name);
    QWidget* w = nullptr;
    if (name.startsWith("Frame")) {
      auto* f = new QGroupBox(DesignCaption(p.caption), parent);
      frame_[static_cast<size_t>(Number(p.name, "Frame"))] = f;
      w = f;
    } else if (name.startsWith("Label")) {
      auto* l = new QLabel(DesignCaption(p.caption), parent);
      label_[static_cast<size_t>(Number(p.name, "Label"))] = l;
      w = l;
    } else if (name.startsWith("Combo")) {
      auto* c = new QComboBox(parent);
      combo_[static_cast<size_t>(Number(p.name, "Combo"))] = c;
      w = c;
    } else if (name.startsWith("Text")) {
      auto* e = new QLineEdit(parent);
      text_[static_cast<size_t>(Number(p.name, "Text"))] = e;
      w = e;
    } else {
      // Any other name is a button: Command1 is the press, anything else the Clear All button.
      auto* b = new QPushButton(DesignCaption(p.caption), parent);
      (name == "Command1" ? command1_ : command2_) = b;
      w = b;
    }
    w->setObjectName(QString::fromLatin1(p.name));
    w->setFont(font);
    PlaceTwips(w, p.left, p.top, p.width, p.height);
    // Index i of controls_ pairs with index i of ctlRatios_ in GetFormData and UseFormData.
    controls_.push_back(w);
  }
  // The inner size is the designed one, grown where the children reach past it. childrenRect's
  // right() is its last pixel, hence the +1, and a 120-twip margin is added, so the area holds
  // every control with room to spare.
  const QSize designed = InnerSizeOfOuterTwips(kDesignWidth, kDesignHeight);
  const QRect kids = central_->childrenRect();
  const int margin = TwipsToPixels(120);
  designInner_ = designed.expandedTo(QSize(kids.right() + 1 + margin, kids.bottom() + 1 + margin));
  central_->resize(designInner_);
  // From here on, each resize of the central widget rescales the controls through eventFilter.
  central_->installEventFilter(this);

  // The result boxes and their labels.
  const struct {
    int box, label;
    const char* tip;
  } kTips[] = {{10, 16, "Revolutions Per Minute"},
               {11, 17, "Inches Per Minute"},
               {12, 18, "Metal Removal Rate"},
               {16, 20, "Required Horse Power"}};
  for (const auto& t : kTips) {
    T(t.box)->setToolTip(QString::fromLatin1(t.tip));
    label_[static_cast<size_t>(t.label)]->setToolTip(QString::fromLatin1(t.tip));
  }
  for (int n : {10, 11, 12, 13, 16}) {
    T(n)->setReadOnly(true);
    KeepTextWhole(T(n), BoxAnchor::Centre);  // under its label, whatever the layout makes of it
  }
  // The range boxes and the three name boxes are read-only until ToggleEntryMode opens them for
  // typing.
  for (int n : {1, 2, 17, 18, 19}) T(n)->setReadOnly(true);
  // The name boxes lie over Combo2 to Combo4 and stay hidden until ClearAll shows them. Click
  // focus keeps Tab from stopping in them until the entry mode gives them strong focus.
  for (int n : {17, 18, 19}) {
    T(n)->hide();
    T(n)->setFocusPolicy(Qt::ClickFocus);
    ElideWhenCut(T(n));  // a long name shows "…" as its list would
  }

  // Key rules and the selection on focus.
  InstallKeyRule(T(1), kWholeRangeKeys);
  InstallKeyRule(T(2), kDecimalRangeKeys);
  for (int n : {3, 6}) InstallKeyRule(T(n), kDigitKeys);
  for (int n : {4, 5, 7, 8, 9, 14, 15}) InstallKeyRule(T(n), kDecimalKeys);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 17, 18, 19}) WatchBox(T(n), true, false);

  // The machine list runs its handling on a new choice; the other three on
  // every pick, also of the item they show already (after Clear All or a
  // save they show a choice whose boxes are empty).
  connect(combo_[1], &QComboBox::currentIndexChanged, this, [this] { ComboClick(1); });
  for (int n = 2; n <= 4; ++n)
    connect(combo_[static_cast<size_t>(n)], &QComboBox::activated, this, [this, n] { ComboClick(n); });
  // Changing a name box, by a pick or by typing, empties boxes 3 to 16 through OverlayChanged.
  for (int n : {17, 18, 19}) connect(T(n), &QLineEdit::textChanged, this, [this, n] { OverlayChanged(n); });
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15}) connect(T(n), &QLineEdit::textChanged, this, &Form19::InputChanged);

  connect(command1_, &QPushButton::clicked, this, [this] { Calculate(); });
  connect(command2_, &QPushButton::clicked, this, &Form19::ClearAll);

  // In the tab order each name box follows the list it lies over, and the power constant (Text9)
  // comes before depth and width of cut.
  QWidget* order[] = {combo_[1], combo_[2], T(17), combo_[3], T(18), combo_[4], T(19), T(1),      T(2),
                      T(3),      T(4),      T(5),  T(6),      T(9),  T(7),      T(8),  T(14),     T(15),
                      command1_, command2_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Form19::BuildMenus() {
  QMenu* file = AddMenu(QStringLiteral("File"), QStringLiteral("&File"));
  AddItem(file, QStringLiteral("Exit"), QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
          [this] { ReturnToMenu(false); });

  QMenu* edit = AddMenu(QStringLiteral("Edit"), QStringLiteral("&Edit"));
  convDat_ = AddItem(edit, QStringLiteral("ConvDat"), QStringLiteral("CONVERT To Metric Data"),
                     QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ConvDat(); });
  AddSeparator(edit, QStringLiteral("sep3"));
  delDat_ = AddItem(edit, QStringLiteral("DelDat"), QStringLiteral("DELETE This Operations Data"), {},
                    [this] { DelDat(); });
  // Deleting starts disabled. Only DelDatTest enables it, in the entry mode with all five boxes of
  // a record filled.
  delDat_->setEnabled(false);

  AddNavigateMenu({{QStringLiteral("Form1"), QStringLiteral("RightTri")},
                   {QStringLiteral("Form2"), QStringLiteral("OblTri")},
                   {QStringLiteral("Form8"), QStringLiteral("BoltC")},
                   {QStringLiteral("Form12"), QStringLiteral("Sin")},
                   {QStringLiteral("Form16"), QStringLiteral("Poly")},
                   {QStringLiteral("Form17"), QStringLiteral("Geom")},
                   {QStringLiteral("Form11"), QStringLiteral("Menu")},
                   {QStringLiteral("separator"), QStringLiteral("Sep4")}},
                  {}, QStringLiteral("Navigate"),
                  {{QStringLiteral("Form1"), QStringLiteral("&Right Triangles")},
                   {QStringLiteral("Form2"), QStringLiteral("&Oblique Triangles")},
                   {QStringLiteral("Form8"), QStringLiteral("&Bolt Circles")},
                   {QStringLiteral("Form12"), QStringLiteral("S&ine Plates")},
                   {QStringLiteral("Form16"), QStringLiteral("Poly&gons")},
                   {QStringLiteral("Form17"), QStringLiteral("Geometr&y")},
                   {QStringLiteral("Form11"), QStringLiteral("Men&u")},
                   {QStringLiteral("WinCalc"), QStringLiteral("Windows &Calculator")}});

  QMenu* units = AddMenu(QStringLiteral("Units"), QStringLiteral("&Units"));
  inchTo_ = AddItem(units, QStringLiteral("InchTo"), QStringLiteral("Enter Inch Data"),
                    QKeySequence(Qt::CTRL | Qt::Key_I), [this] { SwitchUnit(false); });
  AddSeparator(units, QStringLiteral("Sep2"));
  mmTo_ = AddItem(units, QStringLiteral("MMTo"), QStringLiteral("Enter Metric Data"),
                  QKeySequence(Qt::CTRL | Qt::Key_M), [this] { SwitchUnit(true); });
  // The two unit items are ticked by code: inch at the start, matching metric_ being false.
  // ApplyCaptions and SwitchUnit keep the tick on the active unit.
  inchTo_->setCheckable(true);
  mmTo_->setCheckable(true);
  inchTo_->setChecked(true);

  QMenu* custom = AddMenu(QStringLiteral("Custom"), QStringLiteral("&Operations"));
  dataOp_ = AddItem(custom, QStringLiteral("DataOp"), QStringLiteral("ENTER New INCH Data"),
                    QKeySequence(Qt::CTRL | Qt::Key_N), [this] { ToggleEntryMode(); });
  // Qt flips a checkable item's tick when it is triggered, and ToggleEntryMode reads the mode from
  // that tick.
  dataOp_->setCheckable(true);

  AddHelpMenu(QStringLiteral("Help"), QStringLiteral("&About"), QStringLiteral("About"));
}

void Form19::Load() {
  // The machine list holds the one machine "Mill".
  EmptyList(1);
  AddSorted(1, QStringLiteral("Mill"));
  // The machine's choice refills the lists, and so does the load below: the
  // load's own refill is the one that tells of a file that can't be read.
  quietRefill_ = true;
  ChooseFromCode(1, QStringLiteral("Mill"));
  quietRefill_ = false;
  // The title carries the chosen machine's name.
  setWindowTitle(Program().appTitle + QStringLiteral(" ") + combo_[1]->currentText() +
                 QStringLiteral(" Speeds and Feeds"));
  SetDefaultButton(command1_);
  // Conversion stays off until a calculation or a save enables it.
  convDat_->setEnabled(false);
  machFile_ = combo_[1]->currentText();
  // The machine file is created if missing. FilCmbos then reads it again, this time reporting a
  // file it can't read.
  CreateIfMissing(MachineFile(S(machFile_)));
  FilCmbos();
}

// --- Layout ------------------------------------------------------------------

void Form19::GetFormData() {
  // Each control's place and size are recorded as fractions of the designed inner size, and its
  // font as a fraction of the width. A box 96 px from the left of a 480 px-wide area gets 0.2; at
  // 960 px, UseFormData puts it at 192.
  const double w = designInner_.width();
  const double h = designInner_.height();
  ctlRatios_.clear();
  for (QWidget* c : controls_) {
    const QRect g = c->geometry();
    ctlRatios_.push_back({static_cast<float>(g.height() / h), static_cast<float>(g.width() / w),
                          static_cast<float>(g.y() / h), static_cast<float>(g.x() / w),
                          static_cast<float>(c->font().pointSizeF() / w)});
  }
  // The lists get their own ratios, without a height, since UseFormData takes their height from
  // sizeHint. Index 0 stays unused.
  for (size_t n = 1; n <= 4; ++n) {
    const QRect g = combo_[n]->geometry();
    comboRatios_[n] = {static_cast<float>(g.x() / w), static_cast<float>(g.y() / h), static_cast<float>(g.width() / w)};
  }
}

void Form19::UseFormData() {
  const double w = central_->width();
  const double h = central_->height();
  // Nothing is done at zero size, or before GetFormData has recorded one ratio per control.
  if (w <= 0 || h <= 0 || ctlRatios_.size() != controls_.size()) return;
  auto px = [](double v) { return static_cast<int>(std::lround(v)); };
  for (size_t i = 0; i < controls_.size(); ++i) {
    QWidget* c = controls_[i];
    const Ratio& r = ctlRatios_[i];
    c->setGeometry(px(w * r.left), px(h * r.top), px(w * r.width), px(h * r.height));
    QFont f = c->font();
    // The font never falls below one point, however small the window.
    f.setPointSizeF(std::max(1.0, w * r.font));
    c->setFont(f);
    if (auto* l = qobject_cast<QLabel*>(c)) l->adjustSize();  // labels size themselves to their captions
  }
  // The lists are placed by their ratios at their natural height. Each name box (Text17 for Combo2
  // up to Text19 for Combo4) takes its list's height and its width less the drop-down button,
  // never below 0, so the button shows beside it.
  for (size_t n = 1; n <= 4; ++n) {
    QComboBox* c = combo_[n];
    c->setGeometry(px(w * comboRatios_[n][0]), px(h * comboRatios_[n][1]), px(w * comboRatios_[n][2]),
                   c->sizeHint().height());
    if (n >= 2) {
      QLineEdit* overlay = T(static_cast<int>(n) + 15);
      overlay->resize(std::max(0, c->width() - TwipsToPixels(kButtonWidth)), c->height());
    }
  }
  // Boxes 1 to 16 take the machine list's height, so every row of boxes matches the lists.
  for (int n = 1; n <= 16; ++n) T(n)->resize(T(n)->width(), combo_[1]->height());
}

bool Form19::eventFilter(QObject* watched, QEvent* event) {
  // Rescales after a resize of the central widget, then passes the event on unchanged.
  if (watched == central_ && event->type() == QEvent::Resize) UseFormData();
  return CalcWindow::eventFilter(watched, event);
}

// --- Lists and overlay boxes ---------------------------------------------------

void Form19::SetText(int n, const QString& text) { T(n)->setText(text); }

void Form19::Empty(int from, int to) {
  for (int n = from; n <= to; ++n) T(n)->clear();
}

QString Form19::Choice(int n) const {
  QComboBox* c = combo_[static_cast<size_t>(n)];
  // A list with items but no choice (index -1) gives an empty text, not its first item.
  return c->currentIndex() < 0 ? QString() : c->currentText();
}

void Form19::EmptyList(int n) {
  QComboBox* c = combo_[static_cast<size_t>(n)];
  // Signals are blocked so that emptying a list does not run ComboClick.
  const QSignalBlocker block(c);
  c->clear();
}

void Form19::AddSorted(int n, const QString& text) {
  QComboBox* c = combo_[static_cast<size_t>(n)];
  const QSignalBlocker block(c);
  const bool noChoice = c->currentIndex() < 0;
  int at = 0;
  while (at < c->count() && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
  c->insertItem(at, text);
  // Inserting into an empty list makes index 0 current, so the no-choice state is put back.
  if (noChoice) c->setCurrentIndex(-1);  // an added item is not a choice
}

void Form19::AddMissing(int n, const std::vector<std::string>& names) {
  QComboBox* c = combo_[static_cast<size_t>(n)];
  for (const std::string& name : names) {
    const QString item = Q(name);
    // Only an exact, case-sensitive match counts as held, so "drill" is added beside an existing
    // "Drill".
    if (c->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) AddSorted(n, item);
  }
}

void Form19::ChooseFromCode(int n, const QString& text) {
  QComboBox* c = combo_[static_cast<size_t>(n)];
  const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i < 0) return;  // a text the list does not hold changes nothing
  {
    const QSignalBlocker block(c);
    c->setCurrentIndex(i);
  }
  ComboClick(n);
}

void Form19::ComboClick(int n) {
  // A new machine clears everything, makes sure its file exists, resets the unit captions and
  // refills the lists from that file.
  if (n == 1) {
    ClearAll();
    machFile_ = combo_[1]->currentText();
    CreateIfMissing(MachineFile(S(machFile_)));
    ChkMach();
    FilCmbos();
    combo_[1]->setToolTip(combo_[1]->currentText());
    return;
  }
  // The name box over list n is text box n + 15, and it gets the choice. Setting its text runs
  // OverlayChanged, which empties boxes 3 to 16.
  QLineEdit* overlay = T(n + 15);
  overlay->setText(Choice(n));
  combo_[static_cast<size_t>(n)]->setToolTip(overlay->toolTip());
  // A choice empties what depends on it. An operation empties the tool and material lists, their
  // name boxes and the ranges. A tool material empties the material list, its box and the ranges.
  // A material empties only the ranges, which SortItOut sets again.
  if (n == 2) {
    EmptyList(3);
    EmptyList(4);
    for (int b : {18, 19, 1, 2}) T(b)->clear();
  } else if (n == 3) {
    EmptyList(4);
    for (int b : {1, 2, 19}) T(b)->clear();
  } else {
    for (int b : {1, 2}) T(b)->clear();
  }
  // FilCmbos and SortItOut set listBusy_ while they choose items themselves, so such a pick does
  // not start a nested SortItOut. The flag is spent after one call, which is why SortItOut sets it
  // again before each choice.
  if (!listBusy_) SortItOut();
  listBusy_ = false;
  // Outside the entry mode, a material pick proposes the speed and feed from the ranges just set.
  if (n == 4 && !EntryMode()) FlTxt();
  DelDatTest();
}

void Form19::DelDatTest() {
  // This only ever enables the item. Leaving the entry mode and DelDat turn it off.
  if (!EntryMode()) return;
  for (int n : {17, 18, 19, 1, 2})
    if (T(n)->text().isEmpty()) return;
  delDat_->setEnabled(true);
}

void Form19::OverlayChanged(int n) {
  QLineEdit* box = T(n);
  // The tips carry the full name, which the box itself may show cut short.
  box->setToolTip(box->text());
  combo_[static_cast<size_t>(n - 15)]->setToolTip(box->text());
  // A changed name voids the chosen values, the power constant and the results.
  Empty(3, 16);
}

void Form19::InputChanged() {
  // Calculate writes the power constant into box 9 after the results. Without this guard, that
  // write would clear the results just written.
  if (pressWriting_) return;
  // Results shown match the inputs.
  for (int n : {10, 11, 12, 13, 16}) T(n)->clear();
}

bool Form19::ReadMachineFile(std::vector<std::string>& lines, bool report) {
  // A missing file fails without a word. Other read errors are shown only when report is set.
  const std::filesystem::path path = MachineFile(S(machFile_));
  TextFile read = ReadTextFile(path);
  if (!read.ok()) {
    if (report && read.error != FileError::Missing)
      BeepAndShow(this, Q(FileErrorMessage(read.error, path.string())), MsgIcon::Exclamation);
    return false;
  }
  // Told once: the file stays as it is until someone mends it.
  if (read.mayBeTorn && !tornTold_) {
    tornTold_ = true;
    BeepAndShow(this, Q(TornFileMessage(path.string())), MsgIcon::Exclamation);
  }
  lines = std::move(read.lines);
  return true;
}

void Form19::FilCmbos() {
  // Refills the operation list from the file for the current unit, keeping the shown operation as
  // its choice.
  listBusy_ = true;
  // Choosing the operation again runs ComboClick(2), which clears the ranges and possibly, through
  // OverlayChanged, the power constant. So these texts are kept here and put back after.
  const QString op = T(17)->text();
  const QString speed = T(1)->text();
  const QString feed = T(2)->text();
  const QString power = T(9)->text();
  EmptyList(2);
  EmptyList(3);
  EmptyList(4);
  // The shown operation goes into the list even if the file lacks it.
  AddSorted(2, op);
  ChooseFromCode(2, op);
  SetText(1, speed);
  SetText(2, feed);
  SetText(9, power);
  std::vector<std::string> lines;
  // quietRefill_ is set only by Load, around its first refill.
  if (ReadMachineFile(lines, !quietRefill_)) AddMissing(2, Operations(lines, UnitLetter(metric_)));
  listBusy_ = false;
}

void Form19::SortItOut() {
  // Rebuilds the tool and material lists. Each keeps its current choice, then the file's entries
  // for the chosen operation, and then for the chosen tool, are added. Ranges and power constant
  // are set only when all three are chosen and a record matches.
  listBusy_ = true;
  const QString tool = Choice(3);
  const QString work = Choice(4);
  EmptyList(3);
  EmptyList(4);
  if (!tool.isEmpty()) {
    // Set again because each ChooseFromCode spends the flag in ComboClick.
    listBusy_ = true;
    AddSorted(3, tool);
    ChooseFromCode(3, tool);
    if (!work.isEmpty()) {
      listBusy_ = true;
      AddSorted(4, work);
      ChooseFromCode(4, work);
    }
  }
  std::vector<std::string> lines;
  // Read without reports; an unreadable file leaves the lists holding only the kept choices.
  if (!ReadMachineFile(lines, false)) return;
  const char unit = UnitLetter(metric_);
  const std::string op = S(Choice(2));
  if (!op.empty()) AddMissing(3, ToolMaterials(lines, unit, op));
  const std::string toolChoice = S(Choice(3));
  if (!toolChoice.empty()) AddMissing(4, WorkMaterials(lines, unit, op, toolChoice));
  const std::string workChoice = S(Choice(4));
  if (workChoice.empty()) return;
  if (auto data = FindChosenData(lines, unit, op, toolChoice, workChoice)) {
    SetText(1, Q(data->speedRange));
    SetText(2, Q(data->feedRange));
    // A record without a power constant leaves box 9 as it is.
    if (data->power) SetText(9, Q(*data->power));
  }
}

// --- Commands ----------------------------------------------------------------

void Form19::ClearAll() {
  // Empties the inputs and results (3 to 16), the names and the ranges, and lays the name boxes
  // back over the lists. Outside the entry mode the name boxes stay read-only.
  Empty(3, 16);
  Empty(17, 19);
  for (int n : {17, 18, 19}) {
    T(n)->raise();
    T(n)->show();
    if (!EntryMode()) T(n)->setReadOnly(true);
  }
  Empty(1, 2);
  convDat_->setEnabled(false);
}

void Form19::ApplyCaptions() {
  // Sets the captions that change with the unit. The labels are resized to their new text, and the
  // unit items are ticked to match metric_.
  const UnitCaptions c = CaptionsFor(metric_);
  frame_[1]->setTitle(Q(c.frame1));
  frame_[4]->setTitle(Q(c.frame4));
  dataOp_->setText(Q(c.dataOp));
  label_[5]->setText(Q(c.label5));
  label_[6]->setText(Q(c.label6));
  label_[7]->setText(Q(c.label7));
  label_[8]->setText(Q(c.label8));
  label_[9]->setText(Q(c.label9));
  label_[12]->setText(Q(c.label12));
  label_[13]->setText(Q(c.label13));
  label_[17]->setText(Q(c.label17));
  label_[20]->setText(Q(c.label20));
  for (int n : {5, 6, 7, 8, 9, 12, 13, 17, 20}) label_[static_cast<size_t>(n)]->adjustSize();
  convDat_->setText(Q(c.convDat));
  inchTo_->setChecked(!metric_);
  mmTo_->setChecked(metric_);
}

void Form19::ChkMach() {
  // Resets the unit captions and unlocks the teeth count and the width of cut.
  ApplyCaptions();
  label_[10]->setEnabled(true);
  T(6)->setEnabled(true);
  T(8)->setReadOnly(false);
}

void Form19::ToggleEntryMode() {
  // Entering the mode clears everything and makes the name boxes and ranges editable. Tab then
  // goes to the name boxes, while the lists take focus only by click.
  if (EntryMode()) {
    ClearAll();
    for (int n : {17, 18, 19}) {
      T(n)->show();
      T(n)->setReadOnly(false);
      T(n)->raise();
    }
    for (int n : {1, 2}) {
      T(n)->setReadOnly(false);
      T(n)->clear();
    }
    frame_[2]->setTitle(QStringLiteral("Operations (Mode: ENTER DATA)"));
    for (int n : {2, 3, 4}) {
      combo_[static_cast<size_t>(n)]->setFocusPolicy(Qt::ClickFocus);
      T(n + 15)->setFocusPolicy(Qt::StrongFocus);
    }
    T(17)->setFocus();
    command1_->setText(QStringLiteral("Enter Data"));
  } else {
    // Leaving the mode clears and locks only the names and ranges; the lists keep click focus.
    for (int n : {17, 18, 19}) {
      T(n)->clear();
      T(n)->setReadOnly(true);
    }
    for (int n : {1, 2}) {
      T(n)->clear();
      T(n)->setReadOnly(true);
    }
    frame_[2]->setTitle(QStringLiteral("Operations (Mode: SAFE)"));
    T(3)->setFocus();
    command1_->setText(QStringLiteral("Calculate!"));
    delDat_->setEnabled(false);
  }
}

void Form19::SwitchUnit(bool metric) {
  if (metric_ == metric) {
    (metric ? mmTo_ : inchTo_)->setChecked(true);  // already ticked: nothing changes
    return;
  }
  // A real switch resets the captions, clears the boxes and refills the operations with the
  // records of the new unit.
  metric_ = metric;
  ChkMach();
  if (!converting_) ClearAll();
  converting_ = false;
  FilCmbos();
}

void Form19::FlTxt(bool keepWhereRangeEmpty) {
  // The SFM proposal is the low end of the speed range, and the feed proposal the high end of the
  // feed range. With keepWhereRangeEmpty, a box whose range is empty keeps its text, as it does
  // after a conversion.
  if (!(keepWhereRangeEmpty && T(1)->text().isEmpty())) SetText(3, Q(ProposedSpeed(S(T(1)->text()))));
  if (!(keepWhereRangeEmpty && T(2)->text().isEmpty())) SetText(4, Q(ProposedFeed(S(T(2)->text()))));
  T(5)->setFocus();
}

// Gathers every box's text and lets PressCalculate judge and compute.
void Form19::Calculate(bool fromConversion) {
  SpeedsInputs in;
  in.metric = metric_;
  in.entryMode = EntryMode();
  in.fromConversion = fromConversion;
  in.operation = S(T(17)->text());
  in.tool = S(T(18)->text());
  in.work = S(T(19)->text());
  in.speedRange = S(T(1)->text());
  in.feedRange = S(T(2)->text());
  in.speed = S(T(3)->text());
  in.feedPerTooth = S(T(4)->text());
  in.diameter = S(T(5)->text());
  in.teeth = S(T(6)->text());
  in.depth = S(T(7)->text());
  in.width = S(T(8)->text());
  in.power = S(T(9)->text());
  in.length = S(T(14)->text());
  in.cuts = S(T(15)->text());
  const SpeedsPress press = PressCalculate(in);
  if (press.message) {
    const SpeedsIcon icon = press.message->icon;
    BeepAndShow(this, Q(press.message->text),
                icon == SpeedsIcon::Question      ? MsgIcon::Question
                : icon == SpeedsIcon::Exclamation ? MsgIcon::Exclamation
                                                  : MsgIcon::Critical);
    const int box = static_cast<int>(press.message->focus);
    // Maps a SpeedsBox value, by its position, to the box to focus. Position 0 focuses nothing,
    // and 7 to 9 point at the name boxes Text17 to Text19.
    const int numbers[] = {0, 1, 2, 3, 4, 5, 6, 17, 18, 19, 9};
    if (box > 0) T(numbers[box])->setFocus();
    return;
  }
  if (const auto& r = press.results) {
    pressWriting_ = true;
    SetText(10, Q(r->rpm));
    SetText(11, Q(r->feedRate));
    SetText(12, Q(r->mrr));
    SetText(13, Q(r->time));
    if (r->powerConstant) SetText(9, Q(*r->powerConstant));
    SetText(16, Q(r->power));
    pressWriting_ = false;
  }
  // A save press leaves the enabling of conversion to SaveStep, which does it only when the save
  // worked.
  if (press.save) {
    SaveStep(press.unit);
    return;
  }
  // Conversion is allowed after any press that passed, even one with no results.
  convDat_->setEnabled(true);
}

ToolData Form19::ShownData(char unit) const {
  return {unit,
          S(T(17)->text()),
          S(T(18)->text()),
          S(T(19)->text()),
          S(T(1)->text()),
          S(T(2)->text()),
          S(T(9)->text())};
}

void Form19::SaveStep(char unit) {
  // On a failed save nothing else changes.
  const FileChange saved = SaveToolData(MachineFile(S(machFile_)), ShownData(unit));
  if (!saved.ok) {
    BeepAndShow(this, Q(saved.message), MsgIcon::Exclamation);
    return;
  }
  // When the four calculation inputs are empty, the record's five boxes are emptied and focus goes
  // back to the operation name.
  FilCmbos();
  if (T(3)->text().isEmpty() && T(4)->text().isEmpty() && T(5)->text().isEmpty() && T(6)->text().isEmpty()) {
    for (int n : {1, 2, 17, 18, 19}) T(n)->clear();
    T(17)->setFocus();
  }
  convDat_->setEnabled(true);
  // A message that comes with a successful save is shown after the refill.
  if (!saved.message.empty()) BeepAndShow(this, Q(saved.message), MsgIcon::Exclamation);
}

void Form19::ConvDat() {
  converting_ = true;
  ShownValues v;
  v.speedRange = S(T(1)->text());
  v.feedRange = S(T(2)->text());
  v.speed = S(T(3)->text());
  v.feedPerTooth = S(T(4)->text());
  v.diameter = S(T(5)->text());
  v.depth = S(T(7)->text());
  v.width = S(T(8)->text());
  v.length = S(T(14)->text());
  v.power = S(T(9)->text());
  // Converts toward the other unit; a value past its range fails the whole conversion.
  const std::optional<ShownValues> converted = ConvertData(v, !metric_);
  if (!converted) {
    // Nothing is converted, the units stay, and no calculation follows.
    BeepAndShow(this, Q(kTooLargeToConvert));
    converting_ = false;
    return;
  }
  const ShownValues& c = *converted;
  SetText(3, Q(c.speed));
  SetText(4, Q(c.feedPerTooth));
  SetText(5, Q(c.diameter));
  SetText(7, Q(c.depth));
  SetText(8, Q(c.width));
  SetText(14, Q(c.length));
  SetText(9, Q(c.power));
  // The unit flips only after the values are written, and the ranges are written after the new
  // captions.
  metric_ = !metric_;
  ApplyCaptions();
  SetText(1, Q(c.speedRange));
  SetText(2, Q(c.feedRange));
  // FlTxt proposes from the converted ranges, keeping a converted value where its range is empty.
  // Calculate(true) then recomputes without the entry checks or a save.
  FlTxt(true);
  Calculate(true);
  converting_ = false;
}

void Form19::DelDat() {
  const char unit = UnitLetter(metric_);
  // Asks first, with No as the default answer.
  if (ShowMessage(this, QStringLiteral("Delete This Operations Data?"), MsgIcon::Question, MsgButtons::YesNo, kAppName,
                  MsgAnswer::No) != MsgAnswer::Yes)
    return;
  const FileChange deleted = DeleteToolData(MachineFile(S(machFile_)), ShownData(unit));
  if (!deleted.ok) {
    BeepAndShow(this, Q(deleted.message), MsgIcon::Exclamation);
    return;
  }
  // On success, the record's boxes are emptied and the lists are reread.
  for (int n : {1, 2, 17, 18, 19}) T(n)->clear();
  FilCmbos();
  delDat_->setEnabled(false);
  if (!deleted.message.empty()) BeepAndShow(this, Q(deleted.message), MsgIcon::Exclamation);
}

void RegisterSpeedsFeedsWindows() {
  // Registers a factory that makes a new window under the name "Form19".
  Windows::Instance().Register(QStringLiteral("Form19"), [] { return new Form19; });
}

}  // namespace corvalen
