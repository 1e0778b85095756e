// The hole's wind and the slope of its green, both drawn at random once per
// hole by the start-of-hole set-up, and where the last shot came to rest.
#pragma once

#include <cstdint>

#include "core/game_state.h"

struct WindState {
    float x; // unit vector in hole coordinates, the way the wind blows
    float y;
    float strength; // 0..1; the panel shows trunc(strength * 10.1) mph
};

struct GreenSlope {
    int16_t k;     // 0..9; the slope's length is k / 10
    int16_t index; // 0..8, direction in steps of 30 degrees
    float x;       // the slope as a vector in hole coordinates
    float y;
};

extern WindState wind;
extern GreenSlope green_slope;

// Where the last shot came to rest, or would have (a ball in water or out of
// bounds stays where it was struck); written by the flight and the roll and
// marked on the overhead view.
extern HolePoint landing_point;

// The five random draws of a new hole: wind direction x and y, strength, and
// the green's steepness and direction. Steps the random register five times.
void draw_wind_and_slope();

// Sets the slope's steepness k (0..9) and direction index (0..8) and the
// vector they stand for.
void set_green_slope(int16_t k, int16_t index);

// Start-of-hole set-up: the hole preview on the shown page (which also saves
// the surface map), holed_out cleared, new_hole set, then wind and slope.
void choose_wind();
