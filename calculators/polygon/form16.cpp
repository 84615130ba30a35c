#include "calculators/polygon/form16.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "calculators/polygon/polygon_file.h"
#include "shell/conventions/checked_math.h"
#include "shell/conventions/number_text.h"
#include "shell/platform/key_filter.h"
#include "shell/platform/messages.h"
#include "shell/platform/picture_box.h"
#include "shell/platform/text_conversion.h"
#include "shell/platform/twips.h"
#include "shell/value_boxes.h"

namespace corvalen {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

const QString kNotCompleted = QStringLiteral("The Form Has Not Been Completed!");

// The number of sides a text of the list gives: its leading number.
double CountOf(const QString& text) { return LeadingNumber(S(text)); }

}  // namespace

Form16::Form16() : CalcWindow(QStringLiteral("Form16"), QStringLiteral("Solutions To Polygons")) {
  BuildControls();
  BuildMenus();
  FixSize(8325, 4410);
  SizePanes();
  PlaceWindow(this);

  for (int n = 3; n <= kMostPolygonSides; ++n) combo1_->addItem(QString::number(n));
  combo1_->setCurrentIndex(combo1_->findText(QStringLiteral("6")));
  // Each selection runs its option's handler, which with the dimension box
  // still empty only redraws.
  option1_->setChecked(true);
  option2_->setEnabled(false);
  option4_->setChecked(true);
  DrawPolygon();
  HidePanes();
  SetDefaultButton(command1_);
}

// --- Building -------------------------------------------------------------------

void Form16::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  QFont regular(QStringLiteral("MS Sans Serif"));
  regular.setPointSizeF(8.25);
  central->setFont(regular);

  auto frame = [central](const char* name, const QString& caption, double l, double t, double w, double h) {
    auto* f = new QGroupBox(caption, central);
    f->setObjectName(QString::fromLatin1(name));
    PlaceTwips(f, l, t, w, h);
    return f;
  };
  frame1_ = frame("Frame1", QStringLiteral("Sides In Polygon"), 240, 240, 1452, 1212);
  frame4_ = frame("Frame4", QStringLiteral("Polygon"), 1920, 240, 2052, 1212);
  frame3_ = frame("Frame3", QStringLiteral("Polygon Dimension"), 240, 1800, 3732, 2292);
  // The frame of the count shows its whole caption; the frame beside it
  // moves over where it must.
  frame1_->resize(std::max(frame1_->width(), frame1_->minimumSizeHint().width()),
                  frame1_->height());
  frame4_->move(std::max(frame4_->x(), frame1_->x() + frame1_->width() + TwipsToPixels(228)), frame4_->y());

  combo1_ = new QComboBox(frame1_);
  combo1_->setObjectName(QStringLiteral("Combo1"));
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  combo1_->setCompleter(nullptr);  // the typed count stays as typed
  combo1_->setMaxVisibleItems(12);
  PlaceTwips(combo1_, 240, 600, 972, 288);
  // A count above the most sides is refused as it comes (SidesChanged): a
  // drag that brings one leaves it with its source.
  KeyFilterOptions sidesKeys;
  sidesKeys.keeps = [](const QString& count) { return CountOf(count) <= kMostPolygonSides; };
  InstallKeyRule(combo1_, kDigitKeys, sidesKeys);
  // A count typed and left is not a pick from the list: the list would
  // otherwise take it as one when the focus leaves it.
  disconnect(combo1_->lineEdit(), &QLineEdit::editingFinished, combo1_, nullptr);
  connect(combo1_->lineEdit(), &QLineEdit::textEdited, this, [this] { SidesChanged(); });
  connect(combo1_, &QComboBox::activated, this, [this] { SidesPicked(); });

  auto option = [this](QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
                       double h) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(QString::fromLatin1(name));
    PlaceTwips(o, l, t, w, h);
    // Selected by a click or by code: the option's handler runs.
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) OptionClicked();
    });
    return o;
  };
  // The result options stand 252 high, as the others do: 192 cuts their
  // captions in this font.
  option4_ = option(frame4_, "Option4", QStringLiteral("Inscribed"), 360, 480, 1560, 252);
  option5_ = option(frame4_, "Option5", QStringLiteral("Circumscribed"), 360, 840, 1560, 252);
  option1_ = option(frame3_, "Option1", QStringLiteral("Across Flats"), 240, 480, 1332, 252);
  option3_ = option(frame3_, "Option3", QStringLiteral("Across 1 Flat"), 1680, 480, 1452, 252);
  option2_ = option(frame3_, "Option2", QStringLiteral("Across 1 Flat and 1 Sharp Corner"), 240, 960, 3012, 252);

  label2_ = new QLabel(QStringLiteral("Print Dimension:"), frame3_);
  label2_->setObjectName(QStringLiteral("Label2"));
  PlaceTwips(label2_, 240, 1560, 1212, 252);

  text1_ = new QLineEdit(frame3_);
  text1_->setObjectName(QStringLiteral("Text1"));
  PlaceTwips(text1_, 1680, 1560, 612, 288);
  WatchBox(text1_, true);
  InstallKeyRule(text1_, kDecimalKeys, {MsgIcon::None, {}});
  connect(text1_, &QLineEdit::textChanged, this, [this] { DimensionChanged(); });

  command1_ = new QPushButton(QStringLiteral("&Calculate!"), frame3_);
  command1_->setObjectName(QStringLiteral("Command1"));
  PlaceTwips(command1_, 2520, 1560, 1092, 372);
  connect(command1_, &QPushButton::clicked, this, [this] { Calculate(); });

  const Figure figure = AddFigure(central, 4320, 360, 3732, 3732);
  picture1_ = figure.picture1;
  picture2_ = figure.picture2;

  text2_ = AddValueBox(picture1_, QStringLiteral("Text2"), 1500, 1740, 732, Qt::AlignHCenter);
  WatchBox(text2_, false);

  // Sized to their texts, which are empty for now.
  label3_ = AddFigureLabel(picture1_, QStringLiteral("Label3"), 120, 60, 0, 0, 13.5, true, true);
  label1_ = AddFigureLabel(picture1_, QStringLiteral("Label1"), 120, 380, 0, 0, 10.5, false, true);

  QWidget* order[] = {combo1_, option4_, option5_, option1_, option3_, option2_, text1_, command1_, text2_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  statusBar()->setFont(regular);
  for (size_t i = 0; i < panes_.size(); ++i)
    panes_[i] = AddStatusPane(static_cast<int>(i) + 1, QString(), i + 1 == panes_.size());
}

