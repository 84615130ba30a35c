#include "value_boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "shell/platform/twips.h"
#include "shell/platform/whole_control.h"

namespace corvalen {
namespace {

// The property that tells a control shows "…" in place of the end of its text.
constexpr char kEllipsisProperty[] = "corvalenShowsEllipsis";
// The properties that tell a box shows its start when written, and a label
// is cut with "…".
constexpr char kShowsStartProperty[] = "corvalenShowsStart";
constexpr char kElidesProperty[] = "corvalenElides";

// What QLineEdit keeps free on each side of its text.
constexpr int kLineEditTextMargin = 2;

// Room kept between a widened box and its neighbours.
constexpr int kNeighbourGap = 2;

QStyleOptionFrame LineEditOption(const QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->contentsRect();
  option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  return option;
}

// The rectangle a line edit draws its text in.
QRect TextRect(const QLineEdit* box) {
  const QStyleOptionFrame option = LineEditOption(box);
  QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  r = r.marginsRemoved(box->textMargins());
  return r.adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
}

// The width a text needs in a line edit: its advance and the pixel the
// line edit keeps for its cursor.
int NeededTextWidth(const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text) + 1; }

// Paints a box as it is drawn, its text cut with "…" at the end.
void PaintCut(QLineEdit* box) {
  QPainter painter(box);
  const QStyleOptionFrame option = LineEditOption(box);
  box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, box);
  const QRect r = TextRect(box);
  const QPalette::ColorGroup group = box->isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(box->palette().color(group, QPalette::Text));
  painter.setFont(box->font());
  const Qt::Alignment horizontal = box->alignment() & Qt::AlignHorizontal_Mask;
  painter.drawText(r, static_cast<int>(horizontal | Qt::AlignVCenter),
                   box->fontMetrics().elidedText(box->text(), Qt::ElideRight, r.width()));
}

// Shows a box's text from its first character whenever the program writes
// it. A write from code leaves the box unmodified (typing, undo steps and
// the user's own pastes modify it); a write of the text it already holds
// moves only the cursor, while the box has no focus. A box whose whole text
// is selected keeps its selection, with the cursor at its start, where the
// text is too long for the box. What the user typed shows from its start
// too once he leaves the box for another control.
class StartShower : public QObject {
 public:
  explicit StartShower(QLineEdit* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] {
      if (!box_->isModified() && !box_->hasSelectedText()) Home();
    });
    connect(box, &QLineEdit::cursorPositionChanged, this, [this] {
      if (box_->isModified()) return;
      if (box_->hasSelectedText()) {
        const qsizetype length = box_->text().size();
        if (box_->selectedText().size() == length && box_->cursorPosition() == length &&
            NeededTextWidth(box_, box_->text()) > TextRect(box_).width())
          box_->setSelection(static_cast<int>(length), -static_cast<int>(length));
      } else if (!box_->hasFocus()) {
        Home();
      }
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && IsWhole(watched, box_)) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) Home();
    }
    return false;
  }

 private:
  void Home() {
    if (box_->cursorPosition() != 0) box_->setCursorPosition(0);
  }
  QLineEdit* box_;
};

// Keeps a result box's text whole: widened where there is room, an ellipsis
// and the whole text as tool tip where there is not.
class WholeTextKeeper : public QObject {
 public:
  WholeTextKeeper(QLineEdit* box, BoxAnchor anchor)
      : QObject(box), box_(box), anchor_(anchor), designed_(box->geometry()), placed_(designed_) {
    connect(box, &QLineEdit::textChanged, this, [this] { Refit(); });
    box->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsWhole(watched, box_)) return false;
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        // A layout placed the box: its place counts once the layout is done.
        if (!placing_ && box_->geometry() != placed_) RefitLater();
        break;
      case QEvent::Show:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::ParentChange:
        RefitLater();
        break;
      case QEvent::Paint:
        if (elided_) {
          PaintElided();
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void RefitLater() {
    if (refitPending_) return;
    refitPending_ = true;
    QTimer::singleShot(0, this, [this] {
      refitPending_ = false;
      Refit();
    });
  }

  // The free room of the box's row in its parent: from the nearest control
  // on its left to the nearest on its right (controls lying over the box's
  // designed place were there by design and do not count).
  std::pair<int, int> FreeRoom() const {
    QWidget* parent = box_->parentWidget();
    if (!parent) return {designed_.left(), designed_.right()};
    QRect bound = parent->contentsRect();
    if (parent->inherits("QGroupBox")) {
      const int frame = parent->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, parent);
      bound.adjust(frame, 0, -frame, 0);
    }
    int lo = bound.left();
    int hi = bound.right();
    for (QObject* child : parent->children()) {
      auto* other = qobject_cast<QWidget*>(child);
      if (!other || other == box_ || other->isWindow() || !other->isVisibleTo(parent)) continue;
      const QRect g = other->geometry();
      if (g.bottom() < designed_.top() || g.top() > designed_.bottom()) continue;  // another row
      if (g.intersects(designed_)) continue;
      if (g.right() < designed_.left()) lo = std::max(lo, g.right() + 1 + kNeighbourGap);
      if (g.left() > designed_.right()) hi = std::min(hi, g.left() - 1 - kNeighbourGap);
    }
    return {std::min(lo, designed_.left()), std::max(hi, designed_.right())};
  }

