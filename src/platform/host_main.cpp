/*
 * Reads the command line into HostOptions and checks everything the run will read or write before
 * the game starts: the game directory, the key script, every output file, and the shots folder
 * with each picture's path. Only then does it set the default game directory if none was named,
 * find the data folders, clear stale temporary files, start the host, and run the game.
 * parse_command_line reports run, help, version or error. host_main turns help and version into
 * printed text with status 0, and a refused argument or file into status 2. The parsed key script
 * lives in the file-scope script, and host_start is handed a pointer to it.
 */
#include "platform/host_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/keyscript.h"

#ifndef GOLV_VERSION
// Printed by --version; a build may define its own.
#define GOLV_VERSION "0.1.0"
#endif
// Where the installed course lies, seen from the program's folder.
#ifndef GOLV_DATA_FROM_BIN
#define GOLV_DATA_FROM_BIN "../share/golvantrix"
#endif

namespace {

// Printed to stdout for --help. GOLV_DATA_FROM_BIN is joined in by string literal concatenation,
// so the text shows the path this build was made with.
const char usage_text[] =
    "usage: golvantrix [--dir DIR] [--headless] [--keys FILE] [--record FILE] [--shots DIR]\n"
    "                  [--state FILE] [--panel FILE] [--speaker-log FILE] [--audio FILE.wav]\n"
    "                  [--tick-limit N] [--scale N] [--fullscreen] [--mute] [--volume 0..100]\n"
    "                  [--no-opening] [--help] [--version]\n"
    "\n"
    "  --dir DIR        game directory: setup.zq, courses.zq, score.zq, saved games, courses\n"
    "                   (default: $XDG_DATA_HOME/golvantrix, else ~/.local/share/golvantrix)\n"
    "  --headless       no window, no sound, no waiting; needs --keys\n"
    "  --keys FILE      keys from a key script (in a window: the script first, then the keyboard)\n"
    "  --record FILE    write every key the game receives as a key script\n"
    "  --shots DIR      folder for the pictures of 'shot' keys; headless runs also write final.png\n"
    "  --state FILE     write a JSON summary of the game when the run ends\n"
    "  --panel FILE     write the panel (the screen, its keys, the hole, the scores) as JSON\n"
    "                   when the run ends\n"
    "  --speaker-log FILE  write every start and stop of the speaker with its tick and divisor\n"
    "  --audio FILE.wav    write the speaker's sound as a mono 44.1 kHz 16-bit WAV file\n"
    "                   (both kept when the run ends, the sound written as it goes;\n"
    "                   headless runs too)\n"
    "  --tick-limit N   stop after N ticks (1/70 s) of game time\n"
    "  --scale N        window size: N times 640 by 480\n"
    "  --fullscreen     start in full screen (Alt+Enter switches)\n"
    "  --mute           no sound\n"
    "  --volume N       the loudness of the sound in the window, 0 to 100 (default 100)\n"
    "  --no-opening     start at the start menu, without the hint page and the opening\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "\n"
    "exit status: 0 the game ended, 1 a file could not be written, no window could be opened\n"
    "or the game found no course, 2 bad arguments, key script or output path, 3 the key script\n"
    "ran out while the game waited for a key, 4 the tick limit was reached\n"
    "\n"
    "A course is looked for in the game directory first, then in the course installed with\n"
    "the game (" GOLV_DATA_FROM_BIN " from the program's folder, or game/ beside a built one)\n"
    "and in golvantrix/ in each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share);\n"
    "in each, as COURSE/COURSE.1 .. COURSE.18 or COURSE.1 .. COURSE.18. A course of your own\n"
    "in the game directory wins over an installed one of its name.\n";

// Accepts only a run of decimal digits: an empty string, a sign or a space gives 0, and *out is
// set only on success. Zero is accepted here; each caller decides whether 0 is allowed. For
// example, "007" with max 16 gives 7, and "17" gives 0.
int parse_count(const char* s, int64_t max, int64_t* out)
{
    if (!s || !*s)
        return 0;
    int64_t v = 0;
    for (const char* p = s; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        v = v * 10 + (*p - '0');
        // Stops as soon as the value passes max. With max at most 1e12, v * 10 + 9 therefore never
        // overflows int64.
        if (v > max)
            return 0;
    }
    *out = v;
    return 1;
}

// Makes text fit for the terminal through text_for_terminal. It uses one of four static buffers in
// turn, so up to four results can stand in one message, as in check_output's. A fifth call reuses
// the first buffer.
const char* shown(const char* text)
{
    static char buf[4][256];
    static int next = 0;
    next = (next + 1) % 4;
    return text_for_terminal(text, buf[next], sizeof buf[next]);
}

// Makes a folder and the folders above it that are missing.
int make_dirs(const char* path, char* reason, size_t cap)
{
    // Walks every prefix that ends before a '/' and the whole path: "a/b/c" checks "a", "a/b",
    // then "a/b/c". Starting at 1 keeps "/x" from producing an empty prefix. A prefix that exists
    // but is not a folder fails. A mkdir that finds the folder already there (EEXIST) is not an
    // error.
    std::string p = path;
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            struct stat st;
            if (stat(part.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) {
                    std::snprintf(reason, cap, "'%s' is not a folder", shown(part.c_str()));
                    return 0;
                }
                continue;
            }
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                std::snprintf(reason, cap, "%s", std::strerror(errno));
                return 0;
            }
        }
    }
    return 1;
}

