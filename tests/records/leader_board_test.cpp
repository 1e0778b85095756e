// The score file and the leader board: ranking, handicaps, the screen, and a
// score file that survives unreadable neighbours and failed writes.
#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "platform/host_control.h"
#include "records/game_record.h"
#include "records/leader_board.h"
#include "records/records_fixture.h"
#include "records/save_game.h"

namespace {

using LeaderBoard = RecordsTest;

TEST(Ranking, WeightsScoresAndHandicaps)
{
    // Weights for settings 0 to 8, in order.
    const int16_t weights[9] = {30, 31, 32, 31, 32, 33, 32, 33, 34};
    for (int16_t s = 0; s < 9; ++s)
        EXPECT_EQ(level_weight(s), weights[s]) << "setting " << s;
    struct Case {
        int16_t total, setting, score, handicap;
    };
    // Each score fits (180 − total) × the setting's weight: 72 at setting 0 gives 108 × 30 = 3240,
    // and at setting 8 it gives 108 × 34 = 3672. Settings 9 and −1 score as setting 0. Each
    // handicap fits 107 less the score divided by 32, never below 0: 3240 gives 107 − 101 = 6, and
    // 3456 gives 0.
    const Case cases[] = {
        {72, 0, 3240, 6}, {90, 0, 2700, 23},  {72, 8, 3672, 0}, {180, 0, 0, 107},  {72, 4, 3456, 0},
        {73, 4, 3424, 0}, {100, 2, 2560, 27}, {72, 9, 3240, 6}, {72, -1, 3240, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rank_score(c.total, c.setting), c.score) << c.total << " with setting " << c.setting;
        EXPECT_EQ(handicap(c.score), c.handicap) << "score " << c.score;
    }
}

// Builds a table entry for a name, total and setting, with up to 10 strokes on the first hole and
// the hole name tessary.7. weigh_record is run on it before it is returned.
GameRecord entry(const char* name, int16_t total, int16_t setting)
{
    GameRecord r = {};
    std::strcpy(r.name, name);
    r.total = total;
    r.setting = setting;
    r.strokes[0] = static_cast<int16_t>(total > 10 ? 10 : total);
    std::strcpy(r.course_hole, "tessary.7");
    weigh_record(&r);
    return r;
}

void player(int i, const char* name, int16_t total, int16_t setting)
{
    PlayerRecord& p = game.players[i];
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.name, name);
    p.total = total;
    p.setting = setting;
    // Totals up to 180 spread over the holes, at most 10 a hole.
    for (int h = 0; h < holes_per_game; ++h) {
        // Each hole gets what is left after 10 a hole before it: a total of 72 puts 10 on holes 0
        // to 6, 2 on hole 7 and 0 after that.
        int left = total - 10 * h;
        p.strokes[h] = static_cast<int16_t>(left > 10 ? 10 : left > 0 ? left : 0);
    }
}

// The table's names in order, joined by spaces, so an order can be checked as one string.
std::string names(const GameRecordFile& t)
{
    std::string s;
    for (int i = 0; i < t.count; ++i)
        s += std::string(i ? " " : "") + t.records[i].name;
    return s;
}

TEST(Ranking, EqualScoresGoBehindAndAFullTableKeepsItsTenth)
{
    reset_game_state();
    std::strcpy(game.current_hole_name, "tessary.4");
    GameRecordFile t = {};
    t.count = 2;
    t.records[0] = entry("old1", 72, 0);
    t.records[1] = entry("old2", 90, 0);
    game.player_count = 3;
    player(0, "first", 72, 0);
    player(1, "second", 72, 0);
    player(2, "best", 60, 0);
    // best, at 60, leads. first and second tie old1 at 72 and go behind it, in player order, and
    // old2 at 90 comes last.
    rank_players(&t);
    EXPECT_EQ(names(t), "best old1 first second old2");
    // The new entry takes the game's current hole name and its score, 3240 for 72 at setting 0.
    EXPECT_STREQ(t.records[2].course_hole, "tessary.4");
    EXPECT_EQ(t.records[2].score, 3240);

    GameRecordFile full = {};
    full.count = 10;
    for (int i = 0; i < 10; ++i) {
        char n[9];
        std::snprintf(n, sizeof n, "e%d", i % 10);
        // The totals run from 81 to 90, so e8 has 89 and e9 has 90.
        full.records[i] = entry(n, static_cast<int16_t>(81 + i), 0);
    }
    game.player_count = 2;
    player(0, "equal", 90, 0);  // the tenth entry's score
    player(1, "better", 89, 0); // one stroke better
    rank_players(&full);
    EXPECT_EQ(full.count, 10);
    // equal ties e9 and goes behind it, past tenth place, so it is dropped. better ties e8, goes
    // behind it and pushes e9 out.
    EXPECT_EQ(names(full), "e0 e1 e2 e3 e4 e5 e6 e7 e8 better");
}

