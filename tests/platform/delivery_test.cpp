// How keys reach the game: plain keys answer the screen, 'at' keys arrive at
// their time whatever the game does, the buffer holds 15, and a run's random
// draws depend only on the keys and their times.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "core/game_state.h"
#include "driver_game.h"
#include "platform/host.h"
#include "platform/host_control.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

// Polls until a key is waiting; returns how many polls found nothing.
int empty_polls_until_key()
{
    int n = 0;
    while (!host_key_waiting())
        ++n;
    return n;
}

TEST(KeyDelivery, PlainKeySurvivesTheDiscardThatStartsAPrompt)
{
    test_host_reset();
    test_host_push_key('x');
    test_host_push_key('y');
    host_discard_keys();
    EXPECT_EQ(empty_polls_until_key(), 1); // the discard's own poll was the first
    EXPECT_EQ(host_read_key(), 'x');
    host_discard_keys();
    EXPECT_EQ(empty_polls_until_key(), 1);
    EXPECT_EQ(host_read_key(), 'y');
    // Without a discard the key needs two empty polls of its own.
    test_host_push_key('z');
    EXPECT_EQ(empty_polls_until_key(), 2);
    EXPECT_EQ(host_read_key(), 'z');
}

TEST(KeyDelivery, WaitCountsFromTheReadOfThePreviousKey)
{
    test_host_reset();
    ASSERT_TRUE(test_host_load_script("a wait 3.5 b"));
    EXPECT_EQ(host_read_key(), 'a');
    int64_t read_at = host_now_units();
    for (int i = 0; i < 2; ++i)
        host_wait_retrace(); // time passing without polls does not deliver it early
    EXPECT_EQ(host_read_key(), 'b');
    EXPECT_EQ(host_now_units(), read_at + 3 * 64 + 32);
}

TEST(KeyDelivery, AtKeyEntersAtTheFirstPollOrRetraceAtItsTime)
{
    test_host_reset();
    ASSERT_TRUE(test_host_load_script("at 10.5 p at 20 r"));
    for (int i = 0; i < 10; ++i)
        host_wait_retrace();
    EXPECT_EQ(host_now_units(), 640);
    EXPECT_EQ(empty_polls_until_key(), 32); // polls at 640..671, found at 672
    EXPECT_EQ(host_read_key(), 'p');
    while (host_now_units() < 19 * 64)
        host_wait_retrace();
    host_wait_retrace(); // the retrace at tick 20 puts it in the buffer
    EXPECT_EQ(host_now_units(), 20 * 64);
    EXPECT_EQ(host_read_key(), 'r');
}

TEST(KeyDelivery, AtKeyTypedDuringAnAnimationIsDiscardedByTheNextPrompt)
{
    // 'a' starts a 40-tick animation that reads no keys; '5' arrives during
    // it and the next prompt throws it away, as it would a key typed then.
    test_host_reset();
    ASSERT_TRUE(test_host_load_script("a at 20 5 7 8 Esc"));
    driver_game();
    EXPECT_EQ(game.players[0].strokes[0], 7);
    EXPECT_EQ(game.players[1].strokes[0], 8);
    // The same key as a plain key is answered.
    test_host_reset();
    ASSERT_TRUE(test_host_load_script("a 5 7 Esc"));
    driver_game();
    EXPECT_EQ(game.players[0].strokes[0], 5);
    EXPECT_EQ(game.players[1].strokes[0], 7);
}

