// Gamepad buttons as keys: what a button sends on the screen that waits is
// the game's to say (the panel's "pad": button name -> key tokens), and Esc,
// which ends the game, is never sent by one stray press: only for a button
// held a second or pressed twice within two seconds. Plain functions, so
// that any host with buttons can use them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int pad_tokens_max_keys = 8;
constexpr int64_t pad_esc_hold_units = 70 * 64;      // a second held
constexpr int64_t pad_esc_again_units = 2 * 70 * 64; // a second press within two seconds

// The key codes a button sends according to a panel (JSON as the game gives
// it): up to cap of them. Returns the count, 0 when the button sends nothing
// on that screen.
int pad_button_keys(const char* panel_json, const char* button, uint16_t* keys, int cap);

// The guard in front of Esc. Times are in 1/64 ticks of the virtual clock.
struct PadEscGuard {
    int64_t last_press; // a first press waiting for its second, or -1
    int64_t held_since; // the press being held, or -1
};

void pad_esc_reset(PadEscGuard* g);
// The button went down at now; 1 when Esc goes now (a second press).
int pad_esc_press(PadEscGuard* g, int64_t now);
// The button is still down at now; 1 once, when it has been held long enough.
int pad_esc_held(PadEscGuard* g, int64_t now);
// The button came up.
void pad_esc_release(PadEscGuard* g);
