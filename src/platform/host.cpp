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
constexpr int last_picture_ms = 1500; // how long a window keeps the game's last picture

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
    int recording;    // the recording is open in record_file
    int write_failed; // an output could not be written: the run fails
    int problem;      // the game reported that it could not go on
    int ending;       // guards against ending twice
    int64_t keys_read;
};

HostRun run = {};
const HostGameLink* game_link = nullptr;
KeyScript script; // the run's keys (copied at start)
char shots_dir[file_path_max];
char state_path[file_path_max];
char record_path[file_path_max];
char speaker_log_path[file_path_max];
char audio_path[file_path_max];
char panel_path[file_path_max];
FileWriter record_file;
WavStream audio_stream; // the sound, written as the run goes

HostSpeakerEvent speaker_log[host_speaker_log_cap];
int speaker_log_count = 0;
int speaker_log_lost = 0;
char text_capture[text_capture_cap];
unsigned text_capture_len = 0;
char test_error[256];
char test_problem[2 * file_path_max];
constexpr unsigned test_notes_cap = 4096;
char test_notes[test_notes_cap];

// An output that could not be written: said at once, and the run fails.
void output_failed(const char* what, const char* path, const char* reason)
{
    char shown[512];
    std::fprintf(stderr, "golvantrix: cannot write %s '%s': %s\n", what,
                 text_for_terminal(path, shown, sizeof shown), reason);
    run.write_failed = 1;
}

int script_done()
{
    return run.script_pos >= script.count;
}

void write_shot(int32_t index)
{
    if (index < 0 || index >= script.shot_count || !shots_dir[0])
        return;
    char path[file_path_max + keyscript_name_bytes + 8];
    std::snprintf(path, sizeof path, "%s/%s.png", shots_dir, script.shot_names[index]);
    char reason[file_reason_bytes];
    if (!host_write_shown_page_png(path, reason, sizeof reason))
        output_failed("the picture", path, reason);
}

void record_key(uint16_t key)
{
    if (!run.recording || record_file.error)
        return;
    char t[32];
    char k[16];
    char line[64];
    keyscript_time_text(run.now, t, sizeof t);
    keyscript_key_token(key, k, sizeof k);
    int n = std::snprintf(line, sizeof line, "at %s %s\n", t, k);
    if (!file_writer_put(&record_file, line, static_cast<size_t>(n)))
        output_failed("the recording", record_path, std::strerror(record_file.error));
}

