// Browser key events to the game's key codes, by the rules of the window's
// keyboard: printable keys by what they type, the rest by their names, the
// keypad by Num Lock.
#include "platform/web/web_keys.h"

#include <cstring>

namespace {

struct NamedKey {
    const char* name;
    int game_key;
};

// Keys that type nothing, by the event's key name.
constexpr NamedKey named_keys[] = {
    {"Backspace", 8},   {"Tab", 9},        {"Escape", 27},   {"ArrowUp", 0xC8},  {"ArrowDown", 0xD0},
    {"ArrowLeft", 0xCB}, {"ArrowRight", 0xCD}, {"PageUp", 0xC9}, {"PageDown", 0xD1}, {"Home", 0xC7},
    {"End", 0xCF},      {"Insert", 0xD2},  {"Delete", 0xD3},
};

// The keypad's digit keys: the digit with Num Lock on, the cursor key with it
// off (5 is then no key).
struct PadKey {
    const char* code;
    char digit;
    int cursor;
};

constexpr PadKey pad_keys[] = {
    {"Numpad0", '0', 0xD2}, {"Numpad1", '1', 0xCF}, {"Numpad2", '2', 0xD0}, {"Numpad3", '3', 0xD1},
    {"Numpad4", '4', 0xCB}, {"Numpad5", '5', 0},    {"Numpad6", '6', 0xCD}, {"Numpad7", '7', 0xC7},
    {"Numpad8", '8', 0xC8}, {"Numpad9", '9', 0xC9}, {"NumpadDecimal", '.', 0xD3},
};

constexpr int first_function_key = 0x80 + 0x3B; // F1; F10 is 0x80 + 0x44

} // namespace

int web_map_key(const char* key, const char* code, int modifiers)
{
    if (!key || !code)
        return web_key_none;
    for (const PadKey& p : pad_keys) {
        if (std::strcmp(code, p.code) != 0)
            continue;
        // The browser tells Num Lock by what the key types: a character with
        // it on, a cursor key's name with it off.
        int num_lock = key[0] && !key[1];
        if (num_lock)
            return p.digit;
        return p.cursor ? p.cursor : web_key_none;
    }
    if (std::strcmp(key, "Enter") == 0)
        return (modifiers & web_mod_alt) ? web_key_fullscreen : 13;
    for (const NamedKey& k : named_keys)
        if (std::strcmp(key, k.name) == 0)
            return k.game_key;
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[1] - '0';
        if (key[2] == '0' && !key[3] && n == 1)
            n = 10;
        else if (key[2])
            n = 0;
        if (n >= 1 && n <= 10)
            return first_function_key + n - 1;
    }
    // A key that types one plain character; with Ctrl or the system key held
    // it is a command and types nothing (AltGr, which some systems report as
    // Ctrl and Alt, still types).
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (!c || key[1] || c < 0x20 || c >= 0x7F)
        return web_key_none;
    if ((modifiers & (web_mod_ctrl | web_mod_meta)) && !(modifiers & web_mod_altgraph))
        return web_key_none;
    return c;
}

int web_key_kept_from_browser(int game_key)
{
    if (game_key <= 0)
        return 0;
    return game_key < first_function_key || game_key > first_function_key + 9;
}
