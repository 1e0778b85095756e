/*
 * Draws the wind and the green's slope for a new hole from the shared random register. choose_wind
 * puts the hole preview on the shown page, flags a new hole, then makes five draws in a fixed
 * order: wind x, the sign of wind y, strength, slope size and slope direction.
 */
#include "scene/wind.h"

#include <cmath>

#include "core/random.h"
#include "display/video.h"
#include "scene/hole_map.h"

WindState wind;
GreenSlope green_slope;
HolePoint landing_point;

namespace {

// The next 15-bit value of the register: every draw steps first.
uint16_t draw_value()
{
    random_step();
    return game.random_state;
}

} // namespace

void draw_wind_and_slope()
{
    uint16_t v = draw_value();
    // The low 14 bits give 0..1 and bit 0 the sign; y is then set so (x, y) has length 1.
    double x = (v & 0x3FFF) / 16383.0;
    if (v & 1)
        x = -x;
    wind.x = static_cast<float>(x);

    v = draw_value();
    double wx = wind.x;
    double y = std::sqrt(1.0 - wx * wx);
    if (v & 1)
        y = -y;
    wind.y = static_cast<float>(y);

    v = draw_value();
    wind.strength = static_cast<float>((v & 0xFF) / 255.0);

    v = draw_value();
    // Bit 3 set gives k = 0..7; clear gives 9 - (0..7) = 2..9.
    green_slope.k = static_cast<int16_t>((v & 8) ? (v & 7) : 9 - (v & 7));

    v = draw_value();
    // Runs 0..8: v = 15 gives 3 | 7 = 7, plus 1 for bit 3.
    int16_t index = static_cast<int16_t>(((v >> 1) & 3) | (v & 7));
    if (v & 8)
        ++index;

    set_green_slope(green_slope.k, index);
}

void set_green_slope(int16_t k, int16_t index)
{
    // Six directions 30 degrees apart; the last three indexes are the first
    // three turned round.
    static const double across[6] = {0.0, -0.5, -0.866, -1.0, -0.866, -0.5};
    static const double along[6] = {1.0, 0.866, 0.5, 0.0, -0.5, -0.866};
    if (index < 0 || index > 8)
        index = 0;
    green_slope.k = k;
    green_slope.index = index;
    double length = k / 10.0;
    // Indexes 6..8 reuse 0..2 reversed: k = 5, index 7 gives (-0.25, 0.433), turned to (0.25,
    // -0.433).
    int j = index > 5 ? index - 6 : index;
    double sx = across[j] * length;
    double sy = along[j] * length;
    if (index > 5) {
        sx = -sx;
        sy = -sy;
    }
    green_slope.x = static_cast<float>(sx);
    green_slope.y = static_cast<float>(sy);
}

void choose_wind()
{
    draw_on_shown();
    draw_hole_preview();
    game.holed_out = 0;
    game.new_hole = 1;
    draw_wind_and_slope();
}
