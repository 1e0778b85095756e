// Each player's name, swing-bar speed and hook and slice level, chosen on the
// setup screen and kept between games in the settings file "setup.zq", one
// line per player: name, setting code and ball colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.h"

// Largest settings file read; a larger one is taken as unreadable.
constexpr size_t setup_file_max = 16384;

// One line of the settings file as read.
struct SetupLine {
    char name[name_bytes]; // lower-case letters and digits only; empty when none were left
    int16_t setting;
    int16_t colour;
};

// Reads up to limit lines of a settings file, in order, until a name and two
// numbers cannot be read: a number outside the range of an int makes its
// line unreadable. Names keep their letters (lowered) and digits, at most
// eight. Returns how many lines were read.
int16_t parse_setup_lines(const char* text, size_t length, SetupLine* lines, int16_t limit);

// Fills players 0 .. game.player_count - 1 from the text of a settings file,
// as parse_setup_lines reads it; a name with nothing left takes the player's
// default name. Returns how many players were filled.
int16_t parse_setup_text(const char* text, size_t length);
// Reads "setup.zq" into the players; 0 when there is no readable file.
int16_t read_setup_file();
// Writes players 0 .. game.player_count - 1 to "setup.zq" (through a
// temporary file), under the game directory's lock: the lines of the file
// beyond this game's players, read again under the lock, are kept. A file
// that cannot be written is passed over; the result is only for tests (1
// written).
int write_setup_file();

// The name, setting 0 and ball colour a player has when the file does not
// say otherwise.
void default_player(int16_t index);
// The default name alone ("player1" .. "player9", "player0"), 9 bytes.
void default_name(int16_t index, char* name);

// The cleared and framed setup screen with its labels.
void draw_setup_screen();
// The setup screen dialogue for player index.
void setup_player(int16_t index);

// Line editor for a name of up to 8 lower-case letters and digits, drawn at
// page_offset in colour. The name is started afresh; when first_key is not 0
// it is taken as the first key typed. Enter ends the editing; when nothing
// was typed the name is left as it was.
void edit_player_name(uint16_t page_offset, char* name, uint8_t colour, uint16_t first_key = 0);

// The rows of the form: 0 name, 1 swing-bar speed, 2 hook and slice level,
// 3 accept. Each dialogue sets row to the row to go to.
void choose_meter_speed(int16_t index, int16_t* row);
void choose_hook_level(int16_t index, int16_t* row);
// Returns 1 when the inputs are accepted (Enter on "yes"); answer is 1 for
// "yes", 0 for "no" and keeps what the player left it at.
int confirm_inputs(int16_t* answer, int16_t* row);

void draw_meter_speed(int16_t setting, uint8_t colour);
void draw_hook_level(int16_t setting, uint8_t colour);
void draw_rating(int16_t setting);
void mark_setup_row(int16_t row, int16_t active);
