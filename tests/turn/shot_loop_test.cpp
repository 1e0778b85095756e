#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/files.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/panel.h"
#include "shot/meter.h"
#include "shot/turn_fixture.h"
#include "sound/tones.h"
#include "turn/shot_loop.h"

namespace {

constexpr uint16_t refusal_divisor = 1190000 / 120;

std::string shown_page()
{
    return page_region_text(page_state.show_start, 0, 0, 640, 350);
}

// Speaker starts of one divisor, each with its length in ticks.
std::vector<int64_t> tones_of(uint16_t divisor)
{
    const TestSpeakerEvent* log = nullptr;
    const int n = test_host_speaker_log(&log);
    std::vector<int64_t> lengths;
    for (int i = 0; i + 1 < n; ++i)
        if (log[i].divisor == divisor && log[i + 1].divisor == 0)
            lengths.push_back((log[i + 1].units - log[i].units + 63) / 64); // started within a tick
    return lengths;
}

// The glyph in a text cell of any page (see cell_glyph).
int glyph_on(uint16_t page, int row, int byte, uint8_t ink)
{
    const uint16_t drawing = page_state.draw_base;
    page_state.draw_base = page;
    const int g = cell_glyph(row, byte, ink);
    page_state.draw_base = drawing;
    return g;
}

// Plays a turn from the tee with a key script; the view is shown first.
void play_turn_with(const char* keys)
{
    ASSERT_EQ(test_host_load_script(keys), 1) << test_host_error();
    play_turn();
}

} // namespace

TEST(ShotLoop, CommandOfEveryKey)
{
    struct Case {
        uint16_t key;
        ShotCommand command;
    } cases[] = {
        {key_space, command_swing},
        {key_pgup, command_longer_club},
        {key_home, command_longer_club},
        {'1', command_longer_club},
        {'3', command_longer_club},
        {key_pgdn, command_shorter_club},
        {key_end, command_shorter_club},
        {'7', command_shorter_club},
        {'9', command_shorter_club},
        {key_left, command_aim_left},
        {'4', command_aim_left},
        {key_right, command_aim_right},
        {'6', command_aim_right},
        {key_up, command_cursor_up},
        {'8', command_cursor_up},
        {key_down, command_cursor_down},
        {'2', command_cursor_down},
        {'?', command_help},
        {'h', command_help},
        {'H', command_help},
        {'d', command_demo},
        {'D', command_demo},
        {'c', command_ball_colour},
        {'C', command_ball_colour},
        {'o', command_overhead_view},
        {'O', command_overhead_view},
        {'s', command_save},
        {'t', command_sound_menu},
        {'a', command_all_scores},
        {key_esc, command_quit},
        // Only the lower case of these three, and nothing else.
        {'S', command_refused},
        {'T', command_refused},
        {'A', command_refused},
        {'5', command_refused},
        {'0', command_refused},
        {'x', command_refused},
        {key_enter, command_refused},
        {key_tab, command_refused},
        {key_delete, command_refused},
        {0x80 + 0x4C, command_refused}, // keypad 5 without Num Lock
    };
    for (const Case& c : cases)
        EXPECT_EQ(shot_command(c.key), c.command) << "key " << c.key;
}

TEST(ShotLoop, SwingOfEachSetting)
{
    struct Case {
        int16_t setting;
        int16_t speed;
        float power;
        float window;
    } cases[] = {
        {0, 2, 0.80f, 60},  {1, 2, 0.82f, 45},  {2, 2, 0.84f, 30},   {3, 3, 0.88f, 60}, {4, 3, 0.90f, 45},
        {5, 3, 0.92f, 30},  {6, 4, 0.96f, 60},  {7, 4, 0.98f, 45},   {8, 4, 1.00f, 30}, {9, 4, 1.00f, 30},
        {-1, 4, 1.00f, 30}, {-3, 4, 1.00f, 30}, {200, 4, 1.00f, 30}, // from a settings file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(meter_speed_for(c.setting), c.speed) << c.setting;
        EXPECT_FLOAT_EQ(power_factor_for(c.setting), c.power) << c.setting;
        EXPECT_FLOAT_EQ(hook_window_for(c.setting), c.window) << c.setting;
    }
}

