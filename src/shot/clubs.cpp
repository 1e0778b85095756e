#include "shot/clubs.h"

#include "core/game_state.h"
#include "display/text.h"
#include "scene/camera.h"

int16_t club;
DistanceDigits distance_digits;

namespace {

constexpr uint16_t club_name_place = 337 * 80 + 1;
constexpr uint16_t distance_place = 3 * 80 + 60;
constexpr uint8_t club_name_colour = 10;
constexpr uint8_t distance_colour = 11;

uint8_t digit_glyph(int16_t d)
{
    return d >= 0 && d <= 9 ? static_cast<uint8_t>(d) : static_cast<uint8_t>(glyph_blank);
}

} // namespace

Digits split_digits(int16_t value)
{
    Digits d{0, 0, 0, 0};
    int v = value;
    while (v >= 1000) {
        v -= 1000;
        ++d.thousands;
    }
    while (v >= 100) {
        v -= 100;
        ++d.hundreds;
    }
    while (v >= 10) {
        v -= 10;
        ++d.tens;
    }
    d.units = static_cast<int16_t>(v);
    return d;
}

void draw_club_name()
{
    // Every name is six cells (seven for the irons), so a new one covers the
    // last.
    switch (club) {
    case 0: draw_text(club_name_place, "driver", club_name_colour); break;
    case 1: draw_text(club_name_place, "2 wood", club_name_colour); break;
    case club_sand: draw_text(club_name_place, " sand ", club_name_colour); break;
    case club_putter: draw_text(club_name_place, "putter", club_name_colour); break;
    default:
        if (club > 1 && club < club_sand) {
            draw_glyph(club_name_place, static_cast<uint8_t>(club + 1), club_name_colour);
            draw_text(club_name_place + 1, " iron ", club_name_colour);
        }
        break;
    }
}

void show_distance()
{
    const double v = game.green_view ? game.distance_to_aim / 4 : game.distance_to_aim / 12;
    const Digits d = split_digits(trunc16(v));
    distance_digits = DistanceDigits{d.hundreds, d.tens, d.units};
    redraw_distance();
}

void redraw_distance()
{
    const DistanceDigits& d = distance_digits;
    const bool no_tens = d.hundreds == 0 && d.tens == 0;
    draw_glyph(distance_place, d.hundreds == 0 ? glyph_blank : digit_glyph(d.hundreds), distance_colour);
    draw_glyph(distance_place + 1, no_tens ? glyph_blank : digit_glyph(d.tens), distance_colour);
    draw_glyph(distance_place + 2, digit_glyph(d.units), distance_colour);
    const char* unit = "yards";
    if (game.green_view)
        unit = no_tens && d.units == 1 ? " foot" : " feet";
    draw_text(distance_place + 4, unit, distance_colour);
    draw_text(distance_place + 10, "to hole", distance_colour);
}
