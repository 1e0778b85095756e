// The panel as the game gives it while it plays: a key script played
// headless to a point, and the --panel file written when the keys ran out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "course/course_card.h"
#include "support/support.h"

namespace {

// The outcome of one headless game run: status is the game's exit code, or -1 when WIFEXITED is
// false (a run killed by a signal, say), and panel and state hold the text of the --panel and
// --state files as read after the process has ended.
struct GameRun {
    int status;
    std::string panel;
    std::string state;
};

// Plays keys in a fresh copy of the built game directory; change may alter
// the copy first (take the card away, say).
GameRun play(const std::string& name, const std::string& keys, const std::string& args = "",
         void (*change)(const std::string& game_dir) = nullptr)
{
    // Each run gets its own folder, named by the caller, under the test output. It is wiped first,
    // so a panel or state file left by an earlier run is never read as this run's.
    const std::string dir = test_out_dir() + "/panel/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The built game directory is copied so that change can delete or overwrite files, such as the
    // course card, without touching the directory every other run copies.
    std::filesystem::copy(BUILT_GAME_DIR, dir + "/game", std::filesystem::copy_options::recursive);
    // change runs on the copy after it is made and before the game starts, so the game only ever
    // sees the altered files.
    if (change)
        change(dir + "/game");
    write_file(dir + "/run.keys", keys);
    // Each path is put in single quotes for the shell. args goes in unquoted so a caller can pass
    // several options at once. The game's own output goes to the out file instead of the test log.
    // GOLVANTRIX_GAME is joined to the quote literals at compile time, so it must be a string
    // literal.
    const std::string cmd = "'" GOLVANTRIX_GAME "' --headless --dir '" + dir + "/game' --keys '" + dir +
                            "/run.keys' --panel '" + dir + "/panel.json' --state '" + dir + "/state.json' " + args +
                            " >'" + dir + "/out' 2>&1";
    // std::system returns a wait status rather than the exit code; it is decoded on the next line.
    const int status = std::system(cmd.c_str());
    return GameRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir + "/panel.json"),
               read_file(dir + "/state.json")};
}

// Loads a key script kept with the tests by its bare name: replay("hole") reads
// REPLAYS_DIR/hole.keys.
std::string replay(const char* name)
{
    return read_file(std::string(REPLAYS_DIR) + "/" + name + ".keys");
}

// Keys from the hint page to the course list, per the cases below: Enter leaves the hint, n starts
// a new game, 1 is typed as the player count and Enter accepts it.
const std::string to_setup = "Enter n 1 Enter ";
// From the course list, nine Enters accept each screen's default up to the tree screen. The final
// 1 answers that screen, and the first hole's map comes up.
const std::string set_up = to_setup + "Enter Enter Enter Enter Enter Enter Enter Enter Enter 1 ";

} // namespace

TEST(PanelRun, EveryScreenOnTheWayToAHole)
{
    // what labels a failure, keys is the whole script from a fresh start, and each entry of
    // expected must appear verbatim somewhere in the panel.
    const struct {
        const char* what;
        std::string keys;
        std::vector<const char*> expected;
    } cases[] = {
        {"the hint page", "",
         {"{\"screen\": \"hint\"", "\"hole\": null, \"turn_player\": -1, \"players\": []", "\"title\": \"golvantrix\""}},
        {"the start menu", "Enter", {"{\"screen\": \"start_menu\", \"keys\": [\"n\", \"r\"]", "\"a\": \"n\""}},
        {"a restore's name", "Enter r", {"{\"screen\": \"file_name\"", "\"text\": true"}},
        {"the player count", "Enter n", {"{\"screen\": \"player_count\"", "\"text\": true", "{\"a\": \"1\""}},
        {"one player typed", "Enter n 1", {"\"pad\": {\"a\": \"Enter\", \"b\": \"Backspace\", \"up\": \"Backspace 2\""}},
        {"the course list", to_setup, {"{\"screen\": \"course_list\"", "\"hole\": null, \"turn_player\": -1"}},
        {"a course's name", to_setup + "Down Enter", {"{\"screen\": \"course_name\""}},
        {"a player's name", to_setup + "Enter", {"{\"screen\": \"player_name\"", "\"name\": \"player1\""}},
        {"the swing speed", to_setup + "Enter Enter", {"{\"screen\": \"meter_speed\""}},
        {"hook and slice", to_setup + "Enter Enter Enter", {"{\"screen\": \"hook_level\""}},
        {"the answer", to_setup + "Enter Enter Enter Enter", {"{\"screen\": \"confirm\""}},
        {"the sound options", to_setup + "Enter Enter Enter Enter Enter", {"{\"screen\": \"sound_menu\""}},
        {"the trees", to_setup + "Enter Enter Enter Enter Enter Enter Enter Enter Enter", {"{\"screen\": \"tree_kind\""}},
        {"the hole's map", set_up,
         {"{\"screen\": \"hole_preview\"", "\"turn_player\": 0",
          "\"players\": [{\"name\": \"player1\", \"total\": 0, \"hole_strokes\": 0, \"to_par\": 0}]"}},
        {"the turn", set_up + "Enter", {"{\"screen\": \"turn\"", "\"lb\": \"PgUp\"", "\"start\": \"Esc\""}},
        {"help", set_up + "Enter h", {"{\"screen\": \"help\""}},
        {"the demonstration", set_up + "Enter d", {"{\"screen\": \"demo\", \"keys\": [\"Space\"]"}},
        {"everyone's scores", set_up + "Enter a", {"{\"screen\": \"scores\""}},
        {"the overhead view", set_up + "Enter o", {"{\"screen\": \"overhead\""}},
        {"saving", set_up + "Enter s", {"{\"screen\": \"file_name\"", "\"hole\": {\"number\": "}},
        {"after a stroke", replay("first_hole"),
         {"{\"screen\": \"overhead\"", "\"total\": 0, \"hole_strokes\": 1, \"to_par\": 0"}},
    };
    // All cases share the folder name "screens". play wipes it each time, so every case starts
    // from a fresh copy and cannot see an earlier case's files.
    for (const auto& c : cases) {
        const GameRun run = play("screens", c.keys);
        // Pieces are searched as substrings, so fields the case does not name may change or move
        // around them. Each missing piece is reported on its own, with the whole panel.
        for (const char* piece : c.expected)
            EXPECT_NE(run.panel.find(piece), std::string::npos) << c.what << ": " << piece << "\n" << run.panel;
    }
}

