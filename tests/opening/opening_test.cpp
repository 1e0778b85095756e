#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/keys.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "help/screen_check.h"
#include "opening/bounce.h"
#include "opening/landscape.h"
#include "opening/launches.h"
#include "opening/opening.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/test_host.h"
#include "records/save_game.h"

namespace {

// The machine as the opening finds it: graphics just set, page 0 shown and
// drawn on, the font built, the palm course's scenery.
void fresh_start()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
    game.tree_kind = 0;
}

// Page 0 in a pattern of every colour, so that a byte put back in the wrong
// place or from the wrong plane shows.
void patterned_page()
{
    for (int y = 0; y < screen_height; ++y)
        draw_span(static_cast<int16_t>(y), 0, 640, static_cast<uint8_t>((y / 3) % 16));
    for (int x = 0; x < 640; x += 24)
        for (int y = 0; y < screen_height; ++y)
            draw_span(static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(x + 5),
                      static_cast<uint8_t>((x / 24) % 16));
}

// Both pages: page 1 holds the bytes saved under the balls.
struct SceneState {
    std::vector<uint8_t> page0;
    std::vector<uint8_t> page1;
    BounceSlot slots[bounce_slot_count];
};

SceneState scene_state()
{
    SceneState s;
    s.page0 = page_bytes_of(0);
    s.page1 = page_bytes_of(page1_offset);
    std::memcpy(s.slots, bounce_slots, sizeof bounce_slots);
    return s;
}

void put_back(const SceneState& s)
{
    for (int p = 0; p < 4; ++p) {
        std::memcpy(&video.planes[p][0], &s.page0[static_cast<size_t>(p) * page_bytes], page_bytes);
        std::memcpy(&video.planes[p][page1_offset], &s.page1[static_cast<size_t>(p) * page_bytes],
                    page_bytes);
    }
    std::memcpy(bounce_slots, s.slots, sizeof bounce_slots);
}

// The speaker's switchings since the host was reset, as "divisor@tick".
std::vector<std::string> speaker_events()
{
    const TestSpeakerEvent* events = nullptr;
    int n = test_host_speaker_log(&events);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%u@%lld", events[i].divisor,
                      static_cast<long long>(events[i].units / units_per_tick));
        out.push_back(text);
    }
    return out;
}

void expect_no_key_left()
{
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(host_key_waiting(), 0) << "a key was left over";
}

} // namespace

TEST(Bounce, NinthBallIsDroppedYetSoundsItsNoteAndMovesTheOthers)
{
    fresh_start();
    patterned_page();
    make_ball_tile();
    clear_bounce_slots();
    // Eight long lobs in place keep every slot busy.
    for (int i = 0; i < bounce_slot_count; ++i)
        launch_ball(static_cast<int16_t>(5 + 9 * i), 330, -4, -8, 0, 0.2, 37, 70, 0, 0, 1);
    for (const BounceSlot& b : bounce_slots)
        ASSERT_EQ(b.active, 1);

    jingle_step = 3;
    const SceneState before = scene_state();
    const uint32_t ticks = test_host_ticks();
    launch_ball(75, 300, -18, 0, 0, 0.9, 37, 0, 0, 0, 0);
    const SceneState after_launch = scene_state();
    EXPECT_EQ(test_host_ticks(), ticks + 6);
    EXPECT_EQ(jingle_step, 4);
    EXPECT_EQ(speaker_events(),
              (std::vector<std::string>{"5409@" + std::to_string(ticks), "0@" + std::to_string(ticks + 3)}));

    // Exactly what six steps of the eight balls alone make: the ninth ball
    // left no trace, neither on the page nor in a slot.
    put_back(before);
    for (int i = 0; i < 6; ++i)
        step_balls();
    const SceneState six_steps = scene_state();
    EXPECT_TRUE(after_launch.page0 == six_steps.page0);
    EXPECT_TRUE(after_launch.page1 == six_steps.page1);
    EXPECT_EQ(std::memcmp(after_launch.slots, six_steps.slots, sizeof bounce_slots), 0);
    EXPECT_NE(six_steps.slots[0].row, before.slots[0].row);
}

