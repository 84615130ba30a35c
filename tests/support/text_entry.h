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

// Puts `text` into `box` by `way`, at the end of its text (the paste keys at
// the caret, which the focus may have put over the whole text). The box's
// window is active.
inline void EnterBy(Way way, QWidget* box, const QString& text) {
  QLineEdit* edit = LineEditOf(box);
  ASSERT_NE(edit, nullptr);
  box->setFocus();
  QApplication::processEvents();
  edit->end(false);
  const QPoint end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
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
    case Way::Drop: {
      // Dragged in from another program, as the window passes such a drag
      // on to the box under the mouse: it enters the box, moves in it at
      // once (which takes the caret to the mouse), and is dropped there,
      // with the action the box took and no source in this program.
      QMimeData mime;
      mime.setText(text);
      const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
      QDragEnterEvent enter(end, actions, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &enter);
      ASSERT_TRUE(enter.isAccepted()) << "the box takes no drag";
      QDragMoveEvent move(end, actions, &mime, Qt::LeftButton, Qt::NoModifier);
      move.setDropAction(enter.dropAction());
      move.accept();
      QApplication::sendEvent(edit, &move);
      ASSERT_TRUE(move.isAccepted()) << "the box takes no drag";
      QDropEvent drop(end, actions, &mime, Qt::LeftButton, Qt::NoModifier);
      drop.setDropAction(move.dropAction());
      QApplication::sendEvent(edit, &drop);
      break;
    }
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
