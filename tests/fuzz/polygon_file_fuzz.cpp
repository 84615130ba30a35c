// The polygon file, judged as the window's Open judges it: every group it
// takes names a count from 3 to 36 and exactly one result and one dimension,
// and the window's own Save of it reads back the same.
#include "calculators/polygon/polygon_file.h"
#include "input_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvalen;
  fuzz::CheckInputFile(data, size, kPolygonFileLines, PolygonSidesLineValid, PolygonGroupValid);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = fuzz::ScratchFolder() / "polygon.pgf";
  fuzz::WriteBytes(path, bytes);
  const InputFileRead read = ReadPolygonFile(path);
  if (!read.ok()) return 0;
  const auto saved = fuzz::ScratchFolder() / "polygon-saved.pgf";
  for (const auto& group : read.groups) {
    const bool result[2] = {*TruthValue(group[1]), *TruthValue(group[2])};
    const bool dimension[3] = {*TruthValue(group[3]), *TruthValue(group[4]), *TruthValue(group[5])};
    FUZZ_CHECK(result[0] + result[1] == 1, fuzz::Shown(bytes));
    FUZZ_CHECK(dimension[0] + dimension[1] + dimension[2] == 1, fuzz::Shown(bytes));
    PolygonFileInputs in{group[0], result[0], result[1], dimension[0], dimension[1], dimension[2], group[6]};
    FUZZ_CHECK(WriteInputFile(saved, PolygonFileLines(in)) == FileError::None, fuzz::Shown(bytes));
    const InputFileRead back = ReadPolygonFile(saved);
    FUZZ_CHECK(back.ok() && back.groups.size() == 1, fuzz::Lines(group));
    FUZZ_CHECK(back.groups[0] == PolygonFileLines(in), fuzz::Lines(group));
  }
  return 0;
}
