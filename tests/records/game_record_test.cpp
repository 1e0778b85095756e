// Saved games: what is kept, what comes back, and every way a changed or
// damaged file is refused without touching the game.
#include <functional>

#include "records/file_name.h"
#include "records/game_record.h"
#include "records/records_fixture.h"
#include "records/save_game.h"

namespace {

using SavedGame = RecordsTest;

// One scenario: players, the hole in progress (from 0), a player already holed out on it, and an
// optional eight-character name for the second player.
struct SaveCase {
    const char* label;
    int players;
    int hole;
    int holed_player; // -1: nobody has finished the hole in progress
    const char* long_name;
};

TEST_F(SavedGame, ComesBackAtTheStartOfTheHoleInProgress)
{
    const SaveCase cases[] = {
        {"fifth hole", 1, 4, -1, nullptr},
        {"after one of two players holed", 2, 6, 0, nullptr},
        {"eight-character name", 3, 10, -1, "abcdefgh"},
        {"first hole", 1, 0, -1, nullptr},
        {"last hole, ten players", 10, 17, 9, nullptr},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        set_game(c.players, c.hole);
        if (c.holed_player >= 0) {
            // The player has holed out: the total already counts this hole.
            PlayerRecord& p = game.players[c.holed_player];
            p.holed = 1;
            p.total = static_cast<int16_t>(p.total + p.strokes[c.hole]);
        }
        if (c.long_name)
            std::strcpy(game.players[1].name, c.long_name);
        // Kept because both the file check and the restore compare against the state as it was
        // before saving.
        GameState before = game;
        ASSERT_TRUE(save_game("game1"));

        Numbers file(game_file_text("game1"));
        // The file holds a header, one record per player, and one last number, the tree kind by
        // the later cases. So record_base(players) is where a further record would start, and the
        // +1 is that last number.
        ASSERT_EQ(file.n.size(), Numbers::record_base(c.players) + 1);
        EXPECT_EQ(file.n[field::count], c.players);
        for (int r = 0; r < c.players; ++r) {
            size_t b = Numbers::record_base(r);
            const PlayerRecord& p = before.players[r];
            EXPECT_EQ(file.n[b + field::hole_index], c.hole);
            // Only holes before the one in progress are written. If the game is on hole 6 and a
            // player has holed out on it, the state's total already counts hole 6, but the file's
            // total must be the sum of holes 0 to 5.
            int kept = 0;
            for (int h = 0; h < c.hole; ++h) {
                EXPECT_EQ(file.n[b + field::strokes + h], p.strokes[h]);
                kept += p.strokes[h];
            }
            EXPECT_EQ(file.n[b + field::total], kept) << "player " << r;
            size_t length = std::strlen(p.name);
            EXPECT_EQ(file.n[b + field::name_length], static_cast<long>(length));
            for (size_t k = 0; k < length; ++k)
                EXPECT_EQ(file.n[b + field::name + k], p.name[k]);
        }

        // Another game in the state, then the restore.
        reset_game_state();
        // A different game and hole name in the state, so every restored field must come from the
        // file.
        set_game(4, 2);
        std::strcpy(game.current_hole_name, "other.3");
        ASSERT_TRUE(restore_game("game1"));
        EXPECT_EQ(game.restored, 1);
        EXPECT_EQ(game.player_count, c.players);
        EXPECT_EQ(game.current_hole, c.hole);
        // The saved hole name replaces "other.3"; it comes from the state set_game built before
        // saving.
        EXPECT_STREQ(game.current_hole_name, "tessary.9");
        EXPECT_EQ(game.sound_flags, 5);
        EXPECT_EQ(game.tree_kind, 1);
        for (int i = 0; i < c.players; ++i) {
            const PlayerRecord& want = before.players[i];
            const PlayerRecord& got = game.players[i];
            EXPECT_STREQ(got.name, want.name);
            EXPECT_EQ(got.setting, want.setting);
            EXPECT_EQ(got.ball_colour, want.ball_colour);
            int total = 0;
            // Strokes from the hole in progress onward come back as zero and the total is
            // recounted from kept holes only, so the hole is replayed from its start.
            for (int h = 0; h < holes_per_game; ++h) {
                EXPECT_EQ(got.strokes[h], h < c.hole ? want.strokes[h] : 0)
                    << "player " << i << " hole " << h;
                total += got.strokes[h];
            }
            EXPECT_EQ(got.total, total);
        }
    }
}

TEST_F(SavedGame, TwoSavesOfOneGameDifferInFillersAndRestoreTheSame)
{
    set_game(3, 4);
    ASSERT_TRUE(save_game("first"));
    // Stepping the generator between saves changes the filler numbers the writer puts in, but not
    // the game. The two texts differ yet restore the same players, hole and name.
    for (int i = 0; i < 37; ++i)
        random_step();
    ASSERT_TRUE(save_game("second"));
    EXPECT_NE(game_file_text("first"), game_file_text("second"));

    ASSERT_TRUE(restore_game("first"));
    GameState one = game;
    reset_game_state();
    ASSERT_TRUE(restore_game("second"));
    EXPECT_EQ(std::memcmp(game.players, one.players, sizeof one.players), 0);
    EXPECT_EQ(game.current_hole, one.current_hole);
    EXPECT_STREQ(game.current_hole_name, one.current_hole_name);
}

// Rewrites the course hole of record r with its length and check.
void set_course(Numbers& f, int r, const char* text)
{
    // Writes the text's length, its bytes and its text_checksum, so a case using this is refused
    // for the hole name itself, not for a broken check.
    size_t b = Numbers::record_base(r);
    size_t length = std::strlen(text);
    f.n[b + field::course_length] = static_cast<long>(length);
    for (size_t k = 0; k < length; ++k)
        f.n[b + field::course + k] = static_cast<unsigned char>(text[k]);
    f.n[b + field::course_check] = text_checksum(text);
}

// A named way of damaging a good file: change gets a copy of its numbers and returns the text to
// be read.
struct Damage {
    const char* label;
    std::function<std::string(Numbers)> change;
};

TEST_F(SavedGame, ChangedOrDamagedFilesAreRefusedAndChangeNothing)
{
    set_game(2, 4);
    ASSERT_TRUE(save_game("good"));
    const Numbers good(game_file_text("good"));
    const size_t b = Numbers::record_base(0);
    const size_t b1 = Numbers::record_base(1);

    // The numbers alone, however spaced, are a good file.
    GameRecordFile file;
    // Text rebuilt from the numbers alone parses, so only the numbers matter, not the writer's
    // spacing. It also leaves file with two records, so the count check below shows that each
    // refusal resets it.
    ASSERT_TRUE(parse_game_records(good.text().data(), good.text().size(), &file));

    // Turns an edit of the numbers into a Damage change: the edit runs on the copy, which is then
    // written back out as text.
    auto numbers = [](std::function<void(Numbers&)> f) {
        return [f](Numbers n) {
            f(n);
            return n.text();
        };
    };
    // The first cases each fix one more check than the case before. A stroke alone breaks the
    // total, a stroke and its total break stroke_check, and with both fixed the saved a_score is
    // still left as it was. Later cases step one number out of its allowed range or break the
    // file's shape.
    const Damage cases[] = {
        {"a stroke", numbers([&](Numbers& f) { f.n[b + field::strokes + 1] += 1; })},
        {"a stroke and the total to match", numbers([&](Numbers& f) {
             f.n[b + field::strokes + 1] += 1;
             f.n[b + field::total] += 1;
         })},
        {"a stroke with total and stroke check to match", numbers([&](Numbers& f) {
             long& s = f.n[b + field::strokes + 1];
             // Moving the check by the difference of the two stroke codes makes it match as if the
             // file had been written with the new stroke.
             f.n[b + field::stroke_check] +=
                 stroke_code(static_cast<int16_t>(s + 1)) - stroke_code(static_cast<int16_t>(s));
             s += 1;
             f.n[b + field::total] += 1;
         })},
        {"a count above ten", numbers([](Numbers& f) { f.n[field::count] = 11; })},
        {"a negative count", numbers([](Numbers& f) { f.n[field::count] = -1; })},
        {"a name length of nine", numbers([&](Numbers& f) { f.n[b + field::name_length] = 9; })},
        {"a course hole length of thirteen",
         numbers([&](Numbers& f) { f.n[b + field::course_length] = 13; })},
        {"a stroke of eleven with total and check to match", numbers([&](Numbers& f) {
             long& s = f.n[b + field::strokes];
             // Total and check move with the stroke, so the stroke being above ten is what remains
             // wrong.
             f.n[b + field::total] += 11 - s;
             f.n[b + field::stroke_check] += stroke_code(11) - stroke_code(static_cast<int16_t>(s));
             s = 11;
         })},
        {"a negative stroke", numbers([&](Numbers& f) { f.n[b + field::strokes] = -1; })},
        {"a hole index of nineteen", numbers([&](Numbers& f) { f.n[b + field::hole_index] = 19; })},
        {"hole indexes that differ, each record checked", numbers([&](Numbers& f) {
             // The second record made whole as if saved on the 4th hole.
             f.n[b1 + field::hole_index] = 3;
             // Record 1 is rebuilt for hole index 3, with total, stroke check and a_score made
             // over holes 0 to 2. Each record then passes on its own, and the records differ only
             // in hole index.
             long total = 0;
             long check = f.n[b1 + 7];
             for (size_t h = 0; h < 3; ++h) {
                 total += f.n[b1 + field::strokes + h];
                 check += stroke_code(static_cast<int16_t>(f.n[b1 + field::strokes + h]));
             }
             f.n[b1 + field::total] = total;
             f.n[b1 + field::stroke_check] = check;
             f.n[b1 + field::a_score] =
                 f.n[b1 + field::filler_a] +
                 rank_score(static_cast<int16_t>(total), static_cast<int16_t>(f.n[b1 + field::setting]));
         })},
        {"a capital in the name, checked", numbers([&](Numbers& f) {
             // A matching checksum does not save a capital: names in a file must be lower case,
             // while hole names in capitals are lowered in the next test.
             f.n[b + field::name] = 'P';
             f.n[b + field::name_check] = text_checksum("Pl1");
         })},
        {"a slash in the name, checked", numbers([&](Numbers& f) {
             f.n[b + field::name + 1] = '/';
             f.n[b + field::name_check] = text_checksum("p/1");
         })},
        {"a course hole numbered 19", numbers([](Numbers& f) { set_course(f, 0, "tessary.19"); })},
        {"a course hole numbered 0", numbers([](Numbers& f) { set_course(f, 0, "tessary.0"); })},
        {"a course hole without a number", numbers([](Numbers& f) { set_course(f, 0, "tessary."); })},
        {"a course hole without a course", numbers([](Numbers& f) { set_course(f, 0, ".9"); })},
        {"a course name of nine characters", numbers([](Numbers& f) { set_course(f, 1, "tessaryxy.9"); })},
        {"a course hole reaching up a folder", numbers([](Numbers& f) { set_course(f, 0, "../x.9"); })},
        {"an empty course hole", numbers([](Numbers& f) { set_course(f, 0, ""); })},
        {"a filler wider than 16 bits", numbers([&](Numbers& f) { f.n[b + 6] = 70000; })},
        {"a number of thirty digits",
         [&](Numbers f) {
             // The inserted text goes at the first space past the middle, so it lands between two
             // numbers and leaves the rest intact.
             std::string t = f.text();
             size_t at = t.find(' ', t.size() / 2);
             return t.substr(0, at) + " 123456789012345678901234567890" + t.substr(at);
         }},
        {"a word among the numbers",
         [&](Numbers f) {
             std::string t = f.text();
             size_t at = t.find(' ', t.size() / 2);
             return t.substr(0, at) + " x" + t.substr(at);
         }},
        {"cut short", [](Numbers f) { return f.text().substr(0, f.text().size() / 2); }},
        {"a tree kind of 2", numbers([](Numbers& f) { f.n.back() = 2; })},
        {"a tree kind of -1", numbers([](Numbers& f) { f.n.back() = -1; })},
        {"sound options of 8", numbers([&](Numbers& f) { f.n[b + field::sound] = 8; })},
        {"a count of one with two records", numbers([](Numbers& f) { f.n[field::count] = 1; })},
        {"a count of three with two records", numbers([](Numbers& f) { f.n[field::count] = 3; })},
        {"a count of zero with two records", numbers([](Numbers& f) { f.n[field::count] = 0; })},
        {"a number after the tree kind", numbers([](Numbers& f) { f.n.push_back(0); })},
        {"a word after the tree kind", [](Numbers f) { return f.text() + "x\n"; }},
        {"a zero byte after the tree kind", [](Numbers f) { return f.text() + std::string(1, '\0'); }},
        {"empty", [](Numbers) { return std::string(); }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.label);
        // change takes good by value, so each case starts from the untouched numbers.
        std::string text = d.change(good);
        EXPECT_FALSE(parse_game_records(text.data(), text.size(), &file));
        EXPECT_EQ(file.count, 0);

        put_game_file("damaged", text);
        reset_game_state();
        // A different game in the state, so the memcmp below would catch any field written by a
        // refused read or restore.
        set_game(3, 7);
        GameState before = game;
        // The same text must also be refused when read from disk, both as records and as a
        // restore.
        EXPECT_FALSE(read_game_records("damaged", &file));
        EXPECT_FALSE(restore_game("damaged"));
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0) << "the game changed";
    }
    // A file that does not exist is refused as well.
    EXPECT_FALSE(restore_game("missing"));
}

