/*
 * Writes the game in progress to a record file, reads one back into the game state, and runs the
 * save dialogue of a turn. save_game and restore_game share the one table kept here;
 * save_game_from_turn keeps the picture under its box and calls save_game once a usable name is
 * entered.
 */
#include "records/save_game.h"

#include <cstring>

#include "core/fixed16.h"
#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "records/file_name.h"
#include "records/game_record.h"

namespace {

GameRecordFile table;

// The save box, over the sky of the view, and what it covers.
constexpr int box_row = 76;
constexpr int box_byte = 18;
constexpr int box_bytes = 44;
constexpr int box_rows = 38;
constexpr uint8_t box_colour = 4;
constexpr uint16_t prompt_at = (box_row + 8) * row_bytes + box_byte + 3;
constexpr uint16_t name_at = (box_row + 8) * row_bytes + box_byte + 20;
constexpr uint16_t note_at = (box_row + 22) * row_bytes + box_byte + 3;
// One copy of the box area per plane, 38 rows of 44 bytes each, filled by keep_under_box and read
// back by put_back_under_box.
uint8_t under_box[4][box_rows][box_bytes];

// The message box of the playing screen; its messages are toggled into plane
// 1, so toggling the same text again gives the picture back.
constexpr uint16_t message_at = 50 * row_bytes + 60;
constexpr int message_ticks = 120;

uint16_t box_address(int row, int byte)
{
    // Adds the current draw page offset, so keeping and putting back must run with the same draw
    // page.
    return static_cast<uint16_t>(draw_page_offset() + row * row_bytes + byte);
}

void keep_under_box()
{
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < box_rows; ++r)
            for (int b = 0; b < box_bytes; ++b)
                under_box[p][r][b] = video.planes[p][box_address(box_row + r, box_byte + b)];
}

void put_back_under_box()
{
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < box_rows; ++r)
            for (int b = 0; b < box_bytes; ++b)
                video.planes[p][box_address(box_row + r, box_byte + b)] = under_box[p][r][b];
}

void draw_box()
{
    set_fill_colour(box_colour);
    fill_block(box_address(box_row, box_byte), box_bytes, row_bytes, box_rows);
    end_fill_colour();
    draw_text(prompt_at, "save game as", 11);
    draw_text(note_at, "enter alone to play on", 11);
}

void show_message(const char* text)
{
    draw_text_xor(message_at, text, 1);
    for (int i = 0; i < message_ticks; ++i)
        wait_retrace();
    draw_text_xor(message_at, text, 1);
}

} // namespace

int save_game(const char* file_name)
{
    // These values bound the loops below, so checking them keeps the copies inside players and
    // strokes.
    if (game.player_count < 1 || game.player_count > max_players || game.current_hole < 0 ||
        game.current_hole >= holes_per_game)
        return 0;
    // Clearing first leaves the holes not yet reached at 0 strokes and records past the player
    // count empty.
    std::memset(&table, 0, sizeof table);
    table.count = game.player_count;
    // The hole in progress is played again from the tee, so its strokes are
    // not kept and the total is that of the holes before it, whether or not
    // the player has already holed out.
    table.hole_index = game.current_hole;
    table.sound_flags = game.sound_flags;
    table.tree_kind = game.tree_kind;
    for (int i = 0; i < table.count; ++i) {
        const PlayerRecord& p = game.players[i];
        GameRecord& rec = table.records[i];
        std::memcpy(rec.name, p.name, sizeof rec.name);
        rec.ball_colour = p.ball_colour;
        rec.setting = p.setting;
        int total = 0;
        // The total is summed again from the kept strokes, not taken from the player: strokes 4, 5
        // and 3 before hole 3 give 12.
        for (int h = 0; h < game.current_hole; ++h) {
            rec.strokes[h] = p.strokes[h];
            total += p.strokes[h];
        }
        rec.total = to16(total);
        // Every record carries the same hole name; restore_game reads it back from the first.
        std::memcpy(rec.course_hole, game.current_hole_name, sizeof rec.course_hole);
    }
    return write_game_records(file_name, &table);
}

int restore_game(const char* file_name)
{
    // All checks come before any change, so a refused file leaves the game untouched; a file with
    // no hole left to play is refused.
    if (!load_game_records(file_name, &table) || table.count < 1 || table.hole_index >= holes_per_game) {
        draw_text(45 * row_bytes + 17, "unable to restore  try again", 11);
        return 0;
    }
    game.player_count = table.count;
    for (int i = 0; i < table.count; ++i) {
        const GameRecord& rec = table.records[i];
        PlayerRecord& p = game.players[i];
        std::memset(&p, 0, sizeof p);
        std::memcpy(p.name, rec.name, sizeof p.name);
        std::memcpy(p.strokes, rec.strokes, sizeof p.strokes);
        p.total = rec.total;
        p.setting = rec.setting;
        p.ball_colour = rec.ball_colour;
    }
    std::memcpy(game.current_hole_name, table.records[0].course_hole, sizeof game.current_hole_name);
    game.current_hole = table.hole_index;
    game.sound_flags = table.sound_flags;
    if (table.has_tree_kind)
        game.tree_kind = table.tree_kind;
    game.restored = 1;
    return 1;
}

int16_t save_game_from_turn()
{
    draw_on_shown();
    keep_under_box();
    draw_box();
    char name[file_name_bytes];
    for (;;) {
        // enter_file_name gives 0 for Enter alone; the box is taken away and the turn goes on.
        if (enter_file_name(name_at, name, 14) == 0) {
            put_back_under_box();
            return 0;
        }
        if (!file_name_usable(name) || game_file_name(name)) {
            // The trailing spaces make each note as long as the one it replaces, so no letters of
            // the earlier note remain.
            draw_text(note_at, "choose another name   ", 11);
            continue;
        }
        if (save_game(name)) {
            draw_text(note_at, "game saved            ", 11);
            // On success the box stays on screen with its note; the picture under it is not put
            // back.
            return 1;
        }
        put_back_under_box();
        show_message("unable to save");
        return 0;
    }
}
