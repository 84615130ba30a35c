// Small helpers of the shell's widget tests.
#pragma once

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <ostream>

#include "shell/main_menu.h"
#include "shell/window_registry.h"

// Texts in test failures as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(texts[i], os);
  }
  *os << '}';
}

namespace corvalen::test {

// The program started on the test's screen; the main menu shown and active.
inline Form11* StartMainMenu() {
  if (!StartUp()) return nullptr;
  auto* menu = Windows::Instance().Get<Form11>(QStringLiteral("Form11"));
  if (menu && !QTest::qWaitForWindowActive(menu)) return nullptr;
  return menu;
}

template <class T = QWidget>
T* Child(QWidget* parent, const QString& name) {
  return parent ? parent->findChild<T*>(name) : nullptr;
}

// The names of the top-level windows the user can see.
inline QStringList VisibleWindows() {
  QStringList names;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      names << (w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName());
  return names;
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace corvalen::test
