// The program as a user or a test script runs it: command line, exit
// statuses, state summary and pictures, determinism, record and replay.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/host_main.h"
#include "support/support.h"

namespace {

// Empties and remakes one test's folder through the shell. A failing command is recorded as a
// failure, but the test goes on.
std::string out_dir(const char* name)
{
    std::string dir = test_out_dir() + "/" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir;
}

// Runs the stand-in game with arguments; stdout and stderr go to files in dir.
int run_driver(const std::string& dir, const std::string& args, const std::string& env = "")
{
    // env goes before the program so assignments such as SDL_VIDEODRIVER=dummy apply to this one
    // command. stdout and stderr go to separate files so each can be checked on its own.
    std::string cmd =
        env + " '" PLATFORM_DRIVER "' " + args + " >'" + dir + "/stdout' 2>'" + dir + "/stderr'";
    int status = std::system(cmd.c_str());
    // -1 when the driver was killed by a signal rather than exiting.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// parse_command_line's results, as these cases show them: 0 for a mistake, with a message, 1 to
// run, 2 for help and 3 for version. A mistake anywhere beats --version.
TEST(CommandLine, OptionsAndMistakes)
{
    const struct {
        std::vector<const char*> args;
        int result;
        const char* error;
    } cases[] = {
        {{"--headless", "--keys", "k", "--dir", "d", "--shots", "s", "--state", "st", "--record", "r",
          "--tick-limit", "70", "--mute", "--fullscreen", "--scale=3"},
         1,
         ""},
        {{"--help"}, 2, ""},
        {{"--version", "--bogus"}, 0, "unknown option '--bogus'"},
        {{"--version"}, 3, ""},
        {{"--headless"}, 0, "--headless needs --keys FILE"},
        {{"--keys"}, 0, "--keys needs a value"},
        {{"--keys="}, 0, "--keys needs a value"},
        {{"--tick-limit", "0"}, 0, "--tick-limit needs a whole number from 1 to 1000000000000, not '0'"},
        {{"--scale", "x"}, 0, "--scale needs a whole number from 1 to 16, not 'x'"},
        {{"--mute=1"}, 0, "--mute takes no value"},
        {{"--volume", "0", "--no-opening", "--panel", "p"}, 1, ""},
        {{"--volume=101"}, 0, "--volume needs a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, 0, "--volume needs a whole number from 0 to 100, not '-1'"},
        {{"--no-opening=yes"}, 0, "--no-opening takes no value"},
        {{"game.sav"}, 0, "unexpected argument 'game.sav' (the game takes no files)"},
    };
    for (const auto& c : cases) {
        // argv[0] is a program name, as main would receive it. The casts are needed only because
        // the parser takes char* arguments.
        std::vector<char*> argv = {const_cast<char*>("golvantrix")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        // A fresh options block for each case, so no case sees another's values.
        HostOptions o;
        char error[256] = "";
        EXPECT_EQ(parse_command_line(static_cast<int>(argv.size()), argv.data(), &o, error, sizeof error),
                  c.result)
            << c.args[0];
        // The message is checked only on the cases that fail. Every passing case expects an empty
        // one.
        if (c.result == 0) {
            EXPECT_STREQ(error, c.error);
        }
        // Only the first case has more than ten arguments. For it, each value given must have been
        // stored.
        if (c.args.size() > 10) {
            EXPECT_STREQ(o.dir, "d");
            EXPECT_STREQ(o.keys_path, "k");
            EXPECT_STREQ(o.record_path, "r");
            EXPECT_EQ(o.tick_limit, 70);
            EXPECT_EQ(o.scale, 3);
            EXPECT_TRUE(o.headless && o.mute && o.fullscreen);
        }
    }
    // The window's and the page's options, and their defaults.
    char a0[] = "golvantrix", a1[] = "--volume", a2[] = "40", a3[] = "--no-opening", a4[] = "--panel", a5[] = "p";
    // Writable char arrays, since argv must be an array of char*.
    char* argv[] = {a0, a1, a2, a3, a4, a5};
    HostOptions o;
    char error[256] = "";
    ASSERT_EQ(parse_command_line(6, argv, &o, error, sizeof error), 1) << error;
    EXPECT_EQ(o.volume, 40);
    EXPECT_EQ(o.no_opening, 1);
    EXPECT_STREQ(o.panel_path, "p");
    // argc 1 parses only the program name into the same options: volume and no_opening return to
    // their defaults, so parsing resets them rather than keeping the values from before.
    ASSERT_EQ(parse_command_line(1, argv, &o, error, sizeof error), 1);
    EXPECT_EQ(o.volume, 100);
    EXPECT_EQ(o.no_opening, 0);
}

TEST(Program, ExitStatusesAndMessages)
{
    std::string dir = out_dir("cli_status");
    write_file(dir + "/bad.keys", "1 2\n  wait\n");
    // Faults found when the program runs exit with 2: a bad or unreadable script, an unknown
    // option, a missing --dir.
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/bad.keys'"), 2);
    EXPECT_EQ(read_file(dir + "/stderr"),
              "golvantrix: " + dir + "/bad.keys:2: 'wait' needs a number of ticks\n");

    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/missing.keys'"), 2);
    EXPECT_NE(read_file(dir + "/stderr").find("cannot read the key script"), std::string::npos);
    // The parser returns 0 for this option; the program turns that into exit status 2.
    EXPECT_EQ(run_driver(dir, "--frobnicate"), 2);
    EXPECT_NE(read_file(dir + "/stderr").find("unknown option '--frobnicate'"), std::string::npos);
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/bad.keys' --dir '" + dir + "/nowhere'"), 2);
    // Help exits with 0 and prints its usage to stdout.
    EXPECT_EQ(run_driver(dir, "--help"), 0);
    EXPECT_NE(read_file(dir + "/stdout").find("--tick-limit N"), std::string::npos);

    // Esc ends the driver game. The run exits with 0, the state says game_over, and the game's
    // closing text reaches stdout.
    write_file(dir + "/ends.keys", "1 2 Esc\n");
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/ends.keys' --state '" + dir + "/s0.json'"), 0);
    EXPECT_NE(read_file(dir + "/s0.json").find("{\"ended\": \"game_over\""), std::string::npos);
    EXPECT_EQ(read_file(dir + "/stdout"), "driver ended\n");

    // Two keys and no Esc: the keys run out while the game still waits, giving status 3.
    write_file(dir + "/short.keys", "1 2\n");
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/short.keys' --state '" + dir + "/s3.json'"), 3);
    std::string s3 = read_file(dir + "/s3.json");
    EXPECT_NE(s3.find("{\"ended\": \"keys_exhausted\""), std::string::npos) << s3;
    // The last key came within the first few ticks; ten idle seconds follow.
    EXPECT_NE(s3.find("\"ticks\": 70"), std::string::npos) << s3;

    // With a tick limit below the 70 ticks the same script takes, the run stops at the limit with
    // status 4.
    EXPECT_EQ(run_driver(dir, "--headless --keys '" + dir + "/short.keys' --tick-limit 50 --state '" + dir +
                                  "/s4.json'"),
              4);
    EXPECT_NE(read_file(dir + "/s4.json").find("{\"ended\": \"tick_limit\", \"ticks\": 50,"),
              std::string::npos);
}

// Plays a script headless; returns the state and the digest-free bytes of
// the shots so that runs can be compared.
struct Outcome {
    int status;
    std::string state;
    // shot is mid.png, taken where the script says shot mid; final_shot is the final.png written
    // at the end of a headless run.
    std::string shot;
    std::string final_shot;
};

// Uses each kind of token: plain keys, waits of whole and fractional ticks, an at key, a shot
// before 4, the driver's animation (a) and tone (t), and a comment that runs to its line's end.
// Esc ends the game.
const char* game_keys = "1 2 wait 20 3 a at 150 9 shot mid 4 t 5 6 wait 3.25 7 # typed\n8 Esc\n";

// extra carries --headless, --record or window options; env is set only for the window run.
Outcome play(const std::string& dir, const std::string& keys_file, const std::string& extra = "",
             const std::string& env = "")
{
    Outcome o;
    o.status = run_driver(dir,
                          "--keys '" + keys_file + "' --shots '" + dir + "/shots' --state '" + dir +
                              "/state.json' " + extra,
                          env);
    // The files are read whether or not the run made them; a test checks for empty text where one
    // is expected to be absent.
    o.state = read_file(dir + "/state.json");
    o.shot = read_file(dir + "/shots/mid.png");
    o.final_shot = read_file(dir + "/shots/final.png");
    return o;
}

TEST(Program, SameScriptTwiceGivesTheSameStateAndPictures)
{
    std::string a = out_dir("cli_same_a");
    std::string b = out_dir("cli_same_b");
    write_file(a + "/game.keys", game_keys);
    Outcome first = play(a, a + "/game.keys", "--headless");
    // The second run uses the first run's script file; only the output folders differ.
    Outcome second = play(b, a + "/game.keys", "--headless");
    EXPECT_EQ(first.status, 0);
    // The driver's second player, named b"o\b, must appear in the state with its quote and
    // backslash escaped.
    EXPECT_NE(first.state.find("\"name\": \"b\\\"o\\\\b\""), std::string::npos) << first.state;
    EXPECT_FALSE(first.shot.empty());
    EXPECT_FALSE(first.final_shot.empty());
    // Both the whole state and both pictures must be byte for byte the same.
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.shot, second.shot);
    EXPECT_EQ(first.final_shot, second.final_shot);
}

TEST(Program, RecordingReplaysHeadlessAndInAWindow)
{
    std::string dir = out_dir("cli_record");
    write_file(dir + "/game.keys", game_keys);
    // --record writes each key that was played, with its time, as an at line.
    Outcome original = play(dir, dir + "/game.keys", "--headless --record '" + dir + "/rec.keys'");
    ASSERT_EQ(original.status, 0);
    std::string rec = read_file(dir + "/rec.keys");
    // The at key is recorded as given.
    EXPECT_NE(rec.find("at 150 9\n"), std::string::npos) << rec;

    // The shot token goes before the key it was written for.
    std::string replay = rec;
    size_t at = replay.find("at 150 9\n");
    ASSERT_NE(at, std::string::npos);
    // Inserting at the start of the line after the at line puts the shot before the key that
    // followed the 9 in the script, as in the original.
    at = replay.find('\n', at) + 1;
    replay.insert(at, "shot mid\n");
    write_file(dir + "/replay.keys", replay);

    std::string h = out_dir("cli_replay_headless");
    // A replay of the recording must match the original run's state and both its pictures.
    Outcome headless = play(h, dir + "/replay.keys", "--headless");
    EXPECT_EQ(headless.status, 0);
    EXPECT_EQ(headless.state, original.state);
    EXPECT_EQ(headless.shot, original.shot);
    EXPECT_EQ(headless.final_shot, original.final_shot);

#ifdef GOLV_HAVE_WINDOW
    std::string w = out_dir("cli_replay_window");
    // Dummy video and audio drivers let the window run without a display. The tick limit bounds
    // it, and reaching the limit would give status 4, not the 0 expected.
    Outcome window = play(w, dir + "/replay.keys", "--mute --tick-limit 2000",
                          "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(window.status, 0) << read_file(w + "/stderr");
    EXPECT_EQ(window.state, original.state);
    EXPECT_EQ(window.shot, original.shot);
    EXPECT_TRUE(window.final_shot.empty()); // only headless runs end with final.png
#endif
}

#ifdef GOLV_HAVE_WINDOW
TEST(Program, ClosingTheWindowEndsTheProgramAtOnce)
{
    // SDL turns an interrupt into the same quit event as the window's close
    // button; the program must stop at once with its recording whole.
    std::string dir = out_dir("cli_close");
    write_file(dir + "/two.keys", "1 2\n");
    std::string rec = dir + "/rec.keys";
    // A child process runs the driver so that the test can signal it and time its exit.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child runs the driver without --headless, so it opens a window. _exit(127) runs only
    // when exec fails, and skips the test framework's exit handling.
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string keys = dir + "/two.keys";
        execl(PLATFORM_DRIVER, PLATFORM_DRIVER, "--keys", keys.c_str(), "--record", rec.c_str(), "--mute",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(1500000); // the two keys are played within the first ticks
    kill(pid, SIGINT);
    int status = 0;
    // Up to 200 polls, 10 ms apart: about two seconds for the program to end after the interrupt.
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    // Still running after the polls: the child is killed and reaped before the failure, so no
    // process is left behind.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running two seconds after the quit";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string recorded = read_file(rec);
    // The recorded line for 1 followed by another at line shows both keys were written before the
    // program stopped.
    EXPECT_NE(recorded.find(" 1\nat "), std::string::npos) << recorded;
    // The recording must end with a whole line, not one cut off at the quit.
    EXPECT_EQ(recorded.back(), '\n');
}
#endif

} // namespace
