#include "customize_toolbar.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

#include "shell/files/text_file.h"
#include "shell/platform/system.h"
#include "shell/platform/text_conversion.h"

namespace corvalen {
namespace {

// The row chosen in a list, -1 for none.
int ChosenRow(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? -1 : list->row(chosen.first());
}

// Chooses an entry after a change, quietly: the buttons are set once the
// change is done (CustomizeToolbarDialog::Changed).
void Choose(QListWidget* list, int row) {
  if (row < 0 || list->count() == 0) return;
  const QSignalBlocker quiet(list);
  list->setCurrentRow(std::min(row, list->count() - 1), QItemSelectionModel::ClearAndSelect);
}

QString KeyOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }

// The entry that looks chosen in a list is the one chosen: the current entry
// (which a list that gets the focus sets by itself) is selected, and a list
// whose choice was taken away (by a Ctrl+click) has no current entry.
void ChooseWhatLooksChosen(QListWidget* list) {
  QObject::connect(list, &QListWidget::currentItemChanged, list, [list](QListWidgetItem* item) {
    if (item && !item->isSelected()) list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
  });
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
    if (list->selectedItems().isEmpty() && list->currentItem()) list->setCurrentItem(nullptr);
  });
}

// Places the dialog below the toolbar, where each change shows, or above it
// where the screen has no room below; where there is room for neither, at
// the screen's edge away from it. Always inside the screen's area for
// windows, by the dialog's frame (until it is shown, one like the window's).
void PlaceBy(QWidget* dialog, const QWidget* bar) {
  const QRect at(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  const QRect area = WindowArea(bar);
  const QWidget* framed = dialog->isVisible() ? dialog : bar->window();
  const QRect outer = framed->frameGeometry(), inner = framed->geometry();
  const QSize size = dialog->size().grownBy(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                     outer.right() - inner.right(), outer.bottom() - inner.bottom()));
  const int x = std::max(area.left(), std::min(at.center().x() - size.width() / 2, area.right() + 1 - size.width()));
  const int roomBelow = area.bottom() - at.bottom();
  const int roomAbove = at.top() - area.top();
  int y = at.bottom() + 1;
  if (size.height() > roomBelow) {
    if (size.height() <= roomAbove)
      y = at.top() - size.height();
    else
      y = roomBelow >= roomAbove ? area.bottom() + 1 - size.height() : area.top();
  }
  dialog->move(x, std::max(area.top(), y));
}

// Places the dialog again each time it grows or shrinks (by the line that
// tells of an arrangement not kept), as when it opened: a dialog grown where
// it stood could run past the screen's edge or over the toolbar, and one
// shrunk may have room below the toolbar again.
class KeepsPlaced : public QObject {
 public:
  KeepsPlaced(QWidget* dialog, const QWidget* bar) : QObject(dialog), dialog_(dialog), bar_(bar) {
    dialog->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_ && event->type() == QEvent::Resize && dialog_->isVisible()) PlaceBy(dialog_, bar_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* dialog_;
  const QWidget* bar_;
};

}  // namespace

// --- The dialog ------------------------------------------------------------------

