// The state summary a run leaves behind (--state): who played, their strokes
// and where every ball lies, so that a game can be checked from outside.
#pragma once

#include <cstdint>

// Writes the summary as JSON into out (zero-terminated) for a run that ended
// as ended says. Floats carry 9 significant digits, so a 32-bit value reads
// back exactly. Returns the length, or 0 when it does not fit.
unsigned game_state_json(const char* ended, int64_t ticks, char* out, unsigned cap);