// "name" gives ".", "/name" gives "/", and "a/b/c" gives "a/b".
std::string folder_of(const char* path)
{
    std::string p = path;
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

// 1 when a and b name the same place, whether a file stands there or not.
int same_place(const char* a, const char* b)
{
    // When no file stands at either path, the base names must match and their folders must be the
    // same by file_same. For example, "./out/s.json" and "out/s.json" share "s.json", and "./out"
    // is compared with "out".
    if (file_same(a, b) || std::strcmp(a, b) == 0)
        return 1;
    const char* base_a = std::strrchr(a, '/');
    const char* base_b = std::strrchr(b, '/');
    base_a = base_a ? base_a + 1 : a;
    base_b = base_b ? base_b + 1 : b;
    return std::strcmp(base_a, base_b) == 0 && file_same(folder_of(a).c_str(), folder_of(b).c_str());
}

// An output file of the run: it may be written where it is named, and it is
// not the key script the run reads.
int check_output(const char* path, const char* what, const char* keys_path, char* error, unsigned cap)
{
    // Three checks in order: the path itself, the folder it would go into, and that it is not the
    // key script. A null keys_path skips the last check.
    char reason[file_reason_bytes];
    if (!file_target_ok(path, reason, sizeof reason)) {
        std::snprintf(error, cap, "cannot write %s '%s': %s", what, shown(path), reason);
        return 0;
    }
    std::string folder = folder_of(path);
    if (!file_folder_writable(folder.c_str(), reason, sizeof reason)) {
        std::snprintf(error, cap, "cannot write %s '%s': its folder '%s': %s", what, shown(path),
                      shown(folder.c_str()), reason);
        return 0;
    }
    if (keys_path && same_place(path, keys_path)) {
        std::snprintf(error, cap, "%s '%s' is the key script: it would be written over", what, shown(path));
        return 0;
    }
    return 1;
}

// The parsed key script, kept at file scope; host_main passes its address to host_start.
KeyScript script;

} // namespace

const char* command_line_usage()
{
    return usage_text;
}