TEST(Bounce, FinishedBallStaysDrawnAndEverythingItPassedIsPutBack)
{
    fresh_start();
    patterned_page();
    make_ball_tile();
    // The tile: white ball on green.
    const char* tile = "\n22255222\n25555552\n55555555\n55555555\n25555552\n22255222";
    std::string expected_tile = tile;
    for (char& c : expected_tile)
        c = c == '5' ? 'f' : c;
    EXPECT_EQ(page_region_text(page1_offset, 128, 0, 8, 6), expected_tile);

    clear_bounce_slots();
    const std::vector<uint8_t> page = page_bytes_of(0);
    // Three steps up and to the right, 2 rows, 1 row, none: it comes to rest at
    // byte 13, row 97 while the launch's six steps are still running.
    launch_ball(10, 100, -2, 0, 0, 1, 3, 0, 0, 1, 0);
    EXPECT_EQ(bounce_slots[0].active, 0);
    EXPECT_EQ(bounce_slots[0].column, 13);
    EXPECT_EQ(bounce_slots[0].row, 97);
    EXPECT_TRUE(speaker_events().empty()) << "launches are silent before the jingle";

    EXPECT_EQ(page_region_text(0, 8 * 13, 97, 8, 6), expected_tile);
    // Every other byte is as it was.
    const std::vector<uint8_t> now = page_bytes_of(0);
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i)
        changed += now[i] != page[i];
    int tile_bytes_changed = 0;
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < 6; ++r) {
            const size_t i = static_cast<size_t>(p) * page_bytes + static_cast<size_t>(80 * (97 + r) + 13);
            tile_bytes_changed += now[i] != page[i];
        }
    EXPECT_EQ(changed, tile_bytes_changed);

    // A later step leaves it where it is.
    step_balls();
    EXPECT_EQ(page_region_text(0, 8 * 13, 97, 8, 6), expected_tile);
}

TEST(Launches, EveryBallOfTheSceneStaysOnThePage)
{
    fresh_start();
    make_ball_tile();
    for (int i = 0; i < launch_count; ++i) {
        const BallLaunch& l = launch_table[i];
        EXPECT_TRUE(l.row >= 292 && l.row <= 344) << i;
        EXPECT_TRUE((l.step_x == 1 && l.column == 0) || (l.step_x == -1 && l.column == 79) || l.step_x == 0)
            << i;
        // The ball alone, through the scene's own steps, watched at each one.
        clear_bounce_slots();
        launch_from_table(l);
        int steps = 6;
        while (bounce_slots[0].active && steps < 1000) {
            const BounceSlot& b = bounce_slots[0];
            ASSERT_TRUE(b.column >= 0 && b.column <= 79 && b.row >= 0 && b.row + 5 <= 349)
                << "launch " << i << " at step " << steps << ": byte " << b.column << ", row " << b.row;
            step_balls();
            ++steps;
        }
        EXPECT_EQ(bounce_slots[0].active, 0) << i;
        EXPECT_TRUE(launch_stays_on_page(l)) << i;
    }

    // What the check refuses: a lob from an edge runs past the last byte of
    // the row, and a ball that starts too low runs past the page.
    BallLaunch lob_from_edge = {79, 320, {-4, -8, 0}, 0.2, {37, 70, 0}, -1, 1};
    EXPECT_FALSE(launch_stays_on_page(lob_from_edge));
    lob_from_edge.step_x = 0;
    EXPECT_TRUE(launch_stays_on_page(lob_from_edge));
    const BallLaunch sinking = {40, 340, {3, 0, 0}, 0.5, {5, 0, 0}, 0, 0};
    EXPECT_FALSE(launch_stays_on_page(sinking));
}

TEST(Opening, HintScreenWaitsThenTakesOneKey)
{
    fresh_start();
    ASSERT_TRUE(test_host_load_script("at 100 x  a"));
    show_hint_screen();
    EXPECT_GE(test_host_ticks(), 180u);
    expect_no_key_left(); // the x typed during the pause was dropped, a answered
    EXPECT_NE(game.random_state, random_seed);

    struct Line {
        int row, byte;
        const char* text;
    } lines[] = {
        {150, 10, "if this is your first time playing golvantrix, there is a"},
        {165, 10, "help screen and hitting demo available.  press h or d after"},
        {180, 10, "the actual game begins - after an overhead view."},
        {255, 30, "press any key"},
    };
    for (const Line& l : lines)
        EXPECT_EQ(cell_text(0, l.row, l.byte, static_cast<int>(std::strlen(l.text)), 15), l.text);
    EXPECT_EQ(page_pixel(0, 0, 0), 1);
    EXPECT_EQ(page_pixel(0, 639, 349), 1);
}