  void Refit() {
    // A layout that moved or resized the box gave it its new designed place.
    if (box_->geometry() != placed_) designed_ = box_->geometry();
    const QString text = box_->text();
    const int chrome = box_->width() - TextRoom(box_);
    const int need = NeededTextWidth(box_, text) + chrome;
    QRect target = designed_;
    bool elided = false;
    if (need > designed_.width()) {
      const auto [lo, hi] = FreeRoom();
      const int width = std::min(need, hi - lo + 1);
      int left = designed_.left();
      if (anchor_ == BoxAnchor::Centre) left = designed_.center().x() - width / 2;
      if (anchor_ == BoxAnchor::Right) left = designed_.right() + 1 - width;
      left = std::clamp(left, lo, std::max(lo, hi + 1 - width));
      target = QRect(left, designed_.top(), width, designed_.height());
      elided = need > width;
    }
    placing_ = true;
    placed_ = target;
    if (box_->geometry() != target) box_->setGeometry(target);
    placing_ = false;
    SetElided(elided, text);
  }

  void SetElided(bool elided, const QString& text) {
    if (elided) {
      if (!tipIsOurs_) ownTip_ = box_->toolTip();
      tipIsOurs_ = true;
      box_->setToolTip(text);
    } else if (tipIsOurs_) {
      tipIsOurs_ = false;
      box_->setToolTip(ownTip_);
    }
    elided_ = elided;
    box_->setProperty(kEllipsisProperty, elided);
    box_->update();
  }

  void PaintElided() { PaintCut(box_); }

  QLineEdit* box_;
  BoxAnchor anchor_;
  QRect designed_;
  QRect placed_;
  bool placing_ = false;
  bool refitPending_ = false;
  bool elided_ = false;
  bool tipIsOurs_ = false;
  QString ownTip_;
};

// The rectangle a label draws its text in: its contents less its margin or
// indent on each side.
QRect TextRect(const QLabel* label) {
  const int inset = std::max(label->margin(), label->indent() > 0 ? label->indent() : 0);
  return label->contentsRect().adjusted(inset, 0, -inset, 0);
}

// Paints a label too narrow for its text with "…" at the end, and shows the
// whole text as its tool tip.
class LabelElider : public QObject {
 public:
  explicit LabelElider(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

  static bool Cut(const QLabel* label) {
    return !label->wordWrap() && label->fontMetrics().horizontalAdvance(label->text()) > TextRect(label).width();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsWhole(watched, label_)) return false;
    if (event->type() == QEvent::ToolTip && Cut(label_) && label_->toolTip().isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), label_->text(), label_);
      return true;
    }
    if (event->type() != QEvent::Paint || !Cut(label_)) return false;
    // The frame as the label draws it, then the text cut with "…".
    QPainter painter(label_);
    QStyleOptionFrame option;
    option.initFrom(label_);
    option.rect = label_->frameRect();
    option.frameShape = QFrame::Shape(label_->frameShape());
    option.lineWidth = label_->lineWidth();
    option.midLineWidth = label_->midLineWidth();
    if (label_->frameShadow() == QFrame::Sunken) option.state |= QStyle::State_Sunken;
    if (label_->frameShadow() == QFrame::Raised) option.state |= QStyle::State_Raised;
    label_->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, label_);
    const QRect r = TextRect(label_);
    painter.setPen(
        label_->palette().color(label_->isEnabled() ? QPalette::Active : QPalette::Disabled, label_->foregroundRole()));
    painter.setFont(label_->font());
    const Qt::Alignment vertical = label_->alignment() & Qt::AlignVertical_Mask;
    painter.drawText(r, static_cast<int>(Qt::AlignLeft | vertical),
                     label_->fontMetrics().elidedText(label_->text(), Qt::ElideRight, r.width()));
    return true;
  }

 private:
  QLabel* label_;
};

// The width a closed list gives the text of its item: its edit field less
// the room of the item's icon and the pixel kept on each side.
int ListTextRoom(const QStyleOptionComboBox& option, const QWidget* list) {
  const QStyle* style = list ? list->style() : QApplication::style();
  int room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width() - 2;
  if (!option.currentIcon.isNull()) room -= option.iconSize.width() + 4;
  return room;
}

QStyleOptionComboBox ListOption(const QComboBox* list) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  option.frame = list->hasFrame();
  option.subControls = QStyle::SC_All;
  option.currentText = list->currentText();
  option.currentIcon = list->itemIcon(list->currentIndex());
  option.iconSize = list->iconSize();
  return option;
}

// A box too narrow for its text, while the user is not in it: "…" at the end
// of its text, and the whole text as its tool tip where it has none of its
// own.
class BoxElider : public QObject {
 public:
  explicit BoxElider(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

  static bool Cut(const QLineEdit* box) {
    return !box->hasFocus() && NeededTextWidth(box, box->text()) > TextRect(box).width();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsWhole(watched, box_) || !Cut(box_)) return false;
    if (event->type() == QEvent::ToolTip && box_->toolTip().isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), box_->text(), box_);
      return true;
    }
    if (event->type() != QEvent::Paint) return false;
    PaintCut(box_);
    return true;
  }

 private:
  QLineEdit* box_;
};

