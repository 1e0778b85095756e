// The swing meter: three taps of the space bar give a power fraction and a
// hook, the arrow moving one step a tick.
#pragma once

#include <cstdint>

#include "scene/meter_arrow.h"

// The arrow rises to at most 234 + meter_speed and falls to at most
// -54 - meter_speed; past those it misses.
constexpr int16_t meter_top = 235;
constexpr int16_t meter_bottom = -55;
constexpr int16_t meter_full_power = 200;
constexpr int16_t meter_tap_drop = 5; // the arrow's jump down after the power tap

struct SwingResult {
    int16_t missed;
    float power_fraction; // 1.0 at full power; squared for the stroke's power
    float hook;           // > 0 slices right (tapped early), < 0 hooks left
};

// Meter units per hook unit: 60, 45 or 30 by the player's hook/slice level,
// less the lie penalty. Set by the shot loop before the swing.
extern float hook_window;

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
