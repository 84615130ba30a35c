// The geometry workspace's state that its canvas reads and writes, and what
// the canvas asks of the workspace window.
#pragma once

#include <QString>
#include <array>

#include "geometry/model/outcome.h"
#include "geometry/model/store.h"

namespace corvalen::geometry {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kNormalColor{0, 0, 255};
inline constexpr Rgb kSelectColor{255, 0, 0};
inline constexpr Rgb kHoverColor{255, 115, 0};
inline constexpr Rgb kPickColor{0, 180, 0};
inline constexpr Rgb kAxisColor{150, 150, 150};

// The bounding box of all entities, in drawing units.
struct ExtentsBox {
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool operator==(const ExtentsBox&) const = default;
};

// The mark lists of the drawing passes hold at most this many entries each;
// a mark beyond them is not kept.
inline constexpr size_t kCircleMarkRoom = 48;
inline constexpr size_t kLineMarkRoom = 70;
inline constexpr size_t kPointMarkRoom = 42;

// The workspace's fields, as the window owns them; they outlive the window's
// controls.
struct WorkspaceState {
  float PboxAspect = 0.53452516f;
  float PboxBottomGap = 0;
  float ZoomLevel = 0;
  ExtentsBox Extents;
  int Selected = 0;
  int PickKind = 0;  // 0 none, 1 circle, 2 line, 3 point
  // The rubber band in canvas units: anchor X, anchor Y, current X, current
  // Y; a band exists while all four are non-zero.
  std::array<double, 4> SelRect{};
  Rgb DrawColor;
  int EntityCount = 0;
  int PickedNum = 0;
  int PickPhase = 0;
  bool SelectDrag = false;
  bool ConnectDrag = false;
  float MouseX = 0, MouseY = 0;
  bool Hover = false;
  bool ConnectFound = false;
  bool FilterOn = false;
  // The table positions of the entities the passes drew highlighted.
  Marks marks;
  // The arrow keys' step and the zoom step's factor (geometry.ini).
  double ScrollStep = 0.05;
  float ZoomMultiplier = 1.55f;

  bool BandExists() const { return SelRect[0] != 0 && SelRect[1] != 0 && SelRect[2] != 0 && SelRect[3] != 0; }
  void ClearSelRect() { SelRect = {}; }
  void ClearMarks() { marks = {}; }
};

// What the canvas reads of the workspace window's controls and asks it to do.
class CanvasHost {
 public:
  virtual ~CanvasHost() = default;
  // The Units menu's check marks: "Scale In Inches" and "Scale In Millimeters".
  virtual bool InchesChecked() const = 0;
  virtual bool MillimetersChecked() const = 0;
  // Edit > "No Numbers".
  virtual bool NoNumbersChecked() const = 0;
  // "C&ancel" shown.
  virtual bool CancelShown() const = 0;
  // The Connect boxes (circle, line, point) and the To boxes, in that order.
  virtual std::array<QString, 6> ConnectBoxTexts() const = 0;
  // The texts of the six show/hide/delete lists and the "Show Only" choice.
  virtual std::array<QString, 6> FilterListTexts() const = 0;
  virtual bool ShowOnlyChosen() const = 0;
  // A connect pick was taken (PickedNum, PickKind set).
  virtual void ConnectStat() = 0;
  // An entity named in a Connect or To box was drawn while a pick is under way.
  virtual void CommandCaptions() = 0;
  // Shows a refusal of the model (a beep and a message box).
  virtual void ShowRefusal(const Refusal& refusal) = 0;
};

}  // namespace corvalen::geometry
