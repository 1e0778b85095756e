/*
 * Draws the status panel in the top band of the draw page: hole numbers, one or two score rows, a
 * marker in the current player's ball colour, and the wind. draw_status_panel picks the rows: with
 * up to two players each has a fixed row; with more, the upper row is the leader and the lower row
 * the current player when that is someone else. Hole n's cell is byte 11 + 2n of its line in the
 * header and in every score row, so the columns line up.
 */
#include "scene/panel.h"

#include <cmath>

#include "core/game_state.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "scene/camera.h"
#include "scene/wind.h"

namespace {

constexpr uint8_t header_colour = 10; // yellow on the red band
constexpr uint8_t row_colour = 11;    // white on the red band
constexpr uint8_t band_colour = 4;
constexpr uint16_t header_place = 3 * 80;
constexpr uint16_t wind_place = 23 * 80;
constexpr uint8_t glyph_ten = 37;
constexpr uint8_t glyph_wind_arrow = 50;

uint8_t digit_glyph(int16_t d)
{
    // Glyphs 0 to 9 are the digits; anything outside that range is drawn blank.
    return d >= 0 && d <= 9 ? static_cast<uint8_t>(d) : static_cast<uint8_t>(glyph_blank);
}

bool valid_player(int p)
{
    return p >= 0 && p < max_players;
}

void draw_wind()
{
    // Strength 0..1 becomes 0..10 mph: 0.5 gives 5.05, cut to 5; only strengths above about 0.99
    // give 10.
    int mph = trunc16(static_cast<double>(wind.strength) * 10.1);
    if (mph < 0)
        mph = 0;
    if (mph > 10)
        mph = 10;
    // Ten takes two glyphs, 1 and 0, ending at the same byte 62 as a single digit.
    if (mph >= 10) {
        draw_glyph(wind_place + 61, 1, row_colour);
        draw_glyph(wind_place + 62, 0, row_colour);
    } else {
        draw_glyph(wind_place + 62, static_cast<uint8_t>(mph), row_colour);
    }
    draw_text(wind_place + 64, "mph wind", row_colour);
    if (mph != 0)
        draw_glyph(wind_place + 73,
                   static_cast<uint8_t>(glyph_wind_arrow + wind_arrow_index(wind_along, wind_across)),
                   row_colour);
}

} // namespace

void draw_score_header(uint16_t place, uint8_t colour)
{
    for (int h = 1; h <= 9; ++h)
        draw_glyph(static_cast<uint16_t>(place + 11 + 2 * h), static_cast<uint8_t>(h), colour);
    // Holes 10 to 18 use one glyph each, 37 to 45, in the same two-byte cells.
    for (int h = 10; h <= 18; ++h)
        draw_glyph(static_cast<uint16_t>(place + 11 + 2 * h), static_cast<uint8_t>(glyph_ten + h - 10),
                   colour);
    draw_text(static_cast<uint16_t>(place + 49), "total", colour);
}

int16_t wind_arrow_index(float along, float across)
{
    // Twelve directions 30 degrees apart; tan 75 degrees is about 3.73.
    const double a = std::fabs(static_cast<double>(along));
    const double c = std::fabs(static_cast<double>(across));
    int s;
    // a > 3.73 c means within 15 degrees of the along axis; bands s = 0..3 step 30 degrees from
    // along towards across.
    if (a > 3.73 * c)
        s = 0;
    else if (a > c)
        s = 1;
    else if (c > 3.73 * a)
        s = 3;
    else
        s = 2;
    int g;
    // For along = across = 0.5, s is 2 and the index is 2 + 6 = 8; along = 1 alone gives 6, along
    // = -1 alone gives 0.
    if (across < 0)
        g = along < 0 ? s : 6 - s;
    else
        g = along < 0 ? (s == 0 ? 0 : 12 - s) : s + 6;
    return static_cast<int16_t>(g);
}

