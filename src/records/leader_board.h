// The score file of the ten best finished games, and the leader board that
// shows it with each game's handicap.
#pragma once

#include <cstdint>

#include "records/game_record.h"

// (3450 - score) / 32 rounded down for scores below 3450, else 0.
int16_t handicap(int16_t score);

// Ranks the players of the game into the table, best score first: a player
// goes behind every entry with the same score, and one whose score is not
// above the tenth entry's stays out of a full table.
void rank_players(GameRecordFile* table);

// What became of the score file at the end of a game.
struct ScoreUpdate {
    int written;        // the new file is in place
    int old_readable;   // the old file was a score file the game could read
    char kept[64];      // where an unreadable old file was kept, "" when none was
    char reason[256];   // why the new file could not be written
};

// The line over the board when the score file could not be written.
constexpr const char* score_unwritten_text = "unable to write score.zq";
// What an unreadable score file is kept beside it as (numbered when taken).
constexpr const char* damaged_suffix = ".damaged";

// Ranks the finished game into the score file as one change under the game
// directory's lock: the file is read under the lock, the players ranked into
// it and the file replaced, so that two games ending together both keep
// their records. An old file that cannot be read as a score file is kept
// aside (file_name.damaged) before a fresh table replaces it, and stays in
// place when it cannot be. table gets what the board shows. 1 when the new
// file was written; 0 when it was not, with the reason in result, and then
// the old file is as it was.
int update_score_file(const char* file_name, GameRecordFile* table, ScoreUpdate* result);

// update_score_file, then the board (with score_unwritten_text over it when
// the file could not be written). 1 when the old file was read and the new one
// written; 0 otherwise.
int update_leader_board(const char* file_name);

// Shows the board of the score file without changing it. 1 on success; 0
// (nothing shown) when the file is missing or unreadable.
int show_leader_board(const char* file_name);

// The board screen of a table: clears the screen, draws it on page 0 (with
// message on a line over it when given) and waits for a key.
void show_board(const GameRecordFile* table, const char* message = nullptr);
// The same without the wait.
void draw_board(const GameRecordFile* table, const char* message = nullptr);
