/*
 * Checks the per-player settings file (setup.zq) and the per-player setup screen. For the file it
 * covers reading, defaults, cleaning of names and numbers, writing back, two games writing at
 * once, and whether any parsed player survives a save, restore and score-file update. For the
 * screen it covers the name, speed, level and accept rows. Whole games run through run_new_game,
 * which scripts the key presses for new_game. Results are read back through players(), which
 * snapshots game.players into comparable Player values. The screen is checked pixel by pixel
 * through the fixture's shown helpers and the double-size glyph matcher below.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "records/game_record.h"
#include "records/leader_board.h"
#include "records/save_game.h"

#include "setup/new_game.h"
#include "setup/player_setup.h"
#include "setup/setup_fixture.h"

namespace {

// A value on an inactive row is matched by comparing shown pixels against this number.
constexpr uint8_t value_ink = 15; // colour 10 on an inactive row's magenta box

// The defaulted == lets EXPECT_EQ compare whole vectors of players, and the operator<< below lets
// gtest print them when they differ.
struct Player {
    std::string name;
    int setting;
    int colour;
    bool operator==(const Player&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Player& p)
{
    return out << "{" << p.name << " " << p.setting << " " << p.colour << "}";
}

std::vector<Player> players()
{
    std::vector<Player> list;
    for (int i = 0; i < game.player_count; ++i) {
        const PlayerRecord& p = game.players[i];
        // strnlen, capped at name_bytes, keeps the read inside the field even when a name fills it
        // with no terminating zero.
        list.push_back({std::string(p.name, strnlen(p.name, name_bytes)), p.setting, p.ball_colour});
    }
    return list;
}

// A whole set-up: the count, the first course, every player accepted as
// the settings file left them, the sound options as they are, palm trees.
void run_new_game(int count)
{
    // Ten is typed as "1 0", because a first 1 waits to see whether a 0 follows. Each player's "Up
    // Enter" moves from the name row to the last row and accepts there.
    std::string script = count == 10 ? "1 0 Enter Enter" : std::to_string(count) + " Enter Enter";
    for (int i = 0; i < count; ++i)
        script += " Up Enter";
    script += " Enter Enter Enter Enter 1";
    keys(script);
    new_game();
    expect_keys_used_up();
}

// The double-size glyph at (row, byte) of the shown page in colour ink.
int shown_large_glyph(int row, int byte, uint8_t ink)
{
    // Each glyph is drawn at double size: shown pixel (x, y) of the 16 × 16 cell maps to bit x / 2
    // of glyph row y / 2, and each glyph has eight rows in the table. The lowest-numbered glyph
    // whose set bits match exactly the pixels of colour ink is returned. If none matches, the
    // result is -1.
    for (int g = 0; g < glyph_count; ++g) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y)
            for (int x = 0; x < 16 && same; ++x) {
                bool set = (glyph_table.rows[8 * g + y / 2] & (0x80 >> (x / 2))) != 0;
                same = set == (shown(8 * byte + x, row + y) == ink);
            }
        if (same)
            return g;
    }
    return -1;
}

void setup_screen_for(const char* name, int16_t setting)
{
    fresh_setup();
    game.player_count = 1;
    // The name field is zeroed before the copy, so bytes left from an earlier name cannot appear
    // after the terminating zero.
    std::memset(game.players[0].name, 0, name_bytes);
    std::strcpy(game.players[0].name, name);
    game.players[0].setting = setting;
    // A nonzero total lets a test see that setup_player resets it to 0.
    game.players[0].total = 33;
    draw_setup_screen();
}

} // namespace

// From the cases: missing players default to "playerN", with the tenth named "player0", and take
// the colours 12, 13, 14, 4, 5, 7, 8, 9, 3, 12 in turn. Numbers keep only what their field holds.
// For example, colour 300 becomes 300 - 256 = 44. Setting 2147483647 keeps its low 16 bits 0xFFFF
// and reads as -1. Colour -2147483648 has its low byte 0.
TEST(SettingsFile, ReadDefaultsAndWrite)
{
    struct Case {
        const char* what;
        std::string file; // "-": no file
        int count;
        std::vector<Player> want;
    } cases[] = {
        {"two lines, four players",
         "ann 4 9\nbob 8 2\n",
         4,
         {{"ann", 4, 9}, {"bob", 8, 2}, {"player3", 0, 14}, {"player4", 0, 4}}},
        {"ten players, no file",
         "-",
         10,
         {{"player1", 0, 12},
          {"player2", 0, 13},
          {"player3", 0, 14},
          {"player4", 0, 4},
          {"player5", 0, 5},
          {"player6", 0, 7},
          {"player7", 0, 8},
          {"player8", 0, 9},
          {"player9", 0, 3},
          {"player0", 0, 12}}},
        {"a setting of 12 stays", "ann 12 9\n", 1, {{"ann", 12, 9}}},
        {"a name of 30 letters is cut to 8",
         "abcdefghijklmnopqrstuvwxyzabcd 3 5\nbob 1 2\n",
         2,
         {{"abcdefgh", 3, 5}, {"bob", 1, 2}}},
        {"an incomplete last line", "ann 4 9\nbob 8", 2, {{"ann", 4, 9}, {"player2", 0, 13}}},
        {"reading stops at an incomplete line",
         "ann 4 9\nbob 8\ncy 1 1\n",
         3,
         {{"ann", 4, 9}, {"player2", 0, 13}, {"player3", 0, 14}}},
        {"any white space separates", "  ann\t4\r\n9 bob\n1 2\n", 2, {{"ann", 4, 9}, {"bob", 1, 2}}},
        {"values are taken as they are", "ann -3 300\n", 1, {{"ann", -3, 44}}},
        {"a zero byte separates", std::string("\0ann 4 9\n", 9), 1, {{"ann", 4, 9}}},
        {"no number", "ann x 9\n", 1, {{"player1", 0, 12}}},
        // Names become what the setup screen could have typed.
        {"capitals", "ANN 0 12\n", 1, {{"ann", 0, 12}}},
        {"a hyphen", "anne-mar 4 9\n", 1, {{"annemar", 4, 9}}},
        {"eight kept of what is left", "anne-marie-louise 4 9\n", 1, {{"annemari", 4, 9}}},
        {"UTF-8", "j\xc3\xb6rg 1 2\n", 1, {{"jrg", 1, 2}}},
        {"control bytes", "a\x01\x1b[b\x7f 1 2\n", 1, {{"ab", 1, 2}}},
        {"a path", "../x 0 3\n", 1, {{"x", 0, 3}}},
        {"nothing left: the default name", "-.-/ 5 6\nbob 1 2\n", 2, {{"player1", 5, 6}, {"bob", 1, 2}}},
        // Numbers beyond an int make the line unreadable; within one they
        // are taken as a 16-bit word holds them.
        {"a setting beyond an int",
         "ann 99999999999 9\nbob 1 2\n",
         2,
         {{"player1", 0, 12}, {"player2", 0, 13}}},
        {"a colour beyond an int", "ann 1 2147483648\n", 1, {{"player1", 0, 12}}},
        {"the ends of an int", "ann 2147483647 -2147483648\n", 1, {{"ann", -1, 0}}},
    };
    for (const Case& c : cases) {
        fresh_setup();
        fresh_game_dir("setup/settings");
        // A file text of "-" means no settings file is written, so every player takes the
        // defaults.
        if (c.file != "-")
            put_game_file("setup.zq", c.file);
        run_new_game(c.count);
        EXPECT_EQ(players(), c.want) << c.what;
        std::string written;
        // The file is expected to be rewritten with exactly the players in use, defaults included.
        // For example, the first case writes "ann 4 9\nbob 8 2\nplayer3 0 14\nplayer4 0 4\n".
        for (const Player& p : c.want)
            written += p.name + " " + std::to_string(p.setting) + " " + std::to_string(p.colour) + "\n";
        EXPECT_EQ(game_file_text("setup.zq"), written) << c.what;
    }
    files_set_game_dir(".");
}

// Whatever a settings line holds, the player it gives can be saved, restored
// and ranked into the score file under the name the game shows.
TEST(SettingsFile, AnyLineGivesAPlayerThatCanBeSavedAndRanked)
{
    std::vector<std::string> lines = {
        "ANN 0 12", "anne-mar 4 9", "j\xc3\xb6rg 1 2", "a\x01b\x7f 1 2", "../x 0 3", "--- 5 6",
        "ann -32768 65535", "ann 40000 -1", "\xff\xfe 8 15",
    };
    // And lines of random bytes, the same every run.
    uint32_t r = 12345;
    // Uses a fixed linear congruential generator started at 12345, so the 150 lines are the same
    // on every run. Each line is 12 random bytes, then a setting in -35000..34999 and a colour in
    // 0..998.
    for (int n = 0; n < 150; ++n) {
        std::string line;
        for (int k = 0; k < 12; ++k) {
            r = r * 1103515245u + 12345u;
            line += static_cast<char>((r >> 16) & 0xFF);
        }
        lines.push_back(line + " " + std::to_string(static_cast<int>(r % 70000) - 35000) + " " +
                        std::to_string(static_cast<int>(r % 999)));
    }
    fresh_setup();
    fresh_game_dir("setup/round_trip");
    for (const std::string& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        reset_game_state();
        test_host_reset();
        game.player_count = 1;
        // A line that parse_setup_text does not accept as one player is skipped, because the
        // defaults are covered elsewhere.
        if (parse_setup_text(line.data(), line.size()) != 1)
            continue; // a line that is not read leaves the defaults
        const PlayerRecord player = game.players[0];
        // A hole name and a hole number give save_game a game in progress to store.
        std::strcpy(game.current_hole_name, "tessary.9");
        game.current_hole = 5;
        ASSERT_TRUE(save_game("game1"));
        reset_game_state();
        ASSERT_TRUE(restore_game("game1"));
        EXPECT_STREQ(game.players[0].name, player.name);
        EXPECT_EQ(game.players[0].setting, player.setting);
        EXPECT_EQ(game.players[0].ball_colour, player.ball_colour);

        // Marking every hole played with 4 strokes makes a finished round for update_score_file to
        // rank.
        game.current_hole = holes_per_game;
        for (int h = 0; h < holes_per_game; ++h)
            game.players[0].strokes[h] = 4;
        game.players[0].total = 72;
        // Removing the old score file makes the parsed player the only record, so t.count must be
        // 1.
        std::remove((std::string(files_game_dir()) + "/score.zq").c_str());
        GameRecordFile board;
        ScoreUpdate result;
        ASSERT_TRUE(update_score_file("score.zq", &board, &result));
        GameRecordFile t;
        ASSERT_TRUE(load_game_records("score.zq", &t));
        ASSERT_EQ(t.count, 1);
        EXPECT_STREQ(t.records[0].name, player.name);
    }
    files_set_game_dir(".");
}

// Two games in one folder write their settings together, many times over:
// a one-player game keeps the later lines as the three-player game left them.
TEST(SettingsFile, AGameWithFewerPlayersKeepsTheLaterLines)
{
    fresh_setup();
    fresh_game_dir("setup/settings_race");
    for (int pair = 0; pair < 30; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        put_game_file("setup.zq", "old1 0 1\nold2 0 2\nold3 0 3\n");
        run_two_games_at_once([pair](int k) {
            // Game 0 writes one player and game 1 writes three, both over the same three-line
            // file.
            game.player_count = static_cast<int16_t>(k == 0 ? 1 : 3);
            const char* names[2][3] = {{"one0"}, {"three0", "three1", "three2"}};
            for (int i = 0; i < game.player_count; ++i) {
                std::snprintf(game.players[i].name, name_bytes, "%s", names[k][i]);
                // The setting changes with pair, so a file left over from an earlier round cannot
                // pass as this round's.
                game.players[i].setting = static_cast<int16_t>(pair % 9);
                game.players[i].ball_colour = static_cast<uint8_t>(i);
            }
            return write_setup_file() != 0;
        });
        const std::string text = game_file_text("setup.zq");
        const std::string later = std::to_string(pair % 9);
        const std::string tail = "three1 " + later + " 1\nthree2 " + later + " 2\n";
        // Whichever game's first line ends up first, lines two and three must be those of the
        // three-player game. For example, pair 10 expects "three1 1 1\nthree2 1 2\n".
        EXPECT_EQ(text.substr(text.find('\n') + 1), tail) << text;
    }
    files_set_game_dir(".");
}

TEST(SettingsFile, EightLettersFillTheField)
{
    fresh_setup();
    game.player_count = 1;
    // Filling the field with 'q' makes any byte the parser fails to write show up in the memcmp.
    std::memset(game.players[0].name, 'q', name_bytes);
    const char text[] = "abcdefgh 1 2\n";
    // The length passed leaves out the literal's terminating zero, so the parser sees only the 13
    // bytes of the line.
    EXPECT_EQ(parse_setup_text(text, sizeof text - 1), 1);
    EXPECT_EQ(std::memcmp(game.players[0].name, "abcdefgh", name_bytes), 0);
}

TEST(SettingsFile, UnwritableFileIsPassedOver)
{
    fresh_setup();
    const std::string dir = fresh_game_dir("setup/unwritable");
    // A folder where the file should go.
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/setup.zq"));
    run_new_game(1);
    EXPECT_EQ(players(), (std::vector<Player>{{"player1", 0, 12}}));
    files_set_game_dir(".");
}

TEST(NewGame, FillsTheGameAndWritesTheFiles)
{
    fresh_setup();
    fresh_game_dir("setup/new_game");
    put_game_file("setup.zq", "ann 4 9\n");
    // These values are set away from their starting values, so the test can see new_game reset the
    // total and the hole number.
    game.players[0].total = 50;
    game.current_hole = 7;
    game.sound_flags = 0;
    // Two players; add course "dunes" and play it; the first player keeps
    // her name and makes her swing fast; the second is named "cy"; the tree
    // tone off; pine trees.
    put_game_file("dunes.3", "a hole file"); // found beside the courses too
    // The first player's "Space" on the speed row turns setting 4 (medium, medium) into 7 (fast,
    // medium), as in the first case of SpeedAndLevelRows. The second player, "cy", keeps player
    // 2's default setting 0 and colour 13.
    keys("2 Enter Down Enter d u n e s Enter Enter "
         "Enter Space Enter Enter Enter "
         "c y Enter Enter Enter Enter "
         "Space Enter Enter Enter Enter 2");
    new_game();
    expect_keys_used_up();
    EXPECT_EQ(game.player_count, 2);
    EXPECT_STREQ(game.current_hole_name, "dunes");
    EXPECT_EQ(players(), (std::vector<Player>{{"ann", 7, 9}, {"cy", 0, 13}}));
    EXPECT_EQ(game.players[0].total, 0);
    EXPECT_EQ(game.current_hole, 0);
    EXPECT_EQ(game.sound_flags, sound_strike_tone | sound_sunk_tune);
    EXPECT_EQ(game.tree_kind, 1);
    EXPECT_EQ(game_file_text("courses.zq"), "tessary\ndunes\n");
    EXPECT_EQ(game_file_text("setup.zq"), "ann 7 9\ncy 0 13\n");
    // The tree screen, shown on the other page once the set-up ends.
    EXPECT_EQ(page_state.show_start, page1_offset);
    EXPECT_EQ(page_pixel(0, 0, 0), 11);

    // The next game offers the course added in this one.
    fresh_setup();
    // The course list and ann's line now come from the files the first game wrote. "Down Enter"
    // picks "dunes", and "Up Enter" accepts ann as she was read.
    keys("1 Enter Down Enter Up Enter Enter Enter Enter Enter 1");
    new_game();
    expect_keys_used_up();
    EXPECT_STREQ(game.current_hole_name, "dunes");
    EXPECT_EQ(players(), (std::vector<Player>{{"ann", 7, 9}}));
    files_set_game_dir(".");
}

TEST(SetupScreen, FrameLabelsAndPlayerNumber)
{
    setup_screen_for("ann", 4);
    keys("Up Enter");
    setup_player(0);
    expect_keys_used_up();
    // setup_player resets the 33 left by setup_screen_for.
    EXPECT_EQ(game.players[0].total, 0);
    // Colour 9 at the corners and along the edges, with 0 just inside at (16, 20) and (623, 329),
    // marks a frame around the screen.
    EXPECT_EQ(shown(0, 0), 9);
    EXPECT_EQ(shown(639, 19), 9);
    EXPECT_EQ(shown(10, 200), 9);
    EXPECT_EQ(shown(630, 200), 9);
    EXPECT_EQ(shown(320, 340), 9);
    EXPECT_EQ(shown(16, 20), 0);
    EXPECT_EQ(shown(623, 329), 0);
    EXPECT_EQ(shown_text(100, 12, 15, 10), "enter your name");
    EXPECT_EQ(shown_text(230, 12, 32, 10), "accept these inputs and continue");
    EXPECT_EQ(shown_text(180, 67, 6, 10), "rating");
    // Player 0 is shown as number 1, drawn as large glyph 1 at byte 56. Glyph 3 at row 192 is the
    // rating for setting 4.
    EXPECT_EQ(shown_large_glyph(40, 56, 12), 1);
    // Every row inactive at the end: values in colour 10 on magenta boxes.
    EXPECT_EQ(shown_text(100, 50, 8, value_ink), "ann     ");
    EXPECT_EQ(shown_text(170, 50, 6, value_ink), "medium");
    EXPECT_EQ(shown_text(200, 50, 6, value_ink), "medium");
    EXPECT_EQ(shown_text(230, 50, 3, value_ink), "yes");
    // A box of colour 5 spans columns 384 to 479 and has ended by column 480.
    EXPECT_EQ(shown(8 * 48, 95), 5);
    EXPECT_EQ(shown(8 * 60 - 1, 112), 5);
    EXPECT_EQ(shown(8 * 60, 112), 0);
    EXPECT_EQ(shown_large_glyph(192, 69, 12), 3);

    // The tenth player's number takes two glyphs.
    keys("Up Enter");
    setup_player(9);
    EXPECT_EQ(shown_large_glyph(40, 56, 12), 1);
    // "10" is drawn as two double-size glyphs, each two bytes wide, so the 0 sits at byte 58.
    EXPECT_EQ(shown_large_glyph(40, 58, 12), 0);
    expect_keys_used_up();
}

// From the cases: the first letter typed replaces the kept name rather than adding to it. Capitals
// are lowered, a ninth letter is ignored, and "-" and Space are ignored. A name emptied with
// Backspace falls back to the old name.
TEST(SetupScreen, NameEditor)
{
    struct Case {
        const char* keys;
        const char* name;
    } cases[] = {
        {"Enter Enter Enter Enter", "bob"}, // Enter on the name row keeps it
        {"x y Enter Enter Enter Enter", "xy"},
        {"A n N Enter Enter Enter Enter", "ann"},
        {"a b c d e f g h i Enter Enter Enter Enter", "abcdefgh"},
        {"a b c d e f g h Enter Enter Enter Enter", "abcdefgh"},
        {"a b c d e f g h Backspace x Enter Enter Enter Enter", "abcdefgx"},
        {"x Backspace Enter Enter Enter Enter", "bob"},
        {"x y Backspace Backspace Backspace 7 Enter Enter Enter Enter", "7"},
        {"a - Space Up b Enter Enter Enter Enter", "ab"},
        {"Down Up Up Enter", "bob"},                             // Up from the name row reaches the last row
        {"Up Space Enter x Enter Enter Enter Space Enter", "x"}, // Enter on "no" goes back to the name
    };
    for (const Case& c : cases) {
        setup_screen_for("bob", 4);
        keys(c.keys);
        setup_player(0);
        EXPECT_STREQ(game.players[0].name, c.name) << c.keys;
        // The name row shows eight cells, so the expected text is the name padded with spaces and
        // then cut to 8.
        EXPECT_EQ(shown_text(100, 50, 8, value_ink), (std::string(c.name) + "        ").substr(0, 8))
            << c.keys;
        expect_keys_used_up();
    }
}

// The table reads as setting = 3 × speed + level, where speed counts 0 slow, 1 medium, 2 fast and
// level counts 0 low, 1 medium, 2 high. The rating is speed + level + 1. Space steps the value
// round and wraps, so 5 (medium, high) becomes 3 (medium, low). A setting outside 0..8 shows as
// fast and high with rating 5. Enter leaves that setting as it is, while a Space gives an in-range
// value.
TEST(SetupScreen, SpeedAndLevelRows)
{
    struct Case {
        int16_t setting;
        int16_t row;
        const char* keys;
        int16_t want;
        int16_t next_row;
        const char* speed;
        const char* level;
        int rating;
    } cases[] = {
        {4, 1, "Space Enter", 7, 2, "fast  ", "medium", 4},
        {4, 1, "Space Space Down", 1, 2, "slow  ", "medium", 2},
        {4, 1, "Space Space Space Up", 4, 0, "medium", "medium", 3},
        {5, 2, "Space Enter", 3, 3, "medium", "low   ", 2},
        {0, 2, "Space Space Down", 2, 3, "slow  ", "high  ", 3},
        {2, 2, "Space Up", 0, 1, "slow  ", "low   ", 1},
        {8, 1, "Space a Enter", 2, 2, "slow  ", "high  ", 3},
        {12, 1, "Enter", 12, 2, "fast  ", "high  ", 5},
        {12, 2, "Enter", 12, 3, "fast  ", "high  ", 5},
        {12, 1, "Space Enter", 2, 2, "slow  ", "high  ", 3},
        {12, 2, "Space Enter", 6, 3, "fast  ", "low   ", 3},
        {-5, 2, "Space Enter", 6, 3, "fast  ", "low   ", 3},
        {-5, 1, "Enter", -5, 2, "fast  ", "high  ", 5},
    };
    for (const Case& c : cases) {
        setup_screen_for("ann", c.setting);
        // Both rows are drawn inactive in colour 10 first, so reading with value_ink finds the row
        // that was not edited as well.
        mark_setup_row(1, 0);
        draw_meter_speed(c.setting, 10);
        mark_setup_row(2, 0);
        draw_hook_level(c.setting, 10);
        keys(c.keys);
        int16_t row = c.row;
        // The row is passed by pointer. Enter and Down set it to the next row, and Up sets it to
        // the one before.
        if (c.row == 1)
            choose_meter_speed(0, &row);
        else
            choose_hook_level(0, &row);
        std::string what = std::to_string(c.setting) + " row " + std::to_string(c.row) + ": " + c.keys;
        EXPECT_EQ(game.players[0].setting, c.want) << what;
        EXPECT_EQ(row, c.next_row) << what;
        EXPECT_EQ(shown_text(170, 50, 6, value_ink), c.speed) << what;
        EXPECT_EQ(shown_text(200, 50, 6, value_ink), c.level) << what;
        EXPECT_EQ(shown_large_glyph(192, 69, 12), c.rating) << what;
        expect_keys_used_up();
    }
}

// From the cases: only Enter on "yes" returns 1, and Space toggles the answer. Enter on "no"
// returns 0 and sends the cursor back to the name row. Up moves to row 2, and Down wraps from row
// 3 to row 0. Other keys, such as "x", are ignored.
TEST(SetupScreen, AcceptRow)
{
    struct Case {
        int16_t answer;
        const char* keys;
        int result;
        int16_t answer_after;
        int16_t next_row;
        const char* shown;
    } cases[] = {
        {1, "Enter", 1, 1, 0, "yes"}, {1, "Space Enter", 0, 0, 0, "no "},
        {0, "Enter", 0, 0, 0, "no "}, {1, "Space Space Enter", 1, 1, 0, "yes"},
        {0, "Up", 0, 0, 2, "no "},    {1, "x Down", 0, 1, 0, "yes"},
    };
    for (const Case& c : cases) {
        setup_screen_for("ann", 0);
        keys(c.keys);
        int16_t answer = c.answer;
        int16_t row = 3;
        EXPECT_EQ(confirm_inputs(&answer, &row), c.result) << c.keys;
        EXPECT_EQ(answer, c.answer_after) << c.keys;
        EXPECT_EQ(row, c.next_row) << c.keys;
        EXPECT_EQ(shown_text(230, 50, 3, value_ink), c.shown) << c.keys;
        expect_keys_used_up();
    }
}
