// The status panel in the red band at the top of the playing screen: hole
// numbers, one or two score rows, the current player's marker and the wind.
#pragma once

#include <cstdint>

constexpr uint16_t panel_upper_row = 13 * 80 + 2;
constexpr uint16_t panel_lower_row = 23 * 80 + 2;
constexpr uint16_t panel_upper_marker = 14 * 80 + 1;
constexpr uint16_t panel_lower_marker = 24 * 80 + 1;

void draw_status_panel();

// Paints the message box (row 50, byte 60, 18 bytes by 8 rows) of the shown
// page in its colour, removing "great shot" and "out of bounds".
void clear_message_box();
// The hole numbers 1..18 and "total" over the columns of the score rows;
// place is the page offset of byte 0 of the line, whose rows start at byte 2.
void draw_score_header(uint16_t place, uint8_t colour);
// place is the page offset of the row's first cell.
void draw_score_row(uint16_t place, int16_t player, uint8_t colour);
// place is the page offset of the marker's top row.
void draw_player_marker(uint16_t place, int16_t player);
// Index 0..11 of the wind arrowhead (glyph 50 + index) for a wind turned into
// the view frame.
int16_t wind_arrow_index(float along, float across);