// The recording takes its place; a run that dies before this leaves its keys
// in the temporary file beside it.
void finish_recording()
{
    if (!run.recording)
        return;
    run.recording = 0;
    int had_failed = record_file.error != 0;
    char reason[file_reason_bytes];
    if (!file_writer_commit(&record_file, reason, sizeof reason) && !had_failed)
        output_failed("the recording", record_path, reason);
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

// Once per tick: the window's turn, or the text screen's keyboard. A
// headless run may have a backend too (a page shows its run as it plays).
void service()
{
    if (!run.backend)
        return;
    if (run.text_screen && !run.backend->keeps_keyboard) {
        if (run.mode != host_mode_window)
            return;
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
    if (run.backend->service)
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

void write_state(int how)
{
    static char json[65536];
    char reason[file_reason_bytes] = "the summary does not fit";
    unsigned n = 0;
    if (game_link && game_link->state_json)
        n = game_link->state_json(host_ended_name(how), run.now / units_per_tick, json, sizeof json);
    if (n == 0 || !file_write_path(state_path, json, n, reason, sizeof reason))
        output_failed("the state file", state_path, reason);
}

void write_panel()
{
    static char json[16384];
    char reason[file_reason_bytes] = "the panel does not fit";
    unsigned n = 0;
    if (game_link && game_link->panel_json)
        n = game_link->panel_json(json, sizeof json);
    if (n == 0 || !file_write_path(panel_path, json, n, reason, sizeof reason))
        output_failed("the panel file", panel_path, reason);
}

int copy_path(char* out, size_t cap, const char* path, const char* what, char* error, unsigned error_cap)
{
    size_t len = path ? std::strlen(path) : 0;
    if (len >= cap) {
        std::snprintf(error, error_cap, "the path of %s is longer than %zu bytes", what, cap - 1);
        return 0;
    }
    std::memcpy(out, path ? path : "", len + 1);
    return 1;
}

void write_speaker_log()
{
    // At most about 30 bytes a line, and the header line.
    const size_t cap = static_cast<size_t>(speaker_log_count) * 40 + 256;
    char* text = static_cast<char*>(std::malloc(cap));
    char reason[file_reason_bytes] = "no memory for it";
    size_t n = text ? speaker_log_text(speaker_log, speaker_log_count, text, cap) : 0;
    if (text && n == 0)
        std::snprintf(reason, sizeof reason, "the log does not fit");
    if (n == 0 || !file_write_path(speaker_log_path, text, n, reason, sizeof reason))
        output_failed("the speaker log", speaker_log_path, reason);
    std::free(text);
}

void write_audio()
{
    char reason[file_reason_bytes];
    if (!wav_stream_finish(&audio_stream, run.now, reason, sizeof reason))
        output_failed("the audio file", audio_path, reason);
}

// The speaker's files. A log that overflowed would tell a wrong story, so it
// is not written then; the sound never depended on it.
void write_speaker_files()
{
    if (speaker_log_path[0]) {
        if (speaker_log_lost) {
            std::fprintf(stderr, "golvantrix: the speaker switched more than %d times; no speaker log is written\n",
                         host_speaker_log_cap);
            run.write_failed = 1;
        } else {
            write_speaker_log();
        }
    }
    if (audio_path[0])
        write_audio();
}

// A run that never started leaves no temporary files behind.
void drop_started_outputs()
{
    if (run.recording)
        file_writer_abandon(&record_file);
    run.recording = 0;
    wav_stream_abandon(&audio_stream);
}

} // namespace

int host_start(int mode, const HostOptions* options, const KeyScript* keys, const WindowBackend* backend,
               char* error, unsigned error_cap)
{
    finish_recording(); // a run started afresh closes the one before
    wav_stream_abandon(&audio_stream);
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
    // Paths are taken whole or refused, never cut.
    if (!copy_path(shots_dir, sizeof shots_dir - keyscript_name_bytes - 8, run.options.shots_dir,
                   "the shots folder", error, error_cap) ||
        !copy_path(state_path, sizeof state_path, run.options.state_path, "the state file", error,
                   error_cap) ||
        !copy_path(record_path, sizeof record_path, run.options.record_path, "the recording", error,
                   error_cap) ||
        !copy_path(speaker_log_path, sizeof speaker_log_path, run.options.speaker_log_path, "the speaker log",
                   error, error_cap) ||
        !copy_path(audio_path, sizeof audio_path, run.options.audio_path, "the audio file", error, error_cap) ||
        !copy_path(panel_path, sizeof panel_path, run.options.panel_path, "the panel file", error, error_cap))
        return 0;
    speaker_log_count = 0;
    speaker_log_lost = 0;
    text_capture_len = 0;
    text_capture[0] = 0;
    test_problem[0] = 0;
    test_notes[0] = 0;
    if (record_path[0]) {
        char reason[file_reason_bytes];
        char shown[512];
        if (!file_writer_open(&record_file, record_path, reason, sizeof reason)) {
            std::snprintf(error, error_cap, "cannot write the recording '%s': %s",
                          text_for_terminal(record_path, shown, sizeof shown), reason);
            return 0;
        }
        run.recording = 1;
        static const char heading[] = "# golvantrix key recording: 'at T KEY', T in ticks of 1/70 s\n";
        file_writer_put(&record_file, heading, sizeof heading - 1);
    }
    if (audio_path[0]) {
        char reason[file_reason_bytes];
        char shown[512];
        if (!wav_stream_open(&audio_stream, audio_path, reason, sizeof reason)) {
            std::snprintf(error, error_cap, "cannot write the audio file '%s': %s",
                          text_for_terminal(audio_path, shown, sizeof shown), reason);
            drop_started_outputs();
            return 0;
        }
    }
    if (mode == host_mode_window && !backend) {
        std::snprintf(error, error_cap, "this build has no window");
        drop_started_outputs();
        return 0;
    }
    if (backend && !backend->open(&run.options, error, error_cap)) {
        drop_started_outputs();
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
        char path[file_path_max + 16];
        std::snprintf(path, sizeof path, "%s/final.png", shots_dir);
        char reason[file_reason_bytes];
        if (!host_write_shown_page_png(path, reason, sizeof reason))
            output_failed("the picture", path, reason);
    }
    if (state_path[0])
        write_state(how);
    if (panel_path[0])
        write_panel();
    finish_recording();
    int status = host_exit_status(how);
    write_speaker_files();
    // Nothing that failed ends as a success.
    if (run.write_failed || run.problem)
        status = run_failed_status;
    if (run.backend && run.backend->close)
        run.backend->close();
    std::fflush(stdout);
    std::exit(status);
}

void host_quit_now()
{
    finish_recording();
    wav_stream_abandon(&audio_stream); // the sound is kept only for a run that ended
    if (run.backend && run.backend->close)
        run.backend->close();
    std::fflush(stdout);
    std::exit(run.write_failed || run.problem ? run_failed_status : 0);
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

int host_waiting_for_key()
{
    return run.buffer_count == 0 && run.empty_streak >= 2;
}

int64_t host_keys_read()
{
    return run.keys_read;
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

int host_write_shown_page_png(const char* path, char* reason, size_t reason_cap)
{
    static uint8_t image[shown_width * shown_height];
    if (!game_link || !game_link->shown_page) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "no picture to take");
        return 0;
    }
    game_link->shown_page(image);
    return write_png_indexed(path, image, shown_width, shown_height, reason, reason_cap);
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
    wav_stream_advance(&audio_stream, run.now);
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
    ++run.keys_read;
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
    wav_stream_switch(&audio_stream, run.now, divisor);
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
    // The game's last picture ("game saved", the board) would vanish with
    // the window at once.
    if (run.mode == host_mode_window && run.backend && run.backend->hold)
        run.backend->hold(last_picture_ms);
    if (run.backend && run.backend->text_mode)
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

void host_report_problem(const char* text)
{
    run.problem = 1;
    if (run.mode == host_mode_test) {
        std::snprintf(test_problem, sizeof test_problem, "%s", text);
        return;
    }
    char shown[2 * file_path_max];
    std::fprintf(stderr, "golvantrix: %s\n", text_for_terminal(text, shown, sizeof shown));
}

void host_report_note(const char* text)
{
    if (run.mode == host_mode_test) {
        size_t used = std::strlen(test_notes);
        std::snprintf(test_notes + used, sizeof test_notes - used, "%s\n", text);
        return;
    }
    char shown[1024];
    std::fprintf(stderr, "golvantrix: %s\n", text_for_terminal(text, shown, sizeof shown));
}

int32_t host_polls_per_retrace()
{
    // The count runs from a display period to the start of the next retrace;
    // reading the status costs no virtual time, so the host is a fast machine.
    host_wait_retrace();
    return status_reads_per_retrace;
}

int host_skip_opening()
{
    return run.options.no_opening;
}

// ---- test_host.h ----

void test_host_reset()
{
    char error[256];
    host_start(host_mode_test, nullptr, nullptr, nullptr, error, sizeof error);
}

void test_host_push_key(uint16_t key)
{
    test_host_push_key_wait(key, 0);
}

void test_host_push_key_wait(uint16_t key, int64_t wait_units)
{
    if (script.count >= keyscript_max_keys)
        return;
    ScriptKey& k = script.keys[script.count++];
    k.key = key;
    k.timing = script_plain;
    k.time = wait_units;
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

const char* test_host_problem()
{
    return test_problem;
}

const char* test_host_notes()
{
    return test_notes;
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