// Options start from their defaults: null paths, zero flags, and volume 100 from the member
// initialiser. The first of --help or --version decides the result, so "--version --help" returns
// 3. An argument that fails later still returns 0. The --headless check runs only for a real run,
// so "--headless --help" still prints the usage.
int parse_command_line(int argc, char** argv, HostOptions* o, char* error, unsigned cap)
{
    *o = HostOptions{};
    int result = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string name = arg;
        const char* value = nullptr;
        int has_inline = 0;
        size_t eq = name.find('=');
        // Only an argument that starts with "--" is split at '=': "--dir=x" gives the name "--dir"
        // and the value "x", while "-h=x" stays whole and is refused as unknown.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg + eq + 1;
            name = name.substr(0, eq);
            has_inline = 1;
        }
        // The value is either the inline one or the next argument, which is taken even if it
        // starts with '-' ("--keys --mute" names a key script "--mute"). An empty value is refused
        // either way, as in "--dir=" or "--dir ''".
        auto take = [&](const char** slot) {
            if (!has_inline) {
                if (i + 1 >= argc) {
                    std::snprintf(error, cap, "%s needs a value", name.c_str());
                    return 0;
                }
                value = argv[++i];
            }
            if (!*value) {
                std::snprintf(error, cap, "%s needs a value", name.c_str());
                return 0;
            }
            *slot = value;
            return 1;
        };
        // Refuses an inline value such as "--mute=1".
        auto flag = [&](int* slot) {
            if (has_inline) {
                std::snprintf(error, cap, "%s takes no value", name.c_str());
                return 0;
            }
            *slot = 1;
            return 1;
        };
        int ok = 1;
        if (name == "--dir")
            ok = take(&o->dir);
        else if (name == "--keys")
            ok = take(&o->keys_path);
        else if (name == "--record")
            ok = take(&o->record_path);
        else if (name == "--shots")
            ok = take(&o->shots_dir);
        else if (name == "--state")
            ok = take(&o->state_path);
        else if (name == "--speaker-log")
            ok = take(&o->speaker_log_path);
        else if (name == "--audio")
            ok = take(&o->audio_path);
        else if (name == "--panel")
            ok = take(&o->panel_path);
        else if (name == "--no-opening")
            ok = flag(&o->no_opening);
        else if (name == "--headless")
            ok = flag(&o->headless);
        else if (name == "--fullscreen")
            ok = flag(&o->fullscreen);
        else if (name == "--mute")
            ok = flag(&o->mute);
        else if (name == "--tick-limit" || name == "--scale") {
            const char* text = nullptr;
            ok = take(&text);
            int64_t v = 0;
            // --scale allows 1..16 and --tick-limit allows 1..1e12. Zero passes parse_count, so v
            // < 1 refuses it here.
            int64_t max = name == "--scale" ? 16 : 1000000000000LL;
            if (ok && (!parse_count(text, max, &v) || v < 1)) {
                std::snprintf(error, cap, "%s needs a whole number from 1 to %lld, not '%s'", name.c_str(),
                              static_cast<long long>(max), text);
                ok = 0;
            }
            if (ok && name == "--scale")
                o->scale = static_cast<int>(v);
            else if (ok)
                o->tick_limit = v;
        } else if (name == "--volume") {
            const char* text = nullptr;
            ok = take(&text);
            int64_t v = 0;
            // Unlike the counts above, 0 is allowed: it silences the window's sound.
            if (ok && !parse_count(text, 100, &v)) {
                std::snprintf(error, cap, "--volume needs a whole number from 0 to 100, not '%s'", text);
                ok = 0;
            }
            if (ok)
                o->volume = static_cast<int>(v);
        } else if (name == "--help" || name == "-h") {
            int asked = 0;
            ok = flag(&asked);
            // Changes only a plain result of 1, so whichever of --help or --version came first is
            // kept.
            result = result == 1 ? 2 : result;
        } else if (name == "--version") {
            int asked = 0;
            ok = flag(&asked);
            result = result == 1 ? 3 : result;
        } else if (arg[0] == '-') {
            std::snprintf(error, cap, "unknown option '%s'", arg);
            ok = 0;
        } else {
            std::snprintf(error, cap, "unexpected argument '%s' (the game takes no files)", arg);
            ok = 0;
        }
        if (!ok)
            return 0;
    }
    // A headless run never reads the keyboard, so it needs a key script.
    if (result == 1 && o->headless && !o->keys_path) {
        std::snprintf(error, cap, "--headless needs --keys FILE");
        return 0;
    }
    return result;
}

