/*
 * Tests the course card: parsing lines of hole, par, yards and name into a CourseCard, writing a
 * card back as text, and taking a hole number from a hole file name. It also tests finding the
 * card file where the course's hole files are found. load_course_card fills the global course_card
 * and reads through the platform file search, so the test sets the game directory and the data
 * folders itself and restores the defaults at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "course/course_card.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

int parse(const std::string& text, CourseCard* card)
{
    // The length is passed explicitly, so the parser gets no terminating zero to rely on.
    return parse_course_card(text.data(), text.size(), card);
}

} // namespace

TEST(CourseCard, ReadsItsLinesOrNothing)
{
    // Comment lines, blank lines, CRLF and a missing final line end are accepted. A name of 24
    // characters passes and one of 25 fails. An empty card, hole 0 or 19, par 0 or 10, yards of
    // 10000 or -3, a hole given twice, or a missing field are all refused. So are digits running
    // into letters, a leading zero or space, and a tab or non-ASCII byte in a name.
    const struct {
        const char* text;
        int ok;
    } cases[] = {
        {"# hole par yards name\n1 4 403 first light\n\n8 4 379 heron's bend\r\n", 1},
        {"3 3 164", 1},                    // no name, no line end
        {"18 5 9999 " "abcdefghijklmnopqrstuvwx", 1}, // the longest name
        {"", 0},
        {"# only a comment\n", 0},
        {"19 4 403 x\n", 0},
        {"0 4 403 x\n", 0},
        {"1 0 403 x\n", 0},
        {"1 10 403 x\n", 0},
        {"1 4 10000 x\n", 0},
        {"1 4 -3 x\n", 0},
        {"1 4 403 x\n1 5 403 y\n", 0},     // a hole twice
        {"1 4\n", 0},
        {"1 4 403x\n", 0},
        {"1 4 403 " "abcdefghijklmnopqrstuvwxy", 0}, // a name too long
        {"1 4 403 caf\xC3\xA9\n", 0},
        {"1 4 403 tab\there\n", 0},
        {"000001 4 403 x\n", 0},
        {" 1 4 403 x\n", 0},
    };
    for (const auto& c : cases) {
        CourseCard card;
        // The card is filled with 0x5A so that a refused parse is seen to clear present and every
        // par rather than leave old bytes.
        std::memset(&card, 0x5A, sizeof card);
        EXPECT_EQ(parse(c.text, &card), c.ok) << c.text;
        EXPECT_EQ(card.present, c.ok) << c.text;
        if (!c.ok) {
            for (const CardHole& h : card.holes)
                EXPECT_EQ(h.par, 0) << "a refused card leaves nothing behind: " << c.text;
        }
    }
    // Hole 8 is stored at index 7, and a hole absent from the card keeps par 0.
    CourseCard card;
    ASSERT_TRUE(parse(cases[0].text, &card));
    EXPECT_EQ(card.holes[7].par, 4);
    EXPECT_EQ(card.holes[7].yards, 379);
    EXPECT_STREQ(card.holes[7].name, "heron's bend");
    EXPECT_EQ(card.holes[1].par, 0) << "a hole not on the card has no par";

    // What the course tool writes reads back the same.
    char text[course_card_max];
    // course_card_text takes the course name, and its output must parse back to identical holes. A
    // 40-byte buffer gives a zero length.
    const size_t n = course_card_text(&card, "tessary", text, sizeof text);
    ASSERT_GT(n, 0u);
    CourseCard again;
    ASSERT_TRUE(parse(std::string(text, n), &again));
    EXPECT_EQ(std::memcmp(again.holes, card.holes, sizeof card.holes), 0);
    EXPECT_EQ(course_card_text(&card, "tessary", text, 40), 0u);
}

TEST(CourseCard, HoleNumbers)
{
    // The number is the digits after the dot, from 1 to 18, with no leading zero and nothing after
    // them; any other name gives 0.
    const struct {
        const char* name;
        int number;
    } cases[] = {{"tessary.1", 1}, {"tessary.18", 18}, {"mine.9", 9},   {"tessary.19", 0}, {"tessary.0", 0},
                 {"tessary.05", 0}, {"tessary", 0},   {"tessary.", 0}, {"tessary.1x", 0}, {"t.100", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(hole_number_of(c.name), c.number) << c.name;
}

// The card is found where the hole files are: in the course's folder, else
// beside it, in the first folder of the search that holds the course; a
// damaged or oversized one counts as none.
TEST(CourseCard, FoundBesideTheHoles)
{
    test_host_reset();
    const std::string dir = test_out_dir() + "/course_card";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/mine");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    files_clear_data_folders();
    // Putting the hole file in the mine folder makes the game directory the place where the course
    // is found, with no data folders searched.
    write_file(dir + "/mine/mine.3", "a hole file: the course is here");

    // The card is looked for first in the course folder, then beside it. Asking for another course
    // clears the card already loaded.
    EXPECT_EQ(load_course_card("mine.3"), 0);
    write_file(dir + "/mine.card", "3 3 150 beside\n");
    EXPECT_EQ(load_course_card("mine.3"), 1);
    EXPECT_STREQ(course_card.holes[2].name, "beside");
    write_file(dir + "/mine/mine.card", "3 3 150 in the folder\n");
    EXPECT_EQ(load_course_card("mine.3"), 1);
    EXPECT_STREQ(course_card.holes[2].name, "in the folder");
    EXPECT_EQ(load_course_card("other.3"), 0);
    EXPECT_EQ(course_card.holes[2].par, 0) << "another course's card is not this one's";

    // A damaged card in the folder refuses the lookup outright instead of falling back to the one
    // beside it. An oversized card or a folder in its place is passed over, so the card beside is
    // used until it is oversized too.
    write_file(dir + "/mine/mine.card", "3 3 150 in the folder\n3 4 150 again\n");
    EXPECT_EQ(load_course_card("mine.3"), 0) << "a damaged card is not taken, nor the one beside the folder";
    std::string big = "3 3 150 big\n" + std::string(course_card_max, '#');
    write_file(dir + "/mine/mine.card", big);
    EXPECT_EQ(load_course_card("mine.3"), 1) << "too large a card is passed over like a missing one";
    EXPECT_STREQ(course_card.holes[2].name, "beside");
    std::filesystem::remove(dir + "/mine/mine.card");
    std::filesystem::create_directories(dir + "/mine/mine.card");
    EXPECT_EQ(load_course_card("mine.3"), 1) << "so is a folder in the card's place";
    EXPECT_STREQ(course_card.holes[2].name, "beside");
    write_file(dir + "/mine.card", big);
    EXPECT_EQ(load_course_card("mine.3"), 0);

    // An installed course's card, in a data folder; a course of the same
    // name in the game directory wins with its own card, or none.
    const std::string data = test_out_dir() + "/course_card_data";
    // The installed course inst is found in a data folder with its own card.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data + "/inst");
    write_file(data + "/inst/inst.1", "a hole file");
    write_file(data + "/inst/inst.card", "1 5 500 installed\n");
    ASSERT_EQ(files_add_data_folder(data.c_str()), 1);
    EXPECT_EQ(load_course_card("inst.1"), 1);
    EXPECT_STREQ(course_card.holes[0].name, "installed");
    // A hole file of inst in the game directory makes the search stop there, where inst has no
    // card.
    write_file(dir + "/inst.2", "the player's own hole file");
    EXPECT_EQ(load_course_card("inst.1"), 0) << "the player's course has no card";
    // Restore the default folders and clear the card for later tests.
    files_clear_data_folders();
    std::memset(&course_card, 0, sizeof course_card);
    files_set_game_dir(".");
}