TEST(ShotLoop, TurnStartIn3DViewKeepsPansAndClub)
{
    view_from_the_tee();
    game.players[0].setting = 2;
    lie_penalty = 10.0f;
    game.pan_steps = 2;
    club = 5;
    distance_digits = DistanceDigits{1, 2, 3};
    play_turn_with("Esc");
    EXPECT_EQ(game.pan_steps, 2);
    EXPECT_EQ(club, 5); // not the driver the distance would choose
    EXPECT_EQ(cell_glyph(3, 60, 15), 1);
    EXPECT_EQ(cell_glyph(3, 62, 15), 3);
    EXPECT_EQ(game.meter_speed, 2);
    EXPECT_FLOAT_EQ(game.power_factor, 0.84f);
    EXPECT_FLOAT_EQ(hook_window, 20.0f); // 30 less the rough lie
    EXPECT_EQ(drawn(344, 98), 0);        // the marker at the centre
    EXPECT_EQ(game.game_over, 1);

    view_from_the_tee();
    game.players[0].setting = 0;
    game.pan_steps = 0;
    club = 5;
    play_turn_with("Esc");
    EXPECT_EQ(club, 0); // 3000 units are the weakest player's drive
}

TEST(ShotLoop, TurnStartInTheGreenView)
{
    fresh_view();
    hole.pin = HolePoint{0, 0};
    game.player_count = 1;
    game.players[0].ball_colour = 12;
    game.ball = HolePoint{0, -50};
    game.aim = hole.pin;
    setup_camera();
    paint_green_view();
    flip_pages();
    draw_on_shown();
    game.pan_steps = -3;
    aim_cursor = ScreenPoint{100, 100};
    club = 2;
    play_turn_with("Esc");
    EXPECT_EQ(game.pan_steps, 0);
    EXPECT_EQ(aim_cursor.x, 344);
    EXPECT_EQ(aim_cursor.y, 190);
    EXPECT_EQ(drawn(342, 190), 15); // the white cursor on the cup
    EXPECT_EQ(club, club_putter);
    EXPECT_EQ(cell_glyph(3, 61, 15), 1); // 50 units: 12 feet
    EXPECT_EQ(cell_glyph(3, 62, 15), 2);
}

TEST(ShotLoop, RefusedKeysSoundTheLowTone)
{
    view_from_the_tee();
    play_turn_with("Up Down 8 2 x S Esc");
    EXPECT_EQ(tones_of(refusal_divisor), std::vector<int64_t>(6, 4));
    EXPECT_EQ(game.game_over, 1);
    EXPECT_EQ(game.players[0].strokes[0], 0);
}

TEST(ShotLoop, OverheadViewIsClosedByAnyKey)
{
    view_from_the_tee();
    marker_at_the_centre();
    const std::string view = shown_page();
    // Esc and Space only close the map; the second Esc ends the game.
    play_turn_with("o Esc O Space Esc");
    EXPECT_EQ(game.game_over, 1);
    EXPECT_EQ(game.players[0].strokes[0], 0);
    EXPECT_TRUE(shown_page() == view);
}

TEST(ShotLoop, OverheadViewShowsTheMapAndPrompt)
{
    view_from_the_tee();
    choose_wind(); // the map of the hole, kept off-screen
    setup_camera();
    draw_hole_view();
    flip_pages();
    draw_on_shown();
    const uint16_t view_page = page_state.show_start;
    ASSERT_EQ(test_host_load_script("o"), 1);
    // The loop is left waiting on the map by running out of keys: the test
    // host answers Esc, which closes the map, then Esc again.
    play_turn();
    const uint16_t map_page = view_page == 0 ? page1_offset : 0;
    EXPECT_EQ(page_pixel(map_page, 10, 10), 2);                   // the green frame of the map
    EXPECT_EQ(glyph_on(map_page, 330, 27, 15), glyph_index('p')); // press any key...
}

TEST(ShotLoop, KeysTypedDuringACommandAreDropped)
{
    view_from_the_tee();
    club = 4;
    play_turn_with("at 3 PgDn at 3 PgDn at 3 PgDn Esc");
    EXPECT_EQ(club, 3); // the 3 iron at the start, one step down only
}