// The game link is set before anything else. Returns 0 after help or version, 2 when an argument
// or file is refused, and 1 when no game directory can be found or the window host cannot start.
// Otherwise host_end_run or the host itself ends the process.
int host_main(int argc, char** argv, void (*game)(), const HostGameLink* link, const WindowBackend* window)
{
    host_set_game_link(link);
    HostOptions options;
    char error[1024];
    int parsed = parse_command_line(argc, argv, &options, error, sizeof error);
    if (parsed == 2) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (parsed == 3) {
        std::printf("golvantrix %s\n", GOLV_VERSION);
        return 0;
    }
    // Every refusal returns 2. The hint to try --help appears only when the command line itself
    // was bad.
    auto fail = [&](const char* message) {
        std::fprintf(stderr, "golvantrix: %s\n", message);
        if (parsed == 0)
            std::fprintf(stderr, "Try 'golvantrix --help'.\n");
        return 2;
    };
    if (parsed == 0)
        return fail(error);
    // A build without a window can still run headless.
    if (!options.headless && !window)
        return fail("this build has no window; run it with --headless --keys FILE");
    char reason[file_reason_bytes];
    if (options.dir && !files_set_game_dir(options.dir, reason, sizeof reason)) {
        std::snprintf(error, sizeof error, "the game directory '%s': %s", shown(options.dir), reason);
        return fail(error);
    }
    const KeyScript* keys = nullptr;
    if (options.keys_path) {
        // A buffer of keyscript_text_max bytes in static storage rather than on the stack.
        // keyscript_parse copies shot names out of it.
        static char text[keyscript_text_max];
        size_t length = 0;
        if (!file_read_path(options.keys_path, text, sizeof text, &length, reason, sizeof reason)) {
            std::snprintf(error, sizeof error, "cannot read the key script '%s': %s",
                          shown(options.keys_path), reason);
            return fail(error);
        }
        // Errors from the script are labelled with the printable form of its path, followed by the
        // line number.
        if (!keyscript_parse(text, length, shown(options.keys_path), &script, error, sizeof error))
            return fail(error);
        keys = &script;
        // Only a warning: the run goes on without pictures.
        if (script.shot_count > 0 && !options.shots_dir)
            std::fprintf(stderr,
                         "golvantrix: no --shots folder: the pictures of the key script are not taken\n");
    }
    // Every output is tried before the game starts, so that a run never
    // plays to its end only to lose what it was for.
    const struct {
        const char* path;
        const char* what;
    } outputs[] = {
        {options.state_path, "the state file"},
        {options.record_path, "the recording"},
        {options.speaker_log_path, "the speaker log"},
        {options.audio_path, "the audio file"},
        {options.panel_path, "the panel file"},
    };
    for (const auto& out : outputs) {
        if (out.path && !check_output(out.path, out.what, options.keys_path, error, sizeof error))
            return fail(error);
    }
    // Each pair is compared once, by address order, so no output is compared with itself and each
    // clash is reported once. For example, "--state x --panel x" gives "the state file and the
    // panel file are both 'x'".
    for (const auto& a : outputs) {
        for (const auto& b : outputs) {
            if (&a < &b && a.path && b.path && same_place(a.path, b.path)) {
                std::snprintf(error, sizeof error, "%s and %s are both '%s'", a.what, b.what, shown(a.path));
                return fail(error);
            }
        }
    }
    if (options.shots_dir) {
        // Keeps room for the folder, '/', the longest shot name, ".png" and the terminator within
        // file_path_max. The length printed, file_path_max - keyscript_name_bytes - 9, is the
        // longest folder path the test lets through.
        if (std::strlen(options.shots_dir) + keyscript_name_bytes + 8 >= file_path_max) {
            std::snprintf(error, sizeof error, "the path of the shots folder is longer than %zu bytes",
                          file_path_max - keyscript_name_bytes - 9);
            return fail(error);
        }
        // reason holds the message of whichever step failed.
        if (!make_dirs(options.shots_dir, reason, sizeof reason) ||
            !file_folder_writable(options.shots_dir, reason, sizeof reason)) {
            std::snprintf(error, sizeof error, "cannot write in the shots folder '%s': %s",
                          shown(options.shots_dir), reason);
            return fail(error);
        }
        // The pictures the run will take; a headless run ends with final.png.
        int count = keys ? script.shot_count : 0;
        // options.headless is 0 or 1, so a headless run checks one more path, final.png, after the
        // script's pictures. For example, two shots headless check a.png, b.png, then final.png.
        for (int i = 0; i < count + options.headless; ++i) {
            std::string path =
                std::string(options.shots_dir) + "/" + (i < count ? script.shot_names[i] : "final") + ".png";
            if (!check_output(path.c_str(), "the picture", options.keys_path, error, sizeof error))
                return fail(error);
        }
    }
    // The player's own game directory when none is named; courses are then
    // looked for there and in the folders of the installed game.
    if (!options.dir && !files_use_default_game_dir(reason, sizeof reason)) {
        // Status 1 without the --help hint, since the command line was fine.
        std::fprintf(stderr, "golvantrix: no game directory: %s; --dir DIR names one\n", reason);
        return 1;
    }
    // Done only after every check has passed, just before the host starts.
    files_find_data_folders(GOLV_DATA_FROM_BIN);
    // What killed writes left behind would stay for ever.
    files_remove_stale_temps(static_cast<long long>(std::time(nullptr)));
    int mode = options.headless ? host_mode_headless : host_mode_window;
    // A headless run is given no backend here, even when this build has one.
    const WindowBackend* backend = mode == host_mode_window ? window : nullptr;
    if (!host_start(mode, &options, keys, backend, error, sizeof error)) {
        std::fprintf(stderr, "golvantrix: %s\n", error);
        if (mode == host_mode_window)
            std::fprintf(stderr, "golvantrix: without a window the game runs with --headless --keys FILE\n");
        // A failed window start gives status 1; a failed headless start gives status 2, like the
        // other refused inputs.
        return mode == host_mode_window ? 1 : 2;
    }
    // The whole game runs here. When it returns, the run ends as game over. Runs that run out of
    // keys or reach the tick limit end inside the host instead, so nothing follows.
    game();
    host_end_run(run_game_over);
}
