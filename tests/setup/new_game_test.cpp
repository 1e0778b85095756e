/*
 * Drives the player-count prompt, the course picker and the course-list file through scripted key
 * presses and checks what they return and what they leave on the shown page. Each case starts from
 * fresh_setup, queues keys with keys(), calls the routine under test, and finishes with
 * expect_keys_used_up, so a routine that reads too few or too many keys fails. Tests that touch
 * files get their own folder from fresh_game_dir and set the folder back to "." at the end.
 * steps_between measures how far the shared random register moved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "setup/course_edit.h"
#include "setup/new_game.h"
#include "setup/setup_fixture.h"

namespace {

// shown_text and shown_glyph compare shown pixels against this value to tell ink from background.
constexpr uint8_t digit_ink = 15; // colour 11 on the red box

// The name is read through strnlen, capped at course_name_bytes, so a name that fills its whole
// field without a terminating zero still comes out whole.
std::vector<std::string> names_of(const CourseList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count; ++i)
        names.emplace_back(list.names[i], strnlen(list.names[i], course_name_bytes));
    return names;
}

// Each name goes in through course_list_add, and the add is expected to succeed. A refused name is
// reported but does not stop the test, and the list is still returned without it.
CourseList list_of(std::initializer_list<const char*> names)
{
    CourseList list = {};
    for (const char* n : names)
        EXPECT_EQ(course_list_add(&list, n), 1) << n;
    return list;
}

// How many steps of the generator lead from one state to another.
int steps_between(uint16_t from, uint16_t to)
{
    // Gives 0 when the states are already equal. It gives -1 when `to` is not reached within 40000
    // steps, for example when it is not on the path that starts at `from`.
    for (int n = 0; n < 40000; ++n) {
        if (from == to)
            return n;
        from = lfsr15_next(from);
    }
    return -1;
}

} // namespace

// Each case checks the returned count and also the two digit cells, so a count that comes out
// right but is left badly drawn still fails.
TEST(PlayerCount, KeySequences)
{
    struct Case {
        const char* keys;
        int16_t count;
        const char* cells; // bytes 45 and 46 of row 15 afterwards
    } cases[] = {
        {"1 Enter", 1, "1 "},
        {"1 0 Enter", 10, "10"},
        {"1 0 5 2 Enter", 2, "2 "}, // 5 blanks both digits, then a new first digit
        {"3 Backspace 4 Enter", 4, "4 "},
        {"0 a Enter 7 Enter", 7, "7 "}, // a first 0, letter or Enter is ignored
        {"9 0 6 Enter", 6, "6 "},       // 0 after any digit but 1 is another key
        {"1 1 5 Enter", 5, "5 "},
        {"1 0 Backspace 3 Enter", 3, "3 "},
        {"2 Up 1 0 Enter", 10, "10"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh screen, so digits drawn by the previous case cannot be read back
        // as this case's cells.
        fresh_setup();
        keys(c.keys);
        EXPECT_EQ(enter_player_count(), c.count) << c.keys;
        EXPECT_EQ(shown_text(15, 45, 2, digit_ink), c.cells) << c.keys;
        expect_keys_used_up();
    }
    // These read what the last case left: the prompt's wording, then a box of colour 4 whose last
    // pixel column is 519 and which has ended by column 520, which is 8 * 65.
    EXPECT_EQ(shown_text(15, 17, 27, digit_ink), "enter the number of players");
    EXPECT_EQ(shown(8 * 15, 10), 4);
    EXPECT_EQ(shown(8 * 65 - 1, 37), 4);
    EXPECT_EQ(shown(8 * 65, 37), 0);
}

TEST(PlayerCount, KeysTypedBeforeThePromptAreDropped)
{
    fresh_setup();
    keys("wait 2 2 Enter");
    // The '5' and the Enter (code 13) are queued before enter_player_count runs. If they were
    // taken, the count would be 5 rather than the scripted 2.
    test_host_type_key('5'); // already in the buffer when the prompt appears
    test_host_type_key(13);
    EXPECT_EQ(enter_player_count(), 2);
    expect_keys_used_up();
}

TEST(PlayerCount, WaitingStepsTheGenerator)
{
    // Every empty poll while the prompt waits steps the generator once, so
    // a longer wait gives other random values.
    fresh_setup();
    keys("wait 3 1 Enter");
    enter_player_count();
    // Counts steps from random_seed, the state fresh_setup is expected to leave in the register.
    int waited = steps_between(random_seed, game.random_state);
    fresh_setup();
    keys("1 Enter");
    enter_player_count();
    int quick = steps_between(random_seed, game.random_state);
    // A wait of 3 is expected to give at least 3 * 64 empty polls, and so at least that many extra
    // steps. The margin of 4 allows for the quick run also taking a few steps.
    EXPECT_GE(waited, 3 * 64);
    EXPECT_GT(quick, 0);
    EXPECT_GE(waited - quick, 3 * 64 - 4);
}

TEST(CourseList, CursorAddAndRemove)
{
    struct Case {
        const char* what;
        std::vector<const char*> start;
        const char* keys;
        int16_t chosen;
        std::vector<std::string> left;
    } cases[] = {
        {"first course", {"tessary"}, "Enter", 0, {"tessary"}},
        {"up from the course reaches remove, down from remove the course",
         {"tessary"},
         "Up Down Enter",
         0,
         {"tessary"}},
        {"cycle down through add course and remove",
         {"tessary", "dunes"},
         "Down Down Down Down Down Enter",
         1,
         {"tessary", "dunes"}},
        {"up cycles the other way", {"tessary", "dunes"}, "Up Up Up Enter", 1, {"tessary", "dunes"}},
        {"other keys do nothing",
         {"tessary", "dunes"},
         "Right a 1 Space Down Enter",
         1,
         {"tessary", "dunes"}},
        {"add a course: the cursor is on it",
         {"tessary"},
         "Down Enter L i n k s 2 Enter Enter",
         1,
         {"tessary", "links2"}},
        {"add with nothing typed", {"tessary"}, "Down Enter Enter Up Enter", 0, {"tessary"}},
        {"add a course without hole files", {"tessary"}, "Down Enter n o n e Enter Up Enter", 0, {"tessary"}},
        {"add a name already listed", {"tessary"}, "Down Enter t e s s a r y Enter Up Enter", 0, {"tessary"}},
        {"a fifth course is refused",
         {"a", "b", "c", "d"},
         "Up Up Enter x Enter Down Down Enter",
         0,
         {"a", "b", "c", "d"}},
        {"remove the course picked after remove",
         {"a", "b", "c"},
         "Up Enter Up Up Enter Up Enter",
         1,
         {"a", "b"}},
        {"remove down to one; remove is refused then",
         {"a", "b", "c"},
         "Up Enter Up Up Enter Down Enter Up Up Enter Down Enter Down Enter",
         0,
         {"a"}},
        {"enter on remove again changes the mind", {"a", "b"}, "Up Enter Enter Down Enter", 0, {"a", "b"}},
        {"enter on add course ends removing too",
         {"a", "b"},
         "Up Enter Up Enter Down Down Enter",
         0,
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        fresh_setup();
        // Each case gets an empty folder holding only links2/links2.18. This is why "links2" can
        // be added while "none" is refused.
        fresh_game_dir("setup/course_cursor");
        put_game_file("links2/links2.18", "a hole file");
        CourseList list = {};
        for (const char* n : c.start)
            ASSERT_EQ(course_list_add(&list, n), 1);
        keys(c.keys);
        // The returned value is the index of the entry chosen. The list itself is changed in place
        // by any adds and removes.
        EXPECT_EQ(select_course(&list), c.chosen) << c.what;
        EXPECT_EQ(names_of(list), c.left) << c.what;
        expect_keys_used_up();
    }
}

// A course with no hole file the game can find is refused where it was
// typed, at once, with a short message; the list stays as it was.
TEST(CourseList, AddingACourseWithoutHolesIsRefusedAtOnce)
{
    fresh_setup();
    const std::string dir = fresh_game_dir("setup/course_no_holes");
    // A folder named like the course but with no hole file inside must be refused just as a
    // missing name is.
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/empty"));
    for (const char* name : {"none", "empty"}) {
        SCOPED_TRACE(name);
        CourseList list = list_of({"tessary"});
        std::string script;
        // Turns the name into a key script, one letter per key. For example, "none" becomes "n o n
        // e ".
        for (const char* p = name; *p; ++p)
            script += std::string(1, *p) + " ";
        // The list is drawn first, so the refusal message lands on a screen laid out as the picker
        // leaves it.
        draw_course_list(list.count, list.names);
        keys(script + "Enter");
        const uint32_t start = test_host_ticks();
        EXPECT_EQ(add_course_entry(&list), 0);
        expect_keys_used_up();
        EXPECT_EQ(names_of(list), std::vector<std::string>{"tessary"});
        EXPECT_EQ(shown_text(45, 53, 8, 15), "no holes");
        // The message has to stay up for at least 70 host ticks before add_course_entry returns.
        EXPECT_GE(test_host_ticks() - start, 70u) << "long enough to read";
    }
    // Points file access back at the current folder, so later tests do not read or write this
    // test's folder.
    files_set_game_dir(".");
}

TEST(CourseList, Screen)
{
    fresh_setup();
    CourseList list = list_of({"tessary", "dunes"});
    keys("Down Enter");
    EXPECT_EQ(select_course(&list), 1);
    // Names white on blue (yellow text on the blue box), the editing entries
    // light magenta on blue, the cursor at the chosen entry only.
    EXPECT_EQ(shown_text(25, 53, 8, 15), "tessary ");
    EXPECT_EQ(shown_text(45, 53, 8, 15), "dunes   ");
    EXPECT_EQ(shown_text(65, 53, 10, 13), "add course");
    EXPECT_EQ(shown_text(85, 53, 6, 13), "remove");
    EXPECT_EQ(shown_glyph(45, 51, 13), 59);
    EXPECT_EQ(shown_glyph(25, 51, 13), glyph_blank);
    EXPECT_EQ(shown_glyph(65, 51, 13), glyph_blank);
    EXPECT_EQ(shown_text(15, 17, 17, 15), "select the course");
    EXPECT_EQ(shown_text(25, 17, 18, 14), "use arrow keys ## ");
    EXPECT_EQ(shown_glyph(25, 32, 14), 46);
    EXPECT_EQ(shown_glyph(25, 33, 14), 47);
    EXPECT_EQ(shown_text(35, 17, 29, 14), "press enter to make selection");
    // These four pixels fix the corners of a colour-1 box: it covers (400, 20) to (511, 149) and
    // stops at column 512 and at row 150.
    EXPECT_EQ(shown(8 * 50, 20), 1);
    EXPECT_EQ(shown(8 * 64 - 1, 149), 1);
    EXPECT_EQ(shown(8 * 64, 149), 0);
    EXPECT_EQ(shown(8 * 50, 150), 0);
    EXPECT_EQ(shown(8 * 15, 47), 4);
    expect_keys_used_up();
}

TEST(CoursesFile, ReadBack)
{
    struct Case {
        const char* text; // nullptr: no file
        int from_file;
        std::vector<std::string> names;
        const char* passed_over; // the lines named on stderr
    } cases[] = {
        {nullptr, 0, {"tessary"}, ""},
        {"", 0, {"tessary"}, ""},
        {"tessary\nlinks2\n", 1, {"tessary", "links2"}, ""},
        {"dunes\nbay", 1, {"dunes", "bay"}, ""}, // the last line without its line end
        {"tessary\r\nLINKS\n\n../x\ntoolongname\nok ok\nc:\ntessary\nb\nc\nd\n",
         1,
         {"tessary", "links", "b", "c"},
         "4 ../x: name|5 toolongname: name|6 ok ok: name|7 c:: name|8 tessary: listed|11 d: room|"},
        {"!!!\n\n", 0, {"tessary"}, "1 !!!: name|"},
        {"12345678\n", 1, {"12345678"}, ""},
    };
    for (const Case& c : cases) {
        fresh_setup();
        fresh_game_dir("setup/courses");
        if (c.text)
            put_game_file("courses.zq", c.text);
        CourseList list;
        // Filling the list with 0x55 bytes means read_courses_file must set the count and every
        // name itself, rather than relying on a zeroed list.
        std::memset(&list, 0x55, sizeof list);
        // The result is 1 only when at least one name was taken from the file. An empty file, or
        // one whose every line is passed over, gives 0 and leaves only "tessary".
        EXPECT_EQ(read_courses_file(&list), c.from_file) << (c.text ? c.text : "no file");
        EXPECT_EQ(names_of(list), c.names) << (c.text ? c.text : "no file");
        // The notes, shortened to "line text: why|".
        std::string notes;
        const std::string all = test_host_notes();
        for (size_t at = 0; (at = all.find("courses.zq line ", at)) != std::string::npos; ++at) {
            size_t number = at + 16;
            size_t quote = all.find(" ('", number);
            size_t end = all.find("') is passed over: ", quote);
            size_t why = end + 19;
            std::string reason = all.substr(why, all.find('\n', why) - why);
            notes += all.substr(number, quote - number) + " " + all.substr(quote + 3, end - quote - 3) + ": " +
                     (reason.find("room") != std::string::npos     ? "room"
                      : reason.find("listed") != std::string::npos ? "listed"
                                                                    : "name") +
                     "|";
        }
        EXPECT_EQ(notes, c.passed_over) << all;
    }
    files_set_game_dir(".");
}

// Two games in one folder change the course list together, many times over:
// each adds its course to the list as the other left it.
TEST(CoursesFile, TwoGamesAddingCoursesBothKeepThem)
{
    fresh_setup();
    fresh_game_dir("setup/courses_race");
    for (int pair = 0; pair < 30; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        // The file is reset before every pair, so each round starts from the same two names.
        put_game_file("courses.zq", "tessary\nold\n");
        run_two_games_at_once([](int k) {
            CourseList before = list_of({"tessary", "old"});
            CourseList after = before;
            // One adds a course, the other takes "old" off and adds one.
            if (k == 1)
                course_list_remove(&after, 1);
            course_list_add(&after, k == 0 ? "first" : "second");
            // Both the list as read and the list as changed are passed to the save. This lets the
            // save apply this game's changes to whatever the other game has already written.
            return save_courses_file(&before, &after) != 0;
        });
        const std::string text = game_file_text("courses.zq");
        // "old" must be gone, because the second game removed it, and both added names must be
        // kept. Only their order depends on which game saved first.
        EXPECT_TRUE(text == "tessary\nfirst\nsecond\n" || text == "tessary\nsecond\nfirst\n") << text;
    }
    files_set_game_dir(".");
}
