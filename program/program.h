// The program: its windows registered, the start-up run.
#pragma once

namespace corvalen {

// Registers every window of the program by its name.
void RegisterWindows();

// Runs the program; returns its exit code.
int RunProgram(int argc, char** argv);

}  // namespace corvalen
