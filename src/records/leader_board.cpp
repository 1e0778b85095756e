/*
 * Keeps the score file of the best finished games and shows it as the leader board.
 * update_score_file reads the old table under the directory lock, ranks the current players into
 * it with rank_players and writes it back; show_leader_board only reads and shows. Both fill the
 * one table kept here, which draw_board lays out line by line through draw_entry.
 */
#include "records/leader_board.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

GameRecordFile table;

// Entry lines start at row 92 and are 20 rows apart, so the tenth entry (place 9) sits at row 272.
constexpr int first_line_row = 92;
constexpr int line_rows = 20;

uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row * row_bytes + byte);
}

// Draws only the last decimal digit, so callers pass a whole number and get its higher digits from
// separate calls with value / 10 or value / 100.
void digit(int row, int byte, int value)
{
    draw_glyph(at(row, byte), static_cast<uint8_t>(value % 10), 15);
}

// "SCORE.ZQ" and "score.zq" are one file: the name is always taken in lower
// case, so that a file of either spelling is found and rewritten under the one
// name.
int lower_name(const char* name, char* out, int bytes)
{
    // Fails when the name needs bytes or more characters, since one byte is left for the
    // terminator: with 64 bytes a 63-character name fits and a 64-character one does not.
    int i = 0;
    for (; name[i]; ++i) {
        if (i == bytes - 1)
            return 0;
        out[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    }
    out[i] = 0;
    return 1;
}

void draw_entry(int place, const GameRecord& rec)
{
    int row = first_line_row + line_rows * place;
    if (place + 1 >= 10) {
        digit(row, 10, 1);
        digit(row, 11, 0);
    } else {
        digit(row, 11, place + 1);
    }
    char name[name_bytes] = {};
    std::memcpy(name, rec.name, name_bytes - 1);
    draw_text(at(row, 13), name, 15);
    char course[9] = {};
    for (int i = 0; i < 8 && rec.course_hole[i] && rec.course_hole[i] != '.'; ++i)
        course[i] = rec.course_hole[i];
    draw_text(at(row, 23), course, 15);
    // level_weight is 29 plus the rating, so this draws the rating; settings outside 0..8 show as
    // 1.
    digit(row, 37, level_weight(rec.setting) - 29);

    int total = rec.total;
    // Leading zeros are skipped: for a total of 105 the digits 1, 0 and 5 are drawn, since 105 /
    // 10 is 10 and digit keeps its 0; for 7 only the units column is drawn.
    if (total / 100 != 0)
        digit(row, 47, total / 100);
    if (total / 10 != 0)
        digit(row, 48, total / 10);
    digit(row, 49, total);

    int h = handicap(rank_score(rec.total, rec.setting));
    if (h / 1000 != 0)
        digit(row, 57, h / 1000);
    if (h / 100 != 0)
        digit(row, 58, h / 100);
    if (h / 10 != 0)
        digit(row, 59, h / 10);
    digit(row, 60, h);
}

} // namespace

int16_t handicap(int16_t score)
{
    // Scores at or above 3450 give no handicap; below it, a score of 3000 gives (3450 - 3000) / 32
    // = 14.
    if (score >= 3450)
        return 0;
    return static_cast<int16_t>((3450 - score) / 32);
}

void rank_players(GameRecordFile* board)
{
    for (int i = 0; i < game.player_count && i < max_players; ++i) {
        const PlayerRecord& p = game.players[i];
        GameRecord entry = {};
        std::memcpy(entry.name, p.name, sizeof entry.name);
        entry.ball_colour = p.ball_colour;
        std::memcpy(entry.strokes, p.strokes, sizeof entry.strokes);
        entry.setting = p.setting;
        entry.total = p.total;
        std::memcpy(entry.course_hole, game.current_hole_name, sizeof entry.course_hole);
        weigh_record(&entry);

        // With scores 500, 400, 400 and a new 400, place ends at 3.
        int place = 0;
        while (place < board->count && board->records[place].score >= entry.score)
            ++place;
        if (place >= max_game_records)
            continue; // not better than the tenth of a full table
        // In a full table the tenth entry is shifted out: a new entry at place 3 moves records
        // 3..8 down one and drops record 9.
        int last = board->count < max_game_records ? board->count : max_game_records - 1;
        for (int j = last; j > place; --j)
            board->records[j] = board->records[j - 1];
        board->records[place] = entry;
        if (board->count < max_game_records)
            ++board->count;
    }
}

