#include "program/program.h"

int main(int argc, char** argv) { return corvalen::RunProgram(argc, argv); }
