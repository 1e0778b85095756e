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

// Ranks the finished game into the score file, rewrites it and shows the
// board. 1 on success; 0 when the old file was missing or unreadable (a fresh
// table is written and shown) or the new one cannot be written (nothing is
// shown and the old file stays whole).
int update_leader_board(const char* file_name);

// Shows the board of the score file without changing it. 1 on success; 0
// (nothing shown) when the file is missing or unreadable.
int show_leader_board(const char* file_name);

// The board screen of a table: clears the screen, draws it on page 0 and
// waits for a key.
void show_board(const GameRecordFile* table);
// The same without the wait.
void draw_board(const GameRecordFile* table);
