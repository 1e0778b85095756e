// The page's host: a backend like the window's, served once per tick of the
// virtual clock. It presents the shown page on the canvas, keeps the game in
// step with the wall clock by giving the browser its turn (Asyncify unwinds
// the game's stack for the wait), hands the speaker to the page's sound and
// saves the game directory to the browser's storage after every file the
// game writes. A key script runs headless in the page, as fast as it goes.
#include "platform/web/web_host.h"

#include <cstdio>
#include <cstring>
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/host_control.h"
#include "platform/web/web_keys.h"

// The page's side, in web_host.js.
extern "C" {
void golv_js_open(int scripted);
void golv_js_present(const uint8_t* rgba, int width, int height);
void golv_js_sleep(double ms); // gives the browser its turn; the game waits
void golv_js_speaker(int divisor, double units);
void golv_js_text_mode();
int golv_js_files_changed();
void golv_js_save_files(); // into the browser's storage; the game waits
void golv_js_run_ended();
double golv_js_tick_limit(); // for a key script: 0 none
int golv_js_no_opening();     // the page asks to start at the start menu
}

namespace {

// Paths in the page's file system, prepared by the page before the game
// starts: the game directory (kept in the browser's storage for a person's
// game, a fresh copy for a key script), and the run's own files.
constexpr const char* game_dir = "/game";
constexpr const char* script_path = "/run/script.keys";
constexpr const char* state_path = "/run/state.json";
constexpr const char* shots_dir = "/run/shots";
// A person's game is recorded as it is played, so that the keys typed, tapped
// or pressed on a gamepad can be played again headless.
constexpr const char* live_record_path = "/run/live.keys";

constexpr int64_t units_per_second = 70 * units_per_tick;
constexpr double max_lag_ms = 100;     // a slow moment is forgotten after this
constexpr double longest_turn_ms = 50; // the browser gets a turn at least this often
constexpr double script_slice_ms = 15; // a script runs this long between turns

struct Page {
    int scripted;
    double origin_ms;
    int64_t origin_units;
    double last_turn_ms; // when the browser last had its turn
    double tick_start_ms;
    // What a tick costs, for the page's figures.
    int64_t ticks;
    int64_t presents;
    double busy_ms;         // the game's work and the presents, not the sleeps
    double longest_tick_ms;
    double last_service_ms;
    double longest_interval_ms; // between two ticks on the wall clock
    int64_t late_ticks;         // more than two ticks' time after the one before
    int64_t keys_seen;          // keys the game had read at the last tick
    double key_read_ms;         // the end of the tick in which the game last read a key
};

// The work of the latest ticks (game step and present, in ms), for the
// page's figures: a ring of the last tick_log_size.
constexpr int tick_log_size = 8192;
float tick_log[tick_log_size];

Page page = {};
uint32_t frame[shown_width * shown_height];
char state_text[65536];
char stats_text[512];
char panel_text[16384];
char key_name[64];
char key_code[64];

// The palette as bytes R, G, B, A in memory, which is what a canvas takes.
constexpr uint32_t rgba(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

constexpr uint32_t palette_rgba[16] = {
    rgba(0x000000), rgba(0x0000AA), rgba(0x00AA00), rgba(0x00AAAA), rgba(0xAA0000), rgba(0xAA00AA),
    rgba(0xAA5500), rgba(0xAAAAAA), rgba(0x555555), rgba(0x5555FF), rgba(0x55FF55), rgba(0x55FFFF),
    rgba(0xFF5555), rgba(0xFF55FF), rgba(0xFFFF55), rgba(0xFFFFFF),
};

void present(int always)
{
    const HostGameLink* link = host_game_link();
    if (!link || !link->shown_page_pixels)
        return;
    int changed = link->shown_page_changed ? link->shown_page_changed() : 1;
    if (!changed && !always)
        return;
    link->shown_page_pixels(frame, shown_width, palette_rgba);
    golv_js_present(reinterpret_cast<const uint8_t*>(frame), shown_width, shown_height);
    ++page.presents;
}

void take_turn(double ms)
{
    golv_js_sleep(ms);
    page.last_turn_ms = emscripten_get_now();
}

int open_page(const HostOptions*, char*, unsigned)
{
    golv_js_open(page.scripted);
    page.origin_ms = emscripten_get_now();
    page.origin_units = host_now_units();
    page.last_turn_ms = page.origin_ms;
    page.tick_start_ms = page.origin_ms;
    present(1);
    return 1;
}

// Once per tick of the virtual clock.
void service(int64_t now_units)
{
    // A person sees every tick; a script's run shows what there is whenever
    // the browser gets its turn.
    if (!page.scripted)
        present(0);
    double now = emscripten_get_now();
    double tick_ms = now - page.tick_start_ms;
    tick_log[page.ticks % tick_log_size] = static_cast<float>(tick_ms);
    ++page.ticks;
    page.busy_ms += tick_ms;
    if (host_keys_read() != page.keys_seen) {
        page.keys_seen = host_keys_read();
        page.key_read_ms = now;
    }
    if (tick_ms > page.longest_tick_ms)
        page.longest_tick_ms = tick_ms;
    if (page.ticks > 1) {
        double interval = now - page.last_service_ms;
        if (interval > page.longest_interval_ms)
            page.longest_interval_ms = interval;
        if (interval > 2000.0 / 70)
            ++page.late_ticks;
    }
    page.last_service_ms = now;
    // A file the game wrote is in the browser's storage before it goes on.
    if (!page.scripted && golv_js_files_changed()) {
        golv_js_save_files();
        now = emscripten_get_now();
    }

    if (page.scripted) {
        // As fast as it goes, with a turn for the browser now and then so
        // that the page keeps showing the game and answering.
        if (now - page.last_turn_ms >= script_slice_ms) {
            present(0);
            take_turn(0);
        }
    } else {
        double target = page.origin_ms + static_cast<double>(now_units - page.origin_units) * 1000.0 /
                                             static_cast<double>(units_per_second);
        if (target - now >= 1.0) {
            take_turn(target - now);
        } else {
            if (now - target > max_lag_ms) {
                page.origin_ms = now - max_lag_ms;
                page.origin_units = now_units;
            }
            if (now - page.last_turn_ms >= longest_turn_ms)
                take_turn(0);
        }
    }
    page.tick_start_ms = emscripten_get_now();
}

void speaker(uint16_t divisor, int64_t now_units)
{
    golv_js_speaker(divisor, static_cast<double>(now_units));
}

void text_mode()
{
    golv_js_text_mode();
}

void close_page()
{
    present(0);
    if (!page.scripted)
        golv_js_save_files();
    golv_js_run_ended();
}

const WindowBackend page_backend = {open_page, service, speaker, text_mode, close_page, 1, nullptr};

// The key script the page handed over: 1 read, 0 none (a person plays), -1
// unreadable (message in error).
int read_script(KeyScript* out, char* error, unsigned cap)
{
    static char text[keyscript_text_max];
    struct stat st;
    if (stat(script_path, &st) != 0)
        return 0;
    size_t length = 0;
    char reason[file_reason_bytes];
    if (!file_read_path(script_path, text, sizeof text, &length, reason, sizeof reason)) {
        std::snprintf(error, cap, "cannot read the key script: %s", reason);
        return -1;
    }
    return keyscript_parse(text, length, "key script", out, error, cap) ? 1 : -1;
}

// A run that cannot start: the message on the text screen, and the page is
// told that nothing more comes.
void report(const char* message)
{
    golv_js_text_mode();
    std::printf("golvantrix: %s\n", message);
    golv_js_run_ended();
}

} // namespace

int web_main(void (*game)(), const HostGameLink* link)
{
    host_set_game_link(link);
    char error[512];
    if (!files_set_game_dir(game_dir)) {
        report("the game directory could not be prepared");
        return 1;
    }
    static KeyScript script;
    int got = read_script(&script, error, sizeof error);
    if (got < 0) {
        report(error);
        return 2;
    }
    page.scripted = got == 1;
    HostOptions options = {};
    options.dir = game_dir;
    options.state_path = state_path;
    if (!page.scripted)
        options.record_path = live_record_path;
    if (page.scripted) {
        mkdir(shots_dir, 0755);
        options.shots_dir = shots_dir;
        options.headless = 1;
        options.mute = 1;
        options.tick_limit = static_cast<int64_t>(golv_js_tick_limit());
    } else {
        options.no_opening = golv_js_no_opening();
    }
    int mode = page.scripted ? host_mode_headless : host_mode_window;
    if (!host_start(mode, &options, page.scripted ? &script : nullptr, &page_backend, error, sizeof error)) {
        report(error);
        return 1;
    }
    game();
    host_end_run(run_game_over);
}

// ---- called by the page ----

extern "C" {

// A key pressed in the page: the page writes the event's key and code into
// these two buffers and calls golv_web_key. Returns the game's code for it,
// or a web_key_ value.
EMSCRIPTEN_KEEPALIVE char* golv_web_key_name()
{
    return key_name;
}

EMSCRIPTEN_KEEPALIVE char* golv_web_key_code()
{
    return key_code;
}

EMSCRIPTEN_KEEPALIVE int golv_web_key(int modifiers)
{
    key_name[sizeof key_name - 1] = 0;
    key_code[sizeof key_code - 1] = 0;
    int game_key = web_map_key(key_name, key_code, modifiers);
    if (game_key > 0)
        host_live_key(static_cast<uint16_t>(game_key));
    return game_key;
}

EMSCRIPTEN_KEEPALIVE int golv_web_key_kept(int game_key)
{
    return web_key_kept_from_browser(game_key);
}

// The state summary of the game as it stands, as --state writes it at the
// end of a run ("running" while the game goes on).
EMSCRIPTEN_KEEPALIVE const char* golv_web_state()
{
    const HostGameLink* link = host_game_link();
    state_text[0] = 0;
    if (link && link->state_json)
        link->state_json("running", host_now_units() / units_per_tick, state_text, sizeof state_text);
    return state_text;
}

// The panel beside the picture as JSON, as it stands ("" before the game
// has started).
EMSCRIPTEN_KEEPALIVE const char* golv_web_panel()
{
    const HostGameLink* link = host_game_link();
    panel_text[0] = 0;
    if (link && link->panel_json && !link->panel_json(panel_text, sizeof panel_text))
        panel_text[0] = 0;
    return panel_text;
}

// What the ticks have cost so far, and whether the game waits for a key, as
// JSON.
EMSCRIPTEN_KEEPALIVE const char* golv_web_stats()
{
    std::snprintf(stats_text, sizeof stats_text,
                  "{\"ticks\": %lld, \"presents\": %lld, \"busy_ms\": %.3f, \"longest_tick_ms\": %.3f, "
                  "\"longest_interval_ms\": %.3f, \"late_ticks\": %lld, \"virtual_ticks\": %lld, "
                  "\"keys_read\": %lld, \"waiting_for_key\": %d, \"key_read_ms\": %.3f}",
                  static_cast<long long>(page.ticks), static_cast<long long>(page.presents), page.busy_ms,
                  page.longest_tick_ms, page.longest_interval_ms, static_cast<long long>(page.late_ticks),
                  static_cast<long long>(host_now_units() / units_per_tick),
                  static_cast<long long>(host_keys_read()), host_waiting_for_key(), page.key_read_ms);
    return stats_text;
}

// The work of each of the latest ticks in ms, oldest first:
// golv_web_tick_log_count() of them (at most tick_log_size), the oldest being
// tick number golv_web_tick_log_first().
EMSCRIPTEN_KEEPALIVE const float* golv_web_tick_log()
{
    static float ordered[tick_log_size];
    int64_t n = page.ticks < tick_log_size ? page.ticks : tick_log_size;
    int64_t start = page.ticks - n;
    for (int64_t i = 0; i < n; ++i)
        ordered[i] = tick_log[(start + i) % tick_log_size];
    return ordered;
}

EMSCRIPTEN_KEEPALIVE int golv_web_tick_log_count()
{
    return static_cast<int>(page.ticks < tick_log_size ? page.ticks : tick_log_size);
}

EMSCRIPTEN_KEEPALIVE double golv_web_tick_log_first()
{
    return static_cast<double>(page.ticks - golv_web_tick_log_count());
}

} // extern "C"
