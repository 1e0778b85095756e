/*
 * Builds the panel JSON and the window title that hosts read, using only the global game record
 * and never changing it. A table indexed by screen kind gives each screen's name, key tokens and
 * gamepad map; the player-count prompt has no fixed map, so put_count_pad builds one from the
 * count typed so far. in_round decides whether the hole, turn and stroke fields are filled.
 * player_to_par walks the holes already played, maps each round index to a hole number and then to
 * the course card, and any hole the card lacks makes the score unknown.
 */
#include "app/panel_summary.h"

#include <cstdio>
#include <cstring>

#include "app/json_out.h"
#include "core/game_state.h"
#include "core/screen.h"
#include "course/course_card.h"

namespace {

// What each screen takes: its name, its keys and its gamepad buttons, as
// pieces of JSON. The player count is the one prompt whose buttons change
// with what has been typed (see put_count_pad).
struct ScreenKeys {
    const char* name;
    const char* keys;
    // 1 where the screen takes typed letters or digits; this becomes the panel's text flag.
    int text;
    // Null only for the player count, whose map put_count_pad builds.
    const char* pad;
};

constexpr const char* any_key = "[\"Space\", \"Enter\"]";
constexpr const char* any_pad = "{\"a\": \"Space\", \"b\": \"Space\"}";
constexpr const char* row_keys = "[\"Space\", \"Enter\", \"Up\", \"Down\"]";
constexpr const char* row_pad = "{\"a\": \"Enter\", \"b\": \"Up\", \"x\": \"Space\", \"left\": \"Space\", "
                                "\"right\": \"Space\", \"up\": \"Up\", \"down\": \"Down\"}";
constexpr const char* name_keys = "[\"Enter\", \"Backspace\"]";
constexpr const char* name_pad = "{\"a\": \"Enter\", \"b\": \"Backspace\"}";

// Indexed by screen kind, so the order must follow the screen numbering; clamp_screen keeps every
// lookup inside the table.
const ScreenKeys screens[screen_kinds] = {
    {"busy", "[]", 0, "{}"},
    {"hint", any_key, 0, any_pad},
    {"start_menu", "[\"n\", \"r\"]", 0, "{\"a\": \"n\", \"x\": \"r\"}"},
    {"file_name", name_keys, 1, name_pad},
    {"player_count", "[\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"0\", \"Enter\"]", 1, nullptr},
    {"course_list", "[\"Up\", \"Down\", \"Enter\"]", 0, "{\"a\": \"Enter\", \"up\": \"Up\", \"down\": \"Down\"}"},
    {"course_name", name_keys, 1, name_pad},
    {"player_name", "[\"Enter\", \"Backspace\", \"Up\", \"Down\"]", 1,
     "{\"a\": \"Enter\", \"b\": \"Backspace\", \"up\": \"Up\", \"down\": \"Down\"}"},
    {"meter_speed", row_keys, 0, row_pad},
    {"hook_level", row_keys, 0, row_pad},
    {"confirm", row_keys, 0, row_pad},
    {"sound_menu", row_keys, 0, row_pad},
    {"tree_kind", "[\"1\", \"2\"]", 0, "{\"a\": \"1\", \"b\": \"2\", \"left\": \"1\", \"right\": \"2\"}"},
    {"hole_preview", any_key, 0, any_pad},
    {"turn",
     "[\"Space\", \"Left\", \"Right\", \"PgUp\", \"PgDn\", \"o\", \"h\", \"d\", \"c\", \"t\", \"a\", \"s\", \"Esc\"]", 0,
     "{\"a\": \"Space\", \"left\": \"Left\", \"right\": \"Right\", \"lb\": \"PgUp\", \"rb\": \"PgDn\", \"x\": \"o\", "
     "\"y\": \"a\", \"back\": \"h\", \"lt\": \"c\", \"rt\": \"d\", \"start\": \"Esc\"}"},
    {"green",
     "[\"Space\", \"Left\", \"Right\", \"Up\", \"Down\", \"PgUp\", \"PgDn\", \"o\", \"h\", \"d\", \"c\", \"t\", \"a\", "
     "\"s\", \"Esc\"]",
     0,
     "{\"a\": \"Space\", \"left\": \"Left\", \"right\": \"Right\", \"up\": \"Up\", \"down\": \"Down\", \"lb\": "
     "\"PgUp\", \"rb\": \"PgDn\", \"x\": \"o\", \"y\": \"a\", \"back\": \"h\", \"lt\": \"c\", \"rt\": \"d\", "
     "\"start\": \"Esc\"}"},
    {"swing", "[\"Space\"]", 0, "{\"a\": \"Space\"}"},
    {"overhead", any_key, 0, "{\"a\": \"Space\", \"b\": \"Space\", \"x\": \"o\"}"},
    {"help", any_key, 0, any_pad},
    {"demo", "[\"Space\"]", 0, "{\"a\": \"Space\"}"},
    {"scores", any_key, 0, "{\"a\": \"Space\", \"b\": \"Space\", \"y\": \"a\"}"},
    {"board", any_key, 0, any_pad},
};

// The keys that make the prompt show count, from what it shows now (0:
// nothing): a digit that is not Enter clears what stands, and "1" then "0"
// is ten.
void count_tokens(int shown, int count, char* out, size_t cap)
{
    // Examples: shown 3 and count 4 give "Backspace 4"; shown 1 and count 10 give "0", because
    // typing 0 after 1 makes ten; shown 0 and count 10 give "1 0".
    const char* clear = shown == 0 ? "" : "Backspace ";
    if (count == 10)
        std::snprintf(out, cap, "%s", shown == 1 ? "0" : shown == 0 ? "1 0" : "Backspace 1 0");
    else
        std::snprintf(out, cap, "%s%d", clear, count);
}

// The player count's buttons: A takes one player or Enter, B clears, the
// d-pad steps the count up and down, 1 to 10 round.
void put_count_pad(JsonOut* j, int shown)
{
    char up[24];
    char down[24];
    // Up and down wrap within 1..10: from 10 up goes to 1, and from 1 down goes to 10. When
    // nothing is shown yet, both directions type "1".
    const int next = shown >= 10 ? 1 : shown + 1;
    const int previous = shown <= 1 ? 10 : shown - 1;
    count_tokens(shown, next, up, sizeof up);
    count_tokens(shown, shown == 0 ? 1 : previous, down, sizeof down);
    json_put(j, shown == 0 ? "{\"a\": \"1\"" : "{\"a\": \"Enter\", \"b\": \"Backspace\"");
    json_put(j, ", \"up\": \"");
    json_put(j, up);
    json_put(j, "\", \"down\": \"");
    json_put(j, down);
    json_put(j, "\"}");
}

int players_in_game()
{
    return game.player_count < 0 ? 0 : game.player_count > max_players ? max_players : game.player_count;
}

int clamp_screen(int16_t s)
{
    // An out-of-range screen is reported as busy instead of reading past the table.
    return s >= 0 && s < screen_kinds ? s : int{screen_busy};
}

// A round is being played: a hole is loaded and no board stands.
int in_round()
{
    // The range check on current_hole is what lets callers index strokes and hole_numbers with it
    // during a round.
    return game.hole_in_play && game.screen != screen_board && game.current_hole >= 0 &&
           game.current_hole < holes_per_game && hole_number_of(game.current_hole_name) != 0;
}

// The hole played at index i of the round: as it was loaded, or for the
// holes before a restored game, counted back from the hole being played.
int hole_number_at(int i)
{
    if (i < 0 || i >= holes_per_game)
        return 0;
    // A stored number from 1 to 18 is used as it is; any other value is counted back from the hole
    // being played.
    if (game.hole_numbers[i] >= 1 && game.hole_numbers[i] <= holes_per_game)
        return game.hole_numbers[i];
    const int now = hole_number_of(game.current_hole_name);
    const int at = game.current_hole < holes_per_game ? game.current_hole : holes_per_game - 1;
    if (now == 0)
        return 0;
    // Steps back at - i holes from the current one and wraps within 1..18. For example, now 3, at
    // 5 and i 0 give 3 - 1 - 5 = -3, which becomes 15, so the hole is 16.
    return ((now - 1 - (at - i)) % holes_per_game + holes_per_game) % holes_per_game + 1;
}

const CardHole* card_hole(int number)
{
    // A par of 0 marks a hole the card does not describe.
    if (!course_card.present || number < 1 || number > holes_per_game || course_card.holes[number - 1].par == 0)
        return nullptr;
    return &course_card.holes[number - 1];
}

int turn_player()
{
    return in_round() && game.current_player >= 0 && game.current_player < players_in_game()
               ? game.current_player
               : -1;
}

} // namespace

