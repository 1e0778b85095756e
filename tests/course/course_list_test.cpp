/*
 * Tests the hole-name and course-list helpers that work on the global game state and a test host.
 * They cover advancing the number after a hole name's first '.', rejecting malformed names by
 * ending the game and switching to text mode, and picking a start hole from the 15-bit random
 * state. They also cover adding, writing and removing course-list entries. SetUp clears the game
 * state and the host before each test, so game_over, random_state and text mode start fresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/random.h"
#include "course/course_list.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

class HoleNames : public ::testing::Test {
protected:
    // Each test writes game.game_over and reads the host's text-mode flag, so both are cleared
    // before every test.
    void SetUp() override
    {
        reset_game_state();
        test_host_reset();
    }
};

} // namespace

TEST_F(HoleNames, NextHoleNumber)
{
    // Numbers wrap from 18 back to 1. The step from 9 to 10 makes the name one character longer,
    // and abcdefgh.16 checks that an eight-character course still fits hole_name_bytes.
    const char* cases[][2] = {
        {"tessary.1", "tessary.2"},   {"tessary.9", "tessary.10"}, {"tessary.10", "tessary.11"},
        {"tessary.17", "tessary.18"}, {"tessary.18", "tessary.1"}, {"abcdefgh.16", "abcdefgh.17"},
    };
    for (auto& c : cases) {
        char name[hole_name_bytes] = {};
        std::strcpy(name, c[0]);
        // Cleared for each case so that a failure is seen on the name that caused it.
        game.game_over = 0;
        next_hole_name(name);
        EXPECT_STREQ(name, c[1]);
        EXPECT_EQ(game.game_over, 0) << c[0];
    }
}

TEST_F(HoleNames, OutOfRangeEndsTheGameInTextMode)
{
    // 0 and 19 fall outside 1..18. A leading zero, a trailing letter, three digits, an empty or
    // missing number and an overlong course part are all rejected too.
    const char* cases[] = {
        "tessary.0", "tessary.19", "tessary.1x",   "tessary.100", "tessary.",
        "tessary",   "tessary.05", "abcdefghij.1", "a.b.3"}; // the number follows the first '.'

    for (const char* c : cases) {
        char name[hole_name_bytes] = {};
        std::strcpy(name, c);
        game.game_over = 0;
        // Text mode is reset for each case so that every name must switch it on by itself.
        test_host_reset();
        next_hole_name(name);
        EXPECT_EQ(game.game_over, 1) << c;
        EXPECT_EQ(test_host_in_text_mode(), 1) << c;
        // A rejected name is left exactly as it was.
        EXPECT_STREQ(name, c);
    }
}

TEST_F(HoleNames, StartHoleFromTheRandomState)
{
    // Find states whose next step has low bits 15 and 0.
    uint16_t for16 = 0, for1 = 0;
    // Scans states upward from 1 and stops as soon as one state of each kind has been found.
    for (uint16_t s = 1; s < 0x7FFF && (!for16 || !for1); ++s) {
        uint16_t next = lfsr15_next(s);
        if ((next & 15) == 15 && !for16)
            for16 = s;
        if ((next & 15) == 0 && !for1)
            for1 = s;
    }
    // As the cases show, the hole is the next state's low four bits plus one: 15 gives .16 and 0
    // gives .1.
    struct Case {
        const char* course;
        uint16_t state;
        const char* want;
    } cases[] = {
        {"tessary", for16, "tessary.16"},
        {"tessary", for1, "tessary.1"},
        {"abcdefgh", for16, "abcdefgh.16"}, // '.' in the ninth byte, fits 15
        {"tessary.12", for1, "tessary.1"},  // an old number is replaced
    };
    for (const Case& c : cases) {
        char name[hole_name_bytes];
        // Filled with 'z' so that any byte past the terminator that choose_start_hole leaves
        // unwritten would show up in the comparison.
        std::memset(name, 'z', sizeof name);
        std::strcpy(name, c.course);
        game.random_state = c.state;
        choose_start_hole(name);
        EXPECT_STREQ(name, c.want);
        // choose_start_hole advances the random state by exactly one step.
        EXPECT_EQ(game.random_state, lfsr15_next(c.state));
    }
}

TEST_F(HoleNames, CoursesFileListsTheCourses)
{
    CourseList list;
    init_course_list(&list);
    ASSERT_EQ(list.count, 1);
    EXPECT_STREQ(list.names[0], "tessary");
    // course_list_add returns 0 for a duplicate, for an eleven-character name, for a name holding
    // path characters and for an empty name.
    EXPECT_EQ(course_list_add(&list, "links2"), 1);
    EXPECT_EQ(course_list_add(&list, "links2"), 0);
    EXPECT_EQ(course_list_add(&list, "toolongname"), 0);
    EXPECT_EQ(course_list_add(&list, "..\\x"), 0);
    EXPECT_EQ(course_list_add(&list, ""), 0);

    std::string dir = test_out_dir() + "/courses_file";
    std::string cmd = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(files_set_game_dir(dir.c_str()), 1);
    ASSERT_EQ(write_courses_file(&list), 1);
    char buf[64];
    size_t length = 0;
    // courses.zq is read from the game directory just set. It holds one name per line, in list
    // order.
    ASSERT_EQ(file_read_all("courses.zq", buf, sizeof buf, &length), 1);
    EXPECT_EQ(std::string(buf, length), "tessary\nlinks2\n");

    // Removing index 0 moves links2 to the front, so index 1 is past the one remaining entry and
    // its removal fails.
    EXPECT_EQ(course_list_remove(&list, 0), 1);
    EXPECT_EQ(course_list_remove(&list, 1), 0);
    EXPECT_STREQ(list.names[0], "links2");
    EXPECT_EQ(course_list_add(&list, "a"), 1);
    EXPECT_EQ(course_list_add(&list, "b"), 1);
    EXPECT_EQ(course_list_add(&list, "c"), 1);
    EXPECT_EQ(course_list_add(&list, "d"), 0); // four fit on the screen
    // Restores the game directory so later tests work from the current directory.
    files_set_game_dir(".");
}
