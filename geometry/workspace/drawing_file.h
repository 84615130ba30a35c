// Drawing files "*.geo": a units line ("I" inches, "M" millimetres), then the
// working store's records, unchanged and in store order.
//
// A file is read whole and checked before anything of it is used: at most
// 1 MiB; each line a units line, an empty line (left out) or a record that
// the store takes: it names one kind from column 14 on ("Circle", "Line",
// "Point", with their tangent forms), its entity number lies from 1 to 32767
// and above the record before it, a circle's diameter window holds one
// number above 0 and nothing but blanks besides, the numbers the kind uses
// are ones a drawing holds (finite, and up to 1E+30 in size:
// HoldsDrawingNumbers); at most 12 circles, 14 lines and 14 points. The last units
// line gives the drawing's unit, wherever it stands; without one it is in
// inches.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/model/outcome.h"
#include "geometry/model/rescale.h"
#include "shell/files/text_file.h"

namespace corvalen::geometry {

inline constexpr const char* kDrawingFilter = "Geometry Files(*.geo)|*.geo";

struct Drawing {
  Unit unit = Unit::Inches;
  std::vector<std::string> records;  // the store's lines
  bool operator==(const Drawing&) const = default;
};

// The drawing in a file's lines; `name` goes into the refusal's message.
Outcome<Drawing> ReadDrawingLines(const std::vector<std::string>& lines, const std::string& name);
// The drawing of a file, read whole and checked. `mayBeTorn` (when given)
// tells that the file was read as it stands though it may be torn
// (TextFile::mayBeTorn).
Outcome<Drawing> ReadDrawingFile(const std::filesystem::path& path, bool* mayBeTorn = nullptr);

// The file's lines: the units line, then the records.
std::vector<std::string> DrawingLines(const Drawing& drawing);
// Writes the drawing whole (a fresh scratch file, then one rename). Done,
// its value is a message for the user where there is a word to say of a
// file that was written (another user may have changed it meanwhile), and
// empty otherwise.
Outcome<std::string> WriteDrawingFile(const std::filesystem::path& path, const Drawing& drawing);

// True when the diameter window of a record (columns 14 to 40) holds one
// number and nothing but blanks besides.
bool DiameterWindowIsOneNumber(const std::string& record);

}  // namespace corvalen::geometry
