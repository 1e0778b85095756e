#include "shot/clubs.h"

#include "core/game_state.h"
#include "course/hole_model.h"
#include "display/text.h"
#include "scene/camera.h"

int16_t club;
DistanceDigits distance_digits;

// The bands of the automatic choice are 300 units (25 yards) wide, from the
// 9 iron's 500 up to the woods' 3400; sand and putter are not chosen by
// distance.
const ClubInfo club_table[club_count] = {
    {1.0f - 0.0f / 15, 1.0f - 0.0f / 50, 28, 3400},   {1.0f - 1.0f / 15, 1.0f - 1.0f / 50, 26, 3100},
    {1.0f - 2.0f / 15, 1.0f - 2.0f / 50, 24, 2800},   {1.0f - 3.0f / 15, 1.0f - 3.0f / 50, 22, 2500},
    {1.0f - 4.0f / 15, 1.0f - 4.0f / 50, 20, 2200},   {1.0f - 5.0f / 15, 1.0f - 5.0f / 50, 18, 1900},
    {1.0f - 6.0f / 15, 1.0f - 6.0f / 50, 16, 1600},   {1.0f - 7.0f / 15, 1.0f - 7.0f / 50, 14, 1300},
    {1.0f - 8.0f / 15, 1.0f - 8.0f / 50, 12, 500},    {1.0f - 9.0f / 15, 1.0f - 9.0f / 50, 10, 32767},
    {1.0f - 10.0f / 15, 1.0f - 10.0f / 50, 8, 32767},
};

namespace {

constexpr uint16_t club_name_place = 337 * 80 + 1;
constexpr uint16_t distance_place = 3 * 80 + 60;
constexpr uint8_t club_name_colour = 10;
constexpr uint8_t distance_colour = 11;

uint8_t digit_glyph(int16_t d)
{
    return d >= 0 && d <= 9 ? static_cast<uint8_t>(d) : static_cast<uint8_t>(glyph_blank);
}

// A 16-bit word can hold no larger distance; beyond it a plain truncation
// would wrap round to a negative one (the putter for the longest shot, a
// minus sign on the distance line).
int16_t distance16(double value)
{
    return value >= 32767.0 ? int16_t{32767} : trunc16(value);
}

} // namespace

int16_t ball_on_tee()
{
    return game.ball.x == hole.tee.x && game.ball.y == hole.tee.y ? 1 : 0;
}

int16_t club_choice_distance(double distance, float wind_along_line, float power)
{
    // Only the direction of the wind counts here, not its strength.
    return distance16((distance + static_cast<double>(wind_along_line) * 900 / 3400 + 1) /
                      static_cast<double>(power));
}

int16_t club_for_distance(int16_t d, int16_t sand, int16_t green, int16_t on_tee)
{
    if (sand)
        return club_sand;
    if (green)
        return club_putter;
    if (d > club_table[0].chosen_above)
        return on_tee ? 0 : 1;
    for (int16_t c = 1; c < club_sand; ++c)
        if (d > club_table[c].chosen_above)
            return c;
    return club_putter;
}

void choose_club()
{
    show_distance();
    const int16_t d = club_choice_distance(game.distance_to_aim, wind_along, game.power_factor);
    club = club_for_distance(d, game.in_sand, game.green_view, ball_on_tee());
}

void club_longer()
{
    if (club > 1)
        --club;
    else if (club == 1 && ball_on_tee())
        club = 0;
    else
        club = club_putter; // round from the longest club to the shortest
    draw_club_name();
}

void club_shorter()
{
    if (club < club_putter)
        ++club;
    else
        club = ball_on_tee() ? 0 : 1;
    draw_club_name();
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
    const Digits d = split_digits(distance16(v));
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
