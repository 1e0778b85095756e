// Trees of the 3-D view: the table of visible trees, far to near, and the
// procedural palm and pine drawn at any projected height.
#pragma once

#include <cstdint>

#include "course/hole_model.h"

struct TreeSlot {
    int16_t x;        // foot column; after drawing, the trunk's left column
    int16_t base_row; // screen row of the foot
    int16_t height;   // pixels, foot to crown top
    int16_t x_right;  // after drawing: x + the drawn trunk width
};

extern TreeSlot tree_slots[max_trees];
extern int16_t tree_slot_count;

// The pine needle clump, bottom row first, bit 15 leftmost.
extern const uint16_t needle_pattern[12];

// Draws one tree of the current tree kind and stores its trunk extent.
void draw_tree(TreeSlot* slot);
// The needle clump with its lower left corner at (x rounded down to 8, y).
void stamp_needles(int16_t x, int16_t y);

// Sorts tree_slots[0..tree_slot_count) by base row, far first; trees on the
// same row keep their order.
void sort_tree_slots();
