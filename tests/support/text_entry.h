// The ways text enters a box besides typing, as the user takes them: the
// paste keys, the box's context menu, a drop, the X11 selection by the
// middle button, an input method.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <string>

#include "tests/support/test_env.h"

namespace corvalen::test {

enum class Way { CtrlV, ShiftInsert, ContextMenu, Drop, Selection, InputMethod };

inline std::string WayName(Way way) {
  switch (way) {
    case Way::CtrlV:
      return "CtrlV";
    case Way::ShiftInsert:
      return "ShiftInsert";
    case Way::ContextMenu:
      return "ContextMenu";
    case Way::Drop:
      return "Drop";
    case Way::Selection:
      return "Selection";
    case Way::InputMethod:
      return "InputMethod";
  }
  return "?";
}

// True when the platform has the way (the X11 selection only on X11).
inline bool PlatformHas(Way way) {
  return way != Way::Selection || QGuiApplication::clipboard()->supportsSelection();
}

// The line edit of a box or of an editable list.
inline QLineEdit* LineEditOf(QWidget* box) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
  if (auto* list = qobject_cast<QComboBox*>(box)) return list->lineEdit();
  return nullptr;
}

// What the source of a text dragged onto a box learns of it. The box
// answers while the drag hovers over it, and the source takes that answer
// for the result; the window system drops the text only where the last
// answer took it, and tells the source what the drop answered.
// Qt::IgnoreAction: refused.
struct DragAnswers {
  Qt::DropAction hovering = Qt::IgnoreAction;
  Qt::DropAction dropped = Qt::IgnoreAction;  // none when refused hovering: no drop came
  // The messages shown while the drag was still open: the source's drag
  // waits for each of them to be answered.
  int messagesWhileOpen = 0;
};

// Drags `text` from another program onto the box at `at`, offering
// `offered`, as the window passes such a drag on to the box under the
// mouse: it enters the box, moves in it at once (which takes the caret to
// the mouse) with the answer of the entry, and is dropped there when the
// box took it, with no source in this program.
inline DragAnswers DragOnto(QWidget* box, const QPoint& at, const QString& text, Qt::DropActions offered) {
  QWidget* target = LineEditOf(box);
  QMimeData mime;
  mime.setText(text);
  DragAnswers answers;
  const qsizetype messagesBefore = Messages().shown.size();
  QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
  if (enter.isAccepted() && (offered & enter.dropAction())) {
    move.setDropAction(enter.dropAction());
    move.accept();
  }
  QApplication::sendEvent(target, &move);
  if (move.isAccepted()) answers.hovering = move.dropAction();
  if (answers.hovering == Qt::IgnoreAction) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
  } else {
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (drop.isAccepted()) answers.dropped = drop.dropAction();
  }
  answers.messagesWhileOpen = static_cast<int>(Messages().shown.size() - messagesBefore);
  QApplication::processEvents();
  return answers;
}

// Gives the box the focus and puts its caret at the end of its text; the
// place of the caret, where a drop goes in there.
inline QPoint CaretAtEnd(QWidget* box) {
  QLineEdit* edit = LineEditOf(box);
  box->setFocus();
  QApplication::processEvents();
  edit->end(false);
  return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Drags `text` onto the end of the box's text, the source offering to
// copy or to move it.
inline DragAnswers DropAtEnd(QWidget* box, const QString& text,
                             Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
  return DragOnto(box, CaretAtEnd(box), text, offered);
}

// Puts `text` into `box` by `way`, at the end of its text (the paste keys at
// the caret, which the focus may have put over the whole text). The box's
// window is active.
inline void EnterBy(Way way, QWidget* box, const QString& text) {
  QLineEdit* edit = LineEditOf(box);
  ASSERT_NE(edit, nullptr);
  const QPoint end = CaretAtEnd(box);
  switch (way) {
    case Way::CtrlV:
    case Way::ShiftInsert:
      QGuiApplication::clipboard()->setText(text);
      // As the window system delivers it, so that the window's shortcuts act.
      if (way == Way::CtrlV)
        QTest::keyClick(box->window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
      else
        QTest::keyClick(box->window()->windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case Way::ContextMenu: {
      QGuiApplication::clipboard()->setText(text);
      QContextMenuEvent event(QContextMenuEvent::Mouse, end, edit->mapToGlobal(end));
      QApplication::sendEvent(edit, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no context menu";
      QAction* paste = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
      ASSERT_NE(paste, nullptr) << "no Paste in the context menu";
      menu->close();
      paste->trigger();
      break;
    }
    case Way::Drop:
      DragOnto(box, end, text, Qt::CopyAction | Qt::MoveAction);
      break;
    case Way::Selection:
      QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
      QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, end);
      break;
    case Way::InputMethod: {
      QInputMethodEvent event;
      event.setCommitString(text);
      QApplication::sendEvent(box, &event);
      break;
    }
  }
  QApplication::processEvents();
}

}  // namespace corvalen::test
