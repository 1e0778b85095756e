/*
 * Runs the swing demonstration over the game view and checks that it hands everything back. The
 * view returns byte for byte, the meter returns to rest, the speed and missed flag keep their
 * values, and every key is consumed. The demonstration's page, left behind the view, then shows
 * where the arrow stopped: on the zero line with three clicks after a missed swing, nine rows
 * lower otherwise. The captions are read back on and off the green, and the word toggled into
 * plane 1 of the view is checked. Keys come either pushed straight to the host or from a key
 * script that also writes pictures at each pause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/keys.h"
#include "help/game_view.h"
#include "help/screen_check.h"
#include "help/swing_demo.h"
#include "platform/host.h"
#include "platform/test_host.h"
#include "sound/tones.h"

namespace {

// Five rows of eight pixels, one hex colour digit each, with a newline before each row: the arrow
// in colour e on colour 4, and the same area with no arrow.
constexpr const char* arrow_rows = "\n4ee44444\n4eeee444\n4eeeeee4\n4eeee444\n4ee44444";
constexpr const char* margin_rows = "\n44444444\n44444444\n44444444\n44444444\n44444444";

uint16_t other_page()
{
    return static_cast<uint16_t>(page_state.show_start ? 0 : page1_offset);
}

void expect_no_key_left()
{
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(host_key_waiting(), 0) << "a key was left over";
}

// Counts the speaker events that used click_divisor; other tones are ignored.
int clicks()
{
    const TestSpeakerEvent* events = nullptr;
    const int n = test_host_speaker_log(&events);
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += events[i].divisor == click_divisor;
    return count;
}

} // namespace

TEST(SwingDemo, GivesTheViewBackAndTheMeterAtRestAfterAnySwing)
{
    // Four runs: the view on page 0 or 1, crossed with a swing that hits or misses.
    for (int flips : {0, 1})
        for (int missed : {0, 1}) {
            show_game_view(flips);
            // Set away from any default so the check below proves the demo restores it.
            game.meter_speed = 2;
            swing_meter.missed = static_cast<int16_t>(missed);
            const uint16_t view_page = page_state.show_start;
            const std::vector<uint8_t> view = page_bytes_of(view_page);

            // A space typed before the first caption passes the first wait;
            // other keys are read and dropped.
            test_host_type_key(key_space);
            // Three spaces in all pass the three waits, the typed one and the two pushed here; x,
            // q, Esc and Enter are read and dropped.
            for (uint16_t key : {uint16_t('x'), key_space, uint16_t('q'), key_esc, key_enter, key_space})
                test_host_push_key(key);
            run_swing_demo();
            expect_no_key_left();

            EXPECT_EQ(page_state.show_start, view_page);
            EXPECT_EQ(page_state.draw_base, view_page);
            EXPECT_EQ(page_state.draw_on_shown, 1);
            EXPECT_TRUE(page_bytes_of(view_page) == view) << flips << missed;
            // The meter always ends at position 0, previous 0, rising, whatever the swing did.
            EXPECT_EQ(swing_meter.position, 0);
            EXPECT_EQ(swing_meter.previous_position, 0);
            EXPECT_EQ(swing_meter.rising, 1);
            EXPECT_EQ(game.meter_speed, 2);
            EXPECT_EQ(swing_meter.missed, missed);

            // The demonstration's page, now behind the view: the arrow ended
            // nine units below the zero line, or, after a missed swing,
            // clicked three times on the zero line and stayed there.
            const uint16_t demo = other_page();
            // Clicks come only from the missed swing; a hit makes none.
            EXPECT_EQ(clicks(), missed ? 3 : 0);
            // The region starts at pixel 8 and is 8 wide and 5 high; row 272 is the zero line and
            // row 281 lies nine rows below it.
            EXPECT_EQ(page_region_text(demo, 8, 272, 8, 5), missed ? arrow_rows : margin_rows);
            EXPECT_EQ(page_region_text(demo, 8, 281, 8, 5), missed ? margin_rows : arrow_rows);
        }
}

TEST(SwingDemo, CaptionsOnAndOffTheGreen)
{
    // The green flag changes only the two captions about the third tap.
    for (int green : {0, 1}) {
        show_game_view(0);
        game.green_view = static_cast<int16_t>(green);
        const std::vector<uint8_t> view = page_bytes_of(page_state.show_start);
        if (green) {
            for (int i = 0; i < 3; ++i)
                test_host_push_key(key_space);
        } else {
            // Pictures at each pause: the three waits for the space bar and
            // the three pauses of 120 ticks (where a typed key is dropped).
            ASSERT_TRUE(start_script_with_shots("shot demo_1_begin Space\n"
                                                "shot demo_2_sixty_percent at 110 x\n"
                                                "shot demo_3_max_power Space\n"
                                                "shot demo_4_slice at 300 x\n"
                                                "shot demo_5_best_shot at 430 x\n"
                                                "shot demo_6_hook Space\n"));
        }
        run_swing_demo();
        expect_no_key_left();

        const uint16_t demo = other_page();
        // Captions start at byte 9. The trailing spaces check that the shorter texts leave the
        // rest of the line blank, and both versions of the third-tap captions are 35 cells long.
        struct Line {
            int row;
            uint8_t colour;
            const char* text;
        } lines[] = {
            {35, 15, "waiting until here will miss the shot"},
            {53, 15, "waiting past maximum power reduces power rapidly"},
            {71, 14, "arrow begins descending                "},
            {116, 15, "pressing space bar here gives 60 percent power"},
            {256, 15, green ? "tapping 3rd time here reduces power" : "tapping 3rd time here slices right "},
            {271, 14, "tap 3rd time here for best shot "},
            {286, 15, green ? "tapping 3rd time here reduces power" : "tapping 3rd time here hooks left   "},
            {301, 15, "too early or too late and you miss the shot"},
        };
        for (const Line& l : lines)
            EXPECT_EQ(cell_text(demo, l.row, 9, static_cast<int>(std::strlen(l.text)), l.colour), l.text)
                << green << " row " << l.row;

        // "demo" toggled into plane 1 over the view, nothing else changed
        // there.
        for (int i = 0; i < 4; ++i)
            for (int r = 0; r < 8; ++r) {
                // Row 88 + r, bytes 39 to 42, one byte for each letter of "demo".
                const auto at = static_cast<uint16_t>(80 * (88 + r) + 39 + i);
                const uint8_t ink = glyph_table.rows[8 * glyph_index("demo"[i]) + r];
                // The snapshot holds the planes one after another, page_bytes each, so this offset
                // selects plane 1.
                const size_t plane = page_bytes;
                // Plane 1 is the view's byte XOR the glyph row, while plane 0 keeps the view's
                // byte, so only the toggle changed.
                EXPECT_EQ(video.planes[1][demo + at], view[plane + at] ^ ink) << i << "," << r;
                EXPECT_EQ(video.planes[0][demo + at], view[at]) << i << "," << r;
            }
    }
}
