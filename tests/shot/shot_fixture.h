// A long straight hole built in code for the flight, roll and putt tests.
//
// The ball lies at (1000, 1000) and looks along +y at the pin, so the view
// origin is (1000, 880) and a frame point (x, y) of the shot is the hole
// point (1000 + x, 880 + y). The hole is one rectangle of a ground colour
// over x 0..2000 and y 0..8000, and bands across it paint other surfaces.
// The tee lies behind the ball, so that its mark on the map is not under it.
#pragma once

#include <cstdint>

#include "core/random.h"
#include "course/hole_loader.h"
#include "scene/ball.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/view_fixture.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "shot/flight.h"
#include "shot/roll.h"

constexpr int16_t frame_origin_y = 880;

inline void rect(int x0, int y0, int x1, int y1, uint8_t colour)
{
    auto p = [](int x, int y) { return HolePoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
    add_polygon({p(x0, y0), p(x1, y0), p(x1, y1), p(x0, y1)}, colour);
}

// Hole y from y0 to y1 across the whole width.
inline void band(int y0, int y1, uint8_t colour)
{
    rect(0, y0, 2000, y1, colour);
}

inline void shot_hole(uint8_t ground, int16_t pin_y = 6000)
{
    fresh_view();
    hole.tee = HolePoint{1000, 500};
    hole.pin = HolePoint{1000, pin_y};
    hole.bounds = HoleBounds{0, 2000, 0, 8000};
    game.ball = HolePoint{1000, 1000};
    game.aim = hole.pin;
    game.player_count = 1;
    game.players[0].ball_colour = 12;
    game.sound_flags = 0;
    fine_aim = 0;
    speed_factor = 18.0f;
    band(0, 8000, ground);
}

// The hole map (the surface the ball reads) and the 3-D view of the shot.
inline void ready_view()
{
    draw_hole_preview();
    setup_camera();
    draw_hole_view();
}

// A register state whose next step gives low bits r: the tree bounce drawn.
inline uint16_t state_before_bounce(int r)
{
    for (uint16_t s = 1; s < 0x8000; ++s)
        if ((lfsr15_next(s) & 7) == r)
            return s;
    return 0;
}
