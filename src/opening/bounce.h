// The golf balls of the opening scene: up to eight at a time, each flying and
// bouncing in arcs across the landscape, moved one step a tick by copying
// whole bytes through the latches. A four-note jingle sounds with every ball
// launched once the scene has begun in earnest.
#pragma once

#include <cstdint>

constexpr int bounce_slot_count = 8;
constexpr int ball_tile_rows = 6;

// The first bytes of page 1 hold the scene's off-screen pieces (addressed
// like a page): the bytes under each ball (slot i in byte i of rows 0..5) and
// the ball tile (rows 0..5 of byte 16), white on green.
constexpr uint16_t ball_save_area = 28000;
constexpr uint16_t ball_tile = 28016;

struct BounceSlot {
    int16_t column;    // byte 0..79 of the page
    int16_t row;       // the ball's top row
    float velocity[3]; // rows per step, one per phase
    float gravity;     // added to the phase's velocity after every step
    int16_t steps[3];  // steps each phase lasts
    int16_t active;
    int16_t step_x; // bytes per step: +1, -1 or 0
    int16_t phase;  // counts down to 0; each phase is one arc
};

extern BounceSlot bounce_slots[bounce_slot_count];
// 0 while launches are silent; otherwise the last jingle note played, 1..4.
extern uint8_t jingle_step;

// Frees every slot and silences the launches.
void clear_bounce_slots();
// The 8 by 6 ball tile: pixel rows 0x18, 0x7E, 0xFF, 0xFF, 0x7E, 0x18 in
// white on green.
void make_ball_tile();
// Puts a ball in the first free slot, saving the bytes under it; with all
// eight busy the ball is dropped. Either way the next jingle note sounds (when
// the jingle has begun) and the balls move six steps.
void launch_ball(int16_t column, int16_t row, double velocity0, double velocity1, double velocity2,
                 double gravity, int16_t steps0, int16_t steps1, int16_t steps2, int16_t step_x,
                 int16_t first_phase);
// Moves every ball one step, then waits for the retrace. A ball whose last
// phase ends is freed and stays drawn where it stopped.
void step_balls();
