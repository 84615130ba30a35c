/*
 * Program entry point: hands the command line to RunProgram and returns its exit status.
 */
#include "program/program.h"
#include "program/sanitizer_options.h"

int main(int argc, char** argv) { return corvalen::RunProgram(argc, argv); }
