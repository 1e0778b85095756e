// A fresh screen and small holes built in code for the 3-D view, frame,
// meter, ball and panel tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/game_state.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/test_host.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/meter_arrow.h"
#include "scene/trees.h"
#include "scene/wind.h"
#include "support/support.h"

inline void fresh_view()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    prepare_views();
    hole = HoleModel{};
    wind = WindState{};
    green_slope = GreenSlope{};
    tree_slot_count = 0;
    swing_meter = SwingMeter{};
}

inline void add_tree(int16_t x, int16_t y)
{
    hole.trees[hole.tree_count++] = HolePoint{x, y};
}

inline uint8_t drawn(int x, int y)
{
    return page_pixel(page_state.draw_base, x, y);
}

// Fills all of DrawPage with one colour.
inline void paint_page(uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(draw_page_offset(), page_bytes, 0, 1);
    end_fill_colour();
}

// The glyph shown in the text cell at (row, byte) of DrawPage, taking pixels
// of colour ink as ink; -1 when no glyph matches. An untouched cell reads as
// the blank glyph.
inline int cell_glyph(int row, int byte, uint8_t ink)
{
    return page_glyph(page_state.draw_base, row, byte, ink);
}
