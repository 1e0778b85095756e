/*
 * Maps a gamepad button to key codes by reading the panel JSON text the game gives, and keeps a
 * per-button Esc guard. The guard functions share one PadEscGuard: a press records its time, a
 * long enough hold fires once, and a release ends the hold but keeps the first press waiting for a
 * second.
 */
#include "platform/pad_map.h"

#include <cstring>

#include "core/keys.h"
#include "platform/keyscript.h"

int pad_button_keys(const char* panel_json, const char* button, uint16_t* keys, int cap)
{
    if (!panel_json || !button)
        return 0;
    const char* pad = std::strstr(panel_json, "\"pad\": {");
    if (!pad)
        return 0;
    const char* end = std::strchr(pad, '}');
    char name[24];
    const size_t n = std::strlen(button);
    if (n + 5 > sizeof name)
        return 0;
    name[0] = '"';
    std::memcpy(name + 1, button, n);
    std::memcpy(name + 1 + n, "\": \"", 5);
    const char* at = std::strstr(pad, name);
    // The match must fall before the first '}' after the "pad" object opens, so a same-named entry
    // elsewhere in the panel is not taken.
    if (!at || !end || at > end)
        return 0;
    // The tokens up to the closing quote, one key each.
    const char* p = at + n + 5;
    int count = 0;
    while (*p && *p != '"' && count < cap) {
        char token[16];
        size_t len = 0;
        while (*p == ' ')
            ++p;
        // Tokens are split on spaces and cut at 15 characters; a token keyscript_token_key does
        // not know adds nothing, so "Enter Space" gives two keys.
        while (*p && *p != ' ' && *p != '"') {
            if (len + 1 < sizeof token)
                token[len++] = *p;
            ++p;
        }
        token[len] = 0;
        uint16_t key = 0;
        if (len && keyscript_token_key(token, &key))
            keys[count++] = key;
    }
    return count;
}

void pad_esc_reset(PadEscGuard* g)
{
    g->last_press = -1;
    g->held_since = -1;
}

int pad_esc_press(PadEscGuard* g, int64_t now)
{
    // A press at 0 and another at 8000 units sends Esc; the second press clears the guard, so a
    // third starts over.
    const int again = g->last_press >= 0 && now - g->last_press <= pad_esc_again_units;
    g->last_press = again ? -1 : now;
    g->held_since = again ? -1 : now;
    return again;
}

int pad_esc_held(PadEscGuard* g, int64_t now)
{
    if (g->held_since < 0 || now - g->held_since < pad_esc_hold_units)
        return 0;
    // Sent: the press is used up, neither a release nor a next press adds to it.
    g->held_since = -1;
    g->last_press = -1;
    return 1;
}

void pad_esc_release(PadEscGuard* g)
{
    g->held_since = -1;
}
