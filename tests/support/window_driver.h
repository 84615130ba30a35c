// Driving a window as a user does: finding controls by name, typing, clicking,
// choosing list items, triggering menu items.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "shell/calc_window.h"
#include "shell/platform/picture_box.h"
#include "shell/value_boxes.h"
#include "shell/window_registry.h"
#include "tests/support/test_env.h"

namespace corvalen::test {

template <class T = QWidget>
T* Find(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << "no control " << name;
  return w;
}

inline QLineEdit* Box(QWidget* window, const char* name) { return Find<QLineEdit>(window, name); }

// Types into a box as the user does: focus, then key by key.
inline void Type(QWidget* box, const QString& text) {
  box->setFocus();
  QTest::keyClicks(box, text);
}

// Replaces a box's whole text by typing.
inline void Retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

inline void Click(QWidget* window, const char* name) {
  QTest::mouseClick(Find<QPushButton>(window, name), Qt::LeftButton);
}

inline void Choose(QWidget* window, const char* comboName, const QString& item) {
  QComboBox* c = Find<QComboBox>(window, comboName);
  const int i = c->findText(item);
  ASSERT_GE(i, 0) << "no item " << item.toStdString();
  c->setCurrentIndex(i);
}

// Picks an item as the user does: the list opened and the item clicked, so
// that the list reports the pick also when the item is already shown.
inline void Pick(QWidget* window, const char* comboName, const QString& item) {
  QComboBox* c = Find<QComboBox>(window, comboName);
  const int i = c->findText(item);
  ASSERT_GE(i, 0) << "no item " << item.toStdString();
  c->showPopup();
  QAbstractItemView* view = c->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QModelIndex index = c->model()->index(i, c->modelColumn(), c->rootModelIndex());
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  // The popup closes on the release that picks the item.
  QTest::mouseMove(view->viewport(), at);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  ASSERT_FALSE(view->window()->isVisible()) << "the list did not close on " << item.toStdString();
}

inline QAction* Item(CalcWindow* window, const char* name) {
  QAction* a = window->Item(QString::fromLatin1(name));
  EXPECT_NE(a, nullptr) << "no menu item " << name;
  return a;
}

inline void Trigger(CalcWindow* window, const char* name) {
  QAction* a = Item(window, name);
  if (a && a->isEnabled()) a->trigger();
}

// Presses a key as the window system delivers it, so that shortcuts act.
inline void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

inline QString Text(QWidget* window, const char* name) {
  if (auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
  if (auto* l = window->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
  ADD_FAILURE() << "no text control " << name;
  return {};
}

// A value box showing a given value (bold red) or a computed one (regular
// black).
inline bool ShownAsGiven(QLineEdit* box) {
  return box->font().bold() && box->palette().color(QPalette::Text) == QColor(255, 0, 0);
}
inline bool ShownAsComputed(QLineEdit* box) {
  return !box->font().bold() && box->palette().color(QPalette::Text) == QColor(0, 0, 0);
}

// The controls of a window whose caption or text would not show whole in
// them, with what they need and have: labels, buttons, check boxes, option
// buttons and frame titles; and the title of a dialog. The controls named in `wrapping` wrap their
// caption within their width.
inline QStringList CutTexts(QWidget* window, const QStringList& wrapping = {}) {
  QStringList cut;
  auto report = [&](QWidget* w, const QString& text, QSize need, QSize have) {
    if (need.width() <= have.width() && need.height() <= have.height()) return;
    cut << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
               .arg(w->objectName(), text)
               .arg(need.width())
               .arg(need.height())
               .arg(have.width())
               .arg(have.height());
  };
  // A dialog is as wide as its title needs in its caption bar.
  if (qobject_cast<QDialog*>(window) && TitleWidthNeeded(window) > window->width())
    cut << QStringLiteral("%1 title \"%2\": needs %3, has %4")
               .arg(window->objectName(), window->windowTitle())
               .arg(TitleWidthNeeded(window))
               .arg(window->width());
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty()) continue;
      const int inset = 2 * std::max(label->margin(), label->indent() > 0 ? label->indent() : 0);
      const QRect room = label->contentsRect().adjusted(0, 0, -inset, 0);
      const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
      const QSize need = label->wordWrap() ? fm.boundingRect(room, flags, label->text()).size()
                                           : fm.size(label->buddy() ? Qt::TextShowMnemonic : 0, label->text());
      report(label, label->text(), need, room.size());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      if (button->text().isEmpty()) continue;
      // The caption with the style's margin and frame around it.
      const int around = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
      report(button, button->text(), text + QSize(around, 0), button->size());
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      auto* box = static_cast<QAbstractButton*>(w);
      const int indicator = style->pixelMetric(qobject_cast<QCheckBox*>(w) ? QStyle::PM_IndicatorWidth
                                                                           : QStyle::PM_ExclusiveIndicatorWidth,
                                               nullptr, box) +
                            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
      const QRect room(0, 0, box->width() - indicator, box->height());
      const QSize need = wrapping.contains(box->objectName())
                             ? fm.boundingRect(room, Qt::TextWordWrap | Qt::TextShowMnemonic, box->text()).size()
                             : fm.size(Qt::TextShowMnemonic, box->text());
      report(box, box->text(), need, room.size());
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      if (frame->title().isEmpty()) continue;
      report(frame, frame->title(), QSize(frame->minimumSizeHint().width(), 0), frame->size());
    }
  }
  return cut;
}