TEST(ShotLoop, BallColourWrapsAndMarksThePanelRow)
{
    struct Case {
        int16_t players, current, leader;
        uint8_t before, after;
        uint16_t marker;
    } cases[] = {
        {1, 0, 0, 15, 0, panel_upper_marker},  {2, 1, 0, 3, 4, panel_lower_marker},
        {3, 2, 2, 7, 8, panel_upper_marker},   {3, 1, 2, 7, 8, panel_lower_marker},
        {3, 0, 0, 200, 9, panel_upper_marker}, // a colour from a settings file
    };
    for (const Case& c : cases) {
        view_from_the_tee();
        game.player_count = c.players;
        game.current_player = c.current;
        game.leader = c.leader;
        game.players[c.current].ball_colour = c.before;
        next_ball_colour();
        EXPECT_EQ(game.players[c.current].ball_colour, c.after) << int{c.before};
        EXPECT_EQ(drawn(8 + 3, c.marker / 80 + 2), c.after) << int{c.before};
        EXPECT_EQ(drawn(game.ball_screen_x, game.ball_screen_y - 1), c.after) << int{c.before};
    }
}

TEST(ShotLoop, CompleteShotCountsAndMarksTheStroke)
{
    view_from_the_tee();
    choose_wind();
    game.current_hole = 3;
    game.ball = HolePoint{1100, 2500};
    game.aim = HolePoint{0, 0};
    complete_shot();
    const PlayerRecord& p = game.players[0];
    EXPECT_EQ(p.strokes[3], 1);
    const ScreenPoint m = to_map(1100, 2500);
    EXPECT_EQ(p.track[0].x, m.x);
    EXPECT_EQ(p.track[0].y, m.y);
    EXPECT_EQ(game.aim.x, hole.pin.x);
    EXPECT_EQ(game.aim.y, hole.pin.y);

    // Strokes past the track's ten places still count, and write nothing
    // (the strokes of the first holes follow the track in the record).
    game.players[0].strokes[3] = 10;
    complete_shot();
    EXPECT_EQ(p.strokes[3], 11);
    EXPECT_EQ(p.strokes[0], 0);
    EXPECT_EQ(p.strokes[1], 0);
}

TEST(ShotLoop, HoledBallTuneOrGreatShot)
{
    // With the tune on, the tune and nothing else.
    view_from_the_tee();
    tune_counter = 0;
    game.holed_out = 1;
    complete_shot();
    EXPECT_EQ(tones_of(tone_divisor(262)).size(), 8u); // tune 2 has eight c's
    EXPECT_EQ(tune_counter, 1);

    // Without it: "great shot" for 120 ticks, then the box is cleared.
    view_from_the_tee();
    game.sound_flags = 0;
    game.holed_out = 1;
    const uint32_t start = test_host_ticks();
    complete_shot();
    EXPECT_GE(test_host_ticks() - start, 120u);
    for (int y = 50; y < 58; ++y)
        for (int x = 480; x < 624; ++x)
            ASSERT_EQ(page_pixel(page_state.show_start, x, y), 11) << x << "," << y;

    // In the green view neither.
    view_from_the_tee();
    game.sound_flags = 0;
    game.green_view = 1;
    game.holed_out = 1;
    const std::string before = page_region_text(page_state.show_start, 480, 50, 144, 8);
    const uint32_t green_start = test_host_ticks();
    complete_shot();
    EXPECT_LT(test_host_ticks() - green_start, 120u);
    EXPECT_EQ(page_region_text(page_state.show_start, 480, 50, 144, 8), before);
}

