// Key scripts: the keys of a run written as text, for headless play, replays
// and recordings. Tokens are separated by white space; '#' starts a comment.
//
//   x  ?  1          a single printable character
//   Enter Esc Space Backspace Tab
//   Up Down Left Right PgUp PgDn Home End
//   key N            any key code 1..255 by number (used for '#')
//   wait N           the next key not before N ticks after the previous read
//   at T             the next key arrives at virtual time T
//   shot NAME        write the shown page as NAME.png as the next key arrives
//
// Times are ticks with an optional decimal fraction that must be a whole
// number of 1/64 ticks (0.5, 12.015625). A wait, and the step from one 'at'
// to the next, is at most an hour of game time, so that no script can hold a
// run up for longer. A script is text: a NUL or any control byte other than
// tab, carriage return and line feed makes it unreadable.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int64_t units_per_tick = 64; // the virtual clock's resolution
constexpr int keyscript_max_keys = 100000;
constexpr int keyscript_max_shots = 4096;
constexpr int keyscript_name_bytes = 64;
constexpr int64_t keyscript_time_max = 3600 * 70 * units_per_tick; // an hour of game time
// The largest key script read: a recording of the most keys a script holds,
// with room for comments.
constexpr size_t keyscript_text_max = 8u << 20;

constexpr uint8_t script_plain = 0; // answers the screen (after its wait)
constexpr uint8_t script_at = 1;    // arrives at a fixed virtual time

struct ScriptKey {
    int64_t time; // plain: wait in 1/64 ticks; at: arrival in 1/64 ticks
    int32_t shot; // index into shot_names, or -1
    int32_t line; // line of the key token, for messages
    uint16_t key;
    uint8_t timing;
};

struct KeyScript {
    ScriptKey keys[keyscript_max_keys];
    int32_t count;
    char shot_names[keyscript_max_shots][keyscript_name_bytes];
    int32_t shot_count;
    int32_t trailing_shot; // a shot with no key after it, or -1
};

// Parses text (not necessarily zero-terminated). On failure returns 0 and
// writes "label:line: what is wrong" into error.
int keyscript_parse(const char* text, size_t length, const char* label, KeyScript* out, char* error,
                    size_t error_cap);

// The key code of one key token ("a", "Enter", "PgUp"); 1 when it is one.
int keyscript_token_key(const char* token, uint16_t* key);

// The token that names a key code in a script ("a", "Enter", "key 35").
void keyscript_key_token(uint16_t key, char* out, size_t cap);

// A time in 1/64 ticks as a script number ("700", "12.5", "3.015625").
void keyscript_time_text(int64_t units, char* out, size_t cap);
