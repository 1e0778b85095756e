// A gamepad in the window: SDL's virtual joystick, plugged in while the game
// runs, plays a turn with the keyboard beside it, and the ball ends where
// the same keys put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/support.h"

namespace {

struct Key {
    std::string time;
    std::string token;
};

// The keys of a recording ("at T KEY" lines).
std::vector<Key> recorded(const std::string& text)
{
    std::vector<Key> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string at, time, token;
        if (words >> at >> time >> token && at == "at")
            keys.push_back(Key{time, token});
    }
    return keys;
}

// The state summary without how and when the run ended.
std::string play_state(const std::string& state)
{
    const size_t at = state.find("\"current_hole\"");
    return at == std::string::npos ? "" : state.substr(at);
}

int run(const std::string& cmd)
{
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Gamepad, ASwingEndsWhereTheSameKeysPutTheBall)
{
    const std::string dir = test_out_dir() + "/gamepad";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(BUILT_GAME_DIR, dir + "/pad", std::filesystem::copy_options::recursive);
    std::filesystem::copy(BUILT_GAME_DIR, dir + "/keys", std::filesystem::copy_options::recursive);
    // Without the opening: the start menu, one player with the settings
    // offered, palm trees.
    const std::string set_up = "n 1 Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 1\n";
    write_file(dir + "/set_up.keys", set_up);
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 ";
    ASSERT_EQ(run(env + "timeout 120 '" PAD_DRIVER "' --no-opening --mute --dir '" + dir + "/pad' --keys '" + dir +
                  "/set_up.keys' --record '" + dir + "/pad.keys' --state '" + dir + "/pad.json' 2>'" + dir +
                  "/pad.err'"),
              0)
        << read_file(dir + "/pad.err");

    // The set-up's keys, then Enter from the keyboard and the swing from A,
    // 40 and 25 ticks apart; the tap of Start sent nothing.
    const std::vector<Key> keys = recorded(read_file(dir + "/pad.keys"));
    ASSERT_EQ(keys.size(), 17u) << read_file(dir + "/pad.keys");
    std::string tail;
    for (size_t i = 13; i < keys.size(); ++i)
        tail += keys[i].token + " ";
    EXPECT_EQ(tail, "Enter Space Space Space ");
    EXPECT_DOUBLE_EQ(std::stod(keys[15].time) - std::stod(keys[14].time), 40.0);
    EXPECT_DOUBLE_EQ(std::stod(keys[16].time) - std::stod(keys[15].time), 25.0);

    // The same keys, typed at those moments, headless.
    const std::string by_keys = set_up + "at " + keys[13].time + " Enter at " + keys[14].time + " Space at " +
                                keys[15].time + " Space at " + keys[16].time + " Space\n";
    write_file(dir + "/by_keys.keys", by_keys);
    EXPECT_EQ(run("'" GOLVANTRIX_GAME "' --headless --no-opening --dir '" + dir + "/keys' --keys '" + dir +
                  "/by_keys.keys' --state '" + dir + "/keys.json' 2>/dev/null"),
              3);
    const std::string pad_state = play_state(read_file(dir + "/pad.json"));
    ASSERT_FALSE(pad_state.empty());
    EXPECT_EQ(pad_state, play_state(read_file(dir + "/keys.json")));
    EXPECT_NE(pad_state.find("\"strokes\": [1, 0"), std::string::npos) << "one stroke played: " << pad_state;
}
