// The host behind host.h: a virtual clock, the keyboard buffer fed by a key
// script, typed keys or tests, the recording, and the end of a run.
//
// The clock counts 1/64 ticks. A retrace moves it to the next whole tick and
// an empty key poll moves it by one unit, so the random draws of a game (the
// core steps its generator on every empty poll) depend only on the keys and on
// the virtual times at which they arrive.
#include "platform/host.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/host_control.h"
#include "platform/png_writer.h"
#include "platform/speaker_wav.h"
#include "platform/test_host.h"

namespace {

constexpr int32_t status_reads_per_retrace = 10000; // a fast machine
constexpr int live_queue_keys = 64;
constexpr unsigned text_capture_cap = 8192;

struct HostRun {
    int mode;
    HostOptions options;
    const WindowBackend* backend;
    int64_t now;        // virtual clock, 1/64 ticks
    int64_t last_read;  // time the previous key was read
    int64_t idle_start; // first empty poll since the last key, or -1
    int empty_streak;   // consecutive empty polls since the last key
    int polled;         // a key poll since the last retrace
    uint16_t buffer[keyboard_buffer_keys + 1];
    int buffer_head;
    int buffer_count;
    int32_t script_pos;
    uint16_t live[live_queue_keys];
    int live_head;
    int live_count;
    int text_screen;
    uint16_t speaker;
    FILE* record;
    int ending; // guards against ending twice
};

HostRun run = {};
const HostGameLink* game_link = nullptr;
KeyScript script; // the run's keys (copied at start)
char shots_dir[1024];
char state_path[1024];
char record_path[1024];
char speaker_log_path[1024];
char audio_path[1024];

HostSpeakerEvent speaker_log[host_speaker_log_cap];
int speaker_log_count = 0;
int speaker_log_lost = 0;
char text_capture[text_capture_cap];
unsigned text_capture_len = 0;
char test_error[256];

int script_done()
{
    return run.script_pos >= script.count;
}

void write_shot(int32_t index)
{
    if (index < 0 || index >= script.shot_count || !shots_dir[0])
        return;
    char path[1200];
    std::snprintf(path, sizeof path, "%s/%s.png", shots_dir, script.shot_names[index]);
    if (!host_write_shown_page_png(path))
        std::fprintf(stderr, "golvantrix: cannot write %s\n", path);
}

void record_key(uint16_t key)
{
    if (!run.record)
        return;
    char t[32];
    char k[16];
    keyscript_time_text(run.now, t, sizeof t);
    keyscript_key_token(key, k, sizeof k);
    std::fprintf(run.record, "at %s %s\n", t, k);
    std::fflush(run.record);
}

// A key reaches the keyboard buffer; a full buffer drops it.
void enter_buffer(uint16_t key)
{
    if (run.buffer_count >= keyboard_buffer_keys)
        return;
    run.buffer[(run.buffer_head + run.buffer_count) % (keyboard_buffer_keys + 1)] = key;
    ++run.buffer_count;
    run.empty_streak = 0;
    run.idle_start = -1;
    record_key(key);
}

// Keys that are due enter the buffer; called at every poll and retrace.
void deliver_due()
{
    while (!script_done()) {
        const ScriptKey& k = script.keys[run.script_pos];
        int ready = k.timing == script_at ? run.now >= k.time
                                          : run.empty_streak >= 2 && run.now >= run.last_read + k.time;
        if (!ready)
            break;
        write_shot(k.shot);
        ++run.script_pos;
        enter_buffer(k.key);
    }
    // Typed keys count only once the script has played.
    while (run.live_count > 0) {
        uint16_t key = run.live[run.live_head];
        run.live_head = (run.live_head + 1) % live_queue_keys;
        --run.live_count;
        if (script_done())
            enter_buffer(key);
    }
}

// Once per tick: the window's turn, or the text screen's keyboard.
void service()
{
    if (run.mode != host_mode_window)
        return;
    if (run.text_screen) {
        // The window is gone; the terminal stands in for the keyboard.
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            char c = 0;
            ssize_t got = read(STDIN_FILENO, &c, 1);
            host_live_key(got == 1 && c != '\n' ? static_cast<uint8_t>(c) : 13);
        }
        usleep(10000);
        return;
    }
    if (run.backend && run.backend->service)
        run.backend->service(run.now);
}

