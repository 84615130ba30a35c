/*
 * Runs the Connect panel: it picks which box on each side is live, takes canvas picks into the
 * Connect and To boxes, checks that the named entities exist, and builds the lines joining them.
 * ConnectStat fills one side per pick and advances the pick phase, while NothingToConnect and
 * CheckForError test the panel against the tables. ConnectStuff then rereads the store's records,
 * asks ConnectionLines for the candidate lines, applies the line limit and appends the lines as
 * line-tangent records. On each side the boxes run circle, line, point, and box index k stands for
 * the kind with value k + 1.
 */
#include "geometry/model/connect.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geometry/model/records.h"
#include "geometry/model/tangent_lines.h"
#include "shell/conventions/number_text.h"

namespace corvalen::geometry {
namespace {

// Indexed like the panel's box arrays; these name the box that takes the focus along with a
// refusal.
constexpr ConnectBox kConnectBoxes[] = {ConnectBox::Text12, ConnectBox::Text13, ConnectBox::Text14};
constexpr ConnectBox kToBoxes[] = {ConnectBox::Text15, ConnectBox::Text16, ConnectBox::Text17};

ConnectKind KindAt(int index) { return static_cast<ConnectKind>(index + 1); }

// Only the chosen kind's box keeps its text, so after this call at most one box on the side holds
// text.
void SelectOption(std::array<std::string, 3>& boxes, ConnectKind& option, ConnectKind kind) {
  option = kind;
  for (int k = 0; k < 3; ++k) {
    if (KindAt(k) != kind) boxes[k].clear();
  }
}

bool AllEmpty(const std::array<std::string, 3>& boxes) {
  return boxes[0].empty() && boxes[1].empty() && boxes[2].empty();
}

Refusal Exclamation(std::string message) { return {std::move(message), MessageIcon::Exclamation}; }

// An entity number as the messages write it: plain digits. A typed number
// too large for an entity number keeps its typed digits.
std::string NumberInMessage(std::string_view text) {
  // Example: "7.6" is written as 8. A number past the limit is written from its typed digits, with
  // spaces and leading zeros dropped; any other character falls back to PlainText of the read
  // value.
  const double value = LeadingNumber(text);
  if (std::fabs(value) <= kMaxEntityNumber) return std::to_string(static_cast<int>(std::nearbyint(value)));
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return PlainText(value);
    if (digits == "0") digits.clear();
    digits += c;
  }
  return digits;
}

// The entity number a box names; nothing for a number no entity can have.
std::optional<int> EntityNumberOf(std::string_view text) {
  const double value = LeadingNumber(text);
  // The negated test also turns NaN away, since every comparison with NaN fails.
  if (!(std::fabs(value) <= kMaxEntityNumber)) return std::nullopt;
  return static_cast<int>(std::nearbyint(value));
}

bool InTable(const Tables& tables, ConnectKind kind, int number) {
  const auto holds = [number](const auto& table) {
    return std::any_of(table.begin(), table.end(), [number](const auto& e) { return e.number == number; });
  };
  switch (kind) {
    case ConnectKind::Circle: return holds(tables.CircleData);
    case ConnectKind::Line: return holds(tables.LineData);
    case ConnectKind::Point: return holds(tables.PointData);
    case ConnectKind::None: break;
  }
  return false;
}

const char* KindMessage(ConnectKind kind) {
  switch (kind) {
    case ConnectKind::Circle: return " Is A Circle.";
    case ConnectKind::Line: return " Is A Line.";
    default: return " Is A Point.";
  }
}

// One side of CheckForError: the first box holding text, looked up in its own
// table, then in the other two.
struct SideCheck {
  bool found = false;
  std::optional<Refusal> refusal;
  ConnectBox focus = ConnectBox::None;
};

// Only the first box with text is checked. A side with every box empty leaves found false and sets
// no refusal.
SideCheck CheckSide(const std::array<std::string, 3>& boxes, const ConnectBox (&names)[3], const Tables& tables) {
  SideCheck out;
  int k = 0;
  while (k < 3 && boxes[k].empty()) ++k;
  if (k == 3) return out;  // a side without text passes
  const ConnectKind kind = KindAt(k);
  const std::string shown = NumberInMessage(boxes[k]);
  // An out-of-range number gives nothing here, so it fails every lookup below and ends in the Does
  // Not Exist message, with the focus on its own box.
  const auto number = EntityNumberOf(boxes[k]);
  if (number && InTable(tables, kind, *number)) {
    out.found = true;
    return out;
  }
  out.focus = names[k];
  // The other tables: for a circle box lines then points, for a line box
  // circles then points, for a point box lines then circles.
  const ConnectKind others[3][2] = {{ConnectKind::Line, ConnectKind::Point},
                                    {ConnectKind::Circle, ConnectKind::Point},
                                    {ConnectKind::Line, ConnectKind::Circle}};
  for (ConnectKind other : others[k]) {
    if (number && InTable(tables, other, *number)) {
      out.refusal = Exclamation("Entity " + shown + KindMessage(other));
      return out;
    }
  }
  out.refusal = Exclamation("Entity " + shown + " Does Not Exist.");
  return out;
}

// A side of ConnectStuff: its kind and number text (point over line over
// circle).
struct Side {
  ConnectKind kind = ConnectKind::None;
  std::string text;
};

// Later boxes overwrite earlier ones, so when several hold text a point box wins over a line box
// and a line box over a circle box; CheckSide instead takes the first.
Side SideOf(const std::array<std::string, 3>& boxes) {
  Side side;
  for (int k = 0; k < 3; ++k) {
    if (!boxes[k].empty()) side = {KindAt(k), boxes[k]};
  }
  return side;
}

bool RecordIsKind(const RecordFields& f, ConnectKind kind) {
  switch (kind) {
    case ConnectKind::Circle: return f.circle;
    case ConnectKind::Line: return f.line;
    case ConnectKind::Point: return f.point;
    case ConnectKind::None: break;
  }
  return false;
}

// A circle record holds its diameter in field 0 and its centre in fields 1 and 2, so the radius is
// half of field 0. Any other kind takes its two ends from fields 0 to 3.
ConnectEntity EntityOf(ConnectKind kind, const RecordFields& f) {
  ConnectEntity e;
  e.kind = kind;
  if (kind == ConnectKind::Circle) {
    e.a = {f.field[1], f.field[2]};
    e.radius = f.field[0] / 2;
  } else {
    e.a = {f.field[0], f.field[1]};
    e.b = {f.field[2], f.field[3]};
  }
  return e;
}

std::string LinesLimitMessage(int lines) {
  return "Sorry. Only 14 Lines Can Be Created.\r\nThis Operation Would Require\r\n" + SignText(lines) + " Lines.";
}

Refusal FaultRefusal(TangentFault fault, const Side& connect, const Side& to, const ConnectEntity& first) {
  const std::string c = NumberInMessage(connect.text);
  const std::string t = NumberInMessage(to.text);
  // The circle side is the connect side when that is a circle, otherwise the to side. For a
  // point-inside fault, the other side's kind chooses between the line message and the point
  // message.
  const Side& circle = connect.kind == ConnectKind::Circle ? connect : to;
  const Side& other = connect.kind == ConnectKind::Circle ? to : connect;
  switch (fault) {
    case TangentFault::SameCentre:
      return Exclamation("Circles " + c + " And " + t + " Share One Center.");
    case TangentFault::CircleInside:
      return Exclamation("Circles " + c + " And " + t + " Have No Common Tangent.");
    case TangentFault::PointInside:
      if (other.kind == ConnectKind::Line) {
        return Exclamation("Line " + NumberInMessage(other.text) + " Has An End On Or Inside Circle " +
                           NumberInMessage(circle.text) + ".");
      }
      return Exclamation("Point " + NumberInMessage(other.text) + " Lies On Or Inside Circle " +
                         NumberInMessage(circle.text) + ".");
    case TangentFault::LineWithoutLength: {
      // The connect number is named when the first entity is a line whose ends coincide; otherwise
      // the to number is named.
      const bool connectLine = first.kind == ConnectKind::Line && first.a == first.b;
      return Exclamation("Line " + (connectLine ? c : t) + " Has No Length.");
    }
    case TangentFault::SamePlace:
      return Exclamation("Points " + c + " And " + t + " Lie At One Place.");
    case TangentFault::NotFinite:
      return OverflowRefusal();
    case TangentFault::None:
      break;
  }
  // Reached with no named fault, when ConnectionLines built no lines.
  return Exclamation("Entities " + c + " And " + t + " Can Not Be Connected.");
}

// The lines that the picked pair builds: by its kinds, and for two circles
// as the tables place them (two circles that overlap build their two external
// tangents only; circles without common tangents build none and are refused
// by ConnectStuff with their own message).
int LinesOfPair(const ConnectPanel& panel, const Tables& tables) {
  const int byKinds = CandidateCount(panel.connectOption, panel.toOption);
  // Example: two overlapping circles give 2 rather than the 4 their kinds suggest. If either
  // circle is missing from the table, the count by kinds stands.
  if (panel.connectOption != ConnectKind::Circle || panel.toOption != ConnectKind::Circle) return byKinds;
  const auto find = [&tables](const std::string& text) -> const CircleEntry* {
    const auto number = EntityNumberOf(text);
    for (const CircleEntry& e : tables.CircleData)
      if (number && e.number == *number) return &e;
    return nullptr;
  };
  const CircleEntry* a = find(panel.connect[0]);
  const CircleEntry* b = find(panel.to[0]);
  if (!a || !b) return byKinds;
  // The shift of the tables moves both centres alike: the pair's lines stay.
  return static_cast<int>(CommonTangents({a->x, a->y}, a->radius, {b->x, b->y}, b->radius).lines.size());
}

}  // namespace

