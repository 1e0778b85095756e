/*
 * Keeps up to eight moving balls in bounce_slots and draws them on page 0 by copying whole bytes
 * through the latches. launch_ball fills the first free slot and saves the six bytes under the
 * ball into that slot's column of the save area. Each step_balls call then redraws every active
 * slot in a fixed order: put back the saved bytes, move the ball, save what is under its new
 * place, and copy the ball tile there. Every copy_byte call needs latched copy mode, so both entry
 * points set it first and restore normal write mode afterwards. jingle_step is shared with the
 * opening script, which turns the launch notes on.
 */
#include "opening/bounce.h"

#include "core/fixed16.h"
#include "display/video.h"
#include "sound/tones.h"

// A slot whose active is 0 is free; the first free slot in index order is the one reused.
BounceSlot bounce_slots[bounce_slot_count];
uint8_t jingle_step = 0;

namespace {

// Timer divisors of the jingle's notes 1..4: about 262, 330, 262, 220 Hz.
constexpr uint16_t jingle_divisors[5] = {0, 4542, 3606, 4542, 5409};
constexpr uint8_t jingle_notes = 4;
// A launch holds its note for the first three of its six steps, then plays three silent ones.
constexpr int steps_per_launch = 6;
constexpr int steps_with_note = 3;

const uint8_t ball_pattern[ball_tile_rows] = {0x18, 0x7E, 0xFF, 0xFF, 0x7E, 0x18};

uint16_t page0_at(int row, int column)
{
    return static_cast<uint16_t>(row_bytes * row + column);
}

// Slot i's saved row r sits at byte i of row r in the save area, so slots 0..7 use bytes 0..7 and
// never reach the tile at byte 16.
uint16_t save_at(int slot, int r)
{
    return static_cast<uint16_t>(ball_save_area + row_bytes * r + slot);
}

// One byte in all four planes, through the latches (latched copy mode).
void copy_byte(uint16_t from, uint16_t to)
{
    video_read(from);
    video_write(to, 0);
}

void save_under(int slot)
{
    // Reads the slot's current row and column, so step_balls must call it after the move and
    // before drawing the tile.
    const BounceSlot& b = bounce_slots[slot];
    for (int r = 0; r < ball_tile_rows; ++r)
        copy_byte(page0_at(b.row + r, b.column), save_at(slot, r));
}

} // namespace

void clear_bounce_slots()
{
    // Value-initialising a slot zeroes active along with every other field, which marks it free.
    for (BounceSlot& b : bounce_slots)
        b = BounceSlot{};
    jingle_step = 0;
}

void make_ball_tile()
{
    set_fill_colour(2);
    // A block one byte wide and six rows tall, so the tile starts as solid colour 2 before the
    // pattern is written over it.
    fill_block(ball_tile, 1, row_bytes, ball_tile_rows);
    end_fill_colour();
    // Planes 0, 2 and 3 take the pattern: its pixels become white, the rest
    // keeps the green of plane 1.
    set_plane_mask(13);
    for (int r = 0; r < ball_tile_rows; ++r)
        video_write(static_cast<uint16_t>(ball_tile + row_bytes * r), ball_pattern[r]);
    // The full mask is restored so that later writes reach all four planes again.
    set_plane_mask(15);
}

void launch_ball(int16_t column, int16_t row, double velocity0, double velocity1, double velocity2,
                 double gravity, int16_t steps0, int16_t steps1, int16_t steps2, int16_t step_x,
                 int16_t first_phase)
{
    // When all eight slots are active the loop ends without placing anything, and the ball is
    // dropped.
    for (int i = 0; i < bounce_slot_count; ++i) {
        BounceSlot& b = bounce_slots[i];
        if (b.active)
            continue;
        b.active = 1;
        b.column = column;
        b.row = row;
        b.velocity[0] = static_cast<float>(velocity0);
        b.velocity[1] = static_cast<float>(velocity1);
        b.velocity[2] = static_cast<float>(velocity2);
        b.gravity = static_cast<float>(gravity);
        b.steps[0] = steps0;
        b.steps[1] = steps1;
        b.steps[2] = steps2;
        b.step_x = step_x;
        b.phase = first_phase;
        // save_under copies through the latches, so it runs only in latched copy mode.
        latched_copy_mode();
        save_under(i);
        normal_write_mode();
        break;
    }

    // The note sounds and the balls move even when the launch was dropped.
    if (jingle_step != 0) {
        // The note advances 1, 2, 3, 4 and then wraps to 1; any start of 4 or more, such as the
        // opening's 8, plays note 1 first.
        jingle_step = jingle_step >= jingle_notes ? 1 : static_cast<uint8_t>(jingle_step + 1);
        speaker_on_if_enabled(jingle_divisors[jingle_step]);
    }
    for (int s = 0; s < steps_with_note; ++s)
        step_balls();
    if (jingle_step != 0)
        speaker_off_if_enabled();
    for (int s = steps_with_note; s < steps_per_launch; ++s)
        step_balls();
}

void step_balls()
{
    latched_copy_mode();
    for (int i = 0; i < bounce_slot_count; ++i) {
        BounceSlot& b = bounce_slots[i];
        if (!b.active)
            continue;
        // The phase is read before the step, so the step that ends a phase still uses that phase's
        // velocity.
        const int p = b.phase;
        for (int r = 0; r < ball_tile_rows; ++r)
            copy_byte(save_at(i, r), page0_at(b.row + r, b.column));
        b.column = sum16(b.column, b.step_x);
        // The velocity is truncated toward zero: a velocity of -3.8 moves the ball up 3 rows.
        b.row = sum16(b.row, trunc16(static_cast<double>(b.velocity[p])));
        b.velocity[p] =
            static_cast<float>(static_cast<double>(b.velocity[p]) + static_cast<double>(b.gravity));
        save_under(i);
        for (int r = 0; r < ball_tile_rows; ++r)
            copy_byte(static_cast<uint16_t>(ball_tile + row_bytes * r), page0_at(b.row + r, b.column));
        // A freed ball's bytes are never put back, so its tile stays drawn where it stopped.
        if (--b.steps[p] == 0) {
            --b.phase;
            if (b.phase < 0)
                b.active = 0;
        }
    }
    normal_write_mode();
    // The wait paces the balls at one step per retrace.
    wait_retrace();
}
