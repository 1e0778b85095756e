// The host's side of a run: choosing the host, the key script, the files the
// command line names, and how a run ends. Used by the program's entry and by
// tests; the game core only sees host.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keyscript.h"

constexpr int host_mode_test = 0;     // in-process host for unit tests
constexpr int host_mode_headless = 1; // no window, no sound, never sleeps
constexpr int host_mode_window = 2;   // SDL window, sound, paced to the wall clock

constexpr int run_game_over = 0;
constexpr int run_keys_exhausted = 1;
constexpr int run_tick_limit = 2;

// Exit status of a run whose outputs could not all be written, or whose game
// reported that it could not go on; it wins over the way the run ended.
constexpr int run_failed_status = 1;

constexpr int keyboard_buffer_keys = 15;                 // like the BIOS buffer
constexpr int64_t idle_end_units = 700 * units_per_tick; // ten seconds of polling

struct HostOptions {
    const char* dir;
    const char* keys_path;
    const char* record_path;
    const char* shots_dir;
    const char* state_path;
    const char* speaker_log_path; // text log of the speaker's switchings
    const char* audio_path;       // the speaker's sound as a WAV file
    const char* panel_path;       // the panel as it stands when the run ends
    int64_t tick_limit;           // 0: none
    int scale;                    // 0: choose
    int headless;
    int fullscreen;
    int mute;
    int volume = 100; // the speaker's loudness in a window, 0..100
    int no_opening;   // start at the start menu, without the opening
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
    // 1 when keys still come through service() once the game has left
    // graphics (a page shows the text screen itself); 0 when the window goes
    // with the graphics and the terminal stands in for the keyboard.
    int keeps_keyboard;
    // Before the window goes with the graphics: keeps the last picture up to
    // ms of the wall clock; a key or closing the window ends it sooner. May
    // be null.
    void (*hold)(int ms);
};

// The picture the card shows: 640 x 350 pixels of 16 colours.
constexpr int shown_width = 640;
constexpr int shown_height = 350;

// What the host takes from the game side, handed over once by the program's
// entry: the host itself knows neither the game state nor video memory.
// Besides host_main's game (the whole game, run once from the program's
// entry), these are the only calls from the platform floor up. The functions
// behind them only read what the game holds (and, for the panel, the course
// files) and never call a host function, so the calls down from the game and
// these calls up never close a circle.
struct HostGameLink {
    // The shown page as 640 x 350 colour indices 0..15, row by row.
    void (*shown_page)(uint8_t* pixels);
    // The shown page as 32-bit pixels looked up in palette, rows pitch apart.
    void (*shown_page_pixels)(uint32_t* out, int pitch, const uint32_t* palette);
    // 1 when the shown page changed since the last call that returned 1.
    int (*shown_page_changed)();
    // The state summary as JSON (zero-terminated) for a run that ended as
    // ended says ("game_over", "keys_exhausted", "tick_limit"). Returns its
    // length, or 0 when it does not fit.
    unsigned (*state_json)(const char* ended, int64_t ticks, char* out, unsigned cap);
    // The panel beside the picture as JSON (zero-terminated): the screen that
    // waits, its keys, the hole, the players. Returns its length, or 0 when it
    // does not fit.
    unsigned (*panel_json)(char* out, unsigned cap);
    // The window's title in short (UTF-8, zero-terminated); its length, or 0
    // when it does not fit.
    unsigned (*window_title)(char* out, unsigned cap);
};

// The link the host uses from now on (it must outlive the run).
void host_set_game_link(const HostGameLink* link);
const HostGameLink* host_game_link();

// The name of a way of ending, as the state summary says it.
const char* host_ended_name(int how);

// Writes the shown page (640 x 350) as a PNG file at a host path, through the
// game link. 1 on success; 0 with the reason when reason is given.
int host_write_shown_page_png(const char* path, char* reason = nullptr, size_t reason_cap = 0);

// Sets up a run. mode is one of the host_mode_ values; script may be null (no
// keys). backend is opened and served whenever given, also in a headless run;
// a window run needs one. The files named in options must already have been
// checked.
// Returns 1, or 0 with a message in error.
int host_start(int mode, const HostOptions* options, const KeyScript* script, const WindowBackend* backend,
               char* error, unsigned error_cap);

// Ends the run: writes pending and final shots and the state summary, closes
// the recording and the window, and exits with the status for how it ended
// (run_failed_status when an output could not be written).
[[noreturn]] void host_end_run(int how);

// The window was closed: the program stops at once.
[[noreturn]] void host_quit_now();

// A key typed in the window; it enters the keyboard buffer at the next poll
// or retrace.
void host_live_key(uint16_t key);

// The virtual clock in 1/64 ticks since the start of the run.
int64_t host_now_units();

// 1 while the game is waiting for a key and none is there: it has polled
// twice since the last key was read, which is when a plain key of a script
// arrives. For whoever types keys from outside (a page's tests).
int host_waiting_for_key();
// Keys the game has read since the run started.
int64_t host_keys_read();

// One switching of the speaker: when, and the divisor of 1193182 Hz (0 off).
struct HostSpeakerEvent {
    int64_t units; // virtual time in 1/64 ticks
    uint16_t divisor;
};

// Every switching of the speaker since the run started, in time order, on
// any host. Returns the count; the log holds host_speaker_log_cap of them,
// and host_speaker_log_full() says when later ones were lost.
constexpr int host_speaker_log_cap = 1 << 18;
int host_speaker_log(const HostSpeakerEvent** events);
int host_speaker_log_full();

// Exit status of a way of ending.
int host_exit_status(int how);
