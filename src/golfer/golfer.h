// The simulated golfer: plays the loaded hole from the tee into the cup with
// the game's own turns, one ball at a time, by typing keys into the host as a
// player would (the club keys, the aim keys, the swing meter's three taps,
// the cursor keys on the green). Everything the ball does is the game's: the
// flight with its tree strikes, the roll, water and out of bounds played
// again, the putt with the slope, the pick-up after nine strokes.
//
// The golfers differ only in the timing of their taps. The perfect golfer
// taps the power and the zero line on the very tick it means to; the good and
// the casual golfer tap each of the two a whole number of ticks off, drawn
// from a normal spread of 1 tick (good) and 3 ticks (casual), rounded.
//
// The strategy, the same for every golfer, is in strategy.h. A ball is
// deterministic: the same hole, golfer, setting, seed and ball number give
// the same keys and the same ball, on any machine.
#pragma once

#include <cstdint>

#include "core/game_state.h"

enum GolferKind : int16_t { golfer_perfect = 0, golfer_good = 1, golfer_casual = 2 };

// The spread of a tap, in ticks, by kind.
double golfer_tap_sigma(int16_t kind);
// "perfect", "good", "casual"; golfer_kind_named returns -1 for another name.
const char* golfer_kind_name(int16_t kind);
int16_t golfer_kind_named(const char* name);

struct GolferSetup {
    int16_t kind;
    int16_t setting; // the player's setting 0..8 (meter speed, hook window)
    uint64_t seed;
    // A measuring stick for a course's lines rather than a golfer: every
    // stroke of the 3-D view aimed at the pin along the straight line, with
    // the club that reaches it (the longest when none does). A course whose
    // fairways matter plays worse this way.
    bool straight = false;
};

// Every stroke of a ball: where it came to rest, or for a ball in water or
// out of bounds where it would have (it is played again from where it was).
constexpr int golfer_stroke_max = 10;
struct GolferStroke {
    HolePoint from;
    HolePoint landing;
    int16_t club;
    int16_t in_water;
    int16_t out_of_bounds;
    int16_t missed;
    int16_t green_view; // a putt on the green view
};

struct BallPlayed {
    int16_t strokes;      // on the card: 10 for a ball picked up after nine
    int16_t holed;        // it dropped (not picked up)
    int16_t fairway_hit;  // the first stroke came to rest on the fairway
    int16_t green_in_reg; // on the green or holed within par - 2 strokes
    int16_t water;        // strokes that ended in water
    int16_t out_of_bounds;
    int16_t stroke_count; // entries of stroke[]
    GolferStroke stroke[golfer_stroke_max];
};

// A key the golfer typed and how long after the previous key was read it
// waited (1/64 ticks): the same as a key script's "wait".
struct GolferKey {
    uint16_t key;
    int64_t wait_units;
};

// Makes the game ready to be played by the golfer: the in-process host with
// no keys, the video model, the font and the views. Once, before any hole.
void golfer_start();

// The hole has just been loaded (parse_hole or load_hole): the golfer learns
// it (the surface map and how far every point plays from the pin). par is
// the hole's par (3..6).
void golfer_learn_hole(int16_t par);

// Plays one ball on the learnt hole; ball numbers the ball within the run.
// The game's random register starts from the seed and ball number.
void golfer_play_ball(const GolferSetup& golfer, uint32_t ball, BallPlayed* out);

// The keys the last ball was played with, in order; count in *count.
const GolferKey* golfer_keys(int* count);
// The game's random register as the last ball started, before its hole's
// wind was drawn.
uint16_t golfer_ball_random_start();