void check_tick_limit()
{
    if (run.mode != host_mode_test && run.options.tick_limit > 0 &&
        run.now >= run.options.tick_limit * units_per_tick)
        host_end_run(run_tick_limit);
}

void keys_ran_out()
{
    if (run.mode == host_mode_headless) {
        host_end_run(run_keys_exhausted);
    } else if (run.mode == host_mode_test) {
        write_shot(script.trailing_shot);
        script.trailing_shot = -1;
        enter_buffer(27);
    }
    // A window keeps waiting for typed keys.
}

int write_state(int how)
{
    static char json[65536];
    if (!game_link || !game_link->state_json)
        return 0;
    unsigned n = game_link->state_json(host_ended_name(how), run.now / units_per_tick, json, sizeof json);
    if (n == 0)
        return 0;
    return host_path_write_all(state_path, json, n);
}

int write_speaker_log()
{
    // At most about 30 bytes a line, and the header line.
    const size_t cap = static_cast<size_t>(speaker_log_count) * 40 + 256;
    char* text = static_cast<char*>(std::malloc(cap));
    if (!text)
        return 0;
    size_t n = speaker_log_text(speaker_log, speaker_log_count, text, cap);
    int ok = n > 0 && host_path_write_all(speaker_log_path, text, n);
    std::free(text);
    return ok;
}

int write_audio()
{
    const size_t bytes = speaker_wav_bytes(run.now);
    unsigned char* wav = static_cast<unsigned char*>(std::malloc(bytes));
    if (!wav)
        return 0;
    int ok = speaker_wav_render(speaker_log, speaker_log_count, run.now, wav, bytes) &&
             host_path_write_all(audio_path, reinterpret_cast<const char*>(wav), bytes);
    std::free(wav);
    return ok;
}

// The speaker's files; a log that overflowed would tell a wrong story, so
// neither is written then.
int write_speaker_files(int* status)
{
    if (!speaker_log_path[0] && !audio_path[0])
        return 1;
    if (speaker_log_lost) {
        std::fprintf(stderr,
                     "golvantrix: the speaker switched more than %d times; no speaker log or audio "
                     "is written\n",
                     host_speaker_log_cap);
        *status = *status ? *status : 1;
        return 0;
    }
    int ok = 1;
    if (speaker_log_path[0] && !write_speaker_log()) {
        std::fprintf(stderr, "golvantrix: cannot write the speaker log '%s'\n", speaker_log_path);
        ok = 0;
    }
    if (audio_path[0] && !write_audio()) {
        std::fprintf(stderr, "golvantrix: cannot write the audio file '%s'\n", audio_path);
        ok = 0;
    }
    if (!ok && *status == 0)
        *status = 1;
    return ok;
}

} // namespace

