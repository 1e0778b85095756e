// The simulated golfer: the same seed plays the same ball; its keys typed
// into the whole game put the ball where the golfer found it; and on small
// holes built here its strategy lays up short of water, follows a dogleg's
// fairway and borrows against a green's slope.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_flow.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "golfer/golfer.h"
#include "golfer/strategy.h"
#include "platform/files.h"
#include "platform/keyscript.h"
#include "platform/test_host.h"
#include "scene/hole_map.h"
#include "scene/wind.h"
#include "shot/roll.h"
#include "support/support.h"

namespace {

std::string game_dir()
{
    // The test output folder sits in the build folder, next to the game's.
    std::string out = test_out_dir();
    size_t slash = out.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) + "/game";
}

void load_tessary(int number)
{
    golfer_start();
    ASSERT_TRUE(files_set_game_dir(game_dir().c_str()));
    char name[hole_name_bytes];
    std::snprintf(name, sizeof name, "tessary.%d", number);
    load_hole(name);
    ASSERT_EQ(game.game_over, 0) << name;
}

// A hole built here: its shapes painted in order, then tee and pin.
void rect(int x0, int y0, int x1, int y1, uint8_t colour)
{
    const auto a = static_cast<int16_t>(x0);
    const auto b = static_cast<int16_t>(y0);
    const auto c = static_cast<int16_t>(x1);
    const auto d = static_cast<int16_t>(y1);
    add_polygon({{a, b}, {c, b}, {c, d}, {a, d}}, colour);
    extend_bounds(a, b);
    extend_bounds(c, d);
}

