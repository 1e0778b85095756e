/*
 * Writes the game record as one JSON line for hosts and tests: why the run ended, the tick count,
 * the hole, each player in the game with strokes for all eighteen holes, then the ball, the
 * landing point, the wind and the green slope. Every number goes through json_putf as a double;
 * integers print with %.0f, and the wind uses %.9g so its floats keep their precision.
 */
#include "app/state_summary.h"

#include "app/json_out.h"
#include "core/game_state.h"
#include "scene/wind.h"

namespace {

void put_point(JsonOut* j, const char* name, HolePoint p)
{
    json_put(j, ", \"");
    json_put(j, name);
    json_putf(j, "\": {\"x\": %.0f, \"y\": %.0f}", p.x, p.y, 0);
}

} // namespace

unsigned game_state_json(const char* ended, int64_t ticks, char* out, unsigned cap)
{
    JsonOut j = json_begin(out, cap);
    json_put(&j, "{\"ended\": ");
    // At most 64 bytes of ended are read, stopping earlier at its terminator.
    json_put_string(&j, ended, 64);
    json_putf(&j, ", \"ticks\": %.0f, \"current_hole\": %.0f, \"current_hole_name\": ", static_cast<double>(ticks),
         game.current_hole, 0);
    json_put_string(&j, game.current_hole_name, sizeof game.current_hole_name);
    json_putf(&j, ", \"tree_kind\": %.0f, \"sound_flags\": %.0f, \"players\": [", game.tree_kind, game.sound_flags,
         0);
    // Clamped to 0..max_players so the player loop stays within the records.
    int count = game.player_count < 0 ? 0 : game.player_count > max_players ? max_players : game.player_count;
    for (int i = 0; i < count; ++i) {
        const PlayerRecord& p = game.players[i];
        json_put(&j, i ? ", {\"name\": " : "{\"name\": ");
        json_put_string(&j, p.name, sizeof p.name);
        json_putf(&j, ", \"setting\": %.0f, \"ball_colour\": %.0f, \"strokes\": [", p.setting, p.ball_colour, 0);
        for (int h = 0; h < holes_per_game; ++h)
            json_putf(&j, h ? ", %.0f" : "%.0f", p.strokes[h], 0, 0);
        json_putf(&j, "], \"total\": %.0f", p.total, 0, 0);
        put_point(&j, "ball_pos", p.ball_pos);
        json_put(&j, "}");
    }
    json_put(&j, "]");
    put_point(&j, "ball", game.ball);
    put_point(&j, "landing_point", landing_point);
    json_putf(&j, ", \"wind\": {\"x\": %.9g, \"y\": %.9g, \"strength\": %.9g}", wind.x, wind.y, wind.strength);
    json_putf(&j, ", \"slope\": {\"k\": %.0f, \"index\": %.0f}", green_slope.k, green_slope.index, 0);
    json_put(&j, "}\n");
    return json_end(&j);
}
