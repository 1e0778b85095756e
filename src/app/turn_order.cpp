#include "app/turn_order.h"

#include "core/game_state.h"

namespace {

int16_t players_in_game()
{
    if (game.player_count < 1)
        return 1;
    return game.player_count > max_players ? int16_t{max_players} : game.player_count;
}

// The leader only changes hands to a strictly lower total.
void refresh_leader()
{
    const int16_t count = players_in_game();
    if (game.leader < 0 || game.leader >= count)
        game.leader = 0;
    int16_t best = game.players[game.leader].total;
    for (int16_t i = 0; i < count; ++i)
        if (game.players[i].total < best) {
            best = game.players[i].total;
            game.leader = i;
        }
}

// The farthest unfinished ball, starting the search at the player who just
// played, so that a tie keeps the turn and otherwise moves it on in number
// order.
int16_t farthest_player()
{
    const int16_t count = players_in_game();
    const int16_t start = game.current_player;
    int16_t found = -1;
    for (int16_t k = 0; k < count; ++k) {
        const auto i = static_cast<int16_t>((start + k) % count);
        const PlayerRecord& p = game.players[i];
        if (p.holed)
            continue;
        if (found < 0 || p.distance > game.players[found].distance)
            found = i;
    }
    return found < 0 ? start : found;
}

} // namespace

int16_t honour_player(int16_t hole)
{
    const int16_t count = players_in_game();
    if (hole <= 0 || hole > holes_per_game)
        return 0;
    const int prev = hole - 1;
    int16_t best = 0;
    int16_t low = 11; // above any score of a hole
    for (int16_t j = 0; j < count; ++j)
        if (game.players[j].strokes[prev] < low) {
            low = game.players[j].strokes[prev];
            best = j;
        }
    // Players tied with the best go back through the holes before, always
    // against the best found so far.
    for (auto i = static_cast<int16_t>(best + 1); i < count; ++i) {
        if (game.players[i].strokes[prev] != low)
            continue;
        for (int h = prev - 1; h >= 0; --h) {
            const int16_t mine = game.players[i].strokes[h];
            const int16_t theirs = game.players[best].strokes[h];
            if (mine != theirs) {
                if (mine < theirs)
                    best = i;
                break;
            }
        }
    }
    return best;
}

void choose_next_player()
{
    if (game.new_hole) {
        if (game.current_hole == 0) {
            game.leader = 0;
            game.current_player = 0;
        } else {
            refresh_leader();
            game.current_player = honour_player(game.current_hole);
        }
        game.new_hole = 0;
        return;
    }

    if (game.current_player < 0 || game.current_player >= players_in_game())
        game.current_player = 0;
    game.players[game.current_player].ball_pos = game.ball;
    const int16_t next = farthest_player();
    if (next != game.current_player) {
        game.player_changed = 1;
        game.ball = game.players[next].ball_pos;
    } else {
        game.player_changed = 0;
    }
    game.current_player = next;
    game.new_hole = 0;
}