void Form16::SizePanes() {
  // The window is wide enough for the three panes with values of five whole
  // digits in millimetres.
  PolygonSolution widest;
  widest.area = widest.perimeter = widest.side = 99999.99999;
  UnitsState millimeters;
  millimeters.ConvertedToMillimeters();
  const auto texts = PolygonPaneTexts(widest, UnitSuffix(millimeters, UnitSuffixStyle::Padded));
  MakeRoomForFormulas(panes_[2], {Q(texts[2])}, {panes_[0], panes_[1]}, {Q(texts[0]), Q(texts[1])});
  // Each pane is as wide as its text; where longer texts leave too little
  // room, each gives way and shows "…", its tool tip the whole text.
  for (QLabel* pane : panes_) {
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + 2 * pane->frameWidth());
  }
}

void Form16::BuildMenus() {
  AddFileMenu({.menu = QStringLiteral("File"),
               .open = QStringLiteral("OpenFile"),
               .saveAs = QStringLiteral("SaveFileAs"),
               .breakAfterSave = QStringLiteral("Space1"),
               .print = QString(),
               .breakBeforeExit = QStringLiteral("Space")},
              [this] { OpenFile(); }, [this] { SaveFile(); },
              {{QStringLiteral("Print"), QStringLiteral("Print Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
                [this] { PrintWindowCommand(!text2_->text().isEmpty()); }}},
              {QStringLiteral("ExitPgm"), QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
               [this] { ReturnToMenu(false); }});
  AddEditMenu(QString());
  AddNavigateMenu({{QStringLiteral("Form1"), QStringLiteral("RIght")},
                   {QStringLiteral("Form2"), QStringLiteral("Oblique")},
                   {QStringLiteral("Form8"), QStringLiteral("Bolt")},
                   {QStringLiteral("Form12"), QStringLiteral("Sine")},
                   {QStringLiteral("separator"), QStringLiteral("Space3")}},
                  {});
  AddUnitsMenu([this] { ConvertUnits(true); }, [this] { ConvertUnits(false); },
               {.menu = QStringLiteral("Units"),
                .inches = QStringLiteral("Inch2"),
                .toMillimeters = QStringLiteral("Inch2MM"),
                .separator = QStringLiteral("Space2"),
                .millimeters = QStringLiteral("Mill2"),
                .toInches = QStringLiteral("MM2Inch")});
  AddHelpMenu(QStringLiteral("Help"), QStringLiteral("About"), QStringLiteral("About"));
}

// --- The outline and the dimension options -------------------------------------

double Form16::Count() const { return CountOf(combo1_->currentText()); }

DimensionOptions Form16::Options() const {
  return {option1_->isChecked(), option2_->isChecked(), option3_->isChecked(), option1_->isEnabled(),
          option2_->isEnabled()};
}

void Form16::DrawPolygon() {
  const double count = Count();
  if (count <= 2) {
    picture1_->Cls();
    return;
  }
  const DimensionOptions next = ApplyCountRule(Options(), PolygonCountIsOdd(count));
  // Selecting an option runs its handler, which draws the outline too.
  if (next.flatAndCorner) option2_->setChecked(true);
  if (next.acrossFlats) option1_->setChecked(true);
  option1_->setEnabled(next.acrossFlatsEnabled);
  option2_->setEnabled(next.flatAndCornerEnabled);

  picture1_->Cls();
  if (!option1_->isChecked() && !option2_->isChecked() && !option3_->isChecked()) return;
  const std::vector<TwipPoint> outline = PolygonOutline(PolygonCornerCount(count));
  if (outline.empty()) return;
  picture1_->currentX = outline.front().x;
  picture1_->currentY = outline.front().y;
  for (size_t k = 1; k < outline.size(); ++k) picture1_->LineTo(outline[k].x, outline[k].y, kBlue);
}

// --- The calculation ---------------------------------------------------------------

void Form16::Calculate() {
  const double count = Count();
  if (!(count > 2)) {
    BeepAndShow(this, QStringLiteral("The Number of Sides Must Be Greater Than 2!"));
    text1_->clear();
    text2_->clear();
    ClearLabels();
    units_.EnableParents();
    ShowUnits(units_);
    SetSidesText(QStringLiteral("6"));
    combo1_->setFocus();
    combo1_->lineEdit()->selectAll();
    return;
  }

  ShowFileCaption();

  // The count is kept as its number: typed as "008" it shows, and is saved,
  // as "8".
  const QString sides = Q(SidesText(S(combo1_->currentText())));
  if (sides != combo1_->currentText()) {
    combo1_->setEditText(sides);
    if (const int item = combo1_->findText(sides); item >= 0) combo1_->setCurrentIndex(item);
  }

  // A dimension that holds no number is as good as none.
  const std::string dimension = S(text1_->text());
  if (!HasLeadingNumber(dimension)) {
    BeepAndShow(this, kNotCompleted);
    text1_->setFocus();
    return;
  }
  const double d = LeadingNumber(dimension);
  if (d < 0) {
    BeepAndShow(this, QStringLiteral("Dimension Must Be Greater Than Zero"));
    text1_->setFocus();
    return;
  }

  const PolygonSolution solution = SolvePolygon({count, d, Options(), option4_->isChecked(), option5_->isChecked()});
  if (solution.overflow) {
    BeepAndShow(this, Q(NotValidMessage(kPolygonSolving)), MsgIcon::Exclamation);
    // The dimension stays for the user to mend; nothing of a result shows.
    DrawPolygon();
    text2_->clear();
    HidePanes();
    text1_->setFocus();
    return;
  }
  if (!solution.result.empty()) text2_->setText(Q(solution.result));
  if (solution.figure) DrawResultFigure(*solution.figure);

  const auto texts = PolygonPaneTexts(solution, UnitSuffix(units_, UnitSuffixStyle::Padded));
  for (size_t i = 0; i < panes_.size(); ++i) {
    panes_[i]->setText(Q(texts[i]));
    panes_[i]->setToolTip(Q(texts[i]));
    panes_[i]->show();
  }
  text2_->setFocus();
}

void Form16::DrawResultFigure(const PolygonFigure& figure) {
  picture1_->Circle(kPolygonCentre, kPolygonCentre, figure.radius, kBlack);
  for (const TwipSegment& line : figure.lines) picture1_->Line(line.from.x, line.from.y, line.to.x, line.to.y, kRed);
}

// --- The handlers of the controls ------------------------------------------------------

void Form16::SetSidesText(const QString& text) {
  if (combo1_->currentText() == text) return;
  combo1_->setEditText(text);
  SidesChanged();
}

void Form16::SidesChanged() {
  // The list's choice follows the text, so that the arrow keys and the wheel
  // go on from the count shown.
  const int item = combo1_->findText(combo1_->currentText());
  if (item >= 0) combo1_->setCurrentIndex(item);
  if (Count() > kMostPolygonSides) {
    BeepAndShow(this, QStringLiteral("Can Not Exceed 36 Sides!"));
    SetSidesText(QStringLiteral("6"));
    combo1_->setFocus();
    return;
  }
  NewCount();
  HidePanes();
}

void Form16::SidesPicked() {
  NewCount();
  text1_->setFocus();
}

void Form16::NewCount() {
  DrawPolygon();
  text1_->clear();
  text2_->clear();
  ClearLabels();
  units_.EnableParents();
  ShowUnits(units_);
}

void Form16::OptionClicked() {
  text2_->clear();
  DrawPolygon();
  label1_->clear();
  if (!text1_->text().isEmpty()) command1_->click();
}

void Form16::DimensionChanged() {
  DrawPolygon();
  text2_->clear();
  ClearLabels();
  units_.Reset();
  ShowUnits(units_);
  HidePanes();
}

void Form16::ClearLabels() {
  label3_->clear();
  label1_->clear();
}

void Form16::HidePanes() {
  for (QLabel* pane : panes_) pane->hide();
}

// --- Files --------------------------------------------------------------------------

void Form16::SaveFile() {
  SaveInputFile(!text2_->text().isEmpty(), kPolygonFileFilter,
                PolygonFileLines({S(combo1_->currentText()), option4_->isChecked(), option5_->isChecked(),
                                  option1_->isChecked(), option3_->isChecked(), option2_->isChecked(),
                                  S(text1_->text())}),
                MsgIcon::None);
}

void Form16::OpenFile() {
  const auto file = OpenInputFile(kPolygonFileFilter, kPolygonFileLines, PolygonSidesLineValid, PolygonGroupValid);
  if (!file) return;
  // Each line goes through the control's own handling, in file order. The
  // option lines: Inscribed, Circumscribed, Across Flats, Across 1 Flat,
  // Across 1 Flat and 1 Sharp Corner; selecting one deselects the others of
  // its group.
  QRadioButton* const options[] = {option4_, option5_, option1_, option3_, option2_};
  file->read.ForEachLine([&](size_t place, const std::string& line) {
    if (place == 0) {
      SetSidesText(Q(line).trimmed());
    } else if (place <= 5) {
      if (TruthValue(line).value_or(false)) options[place - 1]->setChecked(true);
    } else {
      text1_->setText(Q(line));
    }
  });
  command1_->click();
}

// --- Units ------------------------------------------------------------------------------

void Form16::ConvertUnits(bool toMillimeters) {
  if (text1_->text().isEmpty()) {
    BeepAndShow(this, kNotCompleted);
    return;
  }
  // The same conversion again only beeps.
  const bool again = toMillimeters ? units_.inMillimeters : units_.inInches;
  if (ConvertLengths(units_, toMillimeters, {text1_}) && !again) command1_->click();
}

void RegisterPolygonWindows() {
  Windows::Instance().Register(QStringLiteral("Form16"), [] { return new Form16; });
}

}  // namespace corvalen
