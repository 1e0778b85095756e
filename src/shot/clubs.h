// The eleven clubs and the distance line at the top of the screen.
#pragma once

#include <cstdint>

constexpr int club_count = 11;
constexpr int16_t club_sand = 9;
constexpr int16_t club_putter = 10;

extern int16_t club; // 0 driver, 1 2 wood, 2..8 irons 3..9, 9 sand, 10 putter

struct Digits {
    int16_t thousands;
    int16_t hundreds;
    int16_t tens;
    int16_t units;
};

// The distance last shown, so that it can be drawn again.
struct DistanceDigits {
    int16_t hundreds;
    int16_t tens;
    int16_t units;
};

extern DistanceDigits distance_digits;

// Splits by repeated subtraction of 1000, 100 and 10; the rest is the units.
Digits split_digits(int16_t value);

// The name of club in the bottom line.
void draw_club_name();
// Distance to the aim in yards (feet in the green view) in the top line.
void show_distance();
void redraw_distance();
