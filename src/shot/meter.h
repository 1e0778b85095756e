// The swing meter: three taps of the space bar give a power fraction and a
// hook. The arrow's image is kept off-screen and moved up and down the meter
// column in byte 1 of the left margin, one step a tick.
#pragma once

#include <cstdint>

constexpr uint16_t meter_arrow_image = 56002; // six bytes, off-screen

// The arrow rises to at most 234 + meter_speed and falls to at most
// -54 - meter_speed; past those it misses.
constexpr int16_t meter_top = 235;
constexpr int16_t meter_bottom = -55;
constexpr int16_t meter_full_power = 200;
constexpr int16_t meter_tap_drop = 5; // the arrow's jump down after the power tap

struct SwingMeter {
    int16_t position;          // 0 the zero line, 200 full power
    int16_t previous_position; // where the arrow was last drawn
    int16_t rising;
    int16_t swing_active;
    int16_t missed; // kept until the next swing; the frame's reset leaves it
    float power_fraction;
    float hook;
};

struct SwingResult {
    int16_t missed;
    float power_fraction; // 1.0 at full power; squared for the stroke's power
    float hook;           // > 0 slices right (tapped early), < 0 hooks left
};

extern SwingMeter swing_meter;
// Meter units per hook unit: 60, 45 or 30 by the player's hook/slice level,
// less the lie penalty. Set by the shot loop before the swing.
extern float hook_window;

// Builds the arrow image once at start-up.
void build_meter_arrow();
// Erases the arrow at previous_position, draws it at position.
void draw_meter_arrow();
// Back to the zero line, rising, and the arrow drawn there.
void reset_meter();
// One step of the arrow by meter_speed, with a click and a miss at the ends.
void meter_step();
// The power fraction of a tap at a position: rising to 1 at full power, then
// falling fast, through 0 at 233 1/3.
float tapped_power_fraction(int16_t position);
// The swing, from the tap that starts it to the hook tap or a miss, on the
// shown page. Keys typed ahead count: nothing is discarded first.
SwingResult run_swing_meter();
// The power handed to the stroke: the square of the tapped fraction, times
// the player's power factor for a full shot; a putt takes no power factor and
// loses power with the hook instead.
double stroke_power(const SwingResult& swing);
