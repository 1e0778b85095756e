// How the simulated golfer chooses a stroke. It is the same for every
// golfer; only the spread of the taps it allows for differs.
//
// Worth of a place: before a hole is played the golfer measures, over the
// hole map the game itself reads the surface from, how far each point plays
// to the pin going round water and the trees (a distance across the map's
// cells, never through water or a tree), and how far each point of fairway
// or green lies inside it. The strokes still needed from a point follow from
// the first: on and around the green one to two putts; elsewhere a table
// measured from the good golfer's own rounds (a pitch takes nearly as many
// as an approach from three times as far), a little more from the rough,
// the sand and among trees. Because the distance goes round the corner of a
// dogleg, a point on the fairway past the corner is worth more than one
// nearer the pin as the crow flies but behind the trees.
//
// A stroke in the 3-D view: candidate targets are the pin and, in every band
// of 450 units of distance from the ball, the best point of the map within
// reach and the best that lies well inside the fairway (room for the
// golfer's spread). For each target and the clubs that reach it, the golfer
// works out the keys: the whole pans (each turns the view by its known
// angle) and the fine aim steps that bring the ball onto the line, allowing
// for the wind it is shown, and the power tap whose flight and roll end at
// the target. It then predicts where the ball would come to rest with its own
// model of the flight (tap errors of its spread, a tree in the way and the
// ball it turns back, water, the map's edge) and takes the candidate with
// the fewest expected strokes; targets are worked out from the most
// promising on, and one already well behind the best plan is passed over. The game, not this model, then plays the
// stroke. A plan that went into water or off the map from a place is not
// chosen there again.
//
// A putt on the green view: the cursor goes on the point above the cup the
// slope would carry the ball down from, and the power tap is the one whose
// putt, followed step by step on the screen, drops; a spread allows for taps
// on either side.
#pragma once

#include <cstdint>

#include "core/game_state.h"

// What the golfer does with one turn.
struct StrokePlan {
    int16_t club;        // the club to play (reached with the club keys)
    int16_t pans;        // whole pans of the 3-D view, + right
    int16_t fine_aim;    // fine aim steps after the pans, + right
    int16_t cursor_x;    // green view: where the aim cursor goes
    int16_t cursor_y;
    int16_t power_ticks; // the power tap this many ticks into the swing
    int16_t hook_ticks;  // the hook tap this many ticks after the power tap
    double expected;     // expected strokes to hole out, this one included
    HolePoint target;    // the point aimed at
};

// Measures the loaded hole from its surface map (saved by the hole preview).
void strategy_learn_hole();

// The estimated strokes still needed from a hole point.
double strategy_worth(HolePoint p);

// The stroke for the turn on the screen: the view is shown, the club chosen
// by the game is in club, the lie read. sigma is the golfer's tap spread;
// straight plays every stroke of the 3-D view at the pin (no other target).
// The failed plans (count of them) went into water or off the map, or left
// the ball where it was, from this place: the same keys are not typed again.
StrokePlan strategy_plan(double sigma, bool straight, const StrokePlan* failed, int failed_count);

// The earliest taps the meter can read: the power tap two ticks into the
// swing, the hook tap three ticks after the power tap.
constexpr int16_t first_power_tick = 2;
constexpr int16_t first_hook_tick = 3;

// The meter position of a power tap, and of the hook tap after it.
int16_t power_tap_position(int16_t power_ticks);
int16_t hook_tap_position(int16_t power_ticks, int16_t hook_ticks);
// The hook tick that brings the hook tap nearest the zero line.
int16_t best_hook_ticks(int16_t power_ticks);
