/*
 * Tests of club picking: the distance-to-club table with its sand, green and tee rules, the wind
 * and power correction of that distance, the club chosen and its distance drawn at row 3, and the
 * longer and shorter steps that wrap around the club list. In these cases the driver, club 0, is
 * reached only while the ball lies on the tee.
 */
#include <gtest/gtest.h>

#include "course/hole_model.h"
#include "scene/view_fixture.h"
#include "shot/clubs.h"

namespace {

void ball_on_the_tee(bool on_tee)
{
    hole.tee = HolePoint{500, 500};
    // One unit off the tee counts as off it, so the tee cases depend on the ball matching the tee
    // exactly.
    game.ball = on_tee ? hole.tee : HolePoint{500, 501};
}

} // namespace

// Each driver case is a tee case above 3400, and the same 3401 off the tee gets club 1. Sand gives
// club 9 except on the green, where every case gets club 10.
TEST(Clubs, ChoiceByDistance)
{
    struct Case {
        int16_t d;
        int16_t sand, green, tee;
        int16_t club;
    } cases[] = {
        {3401, 0, 0, 1, 0}, {3401, 0, 0, 0, 1},  {32767, 0, 0, 0, 1}, {3400, 0, 0, 1, 1}, {3101, 0, 0, 0, 1},
        {3100, 0, 0, 1, 2}, {2801, 0, 0, 0, 2},  {2800, 0, 0, 0, 3},  {2501, 0, 0, 0, 3}, {2500, 0, 0, 0, 4},
        {2200, 0, 0, 0, 5}, {1900, 0, 0, 0, 6},  {1600, 0, 0, 0, 7},  {1301, 0, 0, 0, 7}, {1300, 0, 0, 0, 8},
        {501, 0, 0, 0, 8},  {500, 0, 0, 0, 10},  {0, 0, 0, 1, 10},    {-5, 0, 0, 0, 10},  {3401, 1, 0, 1, 9},
        {100, 1, 1, 0, 9},  {3401, 0, 1, 1, 10}, // sand even on the green
    };
    for (const Case& c : cases)
        EXPECT_EQ(club_for_distance(c.d, c.sand, c.green, c.tee), c.club)
            << c.d << " sand " << c.sand << " green " << c.green << " tee " << c.tee;
}

// At power 0.80 the 2720 units become 3401, one past 2720 / 0.80 = 3400, which is enough to call
// for the 2 wood.
TEST(Clubs, DistanceCorrectedByWindAndPower)
{
    struct Case {
        double distance;
        float along;
        float power;
        int16_t d;
    } cases[] = {
        {2720, 0.0f, 0.80f, 3401},   // the weakest player needs the 2 wood at 226 yards
        {3100, 1.0f, 1.0f, 3101},    // a tail wind adds 900 / 3400 of a unit...
        {3100, -1.0f, 1.0f, 3100},   // ...a head wind takes it off
        {40000, 0.0f, 0.80f, 32767}, // far beyond a word: held, not wrapped negative
    };
    for (const Case& c : cases)
        EXPECT_EQ(club_choice_distance(c.distance, c.along, c.power), c.d) << c.distance << " " << c.along;
    // 3100 is the last distance for club 2, so the tail wind's 3101 moves the pick to club 1 while
    // the head wind keeps club 2.
    EXPECT_EQ(club_for_distance(club_choice_distance(3100, 1.0f, 1.0f), 0, 0, 0), 1);
    EXPECT_EQ(club_for_distance(club_choice_distance(3100, -1.0f, 1.0f), 0, 0, 0), 2);
}

TEST(Clubs, ChooseClubShowsTheDistanceAndPicks)
{
    struct Case {
        double distance;
        int16_t green, sand, tee;
        int16_t club;
        const char* text; // bytes 60..62 of row 3
    } cases[] = {
        {2720, 0, 0, 0, 1, "226"}, {4200, 0, 0, 1, 0, "350"}, {40000, 0, 0, 0, 1, "333"},
        {120, 1, 0, 0, 10, " 30"}, {120, 1, 1, 0, 9, " 30"},
    };
    for (const Case& c : cases) {
        fresh_view();
        ball_on_the_tee(c.tee);
        game.power_factor = 0.80f;
        wind_along = 0.0f;
        game.distance_to_aim = c.distance;
        game.green_view = c.green;
        game.in_sand = c.sand;
        // Club 4 is no case's expected pick, so each case shows choose_club really set the club.
        club = 4;
        choose_club();
        EXPECT_EQ(club, c.club) << c.distance;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell_glyph(3, 60 + i, 11), c.text[i] == ' ' ? glyph_blank : glyph_index(c.text[i]))
                << c.distance << " cell " << i;
    }
}

TEST(Clubs, LongerAndShorterWrap)
{
    struct Case {
        int16_t from;
        bool tee;
        bool longer;
        int16_t to;
    } cases[] = {
        {1, true, true, 0},  {1, false, true, 10}, {0, true, true, 10},   {5, false, true, 4},
        {2, false, true, 1}, {10, true, false, 0}, {10, false, false, 1}, {9, true, false, 10},
        {0, true, false, 1}, {3, false, false, 4},
    };
    // Off the tee a step past either end skips the driver: longer from 1 gives 10, and shorter
    // from 10 gives 1.
    for (const Case& c : cases) {
        fresh_view();
        ball_on_the_tee(c.tee);
        club = c.from;
        if (c.longer)
            club_longer();
        else
            club_shorter();
        EXPECT_EQ(club, c.to) << c.from << (c.tee ? " on the tee" : " off the tee")
                              << (c.longer ? " up" : " down");
    }
    // Each change draws the new name.
    fresh_view();
    ball_on_the_tee(true);
    club = 1;
    // Club 1 stepping longer on the tee becomes the driver, and the next step wraps around to the
    // putter.
    club_longer();
    EXPECT_EQ(cell_glyph(337, 1, 10), glyph_index('d'));
    club_longer();
    EXPECT_EQ(cell_glyph(337, 1, 10), glyph_index('p'));
}
