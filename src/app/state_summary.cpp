#include "app/state_summary.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "scene/wind.h"

namespace {

// Builds the text piece by piece; once a piece does not fit, nothing more is
// added and the result is 0.
struct JsonOut {
    char* out;
    unsigned cap;
    unsigned n;
    int full;
};

void put(JsonOut* j, const char* text)
{
    size_t len = std::strlen(text);
    if (j->full || j->n + len + 1 >= j->cap) {
        j->full = 1;
        return;
    }
    std::memcpy(j->out + j->n, text, len);
    j->n += static_cast<unsigned>(len);
    j->out[j->n] = 0;
}

void putf(JsonOut* j, const char* format, double a, double b, double c)
{
    char piece[160];
    std::snprintf(piece, sizeof piece, format, a, b, c);
    put(j, piece);
}

// A fixed-size text field as a JSON string, everything outside plain ASCII
// escaped.
void put_string(JsonOut* j, const char* s, size_t max)
{
    put(j, "\"");
    for (size_t i = 0; i < max && s[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char piece[8];
        if (c == '"' || c == '\\')
            std::snprintf(piece, sizeof piece, "\\%c", c);
        else if (c < 0x20 || c >= 0x7F)
            std::snprintf(piece, sizeof piece, "\\u%04x", c);
        else
            std::snprintf(piece, sizeof piece, "%c", c);
        put(j, piece);
    }
    put(j, "\"");
}

void put_point(JsonOut* j, const char* name, HolePoint p)
{
    put(j, ", \"");
    put(j, name);
    putf(j, "\": {\"x\": %.0f, \"y\": %.0f}", p.x, p.y, 0);
}

} // namespace

unsigned game_state_json(const char* ended, int64_t ticks, char* out, unsigned cap)
{
    JsonOut j = {out, cap, 0, 0};
    if (cap)
        out[0] = 0;
    put(&j, "{\"ended\": ");
    put_string(&j, ended, 64);
    putf(&j, ", \"ticks\": %.0f, \"current_hole\": %.0f, \"current_hole_name\": ", static_cast<double>(ticks),
         game.current_hole, 0);
    put_string(&j, game.current_hole_name, sizeof game.current_hole_name);
    putf(&j, ", \"tree_kind\": %.0f, \"sound_flags\": %.0f, \"players\": [", game.tree_kind, game.sound_flags,
         0);
    int count = game.player_count < 0 ? 0 : game.player_count > max_players ? max_players : game.player_count;
    for (int i = 0; i < count; ++i) {
        const PlayerRecord& p = game.players[i];
        put(&j, i ? ", {\"name\": " : "{\"name\": ");
        put_string(&j, p.name, sizeof p.name);
        putf(&j, ", \"setting\": %.0f, \"ball_colour\": %.0f, \"strokes\": [", p.setting, p.ball_colour, 0);
        for (int h = 0; h < holes_per_game; ++h)
            putf(&j, h ? ", %.0f" : "%.0f", p.strokes[h], 0, 0);
        putf(&j, "], \"total\": %.0f", p.total, 0, 0);
        put_point(&j, "ball_pos", p.ball_pos);
        put(&j, "}");
    }
    put(&j, "]");
    put_point(&j, "ball", game.ball);
    put_point(&j, "landing_point", landing_point);
    putf(&j, ", \"wind\": {\"x\": %.9g, \"y\": %.9g, \"strength\": %.9g}", wind.x, wind.y, wind.strength);
    putf(&j, ", \"slope\": {\"k\": %.0f, \"index\": %.0f}", green_slope.k, green_slope.index, 0);
    put(&j, "}\n");
    return j.full ? 0 : j.n;
}