void tree(int x, int y)
{
    hole.trees[hole.tree_count++] = HolePoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    extend_bounds(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void new_hole()
{
    golfer_start();
    clear_hole_model();
}

void finish_hole(HolePoint tee, HolePoint pin, int16_t par)
{
    hole.tee = tee;
    hole.pin = pin;
    extend_bounds(tee.x, tee.y);
    extend_bounds(pin.x, pin.y);
    game.ball = tee;
    game.aim = pin;
    golfer_learn_hole(par);
}

// A dogleg right round a wood, from a tee at 0,0 to a pin at 3300,3000.
void build_dogleg()
{
    rect(-600, -300, 4200, 3800, 6);
    rect(-150, 0, 150, 3300, 2);
    rect(-150, 2700, 3800, 3300, 2);
    rect(3100, 2750, 3500, 3250, 10);
    for (int x = 250; x < 3800; x += 70)
        for (int y = 200; y < 2600; y += 70)
            tree(x + (y / 70 % 2) * 35, y);
}

bool same_ball(const BallPlayed& a, const BallPlayed& b)
{
    if (a.strokes != b.strokes || a.stroke_count != b.stroke_count)
        return false;
    for (int i = 0; i < a.stroke_count; ++i)
        if (a.stroke[i].landing.x != b.stroke[i].landing.x || a.stroke[i].landing.y != b.stroke[i].landing.y)
            return false;
    return true;
}

// The golfer's keys of the last ball as a key script.
std::string script_of_keys()
{
    int count = 0;
    const GolferKey* keys = golfer_keys(&count);
    std::string text;
    for (int i = 0; i < count; ++i) {
        char wait[32];
        char key[16];
        keyscript_time_text(keys[i].wait_units, wait, sizeof wait);
        keyscript_key_token(keys[i].key, key, sizeof key);
        text += std::string("wait ") + wait + " " + key + "\n";
    }
    return text;
}

} // namespace

TEST(Golfer, TheSameSeedPlaysTheSameBallWhateverCameBefore)
{
    load_tessary(8);
    golfer_learn_hole(4);
    const GolferSetup good{golfer_good, 4, 7};
    BallPlayed alone{};
    golfer_play_ball(good, 2, &alone);
    // Other balls, another golfer and another hole in between leave nothing
    // behind that changes ball 2.
    BallPlayed other{};
    golfer_play_ball(GolferSetup{golfer_casual, 8, 99}, 5, &other);
    load_tessary(3);
    golfer_learn_hole(3);
    golfer_play_ball(good, 1, &other);
    load_tessary(8);
    golfer_learn_hole(4);
    BallPlayed again{};
    golfer_play_ball(good, 2, &again);
    EXPECT_TRUE(same_ball(alone, again));
    EXPECT_GE(alone.strokes, 2);

    // Another seed gives another round of balls.
    int differing = 0;
    for (uint32_t b = 0; b < 4; ++b) {
        BallPlayed x{};
        BallPlayed y{};
        golfer_play_ball(good, b, &x);
        golfer_play_ball(GolferSetup{golfer_good, 4, 8}, b, &y);
        differing += !same_ball(x, y);
    }
    EXPECT_GT(differing, 0);
}

// The perfect golfer's keys, typed into the game's own hole loop as a key
// script from the same random start, give the same strokes, the same resting
// points and the same random register at the end: the golfer plays the
// game's own turns, and the rows of the 3-D view it leaves uncoloured change
// nothing (the headless game colours them all).
TEST(Golfer, ItsKeysPutTheBallWhereTheGameDoes)
{
    for (int number = 1; number <= holes_per_game; ++number) {
        for (uint32_t ball = number % 2; ball < 2; ball += 2) {
            load_tessary(number);
            golfer_learn_hole(4);
            BallPlayed played{};
            golfer_play_ball(GolferSetup{golfer_perfect, 0, 3}, ball, &played);
            const uint16_t random_after = game.random_state;
            const uint16_t random_start = golfer_ball_random_start();
            const std::string keys = script_of_keys();

            load_tessary(number);
            ASSERT_TRUE(test_host_load_script(keys.c_str())) << test_host_error();
            game.player_count = 1;
            game.current_player = 0;
            game.current_hole = 0;
            game.last_shooter = 0;
            game.sound_flags = sound_tree_tone | sound_strike_tone | sound_sunk_tune;
            game.players[0].setting = 0;
            game.players[0].ball_colour = 15;
            game.random_state = random_start;
            play_hole();

            const PlayerRecord& p = game.players[0];
            EXPECT_EQ(p.strokes[0], played.strokes) << number << " ball " << ball;
            EXPECT_EQ(game.random_state, random_after) << number << " ball " << ball;
            for (int s = 0; s + 1 < played.stroke_count && s < track_points; ++s) {
                // The track marks where each stroke left the ball: where the
                // next was played from.
                const ScreenPoint m = to_map(played.stroke[s + 1].from.x, played.stroke[s + 1].from.y);
                EXPECT_EQ(p.track[s].x, m.x) << number << " ball " << ball << " stroke " << s;
                EXPECT_EQ(p.track[s].y, m.y) << number << " ball " << ball << " stroke " << s;
            }
        }
    }
}

TEST(Golfer, ChoosesItsStrokeAsTheHoleAsks)
{
    struct Case {
        const char* hole;
        void (*build)();
        int16_t par;
        HolePoint tee, pin;
        bool (*first_stroke_right)(const BallPlayed&);
    } cases[] = {
        {"water across the fairway within a drive's roll: lay up short of it",
         [] {
             rect(-700, -300, 700, 7000, 6);
             rect(-160, 150, 160, 6600, 2);
             rect(-3000, 2300, 3000, 2900, 1); // wider than the map: no way round
             rect(-120, 6250, 120, 6650, 10);
         },
         5, HolePoint{0, 0}, HolePoint{0, 6450},
         [](const BallPlayed& b) {
             return b.stroke[0].landing.y < 2300 && b.stroke[0].landing.y > 1200 && b.water == 0;
         }},
        {"a dogleg right round a wood: along the fairway, not over the trees", build_dogleg,
         4, HolePoint{0, 0}, HolePoint{3300, 3000},
         [](const BallPlayed& b) { return b.fairway_hit == 1 && b.stroke[0].landing.x < 500; }},
    };
    for (const Case& c : cases) {
        for (uint32_t ball = 0; ball < 3; ++ball) {
            new_hole();
            c.build();
            finish_hole(c.tee, c.pin, c.par);
            BallPlayed b{};
            golfer_play_ball(GolferSetup{golfer_perfect, 0, 11}, ball, &b);
            ASSERT_GT(b.stroke_count, 0);
            EXPECT_TRUE(c.first_stroke_right(b))
                << c.hole << ", ball " << ball << ": first stroke rests at " << b.stroke[0].landing.x << ","
                << b.stroke[0].landing.y << (b.stroke[0].in_water ? " in water" : "");
            EXPECT_LE(b.strokes, c.par + 1) << c.hole << ", ball " << ball;
        }
    }
}

// A putt across a slope is aimed above the cup: the cursor goes the other
// way from the slope's pull, and the perfect golfer holes most such putts.
TEST(Golfer, PuttsAllowForTheSlope)
{
    int sideways = 0;
    int against = 0;
    int holed_first = 0;
    for (uint32_t ball = 0; ball < 12; ++ball) {
        new_hole();
        rect(-400, -400, 400, 400, 10);
        finish_hole(HolePoint{0, -110}, HolePoint{0, 0}, 3);
        BallPlayed b{};
        golfer_play_ball(GolferSetup{golfer_perfect, 0, 5}, ball, &b);
        if (green_slope.k < 4)
            continue;
        // The green view puts hole x across the screen: the slope's pull
        // across is its x.
        if (green_slope.x > 0.3f || green_slope.x < -0.3f) {
            ++sideways;
            int count = 0;
            const GolferKey* keys = golfer_keys(&count);
            int across = 0;
            for (int i = 0; i < count && keys[i].key != 32; ++i)
                across += keys[i].key == 0xCD ? 1 : keys[i].key == 0xCB ? -1 : 0;
            against += (green_slope.x > 0) == (across < 0) && across != 0;
        }
        holed_first += b.strokes == 1;
    }
    ASSERT_GT(sideways, 0);
    EXPECT_EQ(against, sideways);
    EXPECT_GE(holed_first, 6);
}

// A stroke into water is played again from where it was struck: the golfer
// changes its club or target there rather than repeat it until the pick-up
// (on the eleventh, a palm just behind the pond turns some approaches back
// into the water, the same way every time the same keys are typed).
TEST(Golfer, DoesNotRepeatAStrokeThatWentIntoWater)
{
    load_tessary(11);
    golfer_learn_hole(3);
    int water = 0;
    for (uint32_t ball = 0; ball < 40; ++ball) {
        BallPlayed b{};
        golfer_play_ball(GolferSetup{golfer_perfect, 0, 1}, ball, &b);
        EXPECT_TRUE(b.holed) << "ball " << ball << " picked up after " << b.stroke_count << " strokes";
        for (int s = 0; s + 1 < b.stroke_count; ++s) {
            const GolferStroke& a = b.stroke[s];
            const GolferStroke& next = b.stroke[s + 1];
            if (!a.in_water)
                continue;
            ++water;
            EXPECT_FALSE(next.club == a.club && next.landing.x == a.landing.x && next.landing.y == a.landing.y)
                << "ball " << ball << " stroke " << s << " played into the water again with club " << a.club;
        }
    }
    EXPECT_GT(water, 0); // the case the test is about came up
}

// The straight golfer, the measure of what a fairway is worth, aims its
// first stroke at the pin over the wood and takes more strokes for it.
TEST(Golfer, TheStraightGolferAimsAtThePinAndPaysForIt)
{
    int fairway_strokes = 0;
    int straight_strokes = 0;
    for (uint32_t ball = 0; ball < 3; ++ball) {
        for (bool straight : {false, true}) {
            new_hole();
            build_dogleg();
            finish_hole(HolePoint{0, 0}, HolePoint{3300, 3000}, 4);
            BallPlayed b{};
            golfer_play_ball(GolferSetup{golfer_good, 0, 11, straight}, ball, &b);
            ASSERT_GT(b.stroke_count, 0);
            (straight ? straight_strokes : fairway_strokes) += b.strokes;
            if (straight) {
                EXPECT_GT(b.stroke[0].landing.x, 150) << "ball " << ball << ": the first stroke went down the fairway";
            }
        }
    }
    EXPECT_GT(straight_strokes, fairway_strokes);
}
