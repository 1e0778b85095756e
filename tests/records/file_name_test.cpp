// Typing a file name, the names the game keeps for itself, and the "s"
// command's prompt around save_game.
#include <initializer_list>

#include "core/keys.h"
#include "platform/host.h"
#include "platform/host_control.h"
#include "records/file_name.h"
#include "records/records_fixture.h"
#include "records/save_game.h"

namespace {

using FileName = RecordsTest;

// Queues the keys in order, so a whole case is waiting before the prompt that reads it runs.
void push(std::initializer_list<uint16_t> keys)
{
    for (uint16_t k : keys)
        test_host_push_key(k);
}

void push_text(const char* text)
{
    for (const char* p = text; *p; ++p)
        test_host_push_key(static_cast<uint8_t>(*p));
}

TEST_F(FileName, TypedNamesKeepLettersDigitsAndDotsUpToTwelve)
{
    struct Case {
        std::initializer_list<uint16_t> keys;
        const char* name;
    };
    // Each case ends with Enter below. Capitals come out lowered, and Backspace on an empty field
    // does nothing. A thirteenth character is dropped at the limit of twelve, and a Backspace then
    // frees that place for 'z'. Punctuation, spaces and slashes are dropped, keys such as Esc,
    // arrows, Delete and Tab are ignored, and dots are kept.
    const Case cases[] = {
        {{'G', 'a', 'M', 'e', '1'}, "game1"},
        {{key_backspace, 'a', 'b'}, "ab"},
        {{'a', 'b', 'c', key_backspace, 'd'}, "abd"},
        {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm'}, "abcdefghijkl"},
        {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', key_backspace, 'z'},
         "abcdefghijkz"},
        {{'a', '!', 'b', ' ', 'c', '/', 'd', '\\', 'e', '-', ':'}, "abcde"},
        {{'x', key_esc, key_up, key_delete, key_tab, 'y'}, "xy"},
        {{'.', '.', '.'}, "..."},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push(c.keys);
        push({key_enter});
        char buffer[file_name_bytes];
        // Filling with 'X' first makes EXPECT_STREQ fail unless the terminating zero is written
        // right after the name.
        std::memset(buffer, 'X', sizeof buffer);
        uint16_t random_before = game.random_state;
        // The field starts at byte 10 of row 100, where the glyph checks below look.
        int16_t length = enter_file_name(100 * row_bytes + 10, buffer, 15);
        EXPECT_STREQ(buffer, c.name);
        EXPECT_EQ(length, static_cast<int16_t>(std::strlen(c.name)));
        EXPECT_EQ(game.random_state, random_before) << "typing does not step the generator";
    }

    // The field shows what is left after a Backspace, and nothing of the rest.
    video_init();
    push({'a', 'b', 'c', key_backspace, key_enter});
    char buffer[file_name_bytes];
    enter_file_name(100 * row_bytes + 10, buffer, 15);
    EXPECT_EQ(shown_glyph(100, 10), glyph_index('a'));
    EXPECT_EQ(shown_glyph(100, 11), glyph_index('b'));
    // The erased 'c' must be cleared from the screen, not just from the buffer.
    EXPECT_EQ(shown_glyph(100, 12), -1);
}

// "r" and a name typed at once: the name is in the keyboard before the
// prompt is drawn, and it is the name.
TEST_F(FileName, KeysTypedAheadAreTheName)
{
    for (char c : std::string("Game1"))
        test_host_type_key(static_cast<uint8_t>(c));
    test_host_type_key(key_enter);
    test_host_push_key('z');
    test_host_push_key(key_enter); // ends a prompt that dropped the typed keys
    char buffer[file_name_bytes];
    // Had the prompt flushed the typed keys, it would have read "z" and returned 1; 'z' must still
    // be unread afterwards.
    EXPECT_EQ(enter_file_name(100 * row_bytes + 10, buffer, 15), 5);
    EXPECT_STREQ(buffer, "game1");
    EXPECT_EQ(host_read_key(), 'z');
}

TEST(Names, TheGameKeepsItsOwnFilesAndHoleNames)
{
    // Accepted in any case: the three .zq files, and a course name with a hole number from 1 to
    // 18. "a.9" shows that a one-letter course is enough.
    for (const char* name :
         {"score.zq", "SCORE.ZQ", "setup.zq", "courses.zq", "tessary.1", "tessary.18", "a.9"})
        EXPECT_TRUE(game_file_name(name)) << name;
    // Refused: other names and extensions, hole numbers 0 or 19 or with a leading zero, no number,
    // a course over eight characters, an empty course, or a second dot.
    for (const char* name : {"game1", "score.zqx", "score", "tessary.19", "tessary.0", "tessary.01",
                             "tessary", "abcdefghi.5", ".5", "tessary.1.1"})
        EXPECT_FALSE(game_file_name(name)) << name;
    // A name made only of dots, or no name at all, cannot be used; one other character anywhere
    // makes it usable.
    for (const char* name : {"", ".", "...", "............"})
        EXPECT_FALSE(file_name_usable(name)) << "'" << name << "'";
    for (const char* name : {"a", ".a", "a.."})
        EXPECT_TRUE(file_name_usable(name)) << name;
}

using SaveCommand = RecordsTest;

// Sixteen stripes of colour: anything the prompt leaves behind shows.
void stripes()
{
    // Colour c is drawn 22 rows further down per colour and c bytes across, so no two parts of the
    // area under the prompt look alike.
    for (int c = 0; c < 16; ++c) {
        set_fill_colour(static_cast<uint8_t>(c));
        fill_block(static_cast<uint16_t>(page_state.show_start + 22 * row_bytes * c + c), 40, row_bytes, 22);
        end_fill_colour();
    }
}

std::vector<uint8_t> shown()
{
    std::vector<uint8_t> image(screen_width * screen_height);
    shown_page_image(image.data());
    return image;
}

TEST_F(SaveCommand, SavesUnderATypedNameAndRefusesTheGamesOwn)
{
    struct Case {
        const char* label;
        const char* typed; // names, each ended with Enter; '|' is Enter alone
        int16_t result;
        std::vector<std::string> files;
    };
    // A refused name asks again rather than ending the command. In the third case, four of the
    // game's names and "..." are turned down before Enter alone returns 0.
    const std::vector<Case> cases = {
        {"a name", "game1\n", 1, {"game1"}},
        {"Enter alone", "|", 0, {}},
        {"the game's files, then back", "score.zq\nSETUP.ZQ\ncourses.zq\ntessary.3\n...\n|", 0, {}},
        {"the game's files, then a name", "score.zq\ntessary.18\nmine\n", 1, {"mine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptying the folder lets game_dir_entries be compared exactly with the files each case
        // should leave.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        set_game(2, 3);
        video_init();
        stripes();
        const std::vector<uint8_t> before = shown();
        for (const char* p = c.typed; *p; ++p)
            test_host_push_key(*p == '\n' || *p == '|' ? key_enter : static_cast<uint8_t>(*p));

        EXPECT_EQ(save_game_from_turn(), c.result);
        EXPECT_EQ(game_dir_entries(), c.files);
        if (c.result == 0) {
            EXPECT_TRUE(shown() == before) << "the picture under the box is back";
        }
        if (c.result == 1) {
            host_write_shown_page_png((test_out_dir() + "/records/save-prompt.png").c_str());
            GameState saved = game;
            reset_game_state();
            // set_game(2, 3) leaves the game on hole index 3, so holes 0 to 2 are what the file
            // keeps.
            ASSERT_TRUE(restore_game(c.files[0].c_str()));
            EXPECT_EQ(std::memcmp(game.players[1].strokes, saved.players[1].strokes, 3 * sizeof(int16_t)), 0);
        }
    }
}

TEST_F(SaveCommand, AFailedSaveShowsAMessageAndGoesBackToTheTurn)
{
    // A folder where the file should go: the save cannot replace it.
    std::filesystem::create_directories(path("game1"));
    set_game(1, 2);
    video_init();
    stripes();
    const std::vector<uint8_t> before = shown();
    push_text("game1");
    push({key_enter});
    uint32_t ticks = test_host_ticks();
    EXPECT_EQ(save_game_from_turn(), 0);
    // The failure message holds the screen for at least 120 host ticks.
    EXPECT_GE(test_host_ticks() - ticks, 120u) << "the message stays for a while";
    EXPECT_TRUE(shown() == before);
    EXPECT_TRUE(std::filesystem::is_directory(path("game1")));
    // The folder is the only entry, so the failed save leaves no other file behind.
    EXPECT_EQ(game_dir_entries().size(), 1u);
}

} // namespace