// The hole, its par and the score against it, as the built course's card
// gives them.
TEST(PanelRun, TheCardsParAndTheScoreAgainstIt)
{
    // The card comes from the built game directory, the same one each run copies, so the expected
    // text matches what the game reads.
    const std::string text = read_file(std::string(BUILT_GAME_DIR) + "/tessary/tessary.card");
    CourseCard card;
    // Everything below compares with the parsed card, so the test stops here if it does not parse.
    ASSERT_TRUE(parse_course_card(text.data(), text.size(), &card));
    int course_par = 0;
    // The whole course's par, needed only for the full round at the end.
    for (const CardHole& h : card.holes)
        course_par += h.par;
    // Reads the integer after the first "field": in the panel. The offset skips the field name
    // plus its two quotes, the colon and the space, which is 4 more bytes. For "number": 3 it
    // skips 6 + 4 bytes and atoi reads 3. An absent field gives -999, which fails every range
    // check below.
    auto number = [](const std::string& panel, const char* field) {
        const size_t at = panel.find(std::string("\"") + field + "\": ");
        return at == std::string::npos ? -999 : std::atoi(panel.c_str() + at + std::strlen(field) + 4);
    };

    // The first hole's map: the card's line for it, and even par so far.
    GameRun run = play("card", set_up);
    const int n = number(run.panel, "number");
    // The range check guards the card index taken on the next line.
    ASSERT_TRUE(n >= 1 && n <= 18) << run.panel;
    const CardHole& h = card.holes[n - 1];
    // The hole object is rebuilt from the card's fields in the panel's order and spacing; the
    // match is on exact text.
    const std::string hole = "\"hole\": {\"number\": " + std::to_string(n) + ", \"name\": \"" + h.name +
                             "\", \"par\": " + std::to_string(h.par) + ", \"yards\": " + std::to_string(h.yards) + "}";
    EXPECT_NE(run.panel.find(hole), std::string::npos) << hole << "\n" << run.panel;
    // The title joins the hole number, its par and the player, with the score shown as E before
    // any stroke. It uses the same multi-byte separators the game writes.
    const std::string title = "golvantrix \xE2\x80\x94 hole " + std::to_string(n) + " \xC2\xB7 par " +
                              std::to_string(h.par) + " \xC2\xB7 player1 E";
    EXPECT_NE(run.panel.find("\"title\": \"" + title + "\""), std::string::npos) << run.panel;

    // One hole played: its strokes against its par.
    run = play("card", replay("hole"));
    const int now = number(run.panel, "number");
    ASSERT_TRUE(now >= 1 && now <= 18) << run.panel;
    // (now + 16) % 18 indexes the hole before the one now shown. After hole 1 the panel shows hole
    // 2, and (2 + 16) % 18 = 0 is hole 1. A panel back on hole 1 gives index 17, the last hole.
    const int played_par = card.holes[(now + 16) % 18].par;
    // There is one player, so the first "total" in the panel is that player's.
    const int total = number(run.panel, "total");
    EXPECT_GT(total, 0) << run.panel;
    EXPECT_EQ(number(run.panel, "to_par"), total - played_par) << run.panel;
    // E when level. Otherwise %+d writes the difference with its sign, such as +2 or -1, the way
    // the title shows it after the player's name.
    char sign[8] = "E";
    if (total != played_par)
        std::snprintf(sign, sizeof sign, "%+d", total - played_par);
    // The title must end with the player's name and that sign, just before its closing quote.
    EXPECT_NE(run.panel.find(std::string(" \xC2\xB7 player1 ") + sign + "\""), std::string::npos) << run.panel;

    // A whole round: every hole's par counted, and no hole in play.
    run = play("card", replay("round"));
    // After the round the panel has no hole and no turn player, as on the hint page.
    EXPECT_NE(run.panel.find("\"hole\": null, \"turn_player\": -1"), std::string::npos) << run.panel;
    // Over a round, to_par counts against the sum of every hole's par on the card.
    EXPECT_EQ(number(run.panel, "to_par"), number(run.panel, "total") - course_par) << run.panel;
    EXPECT_NE(run.panel.find("\"title\": \"golvantrix\""), std::string::npos);
}