bool OffersChoice(const ConnectPanel& panel) {
  // Both sides resolve to points only when their point boxes hold text, since SideOf prefers
  // points; such a pair builds a single line.
  return !(SideOf(panel.connect).kind == ConnectKind::Point && SideOf(panel.to).kind == ConnectKind::Point);
}

void SelectConnectOption(ConnectPanel& panel, ConnectKind kind) { SelectOption(panel.connect, panel.connectOption, kind); }

void SelectToOption(ConnectPanel& panel, ConnectKind kind) { SelectOption(panel.to, panel.toOption, kind); }

void ConnectReset(ConnectPanel& panel) { panel = ConnectPanel{}; }

int CandidateCount(ConnectKind connect, ConnectKind to) {
  // Example: point to point gives 1 line, a point to a circle or line gives 2, and any pair of
  // circles and lines gives 4.
  if (connect == ConnectKind::None || to == ConnectKind::None) return 0;
  if (connect == ConnectKind::Point && to == ConnectKind::Point) return 1;
  if (connect == ConnectKind::Point || to == ConnectKind::Point) return 2;
  return 4;
}

std::optional<Refusal> NothingToConnect(const ConnectPanel& panel) {
  if (AllEmpty(panel.connect) || AllEmpty(panel.to)) return Refusal{"Nothing to Connect.", MessageIcon::Stop};
  return std::nullopt;
}