// A closed list too narrow for its item draws it with "…" at the end.
class ListItemStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || !list || list->editable) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionComboBox cut = *list;
    cut.currentText = list->fontMetrics.elidedText(list->currentText, Qt::ElideRight, ListTextRoom(*list, widget));
    QProxyStyle::drawControl(element, &cut, painter, widget);
  }
};

// The property that tells a list draws its item through ListItemStyle.
constexpr char kListItemRuleProperty[] = "corvalenListItemRule";

// Every closed list of the program: an item too wide for the list shows its
// start and "…", and its whole text as the list's tool tip (where the
// program gives the list no tip of its own). The open list shows it whole.
class ListItemRule : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::ToolTip) return false;
    auto* list = qobject_cast<QComboBox*>(watched);
    if (!list || list->isEditable()) return false;
    if (event->type() == QEvent::Show) {
      if (!list->property(kListItemRuleProperty).toBool()) {
        list->setProperty(kListItemRuleProperty, true);
        list->setStyle(Style());
      }
      return false;
    }
    if (!ListItemCut(list) || !list->toolTip().isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), list->currentText(), list);
    return true;
  }

 private:
  static QStyle* Style() {
    static QPointer<ListItemStyle> style;
    if (!style) {
      style = new ListItemStyle(QStyleFactory::create(QApplication::style()->name()));
      style->setParent(qApp);
    }
    return style;
  }
};

BoxAnchor AnchorOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return BoxAnchor::Centre;
  if (alignment & Qt::AlignRight) return BoxAnchor::Right;
  return BoxAnchor::Left;
}

}  // namespace

QLineEdit* AddValueBox(QWidget* figure, const QString& name, double left, double top, double width,
                       Qt::Alignment alignment) {
  auto* box = new QLineEdit(figure);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setAlignment(alignment | Qt::AlignVCenter);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, Qt::white);
  box->setPalette(pal);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(8.25);
  box->setFont(f);
  box->setMouseTracking(true);
  box->setTextMargins(0, 0, 0, 0);
  box->setContentsMargins(0, 0, 0, 0);
  PlaceTwips(box, left, top, width, 288);
  KeepTextWhole(box, AnchorOf(alignment));
  return box;
}

QLabel* AddFigureLabel(QWidget* figure, const QString& name, double left, double top, double width, double height,
                       double points, bool underline, bool whiteBack) {
  auto* label = new QLabel(figure);
  label->setObjectName(name);
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSizeF(points);
  f.setBold(true);
  f.setUnderline(underline);
  label->setFont(f);
  if (whiteBack) {
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
  } else {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  PlaceTwips(label, left, top, width, height);
  return label;
}

void ShowValue(QLineEdit* box, const QString& text, bool given) {
  QFont f = box->font();
  f.setBold(given);
  box->setFont(f);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Text, given ? QColor(255, 0, 0) : QColor(0, 0, 0));
  box->setPalette(pal);
  box->setText(text);
  box->setCursorPosition(0);
}

void ShowStartWhenWritten(QLineEdit* box) {
  if (box->property(kShowsStartProperty).toBool()) return;
  box->setProperty(kShowsStartProperty, true);
  new StartShower(box);
}

void KeepTextWhole(QLineEdit* box, BoxAnchor anchor) {
  ShowStartWhenWritten(box);
  new WholeTextKeeper(box, anchor);
}

void ElideWhenCut(QLineEdit* box) {
  if (box->property(kElidesProperty).toBool()) return;
  box->setProperty(kElidesProperty, true);
  ShowStartWhenWritten(box);
  new BoxElider(box);
}

void ElideWhenCut(QLabel* label) {
  if (label->property(kElidesProperty).toBool()) return;
  label->setProperty(kElidesProperty, true);
  new LabelElider(label);
}

bool ListItemCut(const QComboBox* list) {
  if (list->isEditable()) return false;
  const QStyleOptionComboBox option = ListOption(list);
  return option.fontMetrics.horizontalAdvance(option.currentText) > ListTextRoom(option, list);
}

void InstallListItemRule() {
  static ListItemRule* rule = nullptr;
  if (rule) return;
  rule = new ListItemRule;
  qApp->installEventFilter(rule);
}

bool ShowsEllipsis(const QWidget* control) {
  if (auto* list = qobject_cast<const QComboBox*>(control)) return ListItemCut(list);
  if (auto* box = qobject_cast<const QLineEdit*>(control); box && box->property(kElidesProperty).toBool())
    return BoxElider::Cut(box);
  if (auto* label = qobject_cast<const QLabel*>(control))
    return label->property(kElidesProperty).toBool() && LabelElider::Cut(label);
  return control->property(kEllipsisProperty).toBool();
}

int TextRoom(const QLineEdit* box) { return TextRect(box).width(); }

int TextRoom(const QLabel* label) { return TextRect(label).width(); }

}  // namespace corvalen
