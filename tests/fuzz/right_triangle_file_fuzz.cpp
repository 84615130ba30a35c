// The right triangle file, judged as the window's Open judges it.
#include "calculators/right_triangle/right_solver.h"
#include "input_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvalen::fuzz::CheckInputFile(data, size, corvalen::kRightFileLines, corvalen::RightFileFirstLine);
  return 0;
}