int host_start(int mode, const HostOptions* options, const KeyScript* keys, const WindowBackend* backend,
               char* error, unsigned error_cap)
{
    if (run.record)
        std::fclose(run.record);
    run = HostRun{};
    run.mode = mode;
    run.options = options ? *options : HostOptions{};
    run.backend = backend;
    run.idle_start = -1;
    script.count = 0;
    script.shot_count = 0;
    script.trailing_shot = -1;
    if (keys) {
        script.count = keys->count;
        std::memcpy(script.keys, keys->keys, sizeof(ScriptKey) * static_cast<size_t>(keys->count));
        script.shot_count = keys->shot_count;
        std::memcpy(script.shot_names, keys->shot_names,
                    sizeof script.shot_names[0] * static_cast<size_t>(keys->shot_count));
        script.trailing_shot = keys->trailing_shot;
    }
    std::snprintf(shots_dir, sizeof shots_dir, "%s", run.options.shots_dir ? run.options.shots_dir : "");
    std::snprintf(state_path, sizeof state_path, "%s", run.options.state_path ? run.options.state_path : "");
    std::snprintf(record_path, sizeof record_path, "%s",
                  run.options.record_path ? run.options.record_path : "");
    std::snprintf(speaker_log_path, sizeof speaker_log_path, "%s",
                  run.options.speaker_log_path ? run.options.speaker_log_path : "");
    std::snprintf(audio_path, sizeof audio_path, "%s", run.options.audio_path ? run.options.audio_path : "");
    speaker_log_count = 0;
    speaker_log_lost = 0;
    text_capture_len = 0;
    text_capture[0] = 0;
    if (record_path[0]) {
        run.record = std::fopen(record_path, "w");
        if (!run.record) {
            std::snprintf(error, error_cap, "cannot write the recording '%.100s': %s", record_path,
                          std::strerror(errno));
            return 0;
        }
        std::fprintf(run.record, "# golvantrix key recording: 'at T KEY', T in ticks of 1/70 s\n");
        std::fflush(run.record);
    }
    if (mode == host_mode_window) {
        if (!backend || !backend->open(&run.options, error, error_cap))
            return 0;
    }
    return 1;
}

void host_end_run(int how)
{
    if (run.ending)
        std::_Exit(host_exit_status(how));
    run.ending = 1;
    if (script.trailing_shot >= 0)
        write_shot(script.trailing_shot);
    if (run.mode == host_mode_headless && shots_dir[0]) {
        char path[1200];
        std::snprintf(path, sizeof path, "%s/final.png", shots_dir);
        if (!host_write_shown_page_png(path))
            std::fprintf(stderr, "golvantrix: cannot write %s\n", path);
    }
    int status = host_exit_status(how);
    if (state_path[0] && !write_state(how)) {
        std::fprintf(stderr, "golvantrix: cannot write the state file '%s'\n", state_path);
        if (status == 0)
            status = 1;
    }
    write_speaker_files(&status);
    if (run.record) {
        std::fclose(run.record);
        run.record = nullptr;
    }
    if (run.mode == host_mode_window && run.backend && run.backend->close)
        run.backend->close();
    std::fflush(stdout);
    std::exit(status);
}

void host_quit_now()
{
    if (run.record)
        std::fclose(run.record);
    run.record = nullptr;
    if (run.backend && run.backend->close)
        run.backend->close();
    std::fflush(stdout);
    std::exit(0);
}

void host_live_key(uint16_t key)
{
    if (run.live_count >= live_queue_keys)
        return;
    run.live[(run.live_head + run.live_count) % live_queue_keys] = key;
    ++run.live_count;
}

int64_t host_now_units()
{
    return run.now;
}

int host_speaker_log(const HostSpeakerEvent** events)
{
    *events = speaker_log;
    return speaker_log_count;
}

int host_speaker_log_full()
{
    return speaker_log_lost;
}

int host_exit_status(int how)
{
    return how == run_keys_exhausted ? 3 : how == run_tick_limit ? 4 : 0;
}

const char* host_ended_name(int how)
{
    return how == run_keys_exhausted ? "keys_exhausted" : how == run_tick_limit ? "tick_limit" : "game_over";
}

void host_set_game_link(const HostGameLink* link)
{
    game_link = link;
}

const HostGameLink* host_game_link()
{
    return game_link;
}

int host_write_shown_page_png(const char* path)
{
    static uint8_t image[shown_width * shown_height];
    if (!game_link || !game_link->shown_page)
        return 0;
    game_link->shown_page(image);
    return write_png_indexed(path, image, shown_width, shown_height);
}

// ---- host.h ----

