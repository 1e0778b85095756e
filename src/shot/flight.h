// A full shot struck in the 3-D view: the ball flies in the view frame of the
// view it was struck from, curving with hook, slice, cross wind and the fine
// aim, knocks off the trees it meets, and then rolls (shot/roll.h), which
// decides where it comes to rest.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "scene/camera.h"

// The ball of the shot under way, in the view frame: x across (to the right
// of the line of play), y ahead of the view origin; the ball starts at
// (0, 120). Speeds are per animation step.
struct BallInPlay {
    float x;
    float y;
    float u;     // forward
    float w;     // sideways
    float drift; // the fine aim as a sideways speed; the roll adds it once
    int16_t club;
    int16_t steps;         // trunc of the flight time: the putter's roll length
    int16_t out_of_bounds; // the roll left the map
};

extern BallInPlay ball_in_play;
extern int16_t in_water;    // the ball has gone into water
extern int16_t tree_cursor; // next slot of tree_slots to meet, nearest first

// Strikes the ball with power (the squared power fraction times the
// player's power factor), hook (-1..1, positive slices to the right) and
// club 0..10. The putter rolls the ball along the ground with no flight and
// no wind. Sets landing_point, ball and holed_out through the roll; a miss
// leaves the ball where it lies.
void fly_ball(double power, double hook, int16_t club);

// One animation step of the ball at a projected point: waits for the
// retrace, puts back the background under the last image and draws the ball
// (or the splash when in_water), unless the point is off the screen or the
// ball is hidden behind a tree.
void step_ball_image(LiftedPoint p, int16_t size);

// The hole point under a frame position, each component truncated after its
// sum.
HolePoint frame_to_hole(double x, double y);

// Speeds are multiplied by these when a flying ball strikes a tree, by the
// low three bits of the next random value; 3, 4 and 5 send it back.
extern const float tree_bounce[8];
