// The program as its executable starts it, with its single-copy lock in the
// folder named by the first argument: the copies the tests start keep apart
// from a copy the user runs meanwhile, and from each other.
#include <QString>

#include "program/program.h"
#include "program/sanitizer_options.h"
#include "shell/platform/system.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  corvalen::SetInstanceLockFolder(QString::fromLocal8Bit(argv[1]));
  argv[1] = argv[0];
  return corvalen::RunProgram(argc - 1, argv + 1);
}