void draw_score_row(uint16_t place, int16_t player, uint8_t colour)
{
    if (!valid_player(player))
        return;
    const PlayerRecord& p = game.players[player];
    const int in_play = game.current_hole;
    // Only holes up to the one in play get a cell; a count of zero or less stays empty and 10 or
    // more shows the 10 glyph.
    for (int h = 0; h <= in_play && h < holes_per_game; ++h) {
        const int s = p.strokes[h];
        const auto at = static_cast<uint16_t>(place + 11 + 2 * h);
        if (s >= 1 && s <= 9)
            draw_glyph(at, static_cast<uint8_t>(s), colour);
        else if (s >= 10)
            draw_glyph(at, glyph_ten, colour);
    }

    // The hole in play counts until it is finished, when total has it.
    int total = p.total;
    if (!p.holed && in_play >= 0 && in_play < holes_per_game)
        total += p.strokes[in_play];
    const Digits d = split_digits(static_cast<int16_t>(total));
    // Leading zeros are dropped: 72 draws 7 and 2 at place + 49 and + 50, and 5 draws the units
    // only.
    if (d.hundreds != 0)
        draw_glyph(static_cast<uint16_t>(place + 48), digit_glyph(d.hundreds), colour);
    if (d.hundreds != 0 || d.tens != 0)
        draw_glyph(static_cast<uint16_t>(place + 49), digit_glyph(d.tens), colour);
    draw_glyph(static_cast<uint16_t>(place + 50), digit_glyph(d.units), colour);

    char name[name_bytes];
    for (int i = 0; i < name_bytes; ++i)
        name[i] = p.name[i];
    // Forced to 0 so draw_text stops even when the stored name fills every byte.
    name[name_bytes - 1] = 0;
    draw_text(place, name, colour);
}

void draw_player_marker(uint16_t place, int16_t player)
{
    if (!valid_player(player))
        return;
    // A one-byte, six-row block in the ball colour, masked to 0..15.
    const uint8_t colour = game.players[player].ball_colour & 15;
    const auto base = static_cast<uint16_t>(draw_page_offset() + place);
    set_fill_colour(colour);
    fill_block(base, 1, 80, 6);
    end_fill_colour();
    // A ball of the band's own colour would vanish: outline it in black.
    if (colour == band_colour) {
        // The top and bottom rows and the outer pixel columns of the four rows between are drawn
        // black.
        fill_span_bits(place, 0, 8, 0);
        fill_span_bits(static_cast<uint16_t>(place + 5 * 80), 0, 8, 0);
        fill_block_bits(static_cast<uint16_t>(place + 80), 0, 1, 0, 4);
        fill_block_bits(static_cast<uint16_t>(place + 80), 7, 1, 0, 4);
    }
}

void draw_status_panel()
{
    draw_score_header(header_place, header_colour);

    const int current = game.current_player;
    // With one or two players rows are fixed to players 0 and 1, and the marker goes beside the
    // current player's row.
    if (game.player_count <= 2) {
        draw_score_row(panel_upper_row, 0, row_colour);
        if (game.player_count == 2)
            draw_score_row(panel_lower_row, 1, row_colour);
        if (current == 0)
            draw_player_marker(panel_upper_marker, 0);
        else if (current == 1)
            draw_player_marker(panel_lower_marker, 1);
    } else {
        // The leader keeps the upper row; the current player gets the lower row and its marker
        // unless they lead.
        draw_score_row(panel_upper_row, game.leader, row_colour);
        if (current != game.leader) {
            draw_score_row(panel_lower_row, static_cast<int16_t>(current), row_colour);
            draw_player_marker(panel_lower_marker, static_cast<int16_t>(current));
        } else {
            draw_player_marker(panel_upper_marker, static_cast<int16_t>(current));
        }
    }

    // The wind line is left out while green_view is set.
    if (!game.green_view)
        draw_wind();
}

void clear_message_box()
{
    constexpr uint16_t message_place = 50 * 80 + 60;
    constexpr uint16_t message_box_bytes = 18;
    constexpr uint16_t message_box_rows = 8;
    constexpr uint8_t message_box_colour = 11;
    set_fill_colour(message_box_colour);
    // Painted on the shown page, not the draw page, so what is on screen changes now.
    fill_block(static_cast<uint16_t>(page_state.show_start + message_place), message_box_bytes, 80,
               message_box_rows);
    end_fill_colour();
}
