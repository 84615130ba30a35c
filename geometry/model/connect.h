// Connecting two entities: the connect panel's pick state, the check of typed
// entity numbers and the construction of the candidate lines.
//
// The workspace holds the panel (its six number boxes and option choices) and
// the canvas's pick state in a ConnectPanel. The three steps:
//   - ConnectStat, after each pick on the canvas: registers the pick on the
//     Connect or the To side and says whether the pair is complete;
//   - CheckForError, before Place It connects typed numbers;
//   - ConnectStuff, when a pair is complete: builds the candidate lines and
//     appends them as "Line Tangent" records numbered LastEntNum + 1 onward,
//     all in one write. The Keep buttons show the numbers it returns.
// A refusal changes neither the store nor the tables; after a refusal of
// ConnectStat or ConnectStuff the workspace runs ConnectReset.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "geometry/model/connect_geometry.h"
#include "geometry/model/outcome.h"
#include "geometry/model/store.h"
#include "geometry/model/tables.h"

namespace corvalen::geometry {

// The six number boxes of the connect panel.
enum class ConnectBox { None, Text12, Text13, Text14, Text15, Text16, Text17 };

struct ConnectPanel {
  // Text12 (circle), Text13 (line), Text14 (point) of the Connect side and
  // Text15, Text16, Text17 of the To side.
  std::array<std::string, 3> connect;
  std::array<std::string, 3> to;
  // The chosen option of each side (Option1-3, Option4-6); only its box shows.
  ConnectKind connectOption = ConnectKind::None;
  ConnectKind toOption = ConnectKind::None;
  // The canvas's pick: PickKind (0 none, 1 circle, 2 line, 3 point),
  // PickedNum, and PickPhase (0: the next pick fills the Connect side, 1: the
  // To side).
  int pickKind = 0;
  int pickedNum = 0;
  int pickPhase = 0;
};

// Choosing an option: its box shows, the other two boxes of the side are
// emptied.
void SelectConnectOption(ConnectPanel& panel, ConnectKind kind);
void SelectToOption(ConnectPanel& panel, ConnectKind kind);

// The reset after a refused pick or connection: the pick state 0, the six
// boxes emptied and the options cleared.
void ConnectReset(ConnectPanel& panel);

// How many lines a pair of kinds builds: 4 for circles and lines in any mix,
// 2 for a point with a circle or a line, 1 for two points, 0 without a pair.
// Two circles that overlap build only 2, which ConnectStat and ConnectStuff
// count as such.
int CandidateCount(ConnectKind connect, ConnectKind to);

// Whether the user chooses among the lines of the pair on the Keep buttons:
// not for two points, whose one connecting line simply stays.
bool OffersChoice(const ConnectPanel& panel);

// Place It's first test in the Connect mode: every Connect box or every To
// box empty gives "Nothing to Connect." (stop icon).
std::optional<Refusal> NothingToConnect(const ConnectPanel& panel);

struct ConnectCheck {
  // ConnectFound: the To number names an entity of the To kind and the
  // Connect number one of the Connect kind (or the Connect side is empty).
  bool connectFound = false;
  std::optional<Refusal> refusal;
  ConnectBox focus = ConnectBox::None;  // the box to give the focus with the message
};

// CheckForError: the typed numbers checked against the tables: a self
// connection, a number of another kind, a number that no entity has (also
// one too large for an entity number).
ConnectCheck CheckForError(const ConnectPanel& panel, const Tables& tables);

enum class PickStep {
  Waiting,   // the Connect side is picked, the To side awaited
  SelfPick,  // the To pick was the Connect entity: refused, the To side awaited again
  Refused,   // too many lines: the panel has been reset
  Complete,  // both sides picked: the workspace runs ConnectStuff
};

struct PickOutcome {
  PickStep step = PickStep::Waiting;
  std::optional<Refusal> refusal;  // the message of SelfPick and Refused
};

// ConnectStat: registers the pick of panel.pickKind / panel.pickedNum on the
// side that panel.pickPhase names and decides what follows. A To pick is
// refused when the lines that the pair builds would pass 14 (two circles as
// the tables place them: overlapping ones build two). After SelfPick
// pickedNum is 0 (the entity is drawn unpicked).
PickOutcome ConnectStat(ConnectPanel& panel, const Tables& tables);

// ConnectStuff: the lines between the Connect entity and the To entity (the
// kind of a side is that of its last box holding text: point over line over
// circle) appended to the store and the tables; returns their numbers in
// building order (none when a side names nothing). Refused, nothing added,
// for a number without its record, a pair without lines to build (circles
// sharing their centre or one inside the other, a point or line end on or
// inside the circle, a line of no length, two points at one place) and when
// the lines would pass 14.
Outcome<std::vector<int>> ConnectStuff(GeometryStore& store, const ConnectPanel& panel, Shift shift);

}  // namespace corvalen::geometry
