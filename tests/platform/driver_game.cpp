/*
 * Plays a small two-player scoring game through the host. Each prompt first discards waiting keys,
 * then steps the random generator until a key arrives, so the random state depends on when each
 * answer came. A digit scores that many strokes for the current player and passes the turn; after
 * both players the hole advances. 'a' runs a 40-tick animation that reads no keys, 't' sounds a
 * tone for six retraces, Esc ends the game, and any other key changes player 0's setting. After
 * each key the hole, the tree kind and a hole name go into the game state, and a fresh picture is
 * flipped in.
 */
#include "driver_game.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/random.h"
#include "display/video.h"
#include "platform/host.h"

namespace {

void fill_rect(int row, int byte, int width, int rows, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(draw_page_offset() + row * row_bytes + byte),
               static_cast<uint16_t>(width), 80, static_cast<uint16_t>(rows));
    end_fill_colour();
}

// A new picture on the hidden page, shown by a flip.
void draw_picture(int hole)
{
    draw_on_hidden();
    // The background colour is the low four bits of the random state, so runs whose random draws
    // differ give different pictures.
    fill_rect(0, 0, 80, 350, static_cast<uint8_t>(game.random_state & 15));
    for (int i = 0; i < 16; ++i)
        fill_rect(300, i * 5, 5, 40, static_cast<uint8_t>(i));
    fill_rect(20 + hole * 10, 10, 20, 8, 14);
    flip_pages();
    draw_on_shown();
}

uint16_t prompt()
{
    host_discard_keys();
    while (!host_key_waiting())
        random_step();
    return host_read_key();
}

} // namespace

void driver_game()
{
    reset_game_state();
    game.random_state = random_seed;
    video_init();
    game.player_count = 2;
    std::snprintf(game.players[0].name, sizeof game.players[0].name, "alice");
    std::snprintf(game.players[1].name, sizeof game.players[1].name, "b\"o\\b");
    game.players[1].ball_colour = 12;
    game.players[1].setting = 8;
    int hole = 0;
    int player = 0;
    draw_picture(hole);
    while (!game.game_over) {
        uint16_t key = prompt();
        if (key == 27) {
            game.game_over = 1;
        } else if (key == 'a') {
            // An animation: one step per tick, no key is read.
            for (int i = 0; i < 40; ++i) {
                fill_rect(200, i * 2, 2, 10, static_cast<uint8_t>(i & 15));
                wait_retrace();
            }
        } else if (key == 't') {
            host_speaker(4541);
            for (int i = 0; i < 6; ++i)
                wait_retrace();
            host_speaker(0);
        } else if (key >= '1' && key <= '9') {
            game.players[player].strokes[hole] = static_cast<int16_t>(key - '0');
            game.players[player].total = static_cast<int16_t>(game.players[player].total + key - '0');
            player = (player + 1) % 2;
            // ++hole is reached only when the turn has come back to player 0. The game ends after
            // holes_per_game holes.
            if (player == 0 && ++hole == holes_per_game)
                game.game_over = 1;
        } else {
            game.players[0].setting = static_cast<int16_t>(key % 9);
        }
        game.current_hole = static_cast<int16_t>(hole);
        game.tree_kind = static_cast<int16_t>(game.random_state);
        // (hole + 1) % 100 keeps the number in the name to at most two digits.
        std::snprintf(game.current_hole_name, sizeof game.current_hole_name, "drv.%d", (hole + 1) % 100);
        draw_picture(hole);
    }
    text_mode();
    host_text_out("driver ended\n");
}