ConnectCheck CheckForError(const ConnectPanel& panel, const Tables& tables) {
  ConnectCheck out;
  // A self connection: both boxes of one kind showing, with equal values.
  for (int k = 0; k < 3; ++k) {
    const ConnectKind kind = KindAt(k);
    // The values are compared after LeadingNumber reads them, not as text.
    if (panel.connectOption == kind && panel.toOption == kind &&
        LeadingNumber(panel.connect[k]) == LeadingNumber(panel.to[k])) {
      out.refusal = Exclamation("Can Not Connect an Entity To It's Self.");
      out.focus = kConnectBoxes[k];
      return out;
    }
  }
  // The connect side is checked first, and its refusal is returned before the to side is looked
  // at. Only the to side's found flag becomes connectFound.
  const SideCheck connect = CheckSide(panel.connect, kConnectBoxes, tables);
  if (connect.refusal) {
    out.refusal = connect.refusal;
    out.focus = connect.focus;
    return out;
  }
  const SideCheck to = CheckSide(panel.to, kToBoxes, tables);
  out.connectFound = to.found;
  out.refusal = to.refusal;
  out.focus = to.focus;
  return out;
}

PickOutcome ConnectStat(ConnectPanel& panel, const Tables& tables) {
  PickOutcome out;
  const int kind = panel.pickKind;
  // A pickKind from 1 to 3 selects box k = pickKind - 1; any other value leaves the panel
  // untouched.
  if (kind < 1 || kind > 3) return out;
  const int k = kind - 1;
  const std::string number = SignText(panel.pickedNum);
  // Phase 0 fills the Connect side and phase 1 the To side; selecting the kind first clears that
  // side's other boxes.
  if (panel.pickPhase == 0) {
    SelectConnectOption(panel, KindAt(k));
    panel.connect[k] = number;
  } else {
    SelectToOption(panel, KindAt(k));
    panel.to[k] = number;
    // A To pick whose text equals the Connect box of the same kind is taken back. The phase stays
    // 1, so the next pick fills the To side again.
    if (panel.to[k] == panel.connect[k]) {
      panel.to[k].clear();
      panel.pickedNum = 0;
      panel.pickPhase = 1;
      out.step = PickStep::SelfPick;
      out.refusal = Exclamation("Can't Connect an Entity to It's Self");
      return out;
    }
    // Room for the lines that the pair builds.
    const int lines = static_cast<int>(tables.LineData.size());
    // This counts the lines in the tables, and a pair that would pass kMaxLines resets the whole
    // panel; ConnectStuff later counts the stored line records.
    if (lines + LinesOfPair(panel, tables) > kMaxLines) {
      ConnectReset(panel);
      out.step = PickStep::Refused;
      out.refusal = Exclamation("Sorry. Only 14 Lines Can Be Created!");
      return out;
    }
  }
  // Example: a connect pick with To empty returns Waiting in phase 1, and the following To pick
  // returns Complete in phase 0. A connect pick while To already holds text completes at once.
  panel.pickPhase = 1;
  if (AllEmpty(panel.to)) {
    out.step = PickStep::Waiting;
    return out;
  }
  panel.pickPhase = 0;
  out.step = PickStep::Complete;
  return out;
}

