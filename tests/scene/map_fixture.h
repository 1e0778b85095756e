// A fresh screen and small holes built in code for the map and green tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "scene/frame.h"
#include "core/game_state.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/test_host.h"
#include "scene/camera.h"
#include "support/support.h"

inline void fresh_display()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    hole = HoleModel{};
}

// A hole with the given tee, pin and bounds and nothing else.
inline void set_hole(HolePoint tee, HolePoint pin, HoleBounds bounds)
{
    hole = HoleModel{};
    hole.tee = tee;
    hole.pin = pin;
    hole.bounds = bounds;
    game.ball = tee;
    game.aim = pin;
}

inline uint8_t drawn_pixel(int x, int y)
{
    return page_pixel(page_state.draw_base, x, y);
}
inline uint8_t shown_pixel(int x, int y)
{
    return page_pixel(page_state.show_start, x, y);
}