TEST_F(LeaderBoard, TheScoreFileOutlivesMisnamedFiles)
{
    set_game(2, holes_per_game);
    GameState finished = game;

    // No score file yet: a fresh one with this game, shown.
    test_host_push_key('x');
    // With no score file yet, the call returns 0 and writes score.zq in lower case, though it was
    // asked for in capitals.
    EXPECT_EQ(update_leader_board("SCORE.ZQ"), 0);
    EXPECT_EQ(game_dir_entries(), std::vector<std::string>{"score.zq"});
    GameRecordFile t;
    // Loading by the capital name finds the lower-case file.
    ASSERT_TRUE(load_game_records("SCORE.ZQ", &t));
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.hole_index, finished_hole_index);
    EXPECT_EQ(page_pixel(0, 26 * 8 + 1, 40), 11) << "the title is shown";
    EXPECT_EQ(shown_glyph(20, 28), -1) << "no line over the board";

    // Spelt in capitals on disk: found, and rewritten under the one name.
    std::filesystem::rename(path("score.zq"), path("SCORE.ZQ"));
    // Each round finds the file named in capitals, returns 1 and adds this game's two players: 2 +
    // 2 + 2 gives the count of 6 below.
    for (int round = 0; round < 2; ++round) {
        game = finished;
        test_host_push_key('x');
        EXPECT_EQ(update_leader_board("SCORE.ZQ"), 1);
        ASSERT_TRUE(load_game_records("score.zq", &t));
        EXPECT_EQ(t.hole_index, finished_hole_index);
    }
    EXPECT_EQ(t.count, 6);
    // The rewrite keeps the existing spelling on disk instead of adding score.zq beside it.
    EXPECT_EQ(game_dir_entries(), std::vector<std::string>{"SCORE.ZQ"}) << "one file, under one name";
    EXPECT_STREQ(test_host_notes(), "");
}

// A score file the game cannot read may still hold ten results: it is kept
// beside as score.zq.damaged (numbered when that is taken), exactly as it
// was, before a fresh table takes its name.
TEST_F(LeaderBoard, AnUnreadableScoreFileIsKeptAside)
{
    set_game(1, 5);
    ASSERT_TRUE(save_game("saved"));
    // A valid saved game, used below as a score file that reads but is not a finished round.
    const std::string saved_game = game_file_text("saved");
    std::filesystem::remove(path("saved"));
    set_game(2, holes_per_game);
    test_host_push_key('x');
    update_leader_board("score.zq");
    const std::string good = game_file_text("score.zq");

    struct Case {
        const char* label;
        std::string text;
    };
    std::string nul = good;
    nul[nul.size() / 2] = 0;
    std::string bad_check = good;
    // Flipping the low bit of the character before the last newline changes the last course hole
    // check.
    bad_check[bad_check.rfind('\n') - 1] ^= 1; // the last course hole check
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"a bad check value", bad_check},
        {"a zero byte inside", nul},
        {"a count of 11", "0 11 " + good.substr(good.find(' ', 2) + 1)},
        {"70 KB", std::string(70 * 1024, '7')},
        {"a saved game of an unfinished round", saved_game},
        {"empty", ""},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put_game_file("score.zq", c.text);
        set_game(2, holes_per_game);
        test_host_reset();
        test_host_push_key('x');
        GameRecordFile board;
        ScoreUpdate result;
        // Every case still writes a fresh table and returns 1.
        EXPECT_EQ(update_score_file("score.zq", &board, &result), 1);
        EXPECT_FALSE(result.old_readable);
        const std::string name =
            kept.empty() ? "score.zq.damaged" : "score.zq.damaged." + std::to_string(kept.size() + 1);
        EXPECT_EQ(std::string(result.kept), name);
        EXPECT_EQ(game_file_text(name.c_str()), c.text) << "kept as it was";
        kept.push_back(name);
        GameRecordFile t;
        ASSERT_TRUE(load_game_records("score.zq", &t));
        EXPECT_EQ(t.count, 2) << "a fresh table of this game";
    }
    // Every kept file is still there, besides score.zq.
    EXPECT_EQ(game_dir_entries().size(), kept.size() + 1) << "the kept files and score.zq";
}