CustomizeToolbarDialog::CustomizeToolbarDialog(std::vector<ToolbarButtonEntry> buttons, ToolbarArrangement created,
                                               ToolbarArrangement current, QSize iconSize,
                                               std::function<QString(const ToolbarArrangement&)> apply, QWidget* parent)
    : QDialog(parent),
      buttons_(std::move(buttons)),
      created_(std::move(created)),
      arrangement_(std::move(current)),
      iconSize_(iconSize),
      apply_(std::move(apply)) {
  setObjectName(QStringLiteral("CustomizeToolbar"));
  // A close button only; closing only closes, every change having been made.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setWindowTitle(QStringLiteral("Customize Toolbar"));
  for (const ToolbarButtonEntry& b : buttons_) keys_.push_back(S(b.key));

  available_ = new QListWidget(this);
  available_->setObjectName(QStringLiteral("Available"));
  current_ = new QListWidget(this);
  current_->setObjectName(QStringLiteral("Current"));
  auto* availableLabel = new QLabel(QStringLiteral("A&vailable toolbar buttons:"), this);
  availableLabel->setBuddy(available_);
  auto* currentLabel = new QLabel(QStringLiteral("Curren&t toolbar buttons:"), this);
  currentLabel->setBuddy(current_);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  add_ = button("Add", QStringLiteral("&Add ->"));
  remove_ = button("Remove", QStringLiteral("<- &Remove"));
  moveUp_ = button("MoveUp", QStringLiteral("Move &Up"));
  moveDown_ = button("MoveDown", QStringLiteral("Move &Down"));
  reset_ = button("Reset", QStringLiteral("R&eset"));
  QPushButton* close = button("Close", QStringLiteral("&Close"));
  close->setDefault(true);
  notKept_ = new QLabel(this);
  notKept_->setObjectName(QStringLiteral("NotKept"));
  notKept_->setTextFormat(Qt::PlainText);
  notKept_->setWordWrap(true);
  notKept_->hide();

  Fill();
  // Wide enough for every tool tip beside its icon, and high enough for
  // every entry of the toolbar as created.
  int widest = available_->fontMetrics().horizontalAdvance(QStringLiteral("Separator"));
  for (const ToolbarButtonEntry& b : buttons_)
    widest = std::max(widest, available_->fontMetrics().horizontalAdvance(b.tip));
  const int rows = static_cast<int>(std::max(created_.size(), buttons_.size()) + 1);
  // A list that holds more (separators added) scrolls.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, available_);
  for (QListWidget* list : {available_, current_}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(iconSize_);
    list->setFixedWidth(widest + iconSize_.width() + scrollBar + 2 * list->frameWidth() + 24);
    list->setMinimumHeight(std::max(list->sizeHintForRow(0), iconSize_.height()) * rows + 2 * list->frameWidth());
  }

  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(availableLabel, 0, 0);
  grid->addWidget(currentLabel, 0, 2);
  grid->addWidget(available_, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(add_);
  middle->addWidget(remove_);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  grid->addWidget(current_, 1, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(close);
  right->addWidget(reset_);
  right->addStretch();
  right->addWidget(moveUp_);
  right->addWidget(moveDown_);
  grid->addLayout(right, 1, 3);
  grid->addWidget(notKept_, 2, 0, 1, 4);

  setTabOrder(available_, add_);
  setTabOrder(add_, remove_);
  setTabOrder(remove_, current_);
  setTabOrder(current_, close);
  setTabOrder(close, reset_);
  setTabOrder(reset_, moveUp_);
  setTabOrder(moveUp_, moveDown_);

  for (QListWidget* list : {available_, current_}) {
    ChooseWhatLooksChosen(list);
    connect(list, &QListWidget::itemSelectionChanged, this, &CustomizeToolbarDialog::UpdateButtons);
    list->installEventFilter(this);
  }
  connect(available_, &QListWidget::itemDoubleClicked, this, &CustomizeToolbarDialog::Add);
  connect(current_, &QListWidget::itemDoubleClicked, this, &CustomizeToolbarDialog::Remove);
  connect(add_, &QPushButton::clicked, this, &CustomizeToolbarDialog::Add);
  connect(remove_, &QPushButton::clicked, this, &CustomizeToolbarDialog::Remove);
  connect(moveUp_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(moveDown_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(reset_, &QPushButton::clicked, this, &CustomizeToolbarDialog::Reset);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  UpdateButtons();
  available_->setFocus();
}

QListWidgetItem* CustomizeToolbarDialog::Entry(const QString& key) const {
  auto* item = new QListWidgetItem;
  item->setData(Qt::UserRole, key);
  if (key.isEmpty()) {
    // No picture, but room for one, so that the texts stand in one column.
    QPixmap blank(iconSize_);
    blank.fill(Qt::transparent);
    item->setIcon(QIcon(blank));
    item->setText(QStringLiteral("Separator"));
    return item;
  }
  for (const ToolbarButtonEntry& b : buttons_) {
    if (b.key != key) continue;
    item->setIcon(b.icon);
    item->setText(b.tip);
    item->setToolTip(b.tip);
  }
  return item;
}

void CustomizeToolbarDialog::Fill() {
  const QSignalBlocker quietAvailable(available_);
  const QSignalBlocker quietCurrent(current_);
  available_->clear();
  current_->clear();
  available_->addItem(Entry(QString()));
  for (const ToolbarButtonEntry& b : buttons_)
    if (std::find(arrangement_.begin(), arrangement_.end(), S(b.key)) == arrangement_.end())
      available_->addItem(Entry(b.key));
  for (const std::string& entry : arrangement_) current_->addItem(Entry(Q(entry)));
}

size_t CustomizeToolbarDialog::Separators() const {
  return static_cast<size_t>(std::count(arrangement_.begin(), arrangement_.end(), std::string()));
}

void CustomizeToolbarDialog::Add() {
  const int from = ChosenRow(available_);
  if (from < 0) return;
  const QString key = KeyOf(available_->item(from));
  if (key.isEmpty() && Separators() >= MostToolbarSeparators(keys_.size())) return;
  const int row = ChosenRow(current_) >= 0 ? ChosenRow(current_) + 1 : current_->count();
  arrangement_.insert(arrangement_.begin() + row, S(key));
  Fill();
  // The next entry of the list stands where the one taken stood; the
  // separator stays.
  Choose(available_, from);
  Changed(row);
}

void CustomizeToolbarDialog::Remove() {
  const int row = ChosenRow(current_);
  if (row < 0) return;
  const int from = ChosenRow(available_);
  const QString availableKey = from >= 0 ? KeyOf(available_->item(from)) : QString();
  arrangement_.erase(arrangement_.begin() + row);
  Fill();
  for (int i = 0; from >= 0 && i < available_->count(); ++i)
    if (KeyOf(available_->item(i)) == availableKey) Choose(available_, i);
  Changed(row);
}

void CustomizeToolbarDialog::Move(int by) {
  const int row = ChosenRow(current_);
  const int to = row + by;
  if (row < 0 || to < 0 || to >= current_->count()) return;
  const int from = ChosenRow(available_);
  std::swap(arrangement_[static_cast<size_t>(row)], arrangement_[static_cast<size_t>(to)]);
  Fill();
  Choose(available_, from);
  Changed(to);
}

void CustomizeToolbarDialog::Reset() {
  if (arrangement_ == created_) return;
  arrangement_ = created_;
  Fill();
  // Only the separator is left to add.
  Changed(-1);
}

void CustomizeToolbarDialog::Changed(int currentRow) {
  Choose(current_, currentRow);
  UpdateButtons();
  if (!apply_) return;
  // Said once, in one line, for as long as the arrangement shown isn't kept.
  const QString notKept = apply_(arrangement_);
  notKept_->setText(notKept);
  notKept_->setVisible(!notKept.isEmpty());
}

void CustomizeToolbarDialog::UpdateButtons() {
  struct State {
    QPushButton* button;
    bool on;
    QListWidget* list;  // what it acts on
  };
  const auto states = [this] {
    const int from = ChosenRow(available_);
    const int row = ChosenRow(current_);
    return std::array<State, 5>{{
        {add_,
         from >= 0 && (!KeyOf(available_->item(from)).isEmpty() || Separators() < MostToolbarSeparators(keys_.size())),
         available_},
        {remove_, row >= 0, current_},
        {moveUp_, row > 0, current_},
        {moveDown_, row >= 0 && row + 1 < current_->count(), current_},
        {reset_, arrangement_ != created_, current_},
    }};
  };
  // A button that turns grey with the focus would hand it to the next
  // button, which the next key would press: its list takes it first (and
  // may choose an entry as it does).
  for (const State& s : states()) {
    if (!s.on && focusWidget() == s.button) {
      s.list->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  for (const State& s : states()) s.button->setEnabled(s.on);
}

bool CustomizeToolbarDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a list acts on its chosen entry, as a double click does; it
  // never reaches the dialog's default button.
  if (event->type() == QEvent::KeyPress && (watched == available_ || watched == current_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == available_)
        Add();
      else
        Remove();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- The toolbar -----------------------------------------------------------------

ArrangedToolbar::ArrangedToolbar(QWidget* parent) : QToolBar(parent) {}

QAction* ArrangedToolbar::AddButton(const QString& key, const QIcon& icon, const QString& tip) {
  QAction* a = addAction(icon, tip);
  a->setObjectName(key);
  a->setToolTip(tip);
  buttons_.push_back(a);
  created_.push_back(S(key));
  // The toolbar keeps its height with fewer buttons, or none: its empty
  // part is still there to double click.
  setMinimumHeight(std::max(minimumHeight(), sizeHint().height()));
  return a;
}

void ArrangedToolbar::AddSeparatorEntry() {
  separators_.push_back(addSeparator());
  created_.emplace_back();
}

QAction* ArrangedToolbar::Button(const QString& key) const {
  for (QAction* a : buttons_)
    if (a->objectName() == key) return a;
  return nullptr;
}

std::vector<std::string> ArrangedToolbar::Keys() const {
  std::vector<std::string> keys;
  for (const QAction* a : buttons_) keys.push_back(S(a->objectName()));
  return keys;
}

ToolbarArrangement ArrangedToolbar::Arrangement() const {
  ToolbarArrangement arrangement;
  for (const QAction* a : actions()) arrangement.push_back(a->isSeparator() ? std::string() : S(a->objectName()));
  return arrangement;
}

void ArrangedToolbar::Arrange(const ToolbarArrangement& arrangement) {
  if (arrangement == Arrangement() || !IsToolbarArrangement(arrangement, Keys())) return;
  for (QAction* a : actions()) removeAction(a);
  for (QAction* s : separators_) delete s;
  separators_.clear();
  for (const std::string& entry : arrangement) {
    if (entry.empty())
      separators_.push_back(addSeparator());
    else
      addAction(Button(Q(entry)));
  }
}

void ArrangedToolbar::Customize() {
  std::vector<ToolbarButtonEntry> entries;
  for (QAction* a : buttons_) entries.push_back({a->objectName(), a->icon(), a->toolTip()});
  CustomizeToolbarDialog dialog(
      std::move(entries), created_, Arrangement(), iconSize(),
      [this](const ToolbarArrangement& arrangement) {
        Arrange(arrangement);
        return changeHandler_ ? changeHandler_() : QString();
      },
      window());
  dialog.adjustSize();
  PlaceBy(&dialog, this);
  new KeepsPlaced(&dialog, this);
  dialog.exec();
}

QString ArrangedToolbar::SaveArrangement(const QString& organization, const QString& application,
                                         const QString& name) const {
  const std::unique_ptr<QSettings> settings = OpenSettings(organization, application);
  if (!settings) {
    // What stands in the way is left as it is, and named.
    const QString inTheWay = SettingsFileInTheWay(organization, application);
    const FileError error = QFileInfo(inTheWay).isFile() ? FileError::TooLarge : FileError::Unwritable;
    return Q(SettingsErrorMessage(error, S(inTheWay)));
  }
  settings->setValue(name, Q(ToolbarArrangementText(Arrangement())));
  settings->sync();
  if (settings->status() != QSettings::AccessError) return {};
  return Q(SettingsErrorMessage(FileError::Unwritable, S(settings->fileName())));
}

void ArrangedToolbar::RestoreArrangement(const QString& organization, const QString& application, const QString& name) {
  const std::unique_ptr<QSettings> settings = OpenSettings(organization, application);
  if (!settings || !settings->contains(name)) return;
  const QVariant kept = settings->value(name);
  if (kept.typeId() != QMetaType::QString) return;
  if (const std::optional<ToolbarArrangement> arrangement = ReadToolbarArrangement(S(kept.toString()), Keys()))
    Arrange(*arrangement);
}

void ArrangedToolbar::mouseDoubleClickEvent(QMouseEvent* event) {
  // The buttons take their own clicks; a disabled one, which lets them
  // through, is no empty part either.
  const QAction* at = actionAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && (!at || at->isSeparator())) {
    event->accept();
    Customize();
    return;
  }
  QToolBar::mouseDoubleClickEvent(event);
}

void ArrangedToolbar::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  QMenu menu(this);
  const QAction* customize = menu.addAction(QStringLiteral("Customize Toolbar..."));
  if (menu.exec(event->globalPos()) == customize) Customize();
}

}  // namespace corvalen