TEST(KeyDelivery, BufferHoldsFifteenKeysAndDropsMore)
{
    test_host_reset();
    for (int i = 0; i < 20; ++i)
        test_host_type_key(static_cast<uint16_t>('a' + i));
    std::string got;
    while (host_key_waiting())
        got += static_cast<char>(host_read_key());
    EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(KeyDelivery, IdleTestHostAnswersEscAfterTenSeconds)
{
    test_host_reset();
    EXPECT_EQ(host_read_key(), 27);
    EXPECT_EQ(test_host_ticks(), 700u);
    // Ticks without polls (an animation, a tune) are not waiting for a key.
    for (int i = 0; i < 100; ++i)
        host_key_waiting();
    for (int i = 0; i < 1000; ++i)
        host_wait_retrace();
    EXPECT_EQ(host_read_key(), 27);
    EXPECT_EQ(test_host_ticks(), 1701u + 700u); // from the first poll after them
}

TEST(KeyDelivery, SameScriptGivesTheSameGame)
{
    const char* keys = "1 2 wait 30 3 a 4 at 400 5 6 t wait 7.25 7 8 Esc";
    GameState first;
    for (int run = 0; run < 2; ++run) {
        test_host_reset();
        ASSERT_TRUE(test_host_load_script(keys));
        driver_game();
        if (run == 0) {
            first = game;
            EXPECT_EQ(game.players[0].total, 1 + 3 + 5 + 7);
            continue;
        }
        EXPECT_EQ(game.random_state, first.random_state);
        EXPECT_EQ(game.tree_kind, first.tree_kind);
        EXPECT_EQ(std::memcmp(game.players, first.players, sizeof game.players), 0);
    }
    // A person answering a tick later changes the random draws, not the keys.
    uint16_t draws[2];
    for (int late = 0; late < 2; ++late) {
        test_host_reset();
        ASSERT_TRUE(test_host_load_script(late ? "1 2 wait 31 3 Esc" : "1 2 wait 30 3 Esc"));
        driver_game();
        draws[late] = game.random_state;
        EXPECT_EQ(game.players[0].total, 4);
    }
    EXPECT_NE(draws[0], draws[1]);
}

TEST(KeyDelivery, SpeakerSwitchingsCarryTheirTimes)
{
    test_host_reset();
    ASSERT_TRUE(test_host_load_script("t Esc"));
    driver_game();
    const TestSpeakerEvent* events = nullptr;
    ASSERT_EQ(test_host_speaker_log(&events), 2);
    EXPECT_EQ(events[0].divisor, 4541);
    EXPECT_EQ(events[1].divisor, 0);
    // Six retraces: the first one ends the tick that was under way.
    EXPECT_GT(events[1].units - events[0].units, 5 * 64);
    EXPECT_LE(events[1].units - events[0].units, 6 * 64);
    EXPECT_EQ(events[1].units % 64, 0);
    EXPECT_TRUE(test_host_in_text_mode());
    EXPECT_STREQ(test_host_text(), "driver ended\n");
}

TEST(KeyDelivery, RecordingReplaysTheGameIncludingTypedAheadKeys)
{
    std::string dir = test_out_dir();
    std::string rec = dir + "/delivery_record.keys";
    HostOptions options{};
    options.record_path = rec.c_str();
    options.shots_dir = dir.c_str();
    static KeyScript keys;
    const char* text = "1 wait 10 2 a at 600 9 shot rec_mid 3 4 t 5 wait 2 6 Esc";
    char error[256];
    ASSERT_TRUE(keyscript_parse(text, std::strlen(text), "k", &keys, error, sizeof error)) << error;
    ASSERT_TRUE(host_start(host_mode_test, &options, &keys, nullptr, error, sizeof error)) << error;
    driver_game();
    GameState original = game;
    // Close the recording by starting afresh.
    test_host_reset();
    std::string recorded = read_file(rec);
    EXPECT_NE(recorded.find("at 600 9\n"), std::string::npos) << recorded;
    std::string mid = read_file(dir + "/rec_mid.png");
    ASSERT_FALSE(mid.empty());

    std::string replay_keys = recorded + "# the same picture again\n";
    static KeyScript replay;
    ASSERT_TRUE(keyscript_parse(replay_keys.data(), replay_keys.size(), "rec", &replay, error, sizeof error))
        << error;
    for (int i = 0; i < replay.count; ++i)
        EXPECT_EQ(replay.keys[i].timing, script_at);
    // Shots of the replay: the one before '3', which follows the '9'.
    std::string shot_dir = dir + "/replay_shots";
    mkdir(shot_dir.c_str(), 0755);
    HostOptions again{};
    again.shots_dir = shot_dir.c_str();
    replay.shot_count = 1;
    std::snprintf(replay.shot_names[0], sizeof replay.shot_names[0], "rec_mid");
    for (int i = 0; i < replay.count; ++i)
        if (replay.keys[i].key == '3')
            replay.keys[i].shot = 0;
    ASSERT_TRUE(host_start(host_mode_test, &again, &replay, nullptr, error, sizeof error));
    driver_game();
    EXPECT_EQ(game.random_state, original.random_state);
    EXPECT_EQ(std::memcmp(game.players, original.players, sizeof game.players), 0);
    EXPECT_EQ(read_file(shot_dir + "/rec_mid.png"), mid);
    test_host_reset();
}

} // namespace