Outcome<std::vector<int>> ConnectStuff(GeometryStore& store, const ConnectPanel& panel, Shift shift) {
  const Side connect = SideOf(panel.connect);
  const Side to = SideOf(panel.to);
  // A side with no text gives an empty list, not a refusal.
  if (connect.kind == ConnectKind::None || to.kind == ConnectKind::None) return std::vector<int>{};

  // Both entities from their records; a later record of the number replaces
  // an earlier one.
  auto records = store.Records();
  if (!records) return records.refusal();
  std::optional<ConnectEntity> first, second;
  const double connectNumber = LeadingNumber(connect.text);
  const double toNumber = LeadingNumber(to.text);
  for (const std::string& record : records.value()) {
    const RecordFields f = ReadEntityRecord(record);
    // Records numbered zero or below are skipped, and a box value with a fraction matches no
    // record.
    if (f.number <= 0) continue;
    if (RecordIsKind(f, connect.kind) && f.number == connectNumber) first = EntityOf(connect.kind, f);
    if (RecordIsKind(f, to.kind) && f.number == toNumber) second = EntityOf(to.kind, f);
  }
  if (!first) return Exclamation("Entity " + NumberInMessage(connect.text) + " Does Not Exist.");
  if (!second) return Exclamation("Entity " + NumberInMessage(to.text) + " Does Not Exist.");

  const TangentLines built = ConnectionLines(*first, *second);
  // A fault, or an empty result without one, ends here with a message naming both entities.
  if (built.fault != TangentFault::None || built.lines.empty()) return FaultRefusal(built.fault, connect, to, *first);

  // The built lines plus every line record already stored must stay within kMaxLines; the refusal
  // shows that total.
  int lines = static_cast<int>(built.lines.size());
  for (const std::string& record : records.value()) lines += ReadEntityRecord(record).line;
  if (lines > kMaxLines) return Exclamation(LinesLimitMessage(lines));

  std::vector<EntityRecord> candidates;
  for (const CandidateLine& line : built.lines) {
    // Each record keeps both box texts, naming the entities it joins.
    candidates.push_back(LineTangentRecord(NumberField(line.start.x), NumberField(line.start.y),
                                           NumberField(line.end.x), NumberField(line.end.y), connect.text,
                                           to.text));
  }
  // The shift is passed on so the new lines enter the tables with the same offset as every other
  // entry.
  return store.AddRecords(std::move(candidates), shift);
}

}  // namespace corvalen::geometry
