#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/main_flow.h"
#include "scene/view_fixture.h"
#include "sound/tones.h"

namespace {

int tones_of(uint16_t divisor)
{
    const TestSpeakerEvent* log = nullptr;
    const int n = test_host_speaker_log(&log);
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += log[i].divisor == divisor;
    return count;
}

} // namespace

TEST(MainFlow, HoleClosedByTheDropOrTheStrokeLimit)
{
    struct Case {
        int16_t strokes;
        int16_t holed_out;
        uint8_t sound;
        uint8_t holed;
        int16_t score;
        int16_t total;
        int pickup_notes; // the tune's '2's, 131 Hz
    } cases[] = {
        {4, 1, 7, 1, 4, 24, 0},  {8, 0, 7, 0, 8, 20, 0},  {9, 1, 7, 1, 9, 29, 0},
        {9, 0, 7, 1, 10, 30, 9}, {9, 0, 3, 1, 10, 30, 0}, // the pick-up tune goes with the holed-ball tune
    };
    for (const Case& c : cases) {
        fresh_view();
        game.player_count = 2;
        game.current_player = 1;
        game.current_hole = 5;
        game.sound_flags = c.sound;
        game.ball = HolePoint{0, 0};
        game.aim = HolePoint{300, 400};
        game.holed_out = c.holed_out;
        PlayerRecord& p = game.players[1];
        p.total = 20;
        p.strokes[5] = c.strokes;
        close_turn();
        EXPECT_EQ(p.holed, c.holed) << c.strokes << " " << c.holed_out;
        EXPECT_EQ(p.strokes[5], c.score) << c.strokes << " " << c.holed_out;
        EXPECT_EQ(p.total, c.total) << c.strokes << " " << c.holed_out;
        EXPECT_EQ(p.distance, 500);
        EXPECT_EQ(game.last_shooter, 1);
        EXPECT_EQ(tones_of(tone_divisor(131)), c.pickup_notes) << c.strokes << " " << c.holed_out;
    }
}

TEST(MainFlow, HoleNameOutOfRangeEndsTheGameAtOnce)
{
    fresh_view();
    std::strcpy(game.current_hole_name, "nosuch.19");
    play_holes();
    EXPECT_EQ(game.game_over, 1);
    // One message, not one for each further name tried.
    const std::string text = test_host_text();
    EXPECT_NE(text.find("out of range"), std::string::npos);
    EXPECT_EQ(text.find("out of range"), text.rfind("out of range"));
    EXPECT_LT(test_host_ticks(), 120u); // no "unable to access" pause
}

TEST(MainFlow, EighteenMissingHolesCannotBeAccessed)
{
    fresh_view();
    std::strcpy(game.current_hole_name, "nosuch.4");
    play_holes();
    EXPECT_EQ(game.game_over, 1);
    EXPECT_STREQ(game.current_hole_name, "nosuch.3"); // every name once
    EXPECT_GE(test_host_ticks(), 120u);
    EXPECT_EQ(cell_glyph(80, 10, 15), glyph_index('u')); // on the blue page: 1 | 14
    EXPECT_EQ(cell_glyph(80, 27, 15), glyph_index('n'));
    EXPECT_EQ(cell_glyph(80, 32, 15), glyph_index('h'));
    EXPECT_EQ(cell_glyph(80, 33, 15), glyph_blank); // the course name ends at the dot
}
