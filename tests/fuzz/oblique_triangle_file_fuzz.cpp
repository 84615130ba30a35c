// The oblique triangle file, judged as the window's Open judges it.
#include "calculators/oblique_triangle/oblique_solver.h"
#include "input_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvalen::fuzz::CheckInputFile(data, size, corvalen::kObliqueFileLines, corvalen::ObliqueFileFirstLine);
  return 0;
}
