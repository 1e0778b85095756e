// The game in a web page: the canvas, the keyboard, the speaker through the
// page's sound, and the game directory kept in the browser's storage. A key
// script handed over by the page plays as fast as it can and ends as a
// headless run does, with its state summary.
#pragma once

#include "platform/host_control.h"

// Runs the game in the page; game is the whole game, link what the host takes
// from the game side. Returns when the run could not start (the run's end
// leaves through the host like on the desktop).
int web_main(void (*game)(), const HostGameLink* link);
