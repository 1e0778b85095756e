// The state summary a run leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/state_summary.h"
#include "core/game_state.h"
#include "scene/wind.h"

namespace {

TEST(StateSummary, SummaryListsPlayersWithEscapedNames)
{
    // Only the first player_count players are written, so player 2's total of 99 must not appear.
    reset_game_state();
    game.player_count = 2;
    std::snprintf(game.players[0].name, sizeof game.players[0].name, "a\"b\\c\x01\xE9");
    game.players[0].strokes[17] = 10;
    game.players[0].total = 10;
    game.players[1].setting = 8;
    game.players[1].ball_colour = 15;
    game.players[2].total = 99; // not playing: not listed
    std::snprintf(game.current_hole_name, sizeof game.current_hole_name, "tessary.4");
    game.current_hole = 3;
    game.tree_kind = 1;
    game.sound_flags = 5;
    game.players[0].ball_pos = {100, -3};
    game.ball = {100, -3};
    // The extremes of the signed 16-bit range come out unchanged.
    landing_point = {-32768, 32767};
    wind = {0.6f, -0.8f, 0.1f};
    green_slope.k = 7;
    green_slope.index = 8;
    char json[2048];
    // Floats are printed with nine significant digits, so 0.6f appears as 0.600000024. The object
    // ends with a newline.
    ASSERT_GT(game_state_json("tick_limit", 1234, json, sizeof json), 0u);
    EXPECT_STREQ(json,
                 "{\"ended\": \"tick_limit\", \"ticks\": 1234, \"current_hole\": 3, \"current_hole_name\": "
                 "\"tessary.4\", \"tree_kind\": 1, \"sound_flags\": 5, \"players\": ["
                 "{\"name\": \"a\\\"b\\\\c\\u0001\\u00e9\", \"setting\": 0, \"ball_colour\": 0, \"strokes\": "
                 "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10], \"total\": 10, "
                 "\"ball_pos\": {\"x\": 100, \"y\": -3}}, "
                 "{\"name\": \"\", \"setting\": 8, \"ball_colour\": 15, \"strokes\": "
                 "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], \"total\": 0, "
                 "\"ball_pos\": {\"x\": 0, \"y\": 0}}], "
                 "\"ball\": {\"x\": 100, \"y\": -3}, \"landing_point\": {\"x\": -32768, \"y\": 32767}, "
                 "\"wind\": {\"x\": 0.600000024, \"y\": -0.800000012, \"strength\": 0.100000001}, "
                 "\"slope\": {\"k\": 7, \"index\": 8}}\n");
    // A name that fills its field without a zero byte stays inside it.
    std::memset(game.players[0].name, 'x', sizeof game.players[0].name);
    ASSERT_GT(game_state_json("game_over", 0, json, sizeof json), 0u);
    // The output holds exactly nine x's, so the name is never read past its field.
    EXPECT_NE(std::strstr(json, "\"name\": \"xxxxxxxxx\","), nullptr);
    // Too small a buffer gives a zero length.
    EXPECT_EQ(game_state_json("game_over", 0, json, 40), 0u); // too small: nothing
    // Reset so later tests start from the default state.
    reset_game_state();
}

} // namespace
