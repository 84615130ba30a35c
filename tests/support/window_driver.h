// Driving a window as a user does: finding controls by name, typing, clicking,
// choosing list items, triggering menu items.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "shell/calc_window.h"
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
