// The key script BM_FullRound plays (set from the command line).
#pragma once

void set_round_keys(const char* path);
