// The host's side of a run: choosing the host, the key script, the files the
// command line names, and how a run ends. Used by the program's entry and by
// tests; the game core only sees host.h.
#pragma once

#include <cstdint>

#include "platform/keyscript.h"

constexpr int host_mode_test = 0;     // in-process host for unit tests
constexpr int host_mode_headless = 1; // no window, no sound, never sleeps
constexpr int host_mode_window = 2;   // SDL window, sound, paced to the wall clock

constexpr int run_game_over = 0;
constexpr int run_keys_exhausted = 1;
constexpr int run_tick_limit = 2;

constexpr int keyboard_buffer_keys = 15;                 // like the BIOS buffer
constexpr int64_t idle_end_units = 700 * units_per_tick; // ten seconds of polling

struct HostOptions {
    const char* dir;
    const char* keys_path;
    const char* record_path;
    const char* shots_dir;
    const char* state_path;
    int64_t tick_limit; // 0: none
    int scale;          // 0: choose
    int headless;
    int fullscreen;
    int mute;
};

// What a windowed host supplies. Chosen once at start; the functions are plain
// so that the game core never sees the window library.
struct WindowBackend {
    // Opens the window (and sound unless muted). 1 on success; on failure
    // writes a message into error.
    int (*open)(const HostOptions* options, char* error, unsigned error_cap);
    // Once per tick of the virtual clock: takes the window's events, presents
    // the shown page when it changed, and sleeps while the virtual clock is
    // ahead of the wall clock.
    void (*service)(int64_t now_units);
    // Speaker: divisor of 1193182 Hz, 0 off, from the given virtual time.
    void (*speaker)(uint16_t divisor, int64_t now_units);
    // The game left graphics: the window goes away.
    void (*text_mode)();
    void (*close)();
};

// Sets up a run. mode is one of the host_mode_ values; script may be null (no
// keys). The files named in options must already have been checked.
// Returns 1, or 0 with a message in error.
int host_start(int mode, const HostOptions* options, const KeyScript* script, const WindowBackend* backend,
               char* error, unsigned error_cap);

// Ends the run: writes pending and final shots and the state summary, closes
// the recording and the window, and exits with the status for how it ended.
[[noreturn]] void host_end_run(int how);

// The window was closed: the program stops at once.
[[noreturn]] void host_quit_now();

// A key typed in the window; it enters the keyboard buffer at the next poll
// or retrace.
void host_live_key(uint16_t key);

// The virtual clock in 1/64 ticks since the start of the run.
int64_t host_now_units();

// Exit status of a way of ending.
int host_exit_status(int how);

// Writes the state summary as JSON into out (zero-terminated). Returns its
// length, or 0 when it does not fit.
unsigned host_state_json(int how, int64_t ticks, char* out, unsigned cap);
