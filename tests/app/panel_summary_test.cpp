/*
 * Tests the JSON panel summary and the window title built from the game state. It covers the d-pad
 * tokens offered on the player-count prompt, the score against par shown in both outputs, and how
 * each of these comes out: the board screen, a busy animation, a name with control bytes, and too
 * small a buffer. Helpers read the panel into a string, take one button's tokens out of the pad
 * object, fill the global course card and set up a one-player round. Each case first rebuilds the
 * state with reset_game_state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/panel_summary.h"
#include "core/game_state.h"
#include "core/screen.h"
#include "course/course_card.h"
#include "display/video.h"
#include "platform/test_host.h"
#include "setup/new_game.h"

namespace {

std::string panel()
{
    // The writer must report a nonzero length; the text is copied into the returned string.
    static char out[16384];
    EXPECT_GT(game_panel_json(out, sizeof out), 0u);
    return out;
}

std::string title()
{
    char out[128];
    EXPECT_GT(game_window_title(out, sizeof out), 0u);
    return out;
}

// The tokens of one pad button in the panel ("" when it has none).
std::string pad_tokens(const std::string& json, const std::string& button)
{
    // The search for the key stops at the first closing brace after the pad object, so this relies
    // on the pad object holding no nested braces. If there is no pad at all, every find returns
    // npos and the result is "".
    const size_t pad = json.find("\"pad\": {");
    const size_t end = json.find('}', pad);
    const std::string key = "\"" + button + "\": \"";
    const size_t at = json.find(key, pad);
    if (at == std::string::npos || at > end)
        return "";
    const size_t from = at + key.size();
    return json.substr(from, json.find('"', from) - from);
}

void set_card(std::initializer_list<int> pars)
{
    // The whole card is zeroed first, so holes past the list have par 0. Yards are 100 times par,
    // and present is set only when at least one par is given, so set_card({}) leaves no card.
    std::memset(&course_card, 0, sizeof course_card);
    int n = 0;
    for (int par : pars) {
        course_card.holes[n].par = static_cast<int8_t>(par);
        course_card.holes[n].yards = static_cast<int16_t>(100 * par);
        std::snprintf(course_card.holes[n].name, sizeof course_card.holes[n].name, "hole %d", n + 1);
        ++n;
    }
    course_card.present = n > 0;
}

// One player, alice, on hole index current of a round that started at
// tessary.start.
void round_at(int start, int current)
{
    reset_game_state();
    game.player_count = 1;
    std::snprintf(game.players[0].name, sizeof game.players[0].name, "alice");
    // The hole name counts on from the round's start and wraps after 18. For example, start 17
    // with current 3 gives (16 + 3) % 18 + 1 = 2, so the name is tessary.2.
    std::snprintf(game.current_hole_name, sizeof game.current_hole_name, "tessary.%d", (start - 1 + current) % 18 + 1);
    game.current_hole = static_cast<int16_t>(current);
    game.hole_in_play = 1;
    game.screen = screen_turn;
}

} // namespace

// The d-pad on the player-count prompt steps the number shown, 1 to 10
// round: whatever the prompt shows, the tokens of up or down followed by
// Enter must give the next or the previous count.
TEST(PanelSummary, PlayerCountPadStepsTheCount)
{
    // Every value the prompt can show, 0 to 10, is tried with both buttons. The expected count is
    // 1 from 0, and otherwise wraps within 1..10: up from 10 gives 1 and down from 1 gives 10.
    for (int shown = 0; shown <= 10; ++shown) {
        for (const char* button : {"up", "down"}) {
            reset_game_state();
            game.screen = screen_player_count;
            game.screen_value = static_cast<int16_t>(shown);
            const std::string tokens = pad_tokens(panel(), button);
            const int up = std::strcmp(button, "up") == 0;
            const int expected = shown == 0 ? 1 : up ? shown % 10 + 1 : shown == 1 ? 10 : shown - 1;

            // The shown value is typed first so the prompt really holds it: 10 as the two keys "1
            // 0", and 0 as no key at all.
            std::string script = shown == 10 ? "1 0 " : shown ? std::to_string(shown) + " " : "";
            script += tokens + " Enter";
            test_host_reset();
            ASSERT_TRUE(test_host_load_script(script.c_str())) << test_host_error();
            video_init();
            EXPECT_EQ(enter_player_count(), expected) << button << " from " << shown << ": " << tokens;
            EXPECT_EQ(game.screen, screen_player_count);
        }
    }
    // With nothing entered, the a button types 1; once a count is shown, it confirms with Enter.
    reset_game_state();
    game.screen = screen_player_count;
    EXPECT_EQ(pad_tokens(panel(), "a"), "1");
    game.screen_value = 3;
    EXPECT_EQ(pad_tokens(panel(), "a"), "Enter");
}

TEST(PanelSummary, ScoreAgainstParAndTitle)
{
    // to_par is the sum of strokes minus the sum of par over the finished holes, plus the current
    // hole once it is holed. With strokes 5, 5, 1 and pars 4, 5, 3, two holes give 10 - 9 = +1,
    // and holing the third gives 11 - 12 = -1. In the restored case the holes 17, 18 and 1 are
    // counted back from tessary.2: 11 - 12 = -1.
    const struct Case {
        const char* what;
        int start, current; // the round's first hole, the index being played
        int holed;          // the current hole finished
        int numbers;        // holes as they were loaded (0: a restored game)
        std::initializer_list<int> pars;
        const char* to_par;
        const char* title;
    } cases[] = {
        {"first tee", 1, 0, 0, 1, {4, 5, 3}, "0", "golvantrix \xE2\x80\x94 hole 1 \xC2\xB7 par 4 \xC2\xB7 alice E"},
        {"two holes done", 1, 2, 0, 1, {4, 5, 3}, "1", "golvantrix \xE2\x80\x94 hole 3 \xC2\xB7 par 3 \xC2\xB7 alice +1"},
        {"the hole just holed counts", 1, 2, 1, 1, {4, 5, 3}, "-1",
         "golvantrix \xE2\x80\x94 hole 3 \xC2\xB7 par 3 \xC2\xB7 alice -1"},
        {"restored: counted back over 18 to 1", 17, 3, 0, 0, {4, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4},
         "-1", "golvantrix \xE2\x80\x94 hole 2 \xC2\xB7 par 5 \xC2\xB7 alice -1"},
        {"no card", 1, 2, 0, 1, {}, "null", "golvantrix \xE2\x80\x94 hole 3 \xC2\xB7 alice"},
        {"a hole off the card", 1, 2, 0, 1, {4}, "null", "golvantrix \xE2\x80\x94 hole 3 \xC2\xB7 alice"},
    };
    for (const Case& c : cases) {
        round_at(c.start, c.current);
        // Strokes are set up to and including the current hole, but the total adds only the holes
        // before it.
        const int16_t strokes[4] = {5, 5, 1, 4};
        for (int i = 0; i <= c.current; ++i)
            game.players[0].strokes[i] = strokes[i];
        for (int i = 0; i < c.current; ++i) {
            game.players[0].total = static_cast<int16_t>(game.players[0].total + strokes[i]);
            // hole_numbers is filled only for a freshly loaded round; a restored game leaves it
            // zero, which forces the count back from the hole name.
            if (c.numbers)
                game.hole_numbers[i] = static_cast<int8_t>((c.start - 1 + i) % 18 + 1);
        }
        game.players[0].holed = static_cast<uint8_t>(c.holed);
        set_card(c.pars);
        const std::string json = panel();
        // to_par must be the last field of its object, and it is null when there is no card or the
        // hole has no par on it.
        EXPECT_NE(json.find(std::string("\"to_par\": ") + c.to_par + "}"), std::string::npos) << c.what << json;
        EXPECT_EQ(title(), c.title) << c.what;
        EXPECT_NE(json.find(std::string("\"title\": \"") + c.title + "\""), std::string::npos) << c.what;
    }
    set_card({});
}

TEST(PanelSummary, OutsideARoundAndWhileBusy)
{
    round_at(1, 0);
    set_card({4});
    std::string json = panel();
    // The yards of 400 come from set_card's 100 times par.
    EXPECT_NE(json.find("\"hole\": {\"number\": 1, \"name\": \"hole 1\", \"par\": 4, \"yards\": 400}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"turn_player\": 0"), std::string::npos);

    // The board closes the round; an animation takes no key.
    game.screen = screen_board;
    json = panel();
    EXPECT_NE(json.find("\"hole\": null, \"turn_player\": -1"), std::string::npos) << json;
    EXPECT_EQ(title(), "golvantrix");
    game.screen = screen_turn;
    test_host_reset();
    wait_retrace();
    json = panel();
    // The busy state must open the JSON, with no keys and an empty pad.
    EXPECT_EQ(json.find("{\"screen\": \"busy\", \"keys\": [], \"text\": false, \"pad\": {}"), 0u) << json;

    // A name from a damaged settings file stays valid JSON and a plain title.
    std::memcpy(game.players[0].name, "a\"\\\x01", 5);
    EXPECT_NE(panel().find("\"name\": \"a\\\"\\\\\\u0001\""), std::string::npos) << panel();
    EXPECT_EQ(title(), "golvantrix \xE2\x80\x94 hole 1 \xC2\xB7 par 4 \xC2\xB7 a??? E");
    set_card({});

    // Too small a buffer gives nothing rather than half an object.
    char small[64];
    // A buffer that cannot hold the whole object gets a zero length and an empty string.
    EXPECT_EQ(game_panel_json(small, sizeof small), 0u);
    EXPECT_EQ(small[0], 0);
}
