// The game made ready for a benchmark of the views: the test host, the video
// model, the font, the views' preparation, one player with a white ball, the
// given wind, and the first hole of the built course (found in GOLV_GAME_DIR
// or in game/ beside the program).
#pragma once

#include "scene/wind.h"

// 1 when tessary 1 was loaded, 0 when the course is not built.
int prepare_bench_game(WindState hole_wind);
