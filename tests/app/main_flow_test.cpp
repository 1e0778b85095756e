#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_flow.h"
#include "course/hole_loader.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "scene/hole_map.h"
#include "scene/view_fixture.h"
#include "shot/aim.h"
#include "shot/clubs.h"
#include "sound/tones.h"
#include "support/support.h"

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

TEST(MainFlow, ACourseThatCannotBePlayedIsExplained)
{
    // A course with one hole file that is read but damaged, and a course
    // found nowhere: the message says what is wrong, or every folder searched.
    std::string root = test_out_dir() + "/main_flow_courses";
    std::string game_dir = root + "/game", data = root + "/data";
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + game_dir + "/broken' '" + data + "'").c_str()), 0);
    write_file(game_dir + "/broken/broken.4", std::string(100, 'x') + "\n");
    ASSERT_EQ(files_set_game_dir(game_dir.c_str()), 1);
    files_clear_data_folders();
    ASSERT_EQ(files_add_data_folder(data.c_str()), 1);
    const struct {
        const char* hole;
        std::string message;
    } cases[] = {
        {"broken.4", "unable to access the course 'broken': its hole file '" + game_dir +
                         "/broken/broken.4' is damaged (line 1: line longer than 79 characters)"},
        {"nosuch.4", "unable to access the course 'nosuch': no hole file of it could be read in '" + game_dir +
                         "' (the game directory), '" + data + "' (each searched for 'nosuch/nosuch.N' and 'nosuch.N')"},
    };
    for (const auto& c : cases) {
        fresh_view();
        std::strcpy(game.current_hole_name, c.hole);
        play_holes();
        EXPECT_EQ(game.game_over, 1) << c.hole;
        EXPECT_EQ(std::string(test_host_problem()), c.message);
    }
    files_clear_data_folders();
    files_set_game_dir(".");
}

TEST(MainFlow, NineMissedSwingsAndTheHoleIsPickedUp)
{
    fresh_view();
    clear_hole_model();
    hole.tee = HolePoint{1000, 1000};
    hole.pin = HolePoint{1000, 4000};
    add_polygon({{800, 900}, {1200, 900}, {1200, 4200}, {800, 4200}}, 2);
    for (HolePoint p : {HolePoint{800, 900}, HolePoint{1200, 4200}})
        extend_bounds(p.x, p.y);
    game.ball = hole.tee;
    game.aim = hole.pin;
    game.player_count = 1;
    game.players[0].setting = 8; // the fast bar: an overswing is over in 2 s
    game.players[0].ball_colour = 12;

    // The first turn turns the view one pan left and takes a shorter club;
    // every swing runs off the top of the meter. The next turns start from
    // the same ball, so the panned view and its club are kept.
    std::string keys = "Enter PgDn";
    for (int i = 0; i < 25; ++i)
        keys += " Left";
    keys += " Space";
    for (int turn = 2; turn <= 9; ++turn)
        keys += " wait 300 Enter Space";
    ASSERT_EQ(test_host_load_script(keys.c_str()), 1) << test_host_error();
    play_hole();

    const PlayerRecord& p = game.players[0];
    EXPECT_EQ(game.game_over, 0);
    EXPECT_EQ(p.holed, 1);
    EXPECT_EQ(p.strokes[0], 10);
    EXPECT_EQ(p.total, 10);
    EXPECT_EQ(tones_of(tone_divisor(131)), 9); // the pick-up tune
    EXPECT_EQ(game.pan_steps, -1);
    EXPECT_EQ(club, 3); // the 3 iron chosen at 3000 units, one down, kept
    const ScreenPoint tee = to_map(hole.tee.x, hole.tee.y);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(p.track[i].x, tee.x) << i;
        EXPECT_EQ(p.track[i].y, tee.y) << i;
    }
}

// The end of the game's score file: a write that fails is said on the board
// and as the run's problem (stderr, status 1); an unreadable file kept aside
// is said as a note; a good write says nothing and draws no line.
TEST(MainFlow, TheScoreFileAtTheEndIsKeptOrPlainlyRefused)
{
    const std::string dir = test_out_dir() + "/main_flow_score";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        const char* label;
        std::function<void()> make;
        const char* problem;
        const char* note;
    };
    const Case cases[] = {
        {"no score file", [] {}, "", ""},
        {"a good score file", [] {}, "", ""},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(dir + "/score.zq");
             std::filesystem::create_directory(dir + "/score.zq");
         },
         "unable to write score.zq", ""},
        {"a link in its place",
         [&] {
             std::filesystem::remove_all(dir + "/score.zq");
             std::filesystem::create_symlink("elsewhere", dir + "/score.zq");
         },
         "unable to write score.zq", ""},
        {"an unreadable file",
         [&] {
             std::filesystem::remove_all(dir + "/score.zq");
             write_file(dir + "/score.zq", "1 2 3");
         },
         "", "it is kept as 'score.zq.damaged'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh_view();
        ASSERT_TRUE(files_set_game_dir(dir.c_str()));
        c.make();
        game.player_count = 1;
        std::strcpy(game.players[0].name, "ann");
        for (int h = 0; h < holes_per_game; ++h)
            game.players[0].strokes[h] = 4;
        game.players[0].total = 72;
        game.current_hole = holes_per_game;
        std::strcpy(game.current_hole_name, "tessary.3");
        test_host_push_key('x');
        end_of_game();
        EXPECT_EQ(game.game_over, 1);
        const std::string problem = test_host_problem();
        const std::string notes = test_host_notes();
        if (*c.problem)
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "");
        if (*c.note)
            EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        else
            EXPECT_EQ(notes, "");
        // The board either way; the line over it only when the write failed.
        EXPECT_EQ(cell_glyph(40, 26, 11), glyph_index('q'));
        EXPECT_EQ(cell_glyph(20, 28, 12), *c.problem ? glyph_index('u') : glyph_blank);
    }
    files_set_game_dir(".");
}
