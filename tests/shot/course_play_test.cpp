// The built-in course played by the ball-in-play code itself: where a
// straight full drive from each tee comes to rest, and a simple player who
// plays every hole out. The course must be built (the build does it); the
// tables are written to the test output folder for a person to read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "shot/clubs.h"
#include "shot/shot_fixture.h"

namespace {

std::string game_dir()
{
    // The test output folder sits in the build folder, next to the game's.
    std::string out = test_out_dir();
    size_t slash = out.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : out.substr(0, slash)) + "/game";
}

bool load_tessary(int number)
{
    char name[hole_name_bytes];
    std::snprintf(name, sizeof name, "tessary.%d", number);
    std::snprintf(game.current_hole_name, sizeof game.current_hole_name, "%s", name);
    load_hole(name);
    return game.game_over == 0;
}

const char* surface_name(int16_t s)
{
    switch (s) {
    case 1: return "water";
    case 2: return "fairway";
    case 6: return "rough";
    case 10: return "green";
    case 15: return "sand";
    case surface_off_map: return "out of bounds";
    case -1: return "ground";
    default: return "other";
    }
}

double yards(HolePoint a, HolePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y) / 12;
}

// The terrain at a hole point, from the hole's polygons (the last one that
// holds it); the hole map would also show the pin and tree marks there.
int16_t terrain_at(HolePoint p)
{
    int16_t found = -1;
    PolygonCursor cursor{};
    HolePolygon polygon;
    while (next_hole_polygon(&cursor, &polygon)) {
        bool inside = polygon.corner_count >= 3;
        for (int i = 0; i < polygon.corner_count && inside; ++i) {
            const PolygonSlot& a = polygon.corners[i];
            const PolygonSlot& b = polygon.corners[(i + 1) % polygon.corner_count];
            const double cross = double(b.a - a.a) * (p.y - a.b) - double(b.b - a.b) * (p.x - a.a);
            inside = cross >= 0;
        }
        if (inside)
            found = polygon.colour;
    }
    return found;
}

// A new hole for one player of setting 8 (power factor 1), with its wind
// and slope drawn as the game draws them.
void start_hole(int n)
{
    fresh_view();
    files_set_game_dir(game_dir().c_str());
    ASSERT_TRUE(load_tessary(n)) << n;
    game.player_count = 1;
    game.players[0].ball_colour = 15;
    game.players[0].setting = 8;
    game.power_factor = 1.0f;
    fine_aim = 0;
    speed_factor = 18.0f; // the host is a fast machine
    choose_wind();
}

// How far a straight shot with club c and power P goes on fairway, by the
// player's reckoning: the flight, then the roll at 0.7 of its speed.
double reach(int c, double P)
{
    const double R = speed_factor;
    const double T = R * std::sqrt(80 * (1 - c / 50.0) * P * 500) / 20;
    const double N = std::trunc(T);
    double u = (1 - c / 15.0) * P * 335 / R;
    if (c == club_putter)
        return N * 0.7 * u;
    u *= wind_along * wind.strength * 0.2 + 1;
    return (N > 1 ? N - 1 : 0) * u + (28 - 2 * c) * 0.7 * u;
}

// The power that sends the ball distance d with club c; full power when even
// that falls short.
double power_for(int c, double d)
{
    if (reach(c, 1.0) <= d)
        return 1.0;
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 40; ++i) {
        double mid = (lo + hi) / 2;
        (reach(c, mid) < d ? lo : hi) = mid;
    }
    return hi;
}

// A putt's run along its major axis in pixels: n - 1 steps slowing evenly.
double putt_run(double p, int k)
{
    return 10 * k * p * (std::trunc(p * 100) - 1) / 2;
}

// Plays a putt at the cup: the power for the distance, aimed off by the
// break the slope will add over the putt's steps.
void putt_at_cup()
{
    const int k = ((10 - club) >> 2) + 1;
    const double bx = game.ball_screen_x;
    const double by = game.ball_screen_y;
    double p = 0.2;
    double tx = green_pin_column;
    double ty = green_pin_row;
    for (int pass = 0; pass < 4; ++pass) {
        const double steps = std::trunc(p * 100) - 1;
        tx = green_pin_column - 0.75 * slope_across * steps;
        ty = green_pin_row - 0.75 * slope_along * steps;
        const double major = std::max(std::fabs(tx - bx), std::fabs(ty - by));
        double lo = 0.0;
        double hi = 1.0;
        for (int i = 0; i < 40; ++i) {
            double mid = (lo + hi) / 2;
            (putt_run(mid, k) < major ? lo : hi) = mid;
        }
        p = hi;
    }
    aim_cursor = ScreenPoint{trunc16(tx), trunc16(ty)};
    if (aim_cursor.x == game.ball_screen_x && aim_cursor.y == game.ball_screen_y)
        aim_cursor.y = to16(aim_cursor.y - 1);
    putt_ball(p, club);
}

