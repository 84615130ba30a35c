// The geometry drawing file "*.geo", judged as the workspace's Open judges
// it: refused with a message, or a drawing of numbers the view holds that
// the store takes whole, that saves and reads back the same, and that both
// unit commands keep a drawing or refuse and leave it as it was.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "geometry/model/records.h"
#include "geometry/model/store.h"
#include "geometry/workspace/drawing_file.h"
#include "store_change_check.h"

using namespace corvalen;
using namespace corvalen::geometry;
using corvalen::fuzz::Shown;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto folder = fuzz::ScratchFolder();
  const auto path = folder / "opened.geo";
  fuzz::WriteBytes(path, bytes);
  const Outcome<Drawing> read = ReadDrawingFile(path);
  if (!read) {
    FUZZ_CHECK(!read.refusal().message.empty(), Shown(bytes));
    return 0;
  }
  const Drawing& drawing = read.value();

  // Every record names one kind, its numbers increase, the tables have room.
  int last = 0, circles = 0, lines = 0, points = 0;
  for (const auto& record : drawing.records) {
    const RecordFields r = ReadEntityRecord(record);
    FUZZ_CHECK(r.IsEntity() && !HoldsControlCharacter(record), Shown(record));
    FUZZ_CHECK(r.number > last && r.number <= kMaxEntityNumber, Shown(record));
    last = r.number;
    circles += r.circle;
    lines += r.line;
    points += r.point;
    for (double v : r.field) FUZZ_CHECK(!std::isnan(v), Shown(record));
    FUZZ_CHECK(HoldsDrawingNumbers(r), Shown(record));
    if (r.circle) FUZZ_CHECK(DiameterWindowIsOneNumber(record), Shown(record));
  }
  FUZZ_CHECK(circles <= kMaxCircles && lines <= kMaxLines && points <= kMaxPoints, Shown(bytes));

  // The store takes it whole; the tables follow it.
  GeometryStore store(folder / "geometry.dat");
  const Shift shift{4.475 / 2, -2.391667 / 2};
  const Outcome<> replaced = store.ReplaceRecords(drawing.records, shift);
  FUZZ_CHECK(replaced.ok(), replaced.ok() ? std::string() : replaced.refusal().message);
  FUZZ_CHECK(store.LastEntNum() == last, Shown(bytes));
  FUZZ_CHECK(store.tables().EntityTotal() == static_cast<int>(drawing.records.size()), Shown(bytes));

  // Saved and opened again: the same drawing, the same bytes.
  const auto saved = folder / "saved.geo";
  FUZZ_CHECK(WriteDrawingFile(saved, drawing).ok(), Shown(bytes));
  const Outcome<Drawing> back = ReadDrawingFile(saved);
  FUZZ_CHECK(back.ok() && back.value() == drawing, Shown(bytes));
  const std::string savedBytes = fuzz::ReadBytes(saved);
  FUZZ_CHECK(WriteDrawingFile(saved, back.value()).ok() && fuzz::ReadBytes(saved) == savedBytes, Shown(bytes));

  // Both unit commands leave a store that Open would take, entity for entity.
  // A drawing too large for millimetres is refused with a message and stays
  // as it was, its tables too.
  for (Unit to : {Unit::Millimeters, Unit::Inches}) {
    const Outcome<> converted = fuzz::ChangeOrRefusal(
        store, [&] { return store.ConvertStuff(to, shift); }, "converted: " + Shown(bytes));
    if (!converted) break;
    const Outcome<std::vector<std::string>> records = store.Records();
    FUZZ_CHECK(records.ok(), Shown(bytes));
    const Outcome<Drawing> again = ReadDrawingLines(records.value(), "geometry.dat");
    FUZZ_CHECK(again.ok(), again.ok() ? Shown(bytes) : again.refusal().message + " " + Shown(bytes));
    FUZZ_CHECK(again.value().records.size() == drawing.records.size(), Shown(bytes));
  }
  return 0;
}
