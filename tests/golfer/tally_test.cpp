// The figures of a golfer's run, shared by the course tool's play command and
// the designer page: what each ball adds, the mean and spread, the par of a
// hole that gives none, and the JSON both write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "course/hole_model.h"
#include "golfer/tally.h"

namespace {

// Value-initialises the record, so every field other than these five starts at zero.
BallPlayed ball(int16_t strokes, int16_t fairway, int16_t green, int16_t water, int16_t out)
{
    BallPlayed b{};
    b.strokes = strokes;
    b.fairway_hit = fairway;
    b.green_in_reg = green;
    b.water = water;
    b.out_of_bounds = out;
    return b;
}

TEST(Tally, CountsEachBallAndGivesAParThreeNoFairwayToFind)
{
    // Runs once per par: a par 3 gives no fairway chances and counts no fairway hit even when a
    // ball reports one, while pars 4 and 5 give one chance per ball.
    for (int par : {3, 4, 5}) {
        HoleTally t = hole_tally_start(par, 0);
        hole_tally_add(&t, ball(4, 1, 1, 0, 0));
        hole_tally_add(&t, ball(6, 0, 0, 2, 1));
        hole_tally_add(&t, ball(picked_up_score, 1, 0, 1, 0));
        const double strokes[] = {4, 6, picked_up_score};
        hole_tally_finish(&t, strokes, 3);
        SCOPED_TRACE(par);
        EXPECT_EQ(t.balls, 3);
        EXPECT_EQ(t.histogram[4], 1);
        EXPECT_EQ(t.histogram[6], 1);
        EXPECT_EQ(t.histogram[picked_up_score], 1);
        EXPECT_EQ(t.fairway_chances, par >= 4 ? 3 : 0);
        EXPECT_EQ(t.fairways_hit, par >= 4 ? 2 : 0);
        EXPECT_EQ(t.greens, 1);
        // Water and out of bounds add each ball's count, not the balls that had one: 0 + 2 + 1
        // gives 3.
        EXPECT_EQ(t.water, 3);
        EXPECT_EQ(t.out_of_bounds, 1);
        // The picked-up ball enters the mean and spread through its score, like any other ball.
        EXPECT_DOUBLE_EQ(t.mean, 20.0 / 3);
        EXPECT_NEAR(t.spread, 3.0550504633, 1e-9);
    }
}

TEST(Tally, MeanAndSpreadOfFewValues)
{
    double mean = -1, spread = -1;
    // The -1 starting values show that an empty input writes zeros rather than leaving the outputs
    // alone.
    mean_and_spread(nullptr, 0, &mean, &spread);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(spread, 0);
    const double one[] = {5};
    mean_and_spread(one, 1, &mean, &spread);
    EXPECT_EQ(mean, 5);
    // One value gives a spread of 0, so the n - 1 divisor never divides by zero here.
    EXPECT_EQ(spread, 0); // no spread from a single ball
}

TEST(Tally, GuessesParFromTheStraightLength)
{
    struct Case {
        int yards;
        int par;
    } cases[] = {{120, 3}, {250, 3}, {251, 4}, {470, 4}, {471, 5}, {600, 5}};
    for (const Case& c : cases) {
        hole.tee = HolePoint{0, 0};
        hole.pin = HolePoint{0, static_cast<int16_t>(c.yards * 12 + 6)};
        // guessed_par takes no arguments and reads the tee and pin from the global hole.
        EXPECT_EQ(guessed_par(), c.par) << c.yards << " yards";
    }
}

TEST(Tally, WritesTheFiguresAsJsonMembers)
{
    // The second argument sets par_guessed, which the JSON writes as true.
    HoleTally t = hole_tally_start(4, 1);
    hole_tally_add(&t, ball(3, 1, 1, 0, 0));
    hole_tally_add(&t, ball(5, 0, 0, 1, 0));
    const double strokes[] = {3, 5};
    // Strokes 3 and 5 give a mean of 4 and squared deviations of 1 + 1 = 2; dividing by n - 1 = 1
    // and taking the root gives the 1.414 below.
    hole_tally_finish(&t, strokes, 2);
    char text[512];
    const int n = hole_tally_json(t, text, sizeof text);
    // The histogram list starts at one stroke, so 3 and 5 strokes mark its third and fifth
    // entries.
    EXPECT_EQ(
        std::string(text),
        "\"par\": 4, \"par_guessed\": true, \"mean\": 4.000, \"spread\": 1.414, \"histogram\": [0, 0, 1, 0, 1, "
        "0, 0, 0, 0, 0], \"fairways_hit\": 1, \"fairway_chances\": 2, \"greens_in_regulation\": 1, \"water\": 1, "
        "\"out_of_bounds\": 0");
    // The return value counts the characters written, not the terminator.
    EXPECT_EQ(n, static_cast<int>(std::strlen(text)));
    // A short buffer is cut, never overrun.
    char small[40];
    std::memset(small, 'x', sizeof small);
    // With 20 bytes it writes 19 characters and a terminator and returns 19; the next byte keeps
    // its fill.
    EXPECT_EQ(hole_tally_json(t, small, 20), 19);
    EXPECT_EQ(small[19], '\0');
    EXPECT_EQ(small[20], 'x');
}

} // namespace
