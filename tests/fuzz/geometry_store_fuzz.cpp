// The geometry working store on any bytes: a store is taken whole or refused
// whole; what is taken loads within the tables' room, and every operation on
// it leaves a store that is taken again, with tables that match it. An
// extension to a crossing and a unit conversion may be refused where they
// would pass what a drawing holds: with a message, the store as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "geometry/model/crossings.h"
#include "geometry/model/records.h"
#include "geometry/model/rescale.h"
#include "geometry/model/store.h"
#include "geometry/model/tangent_refs.h"
#include "shell/conventions/number_text.h"
#include "shell/files/text_file.h"
#include "store_change_check.h"

using namespace corvalen;
using namespace corvalen::geometry;
using corvalen::fuzz::Shown;

namespace {

const Shift kShift{2.2375, -1.1958335};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += Shown(l) + "|";
  return out;
}

std::vector<std::string> StoreLines(const std::filesystem::path& path) { return ReadTextFile(path).lines; }

// The store on disk is taken, and the tables hold exactly its entities; after
// a removal no tangent record names an entity that is gone.
void ExpectSound(const GeometryStore& store, const std::string& what, const std::string& input,
                 bool repaired = false) {
  const std::vector<std::string> lines = StoreLines(store.path());
  FUZZ_CHECK(CheckStoreLines(lines, "geometry.dat").ok(), what + ": " + Joined(lines) + " from " + input);
  const Tables expected = LoadTables(lines, kShift, LoadRule::FromZero);
  const Tables& t = store.tables();
  FUZZ_CHECK(t.CircleData == expected.CircleData && t.LineData == expected.LineData &&
                 t.PointData == expected.PointData,
             what + ": tables differ from " + Joined(lines));
  FUZZ_CHECK(!repaired || CheckTangents(lines) == lines,
             what + ": tangent references left unrepaired in " + Joined(lines));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = Shown(bytes);
  const auto path = fuzz::ScratchFolder() / "geometry.dat";
  fuzz::WriteBytes(path, bytes);

  const TextFile file = ReadTextFile(path);
  for (const auto& line : file.lines) {
    (void)ReadTangentRefs(line);
    (void)ParseIntersectionItem(line);
  }

  GeometryStore store(path);
  const auto loaded = store.Load(kShift, LoadRule::FromZero);
  const bool taken = file.ok() && CheckStoreLines(file.lines, path.string()).ok();
  FUZZ_CHECK(loaded.ok() == taken, input);
  if (!loaded.ok()) {
    FUZZ_CHECK(store.tables() == Tables{}, input);
    FUZZ_CHECK(fuzz::ReadBytes(path) == bytes, input);
    return 0;
  }
  const Tables& t = store.tables();
  FUZZ_CHECK(t.CircleData.size() <= kMaxCircles && t.LineData.size() <= kMaxLines &&
                 t.PointData.size() <= kMaxPoints,
             input);
  ExpectSound(store, "loaded", input);

  // Every entity's values written by the record writer read back the same.
  for (const auto& line : file.lines) {
    const RecordFields r = ReadEntityRecord(line);
    if (!r.IsEntity()) continue;
    EntityRecord w = LineRecord(NumberField(r.field[0]), NumberField(r.field[1]), NumberField(r.field[2]),
                                NumberField(r.field[3]));
    w.number = r.number;
    const RecordFields back = ReadEntityRecord(WriteEntityRecord(w));
    FUZZ_CHECK(back.number == r.number && back.line && back.IsEntity(), Shown(line));
    // The fields the entity has; the columns past them may hold its tail.
    const size_t used = r.line ? 4 : r.circle ? 3 : 2;
    for (size_t k = 0; k < used; ++k)
      FUZZ_CHECK(SignText(back.field[k]) == SignText(r.field[k]), Shown(line) + " field " + std::to_string(k));
  }

  // Crossing items name lines of the store and extend without harm.
  const Crossings crossings = store.FindAng();
  for (const auto& item : crossings.within) {
    const ParsedItem p = ParseIntersectionItem(item);
    FUZZ_CHECK(p.first > 0 && p.second > p.first, Shown(item));
  }
  if (!crossings.beyond.empty()) {
    const std::string& item = crossings.beyond[0];
    const ParsedItem p = ParseIntersectionItem(item);
    FUZZ_CHECK(p.first > 0 && p.second > p.first, Shown(item));
    // The lines of a listed crossing reach it, unless it lies past what a
    // drawing holds.
    const std::string what = "extended to " + Shown(item) + " in " + input;
    const Outcome<> extended = fuzz::ChangeOrRefusal(store, [&] { return store.Extend(item, kShift); }, what);
    FUZZ_CHECK(extended.ok() || extended.refusal() == OverflowRefusal(), what + ": " + extended.refusal().message);
    ExpectSound(store, "extended", input);
  }

  // Rescaling keeps every entity, its number and its kind, or is refused.
  for (const Unit to : {Unit::Millimeters, Unit::Inches}) {
    const std::string what = std::string(to == Unit::Millimeters ? "to millimetres" : "to inches");
    const size_t entities = static_cast<size_t>(store.tables().EntityTotal());
    const Outcome<> converted = fuzz::ChangeOrRefusal(
        store, [&] { return store.ConvertStuff(to, kShift); }, what + " from " + input);
    ExpectSound(store, what, input);
    if (converted) FUZZ_CHECK(static_cast<size_t>(store.tables().EntityTotal()) == entities, what + " from " + input);
  }

  // Keeping, removing and deleting leave a sound store.
  const int last = store.LastEntNum();
  FUZZ_CHECK(store.KeepStuff({last, 0, 0, 0}, kShift).ok(), input);
  ExpectSound(store, "kept", input, true);
  FUZZ_CHECK(store.RemoveStuff({{0, 0}, {0, 0}, {}}).ok(), input);
  ExpectSound(store, "removed", input, true);
  FUZZ_CHECK(store.DeleteEntities({1, 2, 3}, kShift).ok(), input);
  ExpectSound(store, "deleted", input, true);
  return 0;
}