const char* screen_name(int16_t screen)
{
    return screens[clamp_screen(screen)].name;
}

int player_to_par(int player, int* known)
{
    *known = 0;
    if (player < 0 || player >= players_in_game() || !course_card.present)
        return 0;
    const PlayerRecord& p = game.players[player];
    // The holes in the total: those before the one being played, and that
    // one too once the player has finished it.
    int counted = game.current_hole < 0 ? 0 : game.current_hole > holes_per_game ? holes_per_game : game.current_hole;
    if (p.holed && in_round())
        ++counted;
    int sum = 0;
    for (int i = 0; i < counted; ++i) {
        const CardHole* h = card_hole(hole_number_at(i));
        // One hole missing from the card makes the whole total unknown rather than partial.
        if (!h)
            return 0;
        sum += p.strokes[i] - h->par;
    }
    *known = 1;
    return sum;
}

unsigned game_window_title(char* out, unsigned cap)
{
    JsonOut j = json_begin(out, cap);
    json_put(&j, "golvantrix");
    if (in_round()) {
        const int number = hole_number_of(game.current_hole_name);
        const CardHole* h = card_hole(number);
        // The escaped bytes are the UTF-8 dash and, further on, the middle dot. Integers reach
        // json_putf as doubles and print without decimals.
        json_putf(&j, " \xE2\x80\x94 hole %.0f", number, 0, 0);
        if (h)
            json_putf(&j, " \xC2\xB7 par %.0f", h->par, 0, 0);
        const int t = turn_player();
        if (t >= 0) {
            // One byte longer than the field, so a name that fills all name_bytes still ends with
            // a terminator.
            char name[name_bytes + 1] = {};
            std::memcpy(name, game.players[t].name, name_bytes);
            // Names are letters and digits; anything else is left out.
            for (char* c = name; *c; ++c)
                if (*c < 0x21 || *c > 0x7E || *c == '"' || *c == '\\')
                    *c = '?';
            json_put(&j, " \xC2\xB7 ");
            json_put(&j, name);
            int known = 0;
            const int to_par = player_to_par(t, &known);
            // Level par shows as "E"; otherwise the signed difference is shown, such as "+1".
            if (known && to_par == 0)
                json_put(&j, " E");
            else if (known)
                json_putf(&j, " %+.0f", to_par, 0, 0);
        }
    }
    return json_end(&j);
}

