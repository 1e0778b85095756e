// The swing meter's arrow in the view frame's left margin and where it
// stands. Its image is kept off-screen and copied up and down the meter
// column in byte 1 of the margin.
#pragma once

#include <cstdint>

constexpr uint16_t meter_arrow_image = 56002; // six bytes, off-screen

struct SwingMeter {
    int16_t position;          // 0 the zero line, 200 full power
    int16_t previous_position; // where the arrow was last drawn
    int16_t rising;
    int16_t swing_active;
    int16_t missed; // kept until the next swing; the frame's reset leaves it
    float power_fraction;
    float hook;
};

extern SwingMeter swing_meter;

// Builds the arrow image once at start-up.
void build_meter_arrow();
// Erases the arrow at previous_position, draws it at position.
void draw_meter_arrow();
// Back to the zero line, rising, and the arrow drawn there.
void reset_meter();
