/*
 * Drives the panel's six entity lists and its three radio buttons. The lists are filled from the
 * store's records, and a choice in one list removes that entity from the other five. Place It then
 * either deletes the chosen entities from the store or sets the workspace's FilterOn flag and
 * repaints the canvas. Each change the code makes to a list runs under a signal blocker, so only
 * the user's own choices reach ListClick. A new choice in a list, picking Delete or Reset switches
 * the filter off until Show, Hide or Place It turns it on again.
 */
#include "geometry/workspace/show_hide_lists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <set>

#include "geometry/canvas/canvas.h"
#include "geometry/canvas/canvas_state.h"
#include "geometry/model/store.h"
#include "geometry/workspace/entity_list.h"
#include "shell/platform/messages.h"

namespace corvalen::geometry {

ShowHideLists::ShowHideLists(const Controls& controls, WorkspaceState& state, GeometryStore& store, Canvas* canvas,
                             CanvasHost& host, QWidget* messageParent)
    : QObject(messageParent),
      c_(controls),
      state_(state),
      store_(store),
      canvas_(canvas),
      host_(host),
      messageParent_(messageParent) {
  // A choice, also of the item already shown.
  for (int i = 0; i < 6; ++i) {
    QComboBox* list = c_.lists[static_cast<size_t>(i)];
    // List i of the array is list number i + 3, the Combo3 to Combo8 numbering that ListClick and
    // ManLists take. A new choice fires both signals; the second ManLists finds nothing left to
    // remove.
    connect(list, &QComboBox::currentIndexChanged, this, [this, i] { ListClick(i + 3); });
    connect(list, &QComboBox::activated, this, [this, i] { ListClick(i + 3); });
  }
  connect(c_.showOnly, &QRadioButton::clicked, this, [this] { ShowHideClick(QStringLiteral("&Show")); });
  connect(c_.hideOnly, &QRadioButton::clicked, this, [this] { ShowHideClick(QStringLiteral("H&ide")); });
  connect(c_.deleteIt, &QRadioButton::clicked, this, &ShowHideLists::DeleteClick);
  connect(c_.reset, &QPushButton::clicked, this, &ShowHideLists::Reset);
}

void ShowHideLists::FillLists() {
  QStringList items;
  // A store that can't be read leaves items empty, so every list is cleared and stays empty.
  if (const Outcome<std::vector<std::string>> records = store_.Records(); records)
    for (const std::string& item : EntityListItems(records.value())) items << QString::fromStdString(item);
  for (QComboBox* list : c_.lists) {
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    // Index -1 leaves nothing chosen, so AnyChosen is false until the user picks an entity.
    list->setCurrentIndex(-1);
    // The items show whole when the list drops down.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth() + 8);
  }
}

void ShowHideLists::ManLists(int n) {
  // n runs from 3 to 8; n - 3 indexes the array.
  const QString chosen = c_.lists[static_cast<size_t>(n - 3)]->currentText();
  for (int i = 0; i < 6; ++i) {
    if (i == n - 3) continue;
    QComboBox* list = c_.lists[static_cast<size_t>(i)];
    const QSignalBlocker quiet(list);
    // The match is exact and case-sensitive, so only the same entity text goes, and a list that no
    // longer holds it is skipped. Removed items come back only through FillLists.
    if (const int at = list->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive); at >= 0) list->removeItem(at);
  }
}

void ShowHideLists::ClearShowHide() {
  state_.FilterOn = false;
  for (QComboBox* list : c_.lists) {
    const QSignalBlocker quiet(list);
    // The lists are cleared, not refilled; FillLists must run before they offer entities again.
    list->clear();
  }
  canvas_->PaintAll();
}

bool ShowHideLists::AnyChosen() const {
  for (const QComboBox* list : c_.lists)
    if (!list->currentText().isEmpty()) return true;
  return false;
}

bool ShowHideLists::ShowHideDelete() {
  if (!AnyChosen()) {
    const Outcome<std::vector<std::string>> records = store_.Records();
    // The message tells a store with entities, none of them chosen, from an empty store; a failed
    // read counts as no entities.
    const bool anyEntity = records && HoldsEntity(records.value());
    BeepAndShow(
        messageParent_,
        anyEntity ? QStringLiteral("Choose Entity From A Dropdown List.") : QStringLiteral("No Entities Exist."),
        MsgIcon::Exclamation);
    return false;
  }
  if (c_.deleteIt->isChecked()) {
    std::set<int> numbers;
    // Every list's text goes through EntityListNumber, chosen or not; the set keeps each number
    // once.
    for (const QComboBox* list : c_.lists) numbers.insert(EntityListNumber(list->currentText().toStdString()));
    if (const Outcome<> deleted = store_.DeleteEntities(numbers, canvas_->TableShift()); !deleted) {
      // On a refusal the lists and canvas stay as they were, and false ends the click.
      host_.ShowRefusal(deleted.refusal());
      return false;
    }
    // Deleted entities must leave the lists, so they are refilled, which also drops every choice.
    FillLists();
  } else {
    state_.FilterOn = true;
  }
  canvas_->Repaint();
  return true;
}

void ShowHideLists::ListClick(int n) {
  state_.FilterOn = false;
  // A list left with nothing chosen removes nothing from the others.
  if (c_.lists[static_cast<size_t>(n - 3)]->currentText().isEmpty()) return;
  ManLists(n);
}

void ShowHideLists::ShowHideClick(const QString& caption) {
  // The Place It caption follows the radio button whatever the lists hold; the canvas repaints
  // only when an entity is chosen.
  c_.placeIt->setText(caption);
  if (!AnyChosen()) return;
  state_.FilterOn = true;
  canvas_->Repaint();
}

void ShowHideLists::DeleteClick() {
  c_.placeIt->setText(QStringLiteral("&Delete"));
  // Delete acts only through Place It, so choosing it switches any filter off at once.
  state_.FilterOn = false;
}

void ShowHideLists::Reset() {
  state_.FilterOn = false;
  // Refilling brings back the entities ManLists removed and clears every choice.
  FillLists();
  canvas_->Repaint();
}

}  // namespace corvalen::geometry