unsigned game_panel_json(char* out, unsigned cap)
{
    JsonOut j = json_begin(out, cap);
    const int screen = clamp_screen(game.screen);
    const ScreenKeys& s = screens[screen];
    json_put(&j, "{\"screen\": \"");
    json_put(&j, s.name);
    json_put(&j, "\", \"keys\": ");
    json_put(&j, s.keys);
    json_put(&j, s.text ? ", \"text\": true, \"pad\": " : ", \"text\": false, \"pad\": ");
    // Only the player count has no fixed map; its buttons depend on screen_value, the count shown
    // so far.
    if (s.pad)
        json_put(&j, s.pad);
    else
        put_count_pad(&j, game.screen_value);
    json_put(&j, ", \"hole\": ");
    if (in_round()) {
        const int number = hole_number_of(game.current_hole_name);
        const CardHole* h = card_hole(number);
        json_putf(&j, "{\"number\": %.0f, \"name\": ", number, 0, 0);
        if (h && h->name[0])
            json_put_string(&j, h->name, sizeof h->name);
        else
            json_put_string(&j, game.current_hole_name, sizeof game.current_hole_name);
        if (h)
            json_putf(&j, ", \"par\": %.0f, \"yards\": %.0f}", h->par, h->yards, 0);
        else
            json_put(&j, ", \"par\": null, \"yards\": null}");
    } else {
        json_put(&j, "null");
    }
    json_putf(&j, ", \"turn_player\": %.0f, \"players\": [", turn_player(), 0, 0);
    for (int i = 0; i < players_in_game(); ++i) {
        const PlayerRecord& p = game.players[i];
        json_put(&j, i ? ", {\"name\": " : "{\"name\": ");
        json_put_string(&j, p.name, sizeof p.name);
        // Strokes on the current hole are shown only during a round, when current_hole is known to
        // be in range.
        const int strokes = in_round() ? p.strokes[game.current_hole] : 0;
        json_putf(&j, ", \"total\": %.0f, \"hole_strokes\": %.0f, \"to_par\": ", p.total, strokes, 0);
        int known = 0;
        const int to_par = player_to_par(i, &known);
        if (known)
            json_putf(&j, "%.0f}", to_par, 0, 0);
        else
            json_put(&j, "null}");
    }
    json_put(&j, "], \"title\": \"");
    char title[128];
    // The title goes in without escaping, which the '?' replacement in game_window_title makes
    // possible. A title that does not fit in 128 bytes comes back empty and leaves the field
    // blank.
    if (game_window_title(title, sizeof title))
        json_put(&j, title);
    json_put(&j, "\"}\n");
    return json_end(&j);
}
