// The program's entry behind main(): the command line, the chosen host, the
// game, and the way the run ends.
#pragma once

#include "platform/host_control.h"

// Reads the command line into options. Returns 1 to run, 2 for --help, 3 for
// --version, 0 on a bad command line (message in error).
int parse_command_line(int argc, char** argv, HostOptions* options, char* error, unsigned error_cap);

// Usage text for --help.
const char* command_line_usage();

// Runs the program: game is the whole game, link what the host takes from the
// game side, window the windowed host or null when this build has none.
// Returns the exit status (most runs end inside the host, which exits by
// itself).
int host_main(int argc, char** argv, void (*game)(), const HostGameLink* link, const WindowBackend* window);
