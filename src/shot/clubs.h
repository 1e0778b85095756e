// The eleven clubs and the distance line at the top of the screen.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int club_count = 11;
constexpr int16_t club_sand = 9;
constexpr int16_t club_putter = 10;

extern int16_t club; // 0 driver, 1 2 wood, 2..8 irons 3..9, 9 sand, 10 putter

// How a club sends the ball: the share of the full carry and of the full
// height, the length of its roll in steps, and the distance (in hole units,
// corrected for wind and power) above which it is the automatic choice.
struct ClubInfo {
    float forward;      // 1 - c/15
    float height;       // 1 - c/50
    int16_t roll_steps; // 28 - 2c; the putter rolls for its own length
    int16_t chosen_above;
};

extern const ClubInfo club_table[club_count];

// The distance last shown, so that it can be drawn again.
struct DistanceDigits {
    int16_t hundreds;
    int16_t tens;
    int16_t units;
};

extern DistanceDigits distance_digits;

// 1 when the ball lies exactly on the hole's tee.
int16_t ball_on_tee();

// The club for distance D (hole units, already corrected for wind and power):
// sand beats everything, the putter is the only club on the green, the driver
// is kept for the tee.
int16_t club_for_distance(int16_t d, int16_t in_sand, int16_t green_view, int16_t on_tee);
// The distance the automatic choice goes by: the distance to the aim, made
// longer by a tail wind and by a weaker player's power factor.
int16_t club_choice_distance(double distance, float wind_along, float power_factor);

// At the start of a turn: shows the distance and picks the club for it.
void choose_club();
// Page Up and Page Down: one club longer or shorter, wrapping round; the
// driver is only offered on the tee. Each draws the new name.
void club_longer();
void club_shorter();

// The name of club in the bottom line.
void draw_club_name();
// Distance to the aim in yards (feet in the green view) in the top line.
void show_distance();
void redraw_distance();
