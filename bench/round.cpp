// A whole round played as a player would run it headless: the game program
// started on a key script in a fresh copy of the built game directory, timed
// from start to exit. The key script is tests/replays/round.keys unless
// --round-keys=FILE names another. (The game's peak memory is measured
// outside, with /usr/bin/time -v: a child's largest resident size as the
// kernel reports it to its parent includes the parent's own size at the
// moment it started the child.)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "round_keys.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string round_keys_path = GOLV_SOURCE_DIR "/tests/replays/round.keys";

const char* game_program()
{
    const char* p = std::getenv("GOLV_GAME_PROGRAM");
    return p ? p : GOLV_GAME_PROGRAM;
}

fs::path built_game_dir()
{
    const char* dir = std::getenv("GOLV_GAME_DIR");
    return dir ? fs::path(dir) : fs::path("game");
}

// A copy of the built game directory that the round may write its settings
// and score files into.
bool fresh_copy(const fs::path& from, const fs::path& to)
{
    std::error_code e;
    fs::remove_all(to, e);
    fs::create_directories(to, e);
    if (e)
        return false;
    fs::copy(from, to, fs::copy_options::recursive, e);
    return !e;
}

// Runs the game headless on the key script; its exit status, or -1 when it
// could not be started or did not exit by itself.
int play(const fs::path& dir)
{
    std::string program = game_program();
    std::string dir_text = dir.string();
    char* argv[] = {program.data(),
                    const_cast<char*>("--headless"),
                    const_cast<char*>("--keys"),
                    round_keys_path.data(),
                    const_cast<char*>("--dir"),
                    dir_text.data(),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void BM_FullRound(benchmark::State& state)
{
    if (!fs::exists(round_keys_path)) {
        state.SkipWithError(("no key script " + round_keys_path +
                             " (a one-player round; give another with --round-keys=FILE)")
                                .c_str());
        return;
    }
    const fs::path from = built_game_dir();
    if (!fs::exists(from / "tessary")) {
        state.SkipWithError("no built course in game/ (run from the build folder or set GOLV_GAME_DIR)");
        return;
    }
    const fs::path work = fs::temp_directory_path() / ("golvantrix-bench-" + std::to_string(getpid()));
    int status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool copied = fresh_copy(from, work);
        state.ResumeTiming();
        if (!copied) {
            state.SkipWithError("could not copy the game directory");
            break;
        }
        status = play(work);
        // 0: the game ended; 3 and 4: the script ran out or the tick limit
        // came, which a part of a round does.
        if (status != 0 && status != 3 && status != 4) {
            state.SkipWithError(status < 0 ? "the game could not be run" : "the game refused the key script");
            break;
        }
    }
    std::error_code e;
    fs::remove_all(work, e);
    const char* ended = status == 0 ? "game over" : status == 3 ? "keys ran out" : "tick limit";
    state.SetLabel(fs::path(round_keys_path).filename().string() + ", " + ended);
}
BENCHMARK(BM_FullRound)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

void set_round_keys(const char* path)
{
    round_keys_path = path;
}