// The whole text of a control shows: it fits the room the control gives its
// text, or the control shows "…" and its tool tip holds the whole text. A
// box also lies inside its parent (its window's area, its frame or its
// figure) from its left to its right. Boxes and labels (status panes,
// captions, readouts).
inline testing::AssertionResult ShowsWhole(QWidget* control) {
  if (!control) return testing::AssertionFailure() << "no control";
  QString text;
  int room = 0;
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    text = box->text();
    room = TextRoom(box);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    text = label->text();
    room = TextRoom(label);
  } else {
    return testing::AssertionFailure() << "neither a box nor a label: " << control->objectName().toStdString();
  }
  const std::string name = control->objectName().toStdString();
  if (QWidget* parent = control->parentWidget();
      parent && (control->x() < 0 || control->x() + control->width() > parent->width()))
    return testing::AssertionFailure() << name << " reaches out of its parent";
  const int need = control->fontMetrics().horizontalAdvance(text);
  if (need <= room) return testing::AssertionSuccess();
  if (ShowsEllipsis(control) && control->toolTip() == text) return testing::AssertionSuccess();
  return testing::AssertionFailure() << name << " \"" << text.toStdString() << "\" needs " << need << " pixels, has "
                                     << room
                                     << (ShowsEllipsis(control) ? ", shows \"…\" with the tool tip \"" +
                                                                      control->toolTip().toStdString() + "\""
                                                                : ", no \"…\"");
}

// An input box shows the start of its text: the whole text fits, or the
// box shows it from its first character (its cursor there, with or without
// a selection).
inline testing::AssertionResult ShowsStart(QLineEdit* box) {
  if (!box) return testing::AssertionFailure() << "no box";
  if (box->fontMetrics().horizontalAdvance(box->text()) < TextRoom(box)) return testing::AssertionSuccess();
  if (box->cursorPosition() == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << box->objectName().toStdString() << " \"" << box->text().toStdString()
                                     << "\" shows from character " << box->cursorPosition();
}

// Every text shown in a window the user can see: captions, boxes, labels
// and panes, buttons and frames, list items, reports, the texts drawn on
// figures, and the tool tips of them all.
inline QStringList ShownTexts() {
  QStringList out;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    out << top->windowTitle();
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
      if (w != top && !w->isVisibleTo(top)) continue;
      out << w->toolTip();
      if (auto* box = qobject_cast<QLineEdit*>(w)) {
        out << box->text();
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        out << label->text();
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        out << button->text();
      } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        out << frame->title();
      } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
      } else if (auto* report = qobject_cast<QPlainTextEdit*>(w)) {
        out << report->toPlainText();
      } else if (auto* picture = qobject_cast<PictureBox*>(w)) {
        for (const PictureBox::DrawnText& t : picture->Texts()) out << t.text;
      }
    }
  }
  return out;
}

// The shown texts that hold "inf" or "nan", in any case.
inline QStringList NotANumberShown() {
  QStringList bad;
  for (const QString& text : ShownTexts())
    if (text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("nan"), Qt::CaseInsensitive))
      bad << text.left(80);
  return bad;
}

// Shows a window through the registry and waits until it is exposed.
template <class T>
T* ShowWindow(const char* name) {
  auto* w = qobject_cast<T*>(Windows::Instance().Show(QString::fromLatin1(name)));
  EXPECT_NE(w, nullptr);
  if (w) {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  return w;
}

}  // namespace corvalen::test