void host_wait_retrace()
{
    // A tick without a poll: the game is busy, not waiting for a key, so
    // the idle time of a finished script counts from its next poll.
    if (!run.polled)
        run.idle_start = -1;
    run.polled = 0;
    run.now = (run.now / units_per_tick + 1) * units_per_tick;
    check_tick_limit();
    service();
    deliver_due();
}

int host_key_waiting()
{
    run.polled = 1;
    deliver_due();
    if (run.buffer_count > 0) {
        run.empty_streak = 0;
        return 1;
    }
    if (run.empty_streak < 1000000)
        ++run.empty_streak;
    if (run.idle_start < 0)
        run.idle_start = run.now;
    else if (script_done() && run.live_count == 0 && run.now - run.idle_start >= idle_end_units)
        keys_ran_out();
    ++run.now;
    if (run.now % units_per_tick == 0) {
        check_tick_limit();
        service();
    }
    return 0;
}

uint16_t host_read_key()
{
    // The BIOS read blocks until a key comes; its polls take time like any.
    while (!host_key_waiting()) {
    }
    uint16_t key = run.buffer[run.buffer_head];
    run.buffer_head = (run.buffer_head + 1) % (keyboard_buffer_keys + 1);
    --run.buffer_count;
    run.empty_streak = 0;
    run.idle_start = -1;
    run.last_read = run.now;
    return key;
}

void host_discard_keys()
{
    while (host_key_waiting())
        host_read_key();
}

void host_speaker(uint16_t divisor)
{
    run.speaker = divisor;
    if (run.mode == host_mode_window && run.backend && run.backend->speaker)
        run.backend->speaker(divisor, run.now);
    if (speaker_log_count < host_speaker_log_cap)
        speaker_log[speaker_log_count++] = HostSpeakerEvent{run.now, divisor};
    else
        speaker_log_lost = 1;
}

void host_text_mode()
{
    if (run.text_screen)
        return;
    run.text_screen = 1;
    if (run.mode == host_mode_window && run.backend && run.backend->text_mode)
        run.backend->text_mode();
}

void host_text_out(const char* text)
{
    if (run.mode == host_mode_test) {
        size_t len = std::strlen(text);
        if (text_capture_len + len < text_capture_cap) {
            std::memcpy(text_capture + text_capture_len, text, len + 1);
            text_capture_len += static_cast<unsigned>(len);
        }
        return;
    }
    std::fputs(text, stdout);
    std::fflush(stdout);
}

int32_t host_polls_per_retrace()
{
    // The count runs from a display period to the start of the next retrace;
    // reading the status costs no virtual time, so the host is a fast machine.
    host_wait_retrace();
    return status_reads_per_retrace;
}

// ---- test_host.h ----

void test_host_reset()
{
    char error[256];
    host_start(host_mode_test, nullptr, nullptr, nullptr, error, sizeof error);
}

void test_host_push_key(uint16_t key)
{
    if (script.count >= keyscript_max_keys)
        return;
    ScriptKey& k = script.keys[script.count++];
    k.key = key;
    k.timing = script_plain;
    k.time = 0;
    k.shot = -1;
    k.line = 0;
}

void test_host_type_key(uint16_t key)
{
    enter_buffer(key);
}

int test_host_load_script(const char* text)
{
    static KeyScript parsed;
    if (!keyscript_parse(text, std::strlen(text), "script", &parsed, test_error, sizeof test_error))
        return 0;
    return host_start(host_mode_test, nullptr, &parsed, nullptr, test_error, sizeof test_error);
}

const char* test_host_error()
{
    return test_error;
}

uint32_t test_host_ticks()
{
    return static_cast<uint32_t>(run.now / units_per_tick);
}

int test_host_in_text_mode()
{
    return run.text_screen;
}

const char* test_host_text()
{
    return text_capture;
}

uint16_t test_host_speaker()
{
    return run.speaker;
}

int test_host_speaker_log(const TestSpeakerEvent** events)
{
    return host_speaker_log(events);
}