// What the format allows is read as written: a colour beyond a byte keeps its
// low 8 bits, a hole name in capitals is the same hole, and a file that ends
// before its tree kind leaves the game's own.
TEST_F(SavedGame, TheReaderTakesWhatTheFormatAllows)
{
    set_game(2, 4);
    ASSERT_TRUE(save_game("good"));
    const Numbers good(game_file_text("good"));
    const size_t b = Numbers::record_base(0);
    struct Case {
        const char* label;
        std::function<void(Numbers&)> change;
        std::function<void()> check;
    };
    // A colour keeps its low 8 bits: 300 − 256 = 44, and −1 becomes 255.
    const Case cases[] = {
        {"a ball colour of 300", [&](Numbers& f) { f.n[b + field::colour] = 300; },
         [] { EXPECT_EQ(game.players[0].ball_colour, 44); }},
        {"a ball colour of -1", [&](Numbers& f) { f.n[b + field::colour] = -1; },
         [] { EXPECT_EQ(game.players[0].ball_colour, 255); }},
        {"a hole name in capitals", [](Numbers& f) { set_course(f, 0, "TESSARY.9"); },
         [] { EXPECT_STREQ(game.current_hole_name, "tessary.9"); }},
        {"no tree kind at the end", [](Numbers& f) { f.n.pop_back(); },
         [] { EXPECT_EQ(game.tree_kind, 0) << "the game's own"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Numbers changed = good;
        c.change(changed);
        put_game_file("changed", changed.text());
        reset_game_state();
        // The saved file holds tree kind 1, as the first test restores it. Clearing the field here
        // shows that a file without a tree kind keeps the state's value.
        game.tree_kind = 0;
        ASSERT_TRUE(restore_game("changed"));
        c.check();
        // What was read is saved again as a file the game reads.
        ASSERT_TRUE(save_game("again"));
        ASSERT_TRUE(restore_game("again"));
        c.check();
    }
}

TEST_F(SavedGame, GoodFilesWithoutAGameInProgressAreNotRestored)
{
    // A good file that holds no players.
    GameRecordFile empty = {};
    empty.tree_kind = 1;
    ASSERT_TRUE(write_game_records("empty", &empty));

    // Every hole played, so the record is given finished_hole_index.
    set_game(2, holes_per_game);
    GameRecordFile finished = {};
    finished.count = 1;
    finished.hole_index = finished_hole_index;
    std::strcpy(finished.records[0].name, "pl1");
    // The strokes and total are copied from a real finished game, so the record's checks match.
    std::memcpy(finished.records[0].strokes, game.players[0].strokes, sizeof finished.records[0].strokes);
    finished.records[0].total = game.players[0].total;
    std::strcpy(finished.records[0].course_hole, "tessary.4");
    ASSERT_TRUE(write_game_records("finished", &finished));

    for (const char* name : {"empty", "finished"}) {
        SCOPED_TRACE(name);
        GameRecordFile file;
        EXPECT_TRUE(load_game_records(name, &file));
        GameState before = game;
        // Both files load, but neither holds a game in progress. So restore_game refuses them and
        // leaves every byte of the game as it was.
        EXPECT_FALSE(restore_game(name));
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0);
    }
    // A good file's hole index, sound options and tree kind are taken in.
    game.current_hole = 3;
    GameRecordFile file;
    // Reading the good file directly does take in its hole index, and the tree kind of 0 from the
    // zero-initialised record.
    ASSERT_TRUE(read_game_records("finished", &file));
    EXPECT_EQ(game.current_hole, finished_hole_index);
    EXPECT_EQ(game.tree_kind, 0);
}

TEST_F(SavedGame, RecordsThatCouldNotBeReadBackAreNeverWritten)
{
    set_game(2, 5);
    ASSERT_TRUE(save_game("kept"));
    const std::string old = game_file_text("kept");

    struct Bad {
        const char* label;
        std::function<void()> change;
    };
    // Each change makes the state one that could not be read back. The changes cover a name with a
    // capital or with no terminator, a stroke over ten, a bad hole name, a player count outside 1
    // to 10, and a game already past its last hole.
    const Bad cases[] = {
        {"a capital in a name", [] { std::strcpy(game.players[1].name, "Pl2"); }},
        {"a name of nine characters without its zero",
         [] { std::memcpy(game.players[0].name, "abcdefghi", name_bytes); }},
        {"a stroke of eleven", [] { game.players[0].strokes[2] = 11; }},
        {"a hole name that is not one", [] { std::strcpy(game.current_hole_name, "../x.1"); }},
        {"no players", [] { game.player_count = 0; }},
        {"eleven players", [] { game.player_count = 11; }},
        {"a game already over", [] { game.current_hole = holes_per_game; }},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts again from set_game(2, 5), so only its own change is wrong.
        set_game(2, 5);
        c.change();
        EXPECT_FALSE(save_game("kept"));
        // The refused save leaves the earlier "kept" file byte for byte.
        EXPECT_EQ(game_file_text("kept"), old);
    }
    // Only "kept" is in the folder, so no refused save leaves a partial or temporary file behind.
    EXPECT_EQ(game_dir_entries().size(), 1u);
}

} // namespace