// Without its card, or with a damaged one, a course shows no par and plays
// exactly as before.
TEST(PanelRun, ACourseWithoutItsCard)
{
    // Every run plays the same keys, so the saved states can be compared byte for byte.
    const std::string keys = replay("hole");
    const GameRun with_card = play("with_card", keys);
    // The baseline, with the card in place, must play its whole script and end with status 3. The
    // altered runs are held to that status below.
    ASSERT_EQ(with_card.status, 3);
    // The changes are captureless lambdas, so they convert to the plain function pointer that play
    // takes.
    const struct {
        const char* what;
        void (*change)(const std::string& game_dir);
    } cases[] = {
        {"no card", [](const std::string& d) { std::filesystem::remove(d + "/tessary/tessary.card"); }},
        {"a damaged card",
         [](const std::string& d) { write_file(d + "/tessary/tessary.card", "5 4 345 the chapel\n5 3 1 twice\n"); }},
    };
    for (const auto& c : cases) {
        const GameRun run = play("without_card", keys, "", c.change);
        EXPECT_EQ(run.status, 3) << c.what;
        // The card changes only what the panel shows; the play itself, as the state records it,
        // must be identical.
        EXPECT_EQ(run.state, with_card.state) << c.what;
        const size_t at = run.panel.find("\"number\": ");
        ASSERT_NE(at, std::string::npos) << c.what << run.panel;
        // The hole number is read by hand (10 is the length of "number": with its quotes, colon
        // and space) and turned back into text so it can be spliced into the expected pieces.
        const std::string number = std::to_string(std::atoi(run.panel.c_str() + at + 10));
        // With no usable card, the hole's name is the course name and the number, and par and
        // yards are null.
        EXPECT_NE(run.panel.find("\"hole\": {\"number\": " + number + ", \"name\": \"tessary." + number +
                                 "\", \"par\": null, \"yards\": null}"),
                  std::string::npos)
            << c.what << run.panel;
        // The player's to_par is null, and the title ends at the player's name, with neither a par
        // nor a score sign.
        EXPECT_NE(run.panel.find("\"to_par\": null}], \"title\": \"golvantrix \xE2\x80\x94 hole " + number +
                                 " \xC2\xB7 player1\""),
                  std::string::npos)
            << c.what << run.panel;
    }
}

// --no-opening: the start menu at once, over the landscape and the title.
TEST(PanelRun, StartWithoutTheOpening)
{
    // Without the option, a run with no keys stops on the hint page.
    const GameRun plain = play("opening", "");
    EXPECT_NE(plain.panel.find("{\"screen\": \"hint\""), std::string::npos);
    // The shot token writes a picture named menu into the --shots folder before n. With the
    // opening skipped, n is answered at the start menu at once, leading to the player count.
    const GameRun run = play("no_opening", "shot menu n", "--no-opening --shots '" + test_out_dir() + "/panel/no_opening'");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.panel.find("{\"screen\": \"player_count\""), std::string::npos) << run.panel;
    EXPECT_NE(run.state.find("\"ticks\": "), std::string::npos);
    // The offset 9 skips "ticks": with its space. The run ends once its keys are spent; a tick
    // count under 1400 shows no opening was sat through before the menu.
    EXPECT_LT(std::atoi(run.state.substr(run.state.find("\"ticks\": ") + 9).c_str()), 1400)
        << "the menu came without the opening's minute";
}
