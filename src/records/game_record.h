// The record file shared by saved games and the score file: a list of player
// records as plain numbers, mixed with random fillers and guarded by check
// values so that a file changed by hand is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.h"

constexpr int max_game_records = 10;
constexpr int record_name_max = 8;          // characters of a player's name
constexpr int record_course_hole_max = 12;  // characters of a course hole name
constexpr int16_t finished_hole_index = 18; // every hole's strokes kept

// One player as the file keeps it.
struct GameRecord {
    char name[name_bytes];
    uint8_t ball_colour;
    int16_t strokes[holes_per_game];
    int16_t setting;
    int16_t total;
    char course_hole[hole_name_bytes]; // the hole name when the record was made
    int16_t weight;                    // level_weight(setting)
    int16_t score;                     // rank_score(total, setting)
};

// What one file holds: the records in table order and the values written
// alike in every record or once for the file.
struct GameRecordFile {
    int16_t count;
    GameRecord records[max_game_records];
    int16_t hole_index; // strokes kept for holes 0 .. hole_index - 1
    uint8_t sound_flags;
    int16_t tree_kind;
    // 0 when a file read ended without its tree kind: the game keeps its own.
    int16_t has_tree_kind;
};

// Largest file the reader takes; a record written by the game is far smaller.
constexpr size_t game_record_text_max = 65536;

// 29 + rating for settings 0..8, 30 for any other value.
int16_t level_weight(int16_t setting);
// (180 - total) * level_weight(setting): higher ranks better.
int16_t rank_score(int16_t total, int16_t setting);
// The code of a stroke count 0..10 in the stroke check (0 for other values).
int16_t stroke_code(int16_t strokes);
// Check value of the first 8 characters of a zero-terminated text.
int16_t text_checksum(const char* text);

// Works out weight and score of a record from its total and setting.
void weigh_record(GameRecord* record);

// Turns the records into the file's text, drawing its fillers from the random
// generator. 1 on success; 0 when the text would not fit in cap bytes or the
// records could not be read back from it (a name or course hole of characters
// the reader refuses, strokes outside 0..10, a total that differs from the
// strokes kept, a count or hole index out of range).
int format_game_records(const GameRecordFile* file, char* out, size_t cap, size_t* length);

// Reads the text of a record file into file (weights and scores worked out).
// 1 when the whole text is good; 0 when it is unreadable, and then file holds
// nothing usable. Never touches the game state.
//
// Taken as written: any ball colour (its low 8 bits kept), a course hole name
// in capitals (kept in lower case), a file ending without its tree kind.
// Unreadable: a value the game could not use or would pass on unchecked (a
// tree kind other than 0 or 1, sound options above 7), records fewer or more
// than the count says, anything but white space after the tree kind.
int parse_game_records(const char* text, size_t length, GameRecordFile* file);

// 1 when a file read is a score file: records of finished games only (every
// hole's strokes kept), or none.
int score_file_form(const GameRecordFile* file);

// Reads a record file from the game directory: 1 when it is good, and then
// its hole index (when it has records), sound options and tree kind are taken
// into the game; 0 when it is missing or unreadable, and then the game is left
// as it was and file holds no records.
int read_game_records(const char* file_name, GameRecordFile* file);

// The same without taking anything into the game.
int load_game_records(const char* file_name, GameRecordFile* file);
// What read_game_records takes into the game from a good file.
void take_record_values(const GameRecordFile* file);

// Replaces the file with the records, whole or not at all: 1 on success; 0
// when the records cannot be written as a readable file or the file cannot be
// written, and then the old file stays as it was.
int write_game_records(const char* file_name, const GameRecordFile* file, char* reason = nullptr,
                       size_t reason_cap = 0);
