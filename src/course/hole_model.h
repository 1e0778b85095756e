// One hole as the game knows it: tee, pin, trees and the terrain as filled
// convex polygons in painting order, plus the bounds of everything.
#pragma once

#include <cstdint>

#include "core/game_state.h"

constexpr int max_trees = 2000;
constexpr int max_polygon_slots = 4000;
constexpr int max_polygon_corners = 193;

// A polygon takes one header slot (corner count, fill colour) and then one
// slot per corner (x, y).
struct PolygonSlot {
    int16_t a;
    int16_t b;
};

struct HoleBounds {
    int16_t min_x;
    int16_t max_x;
    int16_t min_y;
    int16_t max_y;
};

struct HoleModel {
    HolePoint tee;
    HolePoint pin;
    HolePoint trees[max_trees];
    int16_t tree_count;
    PolygonSlot polygon_slots[max_polygon_slots];
    int16_t slot_count;
    int16_t polygon_count;
    HoleBounds bounds;
    int16_t bounds_empty;
    int16_t scramble_position;
};

extern HoleModel hole;
