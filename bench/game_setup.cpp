/*
 * Resets the game, test host, video, font and views, sets one player with ball colour 15 and the
 * given wind, then loads tessary.1 from the game directory.
 */
#include "game_setup.h"

#include <cstdlib>

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "scene/frame.h"

int prepare_bench_game(WindState hole_wind)
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    game.player_count = 1;
    game.players[0].ball_colour = 15;
    wind = hole_wind;
    const char* dir = std::getenv("GOLV_GAME_DIR");
    if (!files_set_game_dir(dir ? dir : "game"))
        return 0;
    load_hole("tessary.1");
    // A nonzero game_over after load_hole counts as no course, as does an unusable game directory.
    return game.game_over == 0 ? 1 : 0;
}
