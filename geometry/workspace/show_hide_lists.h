// The show, hide and delete lists of the workspace's "Show, Hide, Delete
// Entities" panel: six lists of the store's entities, one entity chosen in
// each at most; the chosen entities are then drawn alone, hidden from the
// canvas or deleted from the store by "&Place It".
#pragma once

#include <QObject>
#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace corvalen::geometry {

class Canvas;
class CanvasHost;
class GeometryStore;
struct WorkspaceState;

class ShowHideLists : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    std::array<QComboBox*, 6> lists{};  // Combo3 to Combo8
    QRadioButton* showOnly = nullptr;   // Option9
    QRadioButton* hideOnly = nullptr;   // Option10
    QRadioButton* deleteIt = nullptr;   // Option11
    QPushButton* placeIt = nullptr;     // Command1
    QPushButton* reset = nullptr;       // Command16
  };

  // Refusals of the store are shown through `host`, the other messages over
  // `messageParent`.
  ShowHideLists(const Controls& controls, WorkspaceState& state, GeometryStore& store, Canvas* canvas, CanvasHost& host,
                QWidget* messageParent);

  // Refills the six lists from the store, in store order, nothing chosen; a
  // missing or unreadable store leaves them empty.
  void FillLists();
  // Removes the text chosen in list n (3 to 8: Combo3 to Combo8) from the
  // other five lists.
  void ManLists(int n);
  // Filter off, the lists emptied, the passes drawn over the canvas.
  void ClearShowHide();
  // The step of "&Place It" while the panel shows: the chosen entities
  // deleted (the lists refilled) or the filter switched on, then the canvas
  // redrawn. False when it showed a message: the click ends there.
  bool ShowHideDelete();

 private:
  void ListClick(int n);
  void ShowHideClick(const QString& caption);
  void DeleteClick();
  void Reset();
  bool AnyChosen() const;

  Controls c_;
  WorkspaceState& state_;
  GeometryStore& store_;
  Canvas* canvas_;
  CanvasHost& host_;
  QWidget* messageParent_;
};

}  // namespace corvalen::geometry