const char* club_short_name(int16_t c)
{
    static const char* names[club_count] = {"D", "2w", "3i", "4i", "5i", "6i", "7i", "8i", "9i", "S", "P"};
    return c >= 0 && c < club_count ? names[c] : "?";
}

// One shot of the simple player: straight at the pin with the club the game
// chooses, with the power for the distance; after a ball into water, short
// of the water by 30 yards. Returns a short note of the club and where the
// ball went.
std::string play_shot(double lay_up)
{
    game.holed_out = 0;
    setup_camera();
    std::string note;
    if (game.distance_to_aim <= 150.0) {
        paint_green_view();
        const ScreenPoint b = to_green_screen(game.ball.x, game.ball.y);
        game.ball_screen_x = b.x;
        game.ball_screen_y = b.y;
        game.in_sand = read_pixel(b.x, b.y) == colour_sand;
        save_under_ball(b.x, b.y);
        draw_ball(b.x, b.y, 0);
        choose_club();
        note = club_short_name(club);
        putt_at_cup();
    } else {
        draw_hole_view();
        choose_club();
        note = club_short_name(club);
        const double d = lay_up > 0 && lay_up < game.distance_to_aim ? lay_up : game.distance_to_aim;
        fly_ball(power_for(club, d) * game.power_factor, 0.0, club);
    }
    if (game.holed_out)
        return note + " in";
    if (in_water)
        return note + " water";
    if (ball_in_play.out_of_bounds && !game.green_view)
        return note + " out";
    char where[40];
    std::snprintf(where, sizeof where, " %s %.0f", surface_name(terrain_at(game.ball)),
                  yards(game.ball, hole.pin));
    return note + where;
}

} // namespace

TEST(Course, FullDriveFromEveryTee)
{
    fresh_view();
    if (!files_set_game_dir(game_dir().c_str()) || !load_tessary(1))
        GTEST_SKIP() << "the course is not built in " << game_dir();

    std::string table = "| hole | drive rests on | yards from the tee | pin yards |\n|---:|---|---:|---:|\n";
    for (int n = 1; n <= 18; ++n) {
        start_hole(n);
        wind = WindState{0, 0, 0};
        setup_camera();
        draw_hole_view();
        fly_ball(1.0, 0.0, 0);

        const HolePoint rest = in_water || ball_in_play.out_of_bounds ? landing_point : game.ball;
        const int16_t s = ball_in_play.out_of_bounds ? surface_off_map
                          : in_water                 ? surface_water
                                                     : terrain_at(rest);
        char row[160];
        std::snprintf(row, sizeof row, "| %d | %s | %.0f | %.0f |\n", n, surface_name(s),
                      yards(hole.tee, rest), yards(hole.tee, hole.pin));
        table += row;
    }
    std::FILE* f = std::fopen((test_out_dir() + "/tessary-drives.md").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(table.c_str(), f);
    std::fclose(f);
    std::printf("%s", table.c_str());
}

TEST(Course, SimplePlayerHolesOutEverywhere)
{
    fresh_view();
    if (!files_set_game_dir(game_dir().c_str()) || !load_tessary(1))
        GTEST_SKIP() << "the course is not built in " << game_dir();

    static const int par[18] = {4, 5, 3, 4, 4, 5, 3, 4, 4, 4, 3, 5, 4, 4, 3, 5, 4, 4};
    std::string table =
        "| hole | par | strokes | shots (club, then surface and yards to the pin) |\n|---:|---:|---:|---|\n";
    int total = 0;
    for (int n = 1; n <= 18; ++n) {
        start_hole(n);
        int strokes = 0;
        std::string shots;
        double lay_up = 0;
        while (strokes < 9 && !game.holed_out) {
            shots += (strokes ? ", " : "") + play_shot(lay_up);
            ++strokes;
            if (in_water && !game.green_view)
                lay_up = 12 * (yards(game.ball, landing_point) - 30);
        }
        // Only the last hole may beat this player: its straight line from the
        // tee runs through the stand of trees and over the lake, the line the
        // course is made to punish, and aiming at the pin is all it does.
        if (n != 18) {
            EXPECT_EQ(game.holed_out, 1) << "hole " << n << ": " << shots;
        }
        total += strokes;
        char row[600];
        std::snprintf(row, sizeof row, "| %d | %d | %d | %s |\n", n, par[n - 1], strokes, shots.c_str());
        table += row;
    }
    table += "| total | 72 | " + std::to_string(total) + " | |\n";
    EXPECT_LE(total, 90) << table;
    std::FILE* f = std::fopen((test_out_dir() + "/tessary-player.md").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(table.c_str(), f);
    std::fclose(f);
    std::printf("%s", table.c_str());
}
