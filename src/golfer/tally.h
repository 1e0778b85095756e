// The figures of a run of the simulated golfer, as the course tool's play
// command and the designer page both report them: for each hole the mean
// strokes, their spread and histogram, fairways hit, greens reached in
// regulation, balls in water and out of bounds, and how the balls of a run
// are numbered so that the same seed plays the same balls in either.
#pragma once

#include <cstddef>
#include <cstdint>

#include "golfer/golfer.h"
#include "turn/hole_turn.h"

// The most balls a hole in one run; ball b of the run's hole h is numbered
// h * golfer_balls_max + b.
constexpr int golfer_balls_max = 100000;
uint32_t golfer_ball_number(size_t hole_index, int ball);

// The customary par for the loaded hole's straight length from tee to pin,
// for a hole that does not say its own.
int guessed_par();

struct HoleTally {
    int par;
    int par_guessed;
    int balls;
    int histogram[picked_up_score + 1]; // balls by strokes 1..10
    int fairways_hit;
    int fairway_chances; // balls on a par 4 or longer
    int greens;          // in regulation
    int water;
    int out_of_bounds;
    double mean; // set by hole_tally_finish
    double spread;
};

HoleTally hole_tally_start(int par, int par_guessed);
void hole_tally_add(HoleTally* tally, const BallPlayed& ball);
// The mean and spread of every ball's strokes, in the order played.
void hole_tally_finish(HoleTally* tally, const double* strokes, size_t count);

// The mean of the values and their sample spread (0 under two values).
void mean_and_spread(const double* values, size_t count, double* mean, double* spread);

// The hole's figures as the members of a JSON object, without the braces:
// "par": 4, "par_guessed": false, "mean": 4.250, ... "out_of_bounds": 0.
// Returns the length written (cut short only if size is under 512).
int hole_tally_json(const HoleTally& tally, char* out, size_t size);
