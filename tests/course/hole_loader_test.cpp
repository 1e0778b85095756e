/*
 * Tests the hole-file loader, which parses scrambled hole text into the global hole store and game
 * state. Every failure is recorded in hole_load_status as a fault and a line number, and is
 * signalled by setting game.game_over. A local helper scrambles plain text the way hole files are
 * written, so fixtures can be written as plain keyword lines: b for the tee, h for the pin, t for
 * trees, and p, u and e for polygon corners. Later tests load holes from disk: the course folder
 * against the game directory, then the search order across the game directory and added data
 * folders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "course/course_search.h"
#include "course/hole_loader.h"
#include "course/scramble.h"
#include "display/video.h"
#include "platform/files.h"
#include "support/support.h"

namespace {

// Scrambles plain hole text the way hole files are written.
std::string scramble(const std::string& plain)
{
    std::string out;
    int16_t position = scramble_start;
    for (char c : plain) {
        // Line ends pass through unscrambled and do not advance the position, so the cycle runs on
        // across lines.
        if (c == '\n') {
            out += c;
            continue;
        }
        // The position advances before each character is encoded, so the first character uses the
        // step after scramble_start.
        position = scramble_next_position(position);
        int code = scramble_encode(c, position);
        // A negative code means the character has no encoding. The test fails, but the byte is
        // still appended.
        EXPECT_GE(code, 0) << "fixture holds a character hole files cannot: " << c;
        out += static_cast<char>(code);
    }
    return out;
}

// Scrambles the fixture and parses it in memory, returning parse_hole's 1 on success or 0 on
// failure.
int parse_plain(const std::string& plain)
{
    std::string s = scramble(plain);
    return parse_hole(s.data(), s.size());
}

class HoleLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_game_state();
        video_init();
    }
};

const char* tee_pin = "b 0 0\nh 100 2000\n";

} // namespace

TEST_F(HoleLoader, ScrambledFilesArePrintableAndDecodeBack)
{
    // Every character at every position of the cycle encodes to a printable
    // code without space and decodes to itself.
    int16_t position = scramble_start;
    // Three times scramble_upper steps is enough to wrap from scramble_upper back to
    // scramble_restart at least once.
    for (int step = 0; step < 3 * scramble_upper; ++step) {
        position = scramble_next_position(position);
        ASSERT_GE(position, scramble_start < scramble_restart ? scramble_start : scramble_restart);
        ASSERT_LE(position, scramble_upper);
        for (int k = 0; k < scramble_table_size; ++k) {
            int code = scramble_encode(scramble_table[k], position);
            ASSERT_GE(code, 33);
            ASSERT_LE(code, 126);
            game.game_over = 0;
            // descramble_char advances hole.scramble_position before decoding, so the position is
            // set one step behind the one that encoded the byte. At scramble_restart the step
            // before is scramble_upper, where the cycle wraps.
            hole.scramble_position = static_cast<int16_t>(position - 1);
            if (position == scramble_restart)
                hole.scramble_position = scramble_upper;
            ASSERT_EQ(descramble_char(static_cast<char>(code)), scramble_table[k]);
            ASSERT_EQ(hole.scramble_position, position);
            ASSERT_EQ(game.game_over, 0);
        }
    }
}

TEST_F(HoleLoader, FourCornerPolygonFillsSlotsZeroToFour)
{
    // The first p line gives two corners and the value 15, the second p adds one corner and e adds
    // the last. Slot 0 then holds the count 4 and the value 15, and slots 1 to 4 hold the corners.
    ASSERT_EQ(parse_plain("p 0 0 100 0 15\np 100 50\ne 0 50\nb 10 10\nh 20 20\n"), 1);
    EXPECT_EQ(hole.slot_count, 5);
    EXPECT_EQ(hole.polygon_count, 1);
    EXPECT_EQ(hole.polygon_slots[0].a, 4);
    EXPECT_EQ(hole.polygon_slots[0].b, 15);
    const int16_t want[4][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hole.polygon_slots[1 + i].a, want[i][0]) << i;
        EXPECT_EQ(hole.polygon_slots[1 + i].b, want[i][1]) << i;
    }
    EXPECT_EQ(hole_polygon_header(0), 0);
}

TEST_F(HoleLoader, ClockwiseCornersAreStoredReversed)
{
    struct Case {
        const char* polygon;
        int16_t first[3][2];
    } cases[] = {
        // counter-clockwise (positive cross product): kept
        {"p 0 0 10 0 2\ne 0 10\n", {{0, 0}, {10, 0}, {0, 10}}},
        // clockwise: last corner first
        {"p 0 0 0 10 2\ne 10 0\n", {{10, 0}, {0, 10}, {0, 0}}},
        // steep first edge, clockwise
        {"u 0 0 3 40 2\np 40 30\ne 30 -5\n", {{30, -5}, {40, 30}, {3, 40}}},
        // shallow first edge running left, counter-clockwise
        {"p 50 5 0 0 2\ne 0 -40\n", {{50, 5}, {0, 0}, {0, -40}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse_plain(std::string(tee_pin) + c.polygon), 1) << c.polygon;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(hole.polygon_slots[1 + i].a, c.first[i][0]) << c.polygon << " corner " << i;
            EXPECT_EQ(hole.polygon_slots[1 + i].b, c.first[i][1]) << c.polygon << " corner " << i;
        }
        const PolygonSlot* s = hole.polygon_slots + 1;
        // Whatever order the file gives, the first three stored corners must give a positive cross
        // product. For the second case, stored as (10,0),(0,10),(0,0): (-10)(0) - (10)(-10) = 100.
        long cross = long(s[1].a - s[0].a) * (s[2].b - s[0].b) - long(s[1].b - s[0].b) * (s[2].a - s[0].a);
        EXPECT_GT(cross, 0) << c.polygon;
    }
}

TEST_F(HoleLoader, BadFiles)
{
    struct Case {
        std::string plain;
        int16_t fault;
        int32_t line;
    } cases[] = {
        // third corner on the line through the first two, after truncation
        {std::string(tee_pin) + "p 0 0 30 10 2\ne 60 20\n", hole_fault_collinear, 4},
        {std::string(tee_pin) + "p 0 0 30 10 2\ne 61 20\n", hole_fault_collinear, 4},
        {std::string(tee_pin) + "p 0 0 0 0 2\ne 5 5\n", hole_fault_same_corners, 3},
        {std::string(tee_pin) + "p 0 0 10 0 2\nh 5 5\ne 0 10\n", hole_fault_in_polygon, 4},
        {std::string(tee_pin) + "e 0 10\n", hole_fault_no_polygon, 3},
        {std::string(tee_pin) + "p 0 0 10 0\n", hole_fault_numbers, 3},
        {std::string(tee_pin) + "p 0 0 10 0 2\np 5\n", hole_fault_numbers, 4},
        {std::string(tee_pin) + "t 5\n", hole_fault_numbers, 3},
        {std::string(tee_pin) + "t 5 40000\n", hole_fault_numbers, 3},
        {std::string("b 0 0\n\nh 1 1\n"), hole_fault_kind, 2},
        {std::string(" b 0 0\nh 1 1\n"), hole_fault_kind, 1},
        {std::string("3 0 0\n"), hole_fault_kind, 1},
        {std::string("b 0\nh 1 1\n"), hole_fault_no_tee, 0},
        {std::string("b 0 0\nh 1 1 -\nh 4\n"), hole_fault_none, 0},
        {std::string("b 0 0\n"), hole_fault_no_pin, 0},
        {std::string(""), hole_fault_no_tee, 0},
        {std::string(tee_pin) + "t 1 " + std::string(80, '2') + "\n", hole_fault_long_line, 3},
    };
    for (const Case& c : cases) {
        int ok = parse_plain(c.plain);
        EXPECT_EQ(ok, c.fault == hole_fault_none ? 1 : 0) << c.plain;
        // Any fault sets game_over; a successful parse leaves it at 0.
        EXPECT_EQ(game.game_over, ok ? 0 : 1) << c.plain;
        EXPECT_EQ(hole_load_status.fault, c.fault) << c.plain << hole_fault_text(hole_load_status.fault);
        EXPECT_EQ(hole_load_status.line, c.line) << c.plain;
    }
}

TEST_F(HoleLoader, LineOfSeventyNineCharactersLoadsAndLongerFails)
{
    // The 74 spaces after "t 1 2" make a 79-character line, the longest accepted. One more space
    // fails.
    std::string pad79 = "t 1 2" + std::string(74, ' ');
    ASSERT_EQ(pad79.size(), 79u);
    EXPECT_EQ(parse_plain(std::string(tee_pin) + pad79 + "\n"), 1);
    EXPECT_EQ(parse_plain(std::string(tee_pin) + pad79 + " \n"), 0);
    EXPECT_EQ(hole_load_status.fault, hole_fault_long_line);
    // A DOS line end still reads, and so does a last line without its line
    // end; the position runs on across line ends.
    std::string both = scramble("b 1 2\nh 3 4");
    // The '\r' is inserted after scrambling, so it is a raw byte like the '\n' and not an encoded
    // one.
    both.insert(both.find('\n'), "\r");
    EXPECT_EQ(parse_hole(both.data(), both.size()), 1);
    EXPECT_EQ(hole.pin.x, 3);
    EXPECT_EQ(hole.pin.y, 4);
}

TEST_F(HoleLoader, UndecodableCharacterFailsOnItsLine)
{
    std::string s = scramble("b 0 0\nh 1 1\nt 5 5\n");
    s[s.size() - 3] = '~';
    EXPECT_EQ(parse_hole(s.data(), s.size()), 0);
    EXPECT_EQ(hole_load_status.fault, hole_fault_undecodable);
    EXPECT_EQ(hole_load_status.line, 3);
    EXPECT_EQ(hole.tree_count, 0);
}

TEST_F(HoleLoader, TwoThousandAndFirstTreeIsSkipped)
{
    std::string plain(tee_pin);
    // Tree i sits at (i, 7), so the last kept tree has x = max_trees - 1.
    for (int i = 0; i < max_trees; ++i)
        plain += "t " + std::to_string(i) + " 7\n";
    plain += "t 9000 -9000\nt\n"; // past the limit: not even read
    ASSERT_EQ(parse_plain(plain), 1);
    EXPECT_EQ(hole.tree_count, max_trees);
    EXPECT_EQ(hole.trees[max_trees - 1].x, max_trees - 1);
    EXPECT_EQ(hole.bounds.max_x, max_trees - 1);
    // min_y of 0 comes from the tee at the origin, which shows the skipped tree at -9000 never
    // reached the bounds.
    EXPECT_EQ(hole.bounds.min_y, 0);
}

TEST_F(HoleLoader, LaterTeeReplacesEarlierAndLoadSetsTheGame)
{
    // With player_count 2, only players 0 and 1 have this hole's strokes cleared; player 2's count
    // is left alone.
    game.player_count = 2;
    game.current_hole = 3;
    game.players[0].strokes[3] = 4;
    game.players[1].strokes[3] = 5;
    game.players[2].strokes[3] = 6;
    game.green_view = 1;
    // The later "b 5 6" replaces the tee, and "b 7", with one number, is ignored. The ball starts
    // at the tee and the aim is set to the pin.
    ASSERT_EQ(parse_plain("b 1 2\nh 30 40\nb 5 6\nb 7\n"), 1);
    EXPECT_EQ(game.ball.x, 5);
    EXPECT_EQ(game.ball.y, 6);
    EXPECT_EQ(game.aim.x, 30);
    EXPECT_EQ(game.aim.y, 40);
    EXPECT_EQ(game.players[0].strokes[3], 0);
    EXPECT_EQ(game.players[1].strokes[3], 0);
    EXPECT_EQ(game.players[2].strokes[3], 6);
    EXPECT_EQ(game.green_view, 0);
}

TEST_F(HoleLoader, UnclosedPolygonIsLeftOutButWidensBounds)
{
    // The second polygon has no e line, so it is not stored. Its corners (0,0), (50,-70) and
    // (90,300) still set max_x, min_y and max_y, while min_x -5 comes from the first polygon.
    ASSERT_EQ(parse_plain("b 0 0\nh 10 10\np -5 0 20 0 2\ne 20 20\np 0 0 50 -70 1\np 90 300\n"), 1);
    EXPECT_EQ(hole.polygon_count, 1);
    EXPECT_EQ(hole.bounds.min_x, -5);
    EXPECT_EQ(hole.bounds.max_x, 90);
    EXPECT_EQ(hole.bounds.min_y, -70);
    EXPECT_EQ(hole.bounds.max_y, 300);
    EXPECT_EQ(hole.bounds_empty, 0);
}

TEST_F(HoleLoader, NumbersReadLikeScanf)
{
    // "3-4" is two numbers; "-0" is zero; a keyword may be longer than one
    // character; extra numbers are ignored.
    ASSERT_EQ(parse_plain("b3 3-4\nh -0 -32768\nt 32767 1 9 9\n"), 1);
    EXPECT_EQ(hole.tee.x, 3);
    EXPECT_EQ(hole.tee.y, -4);
    EXPECT_EQ(hole.pin.x, 0);
    EXPECT_EQ(hole.pin.y, -32768);
    EXPECT_EQ(hole.trees[0].x, 32767);
    // 32768 is outside the int16 range, so the file fails.
    EXPECT_EQ(parse_plain("b 1 1\nh 2 2\nt 32768 1\n"), 0);
}

TEST_F(HoleLoader, StoreIsNeverOverrun)
{
    // A polygon of 193 corners fits; the 194th corner makes the file bad.
    std::string big = "p 0 0 1 0 2\n";
    // Two corners from the first p line, 190 more, and the e line make 193 = max_polygon_corners.
    for (int i = 0; i < 190; ++i)
        big += "p " + std::to_string(2 + i) + " " + std::to_string(1 + i) + "\n";
    ASSERT_EQ(parse_plain(std::string(tee_pin) + big + "e -1 200\n"), 1);
    EXPECT_EQ(hole.polygon_slots[0].a, max_polygon_corners);
    EXPECT_EQ(parse_plain(std::string(tee_pin) + big + "p 300 300\ne -1 200\n"), 0);
    EXPECT_EQ(hole_load_status.fault, hole_fault_capacity);

    // Triangles take four slots each: 1000 of them fill the store exactly.
    std::string many(tee_pin);
    for (int i = 0; i < 1000; ++i)
        many += "p 0 0 10 0 " + std::to_string(i % 16) + "\ne 0 10\n";
    ASSERT_EQ(parse_plain(many), 1);
    EXPECT_EQ(hole.slot_count, max_polygon_slots);
    EXPECT_EQ(hole.polygon_count, 1000);
    // The 1001st triangle fails with a capacity fault, and slot_count stays at the limit, so
    // nothing was written past it.
    EXPECT_EQ(parse_plain(many + "p 0 0 10 0 1\ne 0 10\n"), 0);
    EXPECT_EQ(hole_load_status.fault, hole_fault_capacity);
    EXPECT_EQ(hole.slot_count, max_polygon_slots);
}

TEST_F(HoleLoader, LoadHoleLooksInTheCourseFolderThenTheGameDirectory)
{
    std::string dir = test_out_dir() + "/hole_loader_dir";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "/Tessary'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(files_set_game_dir(dir.c_str()), 1);
    std::string in_folder = scramble("b 1 1\nh 2 2\n");
    std::string in_top = scramble("b 3 3\nh 4 4\n");
    // At first only the copy in the game directory exists, so load_hole reads that one.
    ASSERT_EQ(file_write_all("tessary.4", in_top.data(), in_top.size()), 1);

    load_hole("tessary.4");
    EXPECT_EQ(game.game_over, 0);
    EXPECT_EQ(hole.tee.x, 3);

    // Once the Tessary folder holds the hole, its copy wins over the one beside it. The folder and
    // file names differ in case from the name asked for.
    ASSERT_EQ(file_write_all("Tessary\\TESSARY.4", in_folder.data(), in_folder.size()), 1);
    load_hole("tessary.4");
    EXPECT_EQ(game.game_over, 0);
    EXPECT_EQ(hole.tee.x, 1);

    game.ball.x = 77;
    // A hole that cannot be opened fails with the open fault and leaves the ball where it was.
    load_hole("tessary.5");
    EXPECT_EQ(game.game_over, 1);
    EXPECT_EQ(hole_load_status.fault, hole_fault_open);
    EXPECT_EQ(game.ball.x, 77);
    files_set_game_dir(".");
}

TEST_F(HoleLoader, ACourseComesWholeFromTheFirstFolderThatHoldsIt)
{
    // The player's game directory, then two read-only data folders. Each
    // hole's tee tells where it was read from.
    std::string root = test_out_dir() + "/hole_loader_search";
    std::string game_dir = root + "/game", first = root + "/first", second = root + "/second";
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + game_dir + "/Mine' '" + first + "/mine' '" + second +
                           "/mine'")
                              .c_str()),
              0);
    // Writes a scrambled hole whose tee x shows which copy was read.
    auto hole_at = [](const std::string& path, int tee_x) { write_file(path, scramble("b " + std::to_string(tee_x) + " 1\nh 2 2\n")); };
    hole_at(second + "/mine/mine.4", 20);
    hole_at(second + "/mine/mine.5", 21);
    ASSERT_EQ(files_set_game_dir(game_dir.c_str()), 1);
    files_clear_data_folders();
    ASSERT_EQ(files_add_data_folder(first.c_str()), 1);
    ASSERT_EQ(files_add_data_folder((second + "/").c_str()), 1);
    EXPECT_EQ(files_add_data_folder(second.c_str()), 0); // searched once
    EXPECT_EQ(files_add_data_folder("relative/folder"), 0);

    struct Step {
        const char* add;  // a hole file put in place before the step, relative to root
        int tee_x;        // its tee
        const char* load; // then loaded
        int expect_x;     // -1: the hole cannot be read
        int folder;       // the search folder that holds the course
    } steps[] = {
        {nullptr, 0, "mine.4", 20, 2},          // only the second folder has it
        {"first/MINE.9", 10, "mine.4", -1, 1},  // the first now holds the course: nothing is mixed
        {"first/mine/mine.4", 11, "mine.4", 11, 1},
        {"game/mine.5", 1, "MINE.5", 1, 0},     // the player's own wins, beside its folder too
        {nullptr, 0, "mine.4", -1, 0},
        {"game/Mine/mine.4", 2, "mine.4", 2, 0},
    };
    // Steps run in order and files build up, so each step sees every file added before it.
    // course_folder gives the index of the place holding the course: 0 for the game directory, 1
    // and 2 for the data folders.
    for (const Step& s : steps) {
        if (s.add)
            hole_at(root + "/" + s.add, s.tee_x);
        load_hole(s.load);
        EXPECT_EQ(course_folder("mine"), s.folder) << s.load << " after " << (s.add ? s.add : "-");
        if (s.expect_x < 0) {
            EXPECT_EQ(game.game_over, 1) << s.load;
            EXPECT_EQ(hole_load_status.fault, hole_fault_open);
        } else {
            EXPECT_EQ(game.game_over, 0) << s.load;
            EXPECT_EQ(hole.tee.x, s.expect_x) << s.load << " after " << (s.add ? s.add : "-");
        }
    }
    // An unknown course, and a name with a path in it, both give -1.
    EXPECT_EQ(course_folder("nosuch"), -1);
    EXPECT_EQ(course_folder("../game"), -1);

    char places[1024];
    EXPECT_EQ(std::string(course_search_places(places, sizeof places)),
              "'" + game_dir + "' (the game directory), '" + first + "', '" + second + "'");
    char small[24];
    // Given too small a buffer, course_search_places fills it and still ends with a terminator, so
    // the string is one shorter than the buffer.
    EXPECT_EQ(std::string(course_search_places(small, sizeof small)).size(), sizeof small - 1);
    // Clears the data folders and restores the game directory so later tests do not search these
    // places.
    files_clear_data_folders();
    files_set_game_dir(".");
}