// Every way the new score file can fail to be written: the board is shown
// with a line over it saying so, the run fails (a message on stderr, status
// 1), and the old file, damaged or not, is as it was.
TEST_F(LeaderBoard, AScoreFileThatCannotBeWrittenIsSaidAndLeftAsItWas)
{
    set_game(3, holes_per_game);
    test_host_push_key('x');
    ASSERT_EQ(update_leader_board("SCORE.ZQ"), 0);
    const std::string good = game_file_text("score.zq");
    // The link case points score.zq here, and this target must never be written through.
    std::filesystem::create_directory(path("elsewhere"));
    put_game_file("elsewhere/target", good);

    struct Case {
        const char* label;
        std::function<void()> make;
        std::function<void()> undo;
    };
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going past RLIMIT_FSIZE would otherwise end the process with SIGXFSZ; with it ignored, the
    // write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    const Case cases[] = {
        {"the disk fills part way",
         [&] {
             rlimit small = saved;
             small.rlim_cur = 100; // files may grow to 100 bytes
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &saved); }},
        {"score.zq is a symbolic link",
         [&] {
             std::filesystem::remove(path("score.zq"));
             std::filesystem::create_symlink("elsewhere/target", path("score.zq"));
         },
         [&] {
             std::filesystem::remove(path("score.zq"));
             put_game_file("score.zq", good);
         }},
        {"score.zq is a folder",
         [&] {
             std::filesystem::remove(path("score.zq"));
             std::filesystem::create_directory(path("score.zq"));
         },
         [&] {
             std::filesystem::remove(path("score.zq"));
             put_game_file("score.zq", good);
         }},
        {"a damaged file and a full disk",
         [&] {
             // An unreadable file with a full disk: it must not be moved aside either.
             put_game_file("score.zq", "3 1 2 3");
             rlimit small = saved;
             small.rlim_cur = 100;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &saved);
             EXPECT_EQ(game_file_text("score.zq"), "3 1 2 3") << "put back";
             put_game_file("score.zq", good);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        video_init();
        set_game(3, holes_per_game);
        test_host_reset();
        test_host_push_key('x');
        c.make();
        // Listings taken just before and after the update show that nothing was changed and no
        // temporary or kept file was left.
        const std::string made = tree_listing(dir);
        GameRecordFile board;
        ScoreUpdate result;
        int written = update_score_file("SCORE.ZQ", &board, &result);
        const std::string after = tree_listing(dir);
        // undo runs before the checks, so the size limit and score.zq are restored before anything
        // else writes.
        c.undo();
        EXPECT_EQ(written, 0);
        EXPECT_NE(std::string(result.reason), "");
        EXPECT_EQ(after, made) << "nothing changed, nothing left behind";
        // Even when nothing is written, the board holds this game's three players.
        EXPECT_GE(board.count, 3) << "the board shows the game";
    }
    // The link's target is as it was.
    EXPECT_EQ(game_file_text("elsewhere/target"), good);

    // The board of a failed write, with its line.
    set_game(3, holes_per_game);
    test_host_push_key('x');
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    int result = update_leader_board("SCORE.ZQ");
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(game_file_text("score.zq"), good);
    // A line of text is drawn at row 20, which stayed blank after the successful write at the
    // start of the earlier test.
    EXPECT_EQ(shown_glyph(20, 28, 12), glyph_index('u'));
    EXPECT_EQ(shown_glyph(20, 51, 12), glyph_index('q'));
    EXPECT_EQ(page_pixel(0, 26 * 8 + 1, 40), 11) << "the board is shown";
}

// Two games ending together in one folder, many times over: each ranks into
// the score file as the other left it, so both records are always there.
TEST_F(LeaderBoard, TwoGamesEndingTogetherBothKeepTheirRecords)
{
    // Forty pairs, each starting with no score file, give a lost update between the two writers
    // many chances to show.
    for (int pair = 0; pair < 40; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        std::filesystem::remove(path("score.zq"));
        run_two_games_at_once([pair](int k) {
            set_game(1, holes_per_game);
            // Each name is built from k and pair, so both games' entries can be looked for in the
            // table.
            std::snprintf(game.players[0].name, sizeof game.players[0].name, "g%dp%d", k, pair);
            GameRecordFile board;
            ScoreUpdate result;
            return update_score_file("SCORE.ZQ", &board, &result) != 0;
        });
        GameRecordFile t;
        ASSERT_TRUE(load_game_records("score.zq", &t));
        const std::string all = names(t);
        // Two entries means neither game's write replaced the other's.
        EXPECT_EQ(t.count, 2) << all;
        for (int k = 0; k < 2; ++k)
            EXPECT_NE(all.find("g" + std::to_string(k) + "p" + std::to_string(pair)), std::string::npos) << all;
    }
}

