// A fresh screen and small holes built in code for the map and green tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/game_state.h"
#include "course/hole_model.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/test_host.h"
#include "scene/camera.h"

inline void fresh_display()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    init_dither_source();
    reset_pages();
    init_view_constants();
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

// Appends a polygon as the loader stores it; corners must already turn the
// loader's way (positive cross product of the first three).
inline void add_polygon(std::initializer_list<HolePoint> corners, uint8_t colour)
{
    int header = hole.slot_count;
    hole.polygon_slots[header] = PolygonSlot{static_cast<int16_t>(corners.size()), colour};
    int i = header + 1;
    for (HolePoint c : corners)
        hole.polygon_slots[i++] = PolygonSlot{c.x, c.y};
    hole.slot_count = static_cast<int16_t>(i);
    ++hole.polygon_count;
}

inline uint8_t drawn_pixel(int x, int y) { return page_pixel(page_state.draw_base, x, y); }
inline uint8_t shown_pixel(int x, int y) { return page_pixel(page_state.show_start, x, y); }
