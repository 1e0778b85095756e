// File names typed by the player, for saving and restoring a game, and the
// names the game keeps for its own files.
#pragma once

#include <cstdint>

constexpr int file_name_max = 12;                  // characters
constexpr int file_name_bytes = file_name_max + 1; // with the zero byte

// Reads a file name from the keyboard at page_offset of DrawPage: digits,
// lower-case letters and '.', capitals taken in lower case, Backspace removes
// the last character, Enter ends. At most 12 characters. buffer (13 bytes)
// stays zero-terminated; returns the length. Keys already waiting are taken
// as typed.
int16_t enter_file_name(uint16_t page_offset, char* buffer, uint8_t colour);

// 1 when a typed name can name a saved game: not empty and not made of dots
// alone.
int file_name_usable(const char* name);

// 1 for a hole name: a course name of 1..8 lower-case letters and digits, '.'
// and a hole number 1..18.
int hole_name_form(const char* name);

// 1 for a name the game keeps for itself: its score, settings and course
// files, and the hole files.
int game_file_name(const char* name);