TEST(ShotLoop, AllScoresCardAndTheViewGivenBack)
{
    view_from_the_tee();
    marker_at_the_centre();
    game.player_count = 3;
    const char* names[] = {"ann", "bob", "cy"};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(game.players[i].name, name_bytes, "%s", names[i]);
        game.players[i].ball_colour = static_cast<uint8_t>(9 + i);
        game.players[i].strokes[0] = static_cast<int16_t>(4 + i);
        game.players[i].total = static_cast<int16_t>(4 + i);
        game.players[i].strokes[1] = 2;
    }
    game.current_hole = 1;
    const std::string view = shown_page();
    const uint16_t view_page = page_state.show_start;
    play_turn_with("a Space Esc"); // Space only closes the card
    EXPECT_EQ(game.players[0].strokes[1], 2);
    EXPECT_TRUE(shown_page() == view);

    // The card stays on the other page: a row per player in the panel's
    // style, holes, totals and ball colours.
    const uint16_t card = view_page == 0 ? page1_offset : 0;
    auto card_glyph = [&](int row, int byte, uint8_t ink) { return glyph_on(card, row, byte, ink); };
    EXPECT_EQ(card_glyph(40, 13, 14), 1);                // hole 1 in the header
    EXPECT_EQ(card_glyph(40, 49, 14), glyph_index('t')); // "total"
    EXPECT_EQ(card_glyph(60, 2, 15), glyph_index('a'));  // ann
    EXPECT_EQ(card_glyph(80, 13, 15), 5);                // bob's 5 on hole 1
    EXPECT_EQ(card_glyph(100, 15, 15), 2);               // cy's 2 on hole 2
    EXPECT_EQ(card_glyph(100, 52, 15), 8);               // cy's total, 6 + 2
    EXPECT_EQ(page_pixel(card, 11, 102), 11);            // cy's marker
    EXPECT_EQ(page_pixel(card, 300, 200), 0);
}

TEST(ShotLoop, MessageBoxIsClearedOnTheShownPage)
{
    view_from_the_tee();
    paint_page(0);
    const std::string hidden_before =
        page_region_text(page_state.show_start ? 0 : page1_offset, 480, 50, 144, 8);
    draw_on_hidden(); // whichever page is drawn on, the shown one is cleared
    clear_message_box();
    for (int y = 50; y < 58; ++y)
        for (int x = 480; x < 624; ++x)
            ASSERT_EQ(page_pixel(page_state.show_start, x, y), 11) << x << "," << y;
    EXPECT_EQ(page_pixel(page_state.show_start, 479, 50), 0);
    EXPECT_EQ(page_pixel(page_state.show_start, 624, 57), 0);
    EXPECT_EQ(page_pixel(page_state.show_start, 480, 58), 0);
    EXPECT_EQ(page_region_text(page_state.show_start ? 0 : page1_offset, 480, 50, 144, 8), hidden_before);
}

TEST(ShotLoop, SaveEndsTheGameOnlyOnceSaved)
{
    const std::string dir = test_out_dir() + "/shot_loop_save";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    view_from_the_tee();
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    std::snprintf(game.players[0].name, name_bytes, "ann");
    // Enter alone goes back to the turn, which goes on.
    play_turn_with("s Enter Left Esc");
    EXPECT_EQ(fine_aim, -1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/g1"));

    view_from_the_tee();
    std::snprintf(game.players[0].name, name_bytes, "ann");
    std::snprintf(game.current_hole_name, hole_name_bytes, "tessary.3");
    play_turn_with("s g 1 Enter");
    EXPECT_EQ(game.game_over, 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/g1"));
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(ShotLoop, SoundMenuBetweenShotsGivesTheViewBack)
{
    view_from_the_tee();
    marker_at_the_centre();
    const std::string view = shown_page();
    // Switch the tree tone off, then through the other lines to the end.
    play_turn_with("t Space Enter Enter Enter Enter Esc");
    EXPECT_EQ(game.sound_flags, sound_strike_tone | sound_sunk_tune);
    EXPECT_TRUE(shown_page() == view);
}

TEST(ShotLoop, HelpAndDemoGiveTheTurnBack)
{
    struct Case {
        const char* keys;
    } cases[] = {
        {"h Esc Left Esc"}, // the key that closes the help is used up there
        {"? Space Left Esc"},
        {"H x Left Esc"},
        {"d Space Space Space Left Esc"},
        {"D Space Space Space Left Esc"},
    };
    for (const Case& c : cases) {
        view_from_the_tee();
        marker_at_the_centre();
        const std::string view = shown_page();
        play_turn_with(c.keys);
        EXPECT_EQ(fine_aim, -1) << c.keys;
        EXPECT_EQ(game.players[0].strokes[0], 0) << c.keys;
        // Only the marker has moved.
        restore_under_marker();
        marker_at_the_centre();
        EXPECT_TRUE(shown_page() == view) << c.keys;
    }
}