int update_score_file(const char* file_name, GameRecordFile* board, ScoreUpdate* result)
{
    std::memset(result, 0, sizeof *result);
    std::memset(board, 0, sizeof *board);
    char name[64];
    if (!lower_name(file_name, name, sizeof name)) {
        std::snprintf(result->reason, sizeof result->reason, "the name is too long");
        rank_players(board);
        return 0;
    }
    FileLock lock;
    char why[file_reason_bytes];
    if (!files_lock(&lock, why, sizeof why)) {
        std::snprintf(result->reason, sizeof result->reason, "%s", why);
        rank_players(board);
        return 0;
    }
    int can_write = 1;
    // A missing file leaves board empty and old_readable 0, so the new table holds only this
    // game's players.
    if (file_kind(name) == file_regular) {
        // A file that reads but holds a game in progress is refused here as well, through
        // score_file_form.
        result->old_readable = load_game_records(name, board) && score_file_form(board);
        if (!result->old_readable) {
            // load_game_records may have filled part of board before failing; it is cleared so
            // none of it is ranked.
            std::memset(board, 0, sizeof *board);
            // Up to ten results may be in it: they are kept for a look before
            // a fresh table takes the name.
            if (!file_keep_aside(name, damaged_suffix, result->kept, sizeof result->kept, why, sizeof why)) {
                std::snprintf(result->reason, sizeof result->reason,
                              "it cannot be read and cannot be kept aside (%s)", why);
                // Without a copy kept aside, the unreadable file is not overwritten; the board
                // still shows the fresh ranking.
                can_write = 0;
            }
        }
    }
    rank_players(board);
    // The score file keeps every hole of a finished game, whatever hole index
    // the game state holds.
    board->hole_index = finished_hole_index;
    board->sound_flags = game.sound_flags;
    board->tree_kind = game.tree_kind;
    board->has_tree_kind = 1;
    if (can_write) {
        result->written = write_game_records(name, board, why, sizeof why);
        if (!result->written) {
            std::snprintf(result->reason, sizeof result->reason, "%s", why);
            // When the write failed after the old file was moved aside, it is moved back, and kept
            // is cleared only if that worked, so kept names the copy only while it still lies
            // aside.
            if (result->kept[0] && file_put_back(result->kept, name))
                result->kept[0] = 0;
        }
    }
    files_unlock(&lock);
    return result->written;
}

int update_leader_board(const char* file_name)
{
    ScoreUpdate result;
    update_score_file(file_name, &table, &result);
    show_board(&table, result.written ? nullptr : score_unwritten_text);
    return result.written && result.old_readable;
}

int show_leader_board(const char* file_name)
{
    char name[64];
    if (!lower_name(file_name, name, sizeof name) || !load_game_records(name, &table) ||
        !score_file_form(&table))
        return 0;
    take_record_values(&table);
    show_board(&table);
    return 1;
}

void draw_board(const GameRecordFile* board, const char* message)
{
    video_init();
    if (message)
        draw_text(at(20, 28), message, 12);
    draw_text(at(40, 26), "quorvi leader board", 11);
    draw_text(at(70, 13), "name      course      level      score    handicap", 11);
    for (int i = 0; i < board->count && i < max_game_records; ++i)
        draw_entry(i, board->records[i]);
    draw_text(at(320, 20), "press any key to clear terminal", 11);
}

void show_board(const GameRecordFile* board, const char* message)
{
    draw_board(board, message);
    // The board waits without stepping the random generator.
    host_discard_keys();
    game.screen = screen_board;
    host_read_key();
}