TEST_F(LeaderBoard, EscShowsTheBoardUnchangedAndWaitsWithoutRandomSteps)
{
    set_game(2, holes_per_game);
    test_host_push_key('x');
    update_leader_board("SCORE.ZQ");
    const std::string old = game_file_text("score.zq");

    video_init();
    test_host_push_key('x');
    uint16_t random_before = game.random_state;
    // Showing the board alone returns 1 and touches neither the random state nor the file.
    EXPECT_EQ(show_leader_board("score.zq"), 1);
    EXPECT_EQ(game.random_state, random_before);
    EXPECT_EQ(game_file_text("score.zq"), old);
    EXPECT_EQ(page_pixel(0, 26 * 8 + 1, 40), 11);

    // An empty file and an unreadable one each return 0 and draw nothing.
    for (const char* damaged : {"", "1 1 2 3 4"}) {
        put_game_file("score.zq", damaged);
        video_init();
        EXPECT_EQ(show_leader_board("score.zq"), 0);
        EXPECT_EQ(page_pixel(0, 26 * 8 + 1, 40), 0) << "nothing shown";
    }
    std::filesystem::remove(path("score.zq"));
    // A missing score file also returns 0.
    EXPECT_EQ(show_leader_board("score.zq"), 0);
}

TEST_F(LeaderBoard, TheBoardShowsPlacesLevelsTotalsAndHandicaps)
{
    struct Line {
        const char* name;
        int16_t total, setting;
        int level;
        int score[3];    // glyphs at bytes 47..49, -1 blank
        int handicap[4]; // glyphs at bytes 57..60
    };
    // The score bytes show the total right-aligned, and the handicap bytes show the handicap. For
    // example, hundred at setting 0 scores 80 × 30 = 2400, and 107 − 2400 / 32 gives 107 − 75 =
    // 32.
    const Line lines[10] = {
        {"hundred", 100, 0, 1, {1, 0, 0}, {-1, -1, 3, 2}}, {"seventy", 72, 8, 5, {-1, 7, 2}, {-1, -1, -1, 0}},
        {"five", 5, 0, 1, {-1, -1, 5}, {-1, -1, -1, 0}},   {"worst", 180, 9, 1, {1, 8, 0}, {-1, 1, 0, 7}},
        {"a", 90, 4, 3, {-1, 9, 0}, {-1, -1, 1, 7}},       {"b", 85, 2, 3, {-1, 8, 5}, {-1, -1, 1, 2}},
        {"c", 110, 5, 4, {1, 1, 0}, {-1, -1, 3, 5}},       {"d", 70, 1, 2, {-1, 7, 0}, {-1, -1, -1, 1}},
        {"e", 79, 6, 3, {-1, 7, 9}, {-1, -1, -1, 6}},      {"tenth", 88, 3, 2, {-1, 8, 8}, {-1, -1, 1, 8}},
    };
    GameRecordFile t = {};
    t.count = 10;
    for (int i = 0; i < 10; ++i)
        t.records[i] = entry(lines[i].name, lines[i].total, lines[i].setting);
    // An eight-character course name on the tenth entry checks the full width of that column.
    std::strcpy(t.records[9].course_hole, "abcdefgh.18");
    draw_board(&t);
    host_write_shown_page_png((test_out_dir() + "/records/board.png").c_str());

    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(lines[i].name);
        // The first entry is on row 92, and each entry is 20 rows below the last.
        int row = 92 + 20 * i;
        // The place is right-aligned in bytes 10 and 11, so 10 takes both bytes and 1 to 9 take
        // only byte 11.
        EXPECT_EQ(shown_glyph(row, 10), i == 9 ? 1 : -1);
        EXPECT_EQ(shown_glyph(row, 11), i == 9 ? 0 : i + 1);
        // The name starts at byte 13, the course at byte 23, and the level is at byte 37.
        EXPECT_EQ(shown_glyph(row, 13), glyph_index(lines[i].name[0]));
        EXPECT_EQ(shown_glyph(row, 23), glyph_index(i == 9 ? 'a' : 't'));
        EXPECT_EQ(shown_glyph(row, 37), lines[i].level);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(shown_glyph(row, 47 + k), lines[i].score[k]) << "score byte " << 47 + k;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown_glyph(row, 57 + k), lines[i].handicap[k]) << "handicap byte " << 57 + k;
    }
    // The course stops before its '.': eight characters, then blank.
    EXPECT_EQ(shown_glyph(92 + 180, 30), glyph_index('h'));
    EXPECT_EQ(shown_glyph(92 + 180, 31), -1);
    // The seven letters of tessary fill bytes 23 to 29, so byte 30 stays blank.
    EXPECT_EQ(shown_glyph(92, 30), -1) << "tessary has seven";
}

} // namespace