TEST(Opening, JingleOfTheScene)
{
    fresh_start();
    run_opening_scene();
    const std::vector<std::string> events = speaker_events();
    // Two lone notes, each before a ball that flies alone; then one note per
    // ball, three ticks on and three off, round the four notes of the jingle.
    std::vector<std::string> expected = {"5409@0", "0@3", "4542@129", "0@132"};
    const char* notes[4] = {"4542", "3606", "4542", "5409"};
    for (int i = 0; i < launch_count - 2; ++i) {
        const int t = 132 + 40 + 66 + 6 * i;
        expected.push_back(std::string(notes[i % 4]) + "@" + std::to_string(t));
        expected.push_back("0@" + std::to_string(t + 3));
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(test_host_ticks(), 132u + 40 + 66 + 6 * 58 + 100);
    std::printf("jingle: %zu switchings, scene %u ticks (%.2f s), last note off at tick %s\n", events.size(),
                test_host_ticks(), test_host_ticks() / 70.0, events.back().c_str());
    // The scene's balls stay where they came to rest.
    for (const BounceSlot& b : bounce_slots)
        EXPECT_EQ(b.active, 0);
}

TEST(Opening, KeysDuringTheSceneAreIgnoredAndOnlyNAnswersTheMenu)
{
    fresh_start();
    // Timed keys land in the hint's pause, in the scene, in its last balls and
    // in the title; the menu drops them all. Of the plain keys only N answers.
    ASSERT_TRUE(start_script_with_shots("at 100 x\n"
                                        "shot opening_hint a\n"
                                        "at 500 n\n"
                                        "shot opening_landscape at 860 r\n"
                                        "shot opening_title at 961 y\n"
                                        "shot opening_menu x 1 Esc Enter Space o\n"
                                        "N\n"));
    opening_sequence();
    expect_no_key_left();
    EXPECT_EQ(page_state.show_start, 0);
    EXPECT_EQ(page_state.draw_base, 0);

    // The menu: the red box, white text, the two answers' letters in yellow.
    EXPECT_EQ(cell_text(0, 15, 17, 26, 15), "start  ew game or  estore?");
    EXPECT_EQ(cell_char(0, 15, 23, 14), 'n');
    EXPECT_EQ(cell_char(0, 15, 35, 14), 'r');
    EXPECT_EQ(page_pixel(0, 8 * 15, 10), 4);
    EXPECT_EQ(page_pixel(0, 8 * 65 - 1, 27), 4);
    EXPECT_EQ(page_pixel(0, 8 * 65, 27), 11);
    // Cleared in sky blue when it ends.
    for (int y : {28, 45, 57})
        for (int x : {8 * 15, 300, 8 * 65 - 1})
            EXPECT_EQ(page_pixel(0, x, y), 11) << x << "," << y;
}

TEST(Opening, RestoreAsksForTheNameAndAsksAgainWhenItFails)
{
    fresh_start();
    const std::string dir = test_out_dir() + "/opening_games";
    ASSERT_TRUE(files_set_game_dir(dir.c_str()) ||
                (std::system(("mkdir -p " + dir).c_str()) == 0 && files_set_game_dir(dir.c_str())));
    // A game saved during its fourth hole.
    game.player_count = 1;
    std::strcpy(game.players[0].name, "ann");
    game.players[0].setting = 4;
    game.players[0].ball_colour = 12;
    game.players[0].strokes[0] = 5;
    game.players[0].strokes[1] = 4;
    game.players[0].strokes[2] = 6;
    game.players[0].total = 15;
    game.current_hole = 3;
    std::strcpy(game.current_hole_name, "tessary.7");
    ASSERT_TRUE(save_game("round1"));
    const PlayerRecord saved = game.players[0];
    reset_game_state();
    game.tree_kind = 0;
    clip_window = ClipWindow{0, 640, 0, 350};
    draw_landscape(); // the menu over the scene's sky

    // Enter alone and a name of dots go back to the menu without trying; a
    // missing game fails and the menu asks again; then the saved one.
    ASSERT_TRUE(start_script_with_shots("r Enter  R . . Enter  r n o n e Enter\n"
                                        "shot opening_restore_failed x  R R O U N\n"
                                        "shot opening_restore_name D 1 Enter\n"));
    start_menu();
    expect_no_key_left();
    EXPECT_EQ(game.restored, 1);
    EXPECT_EQ(game.current_hole, 3);
    EXPECT_STREQ(game.current_hole_name, "tessary.7");
    EXPECT_STREQ(game.players[0].name, saved.name);
    EXPECT_EQ(game.players[0].total, 15);
    EXPECT_EQ(game.players[0].strokes[2], 6);
    // The prompt, the name and the failure message are gone with the menu.
    int sky = 0;
    for (int y = 28; y < 58; ++y)
        for (int x = 8 * 15; x < 8 * 65; ++x)
            sky += page_pixel(0, x, y) == 11;
    EXPECT_EQ(sky, 30 * 50 * 8);
    files_set_game_dir(".");
}
