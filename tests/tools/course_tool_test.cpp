/*
 * Tests the hole source compiler and the hole file tools together. Sources written to the test
 * output folder, or given as text, are compiled into plain hole text, which is then scrambled,
 * loaded by parse_hole into the global hole model, checked with check_hole_bytes and decoded back.
 * read_plain parses that plain text on its own, so expect_model_matches can compare the loaded
 * model against it; it reads the global hole, so parse_hole must have loaded the same source just
 * before. Other tests cover error messages with their source lines, range limits on numbers, the
 * checker's reports, the eighteen course holes and the map from built lines back to source lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "course/scramble.h"
#include "source.h"
#include "support/support.h"

namespace {

std::string write_source(const std::string& name, const std::string& text)
{
    // Every call writes into the same test output folder, and a reused name overwrites the earlier
    // file.
    std::string path = test_out_dir() + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << text;
    return path;
}

// The polygons and trees of plain hole text, read independently of the
// loader: what the model must hold after loading the scrambled file.
struct PlainHole {
    std::vector<std::vector<int>> polygons; // colour, then x y pairs
    std::vector<std::pair<int, int>> trees;
};

PlainHole read_plain(const std::string& plain)
{
    // A "p" line with five numbers (x y x y colour) opens a polygon and is stored colour first; a
    // later "p" or "e" line adds its x y pair to the last polygon, so such a line must follow an
    // opening one.
    PlainHole h;
    std::istringstream lines(plain);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        std::vector<int> v;
        int n;
        // Reading stops at the first token that is not an integer; "b" and "h" lines are read but
        // match no kind below and are dropped.
        while (in >> n)
            v.push_back(n);
        if (kind == "t")
            h.trees.push_back({v[0], v[1]});
        else if (kind == "p" && v.size() == 5)
            h.polygons.push_back({v[4], v[0], v[1], v[2], v[3]});
        else if (kind == "p" || kind == "e")
            h.polygons.back().insert(h.polygons.back().end(), v.begin(), v.end());
    }
    return h;
}

void expect_model_matches(const HoleSource& s)
{
    // want is built from the same plain text that the loaded file was scrambled from.
    PlainHole want = read_plain(s.plain);
    // The ASSERTs return early on a count mismatch, so the loops below never index past either
    // side.
    ASSERT_EQ(hole.polygon_count, static_cast<int>(want.polygons.size()));
    ASSERT_EQ(hole.tree_count, static_cast<int>(want.trees.size()));
    for (size_t i = 0; i < want.trees.size(); ++i) {
        EXPECT_EQ(hole.trees[i].x, want.trees[i].first);
        EXPECT_EQ(hole.trees[i].y, want.trees[i].second);
    }
    for (int k = 0; k < hole.polygon_count; ++k) {
        // The header slot of polygon k holds its corner count in a and its colour in b; its
        // corners follow in the next a slots.
        int h = hole_polygon_header(k);
        const std::vector<int>& p = want.polygons[k];
        // p holds the colour and then two numbers per corner, so a rectangle's 9 entries give (9 -
        // 1) / 2 = 4 corners.
        ASSERT_EQ(hole.polygon_slots[h].a, static_cast<int>(p.size() - 1) / 2) << "polygon " << k;
        EXPECT_EQ(hole.polygon_slots[h].b, p[0]);
        // The tool writes every polygon counter-clockwise, so the loader keeps
        // the corners in file order.
        for (int i = 0; i < hole.polygon_slots[h].a; ++i) {
            EXPECT_EQ(hole.polygon_slots[h + 1 + i].a, p[1 + 2 * i]) << "polygon " << k << " corner " << i;
            EXPECT_EQ(hole.polygon_slots[h + 1 + i].b, p[2 + 2 * i]) << "polygon " << k << " corner " << i;
        }
    }
}

// A character that cannot be descrambled at byte at of a hole file.
char undecodable_at(const std::string& file, size_t at)
{
    // Replays the scramble position through byte at; newlines do not advance it, matching a
    // scrambler that leaves them alone.
    int16_t position = scramble_start;
    for (size_t i = 0; i <= at; ++i)
        if (file[i] != '\n')
            position = scramble_next_position(position);
    // Looks for a printable code whose table index, wrapped into 0..scramble_modulus, lands at or
    // past the table's end and so has no entry; returns 0 when every code decodes.
    for (int c = scramble_lowest; c <= scramble_highest; ++c) {
        int index = c - scramble_base - position;
        // Adds whole moduli until the index is non-negative, however far c - base - position falls
        // below zero.
        while (index < 0)
            index += scramble_modulus;
        if (index >= scramble_table_size)
            return static_cast<char>(c);
    }
    return 0;
}

int check_plain(const std::string& plain, std::string* report)
{
    // The plain text is scrambled first so the checker sees the bytes a hole file would hold; no
    // summary is asked for.
    return check_hole_bytes(scramble_hole_text(plain), report, nullptr);
}

} // namespace

TEST(CourseTool, SourceShapesBuildIntoTheModel)
{
    reset_game_state();
    // Covers each kind of source line, with trailing # comments and a title whose doubled space
    // must survive unchanged.
    std::string path = write_source("shapes.hole", "# every kind of line\n"
                                                   "course demo\nhole 9\npar 4\nname the test  hole\n"
                                                   "tee 0 0\npin 1 100.5\n"
                                                   "rough rect -20 -5 20 120   # the rough\n"
                                                   "colour 3 poly 0 0 -2 -2 2 -2\n"
                                                   "fairway corridor 0 20 10  5 60 12\n"
                                                   "green ellipse 1 100 8 6 30\n"
                                                   "sand ellipse 10 90 3 2\n"
                                                   "tree 15 50\n"
                                                   "treeline -15 0 -15 100 5\n"
                                                   "cluster 12 30 5 7\n");
    HoleSource s;
    std::string errors;
    ASSERT_EQ(compile_source(path.c_str(), &s, &errors), 1) << errors;
    EXPECT_EQ(s.course, "demo");
    EXPECT_EQ(s.number, 9);
    EXPECT_EQ(s.par, 4);
    EXPECT_EQ(s.title, "the test  hole");
    // One tree, a treeline of 5 and a cluster of 7: 1 + 5 + 7 = 13.
    EXPECT_EQ(s.trees, 13);

    std::string file = scramble_hole_text(s.plain);
    ASSERT_EQ(parse_hole(file.data(), file.size()), 1);
    EXPECT_EQ(hole.tee.x, 0);
    // Yards become 12 units each: 100.5 * 12 = 1206, and the rectangle's -20 and 120 become -240
    // and 1440.
    EXPECT_EQ(hole.pin.y, 1206); // yards to hole units, rounded
    // The rough rectangle -20 -5 20 120 becomes four counter-clockwise corners from the lower
    // left, in slots 1..4 after its header in slot 0.
    const int rect[4][2] = {{-240, -60}, {240, -60}, {240, 1440}, {-240, 1440}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hole.polygon_slots[1 + i].a, rect[i][0]);
        EXPECT_EQ(hole.polygon_slots[1 + i].b, rect[i][1]);
    }
    // Slot 0 is the rough's header, with the rough's colour 6; slot 5, straight after its four
    // corners, heads the "colour 3 poly".
    EXPECT_EQ(hole.polygon_slots[0].b, 6);
    EXPECT_EQ(hole.polygon_slots[5].b, 3);
    // corridor: one band and two round ends, then the green and the bunker
    EXPECT_EQ(hole.polygon_count, 7);
    // trees[1] is the first tree of the treeline starting at -15 0, and -15 yards is -180 units.
    EXPECT_EQ(hole.trees[1].x, -180);
    EXPECT_EQ(hole.trees[1].y, 0);
    expect_model_matches(s);

    std::string report;
    // A hole built from a valid source must give the checker nothing to report.
    EXPECT_EQ(check_hole_bytes(file, &report, nullptr), 0) << report;

    std::string plain, problems;
    // Decoding the scrambled file gives back the plain text exactly, with no problems.
    EXPECT_EQ(decode_hole_text(file, &plain, &problems), 0);
    EXPECT_EQ(plain, s.plain);
}

TEST(CourseTool, SourceErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"course demo\nhole 1\ntee 0 0\npin 0 9\nsand blob 1 2\n", "shapes.hole:5: unknown shape"},
        {"course demo\nhole 1\ntee 0 0\npin 0 9\ngreen ellipse 1 2 3\n", ":5: ellipse needs"},
        {"course demo\nhole 19\ntee 0 0\npin 0 9\n", ":2: hole needs"},
        {"course Demo\nhole 1\ntee 0 0\npin 0 9\n", ":1: course names"},
        {"course demo\nhole 1\ntee 0 0\n", ":0: no pin line"},
        {"course demo\nhole 1\ntee 0 0\npin 0 x9\n", ":4: not a number: x9"},
        {"course demo\nhole 1\ntee 0 0\npin 0 9\nsand rect 1 1 1 1\n", ":5: shape too small"},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same file, so each compile sees only its own text.
        std::string path = write_source("shapes.hole", c.text);
        HoleSource s;
        std::string errors;
        EXPECT_EQ(compile_source(path.c_str(), &s, &errors), 0) << c.text;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

// Numbers far outside a hole once overflowed the tool's integer arithmetic
// or built a point somewhere else; each is refused with its line, and the
// sanitizers of the test build see the whole compilation.
TEST(CourseTool, NumbersBeyondTheHoleAreErrorsWithTheirLine)
{
    // 1333.33 yards * 12 = 15999.96, which rounds to the 16000-unit edge, while 1333.34 yards
    // gives 16000.08 and is refused.
    const std::string beyond = " beyond 1333.33 yards from 0 either way: a hole holds no points beyond +-16000 units\n";
    const std::string start = "course demo\nhole 1\npar 4\ntee 0 0\npin 0 90\n"; // line 6 follows
    std::string eleven_treelines;
    for (int i = 0; i < 11; ++i)
        eleven_treelines += "treeline -10 0 10 0 2000\n";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"green ellipse 0 300 1e9 1e9 0\n", "x.hole:6: the ellipse reaches" + beyond},
        {"sand poly 0 0 1e20 0 0 1e20\n", "x.hole:6: the shape reaches" + beyond},
        {"rough rect -1333.34 0 0 10\n", "x.hole:6: the shape reaches" + beyond},
        {"water corridor 0 0 1e300  0 100 10\n", "x.hole:6: the corridor reaches" + beyond},
        {"water corridor 1e300 0 10  0 100 10\n", "x.hole:6: the shape reaches" + beyond},
        {"tree 0 -1e308\n", "x.hole:6: a tree lies" + beyond},
        {"treeline 0 0 1e9 0 5\n", "x.hole:6: the treeline lies" + beyond},
        {"treeline 0 0 0 100 1e308\n", "x.hole:6: the treeline's count needs a whole number 1..2000\n"},
        {"treeline 0 0 0 100 2.5\n", "x.hole:6: the treeline's count needs a whole number 1..2000\n"},
        {"treeline 0 0 0 100 5 1e9\n", "x.hole:6: the treeline's jitter reaches" + beyond},
        {"treeline 0 0 0 100 5 -1\n", "x.hole:6: the treeline's jitter cannot be negative\n"},
        {"cluster 0 0 1e9 5\n", "x.hole:6: the cluster's radius reaches" + beyond},
        {"cluster 0 1e9 5 5\n", "x.hole:6: the cluster lies" + beyond},
        {"cluster 0 0 5 -3\n", "x.hole:6: the cluster's count needs a whole number 1..2000\n"},
        {"seed -1\n", "x.hole:6: seed needs a whole number 0..4294967295\n"},
        {"seed 1e300\n", "x.hole:6: seed needs a whole number 0..4294967295\n"},
        {"par 3.5\n", "x.hole:6: par needs a number 3..6\n"},
        {"pin 0 1333.34\n", "x.hole:6: the pin lies" + beyond},
        {"tee 1e308 -1e308\n", "x.hole:6: the tee lies" + beyond},
        {"treeline 0 0 0 100 2001\n", "x.hole:6: the treeline's count needs a whole number 1..2000\n"},
        // Over a hole's 2000 trees the check of the built hole says so; far
        // over, the source stops where it would only fill memory.
        {eleven_treelines, "x.hole:16: more than 2000 trees: this line would make more than 20000\n"},
    };
    for (const Case& c : cases) {
        HoleSource s;
        std::string errors;
        // compile_source_text takes the name to use in messages in place of a file, and errors are
        // compared whole, so each message must be the only one.
        EXPECT_EQ(compile_source_text("x.hole", start + c.text, &s, &errors), 0) << c.text;
        EXPECT_EQ(errors, c.error) << c.text;
    }
    // The edges themselves are in the hole.
    HoleSource s;
    std::string errors;
    // A rectangle exactly at +-1333.33 yards, with a tree on one corner, must compile.
    EXPECT_EQ(compile_source_text("x.hole",
                                  start + "rough rect -1333.33 -1333.33 1333.33 1333.33\ntree 1333.33 -1333.33\n",
                                  &s, &errors),
              1)
        << errors;
    // Its corners come out at exactly +-16000 units, with the rough's colour 6 last on the opening
    // line.
    EXPECT_NE(s.plain.find("p -16000 -16000 16000 -16000 6\n"), std::string::npos) << s.plain;
}

TEST(CourseTool, CheckReportsWhatWouldPlayOrDrawBadly)
{
    // base puts the tee at the origin and the pin 1000 units ahead, inside a colour 6 square;
    // green adds a colour 10 square round the pin.
    const std::string base = "b 0 0\nh 0 1000\np -500 -500 500 -500 6\np 500 1500\ne -500 1500\n";
    const std::string green = "p -100 900 100 900 10\np 100 1100\ne -100 1100\n";
    struct Case {
        std::string plain;
        std::vector<std::string> expected;
    } cases[] = {
        {base + green, {}},
        {base, {"the pin is not on a green (colour 6 there)"}},
        {base + green + "p -50 950 50 950 15\np 50 1050\ne -50 1050\n", {"pin is not on a green (colour 15"}},
        {base + green + "p -50 -50 50 -50 1\np 50 50\ne -50 50\n", {"the tee is in water"}},
        // a dart: the fourth corner turns back in
        {base + green + "p 0 0 100 0 2\np 10 10\ne 0 100\n", {"line 9: polygon is not convex"}},
        {base + green + "p 0 0 100 0 16\ne 0 100\n", {"line 9: colour 16 is not 0..15"}},
        {base + green + "t 17000 0\n", {"1 points beyond +-16000 units"}},
        {base + green + "p 0 0 10 0 2\ne 20 0\n",
         {"line 10: first three corners of a polygon are collinear"}},
        {"h 0 0\n", {"no valid tee"}},
    };
    for (const Case& c : cases) {
        std::string report;
        // The checker returns its count of problems, so each case expects exactly its listed
        // lines, and an empty list means the hole passes.
        int n = check_plain(c.plain, &report);
        EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.plain << report;
        for (const std::string& e : c.expected)
            EXPECT_NE(report.find(e), std::string::npos) << report;
    }

    // 2003 trees give one problem, telling that 3 of them go unread.
    std::string trees = base + green;
    for (int i = 0; i < 2003; ++i)
        trees += "t 1 1\n";
    std::string report;
    EXPECT_EQ(check_plain(trees, &report), 1);
    EXPECT_NE(report.find("3 of them are never read"), std::string::npos) << report;

    // Every line with characters that do not descramble is named.
    std::string file = scramble_hole_text(base + green);
    file[2] = undecodable_at(file, 2);
    size_t line4 = file.find('\n', 20) + 1;
    file[line4] = undecodable_at(file, line4);
    report.clear();
    // Two bad bytes on different lines give two problems, one for each line.
    EXPECT_EQ(check_hole_bytes(file, &report, nullptr), 2) << report;
    EXPECT_NE(report.find("line 1: character that cannot be descrambled"), std::string::npos) << report;
    EXPECT_NE(report.find("line 4: character that cannot be descrambled"), std::string::npos) << report;
}

TEST(CourseTool, EveryTessaryHoleBuildsAndLoadsBack)
{
    int par = 0;
    // The course's holes are 01.hole to 18.hole; %02d pads the number, and 16 bytes hold
    // "/18.hole" and its terminator.
    for (int n = 1; n <= 18; ++n) {
        char file_name[16];
        std::snprintf(file_name, sizeof file_name, "/%02d.hole", n);
        std::string name = std::string(TESSARY_SOURCES) + file_name;
        HoleSource s;
        std::string errors;
        ASSERT_EQ(compile_source(name.c_str(), &s, &errors), 1) << errors;
        EXPECT_EQ(s.course, "tessary");
        EXPECT_EQ(s.number, n);
        par += s.par;
        std::string file = scramble_hole_text(s.plain);
        ASSERT_EQ(parse_hole(file.data(), file.size()), 1) << name;
        expect_model_matches(s);
        HoleSummary summary;
        std::string report;
        EXPECT_EQ(check_hole_bytes(file, &report, &summary), 0) << name << "\n" << report;
        EXPECT_GE(summary.trees, 40) << name;
        EXPECT_LE(summary.trees, 300) << name;
        EXPECT_LT(summary.polygons, 200) << name;
        // Yard ranges by par; any par other than 3 or 4 takes the par 5 range.
        int lo = s.par == 3 ? 140 : s.par == 4 ? 330 : 490;
        int hi = s.par == 3 ? 240 : s.par == 4 ? 460 : 570; // long par 3s keep the tee shot from holing out
        EXPECT_GE(summary.yards, lo) << name;
        EXPECT_LE(summary.yards, hi) << name;
    }
    // The eighteen pars must add up to 72.
    EXPECT_EQ(par, 72);
}

// Every line of a built hole knows the source line that made it, so that a
// problem found in the built file can point at the item to mend: the tee and
// the pin at their lines, each polygon line at its shape, each tree at the
// line that planted it. Read from memory, a source builds as from its file.
TEST(CourseTool, BuiltLinesPointAtTheirSourceLines)
{
    // Three course holes are compiled both from their file and from their text in memory, and must
    // build the same plain text.
    for (int n : {3, 10, 16}) {
        char file_name[16];
        std::snprintf(file_name, sizeof file_name, "/%02d.hole", n);
        std::string name = std::string(TESSARY_SOURCES) + file_name;
        std::string text = read_file(name);
        HoleSource from_file, from_text;
        std::string errors;
        ASSERT_EQ(compile_source(name.c_str(), &from_file, &errors), 1) << errors;
        ASSERT_EQ(compile_source_text("in memory", text, &from_text, &errors), 1) << errors;
        EXPECT_EQ(from_text.plain, from_file.plain);

        std::vector<std::string> source_lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            source_lines.push_back(line);
        std::istringstream built(from_text.plain);
        size_t k = 0;
        // Walks the built lines alongside line_origin, whose entries are 1-based source line
        // numbers.
        for (std::string line; std::getline(built, line); ++k) {
            ASSERT_LT(k, from_text.line_origin.size()) << name;
            int origin = from_text.line_origin[k];
            ASSERT_GE(origin, 1) << name << " built line " << k + 1;
            ASSERT_LE(origin, static_cast<int>(source_lines.size()));
            std::string first_word;
            std::istringstream(source_lines[origin - 1]) >> first_word;
            // The built line's first character picks the source word it must come from: "b" a tee,
            // "h" a pin, "t" a tree, treeline or cluster, and anything else a shape.
            switch (line[0]) {
            case 'b': EXPECT_EQ(first_word, "tee") << name; break;
            case 'h': EXPECT_EQ(first_word, "pin") << name; break;
            case 't':
                EXPECT_TRUE(first_word == "tree" || first_word == "treeline" || first_word == "cluster")
                    << name << " line " << origin;
                break;
            default:
                EXPECT_TRUE(first_word == "rough" || first_word == "fairway" || first_word == "green" ||
                            first_word == "teebox" || first_word == "sand" || first_word == "water" ||
                            first_word == "colour")
                    << name << " line " << origin << ": " << source_lines[origin - 1];
            }
        }
        // line_origin holds exactly one entry for each built line, no more.
        EXPECT_EQ(k, from_text.line_origin.size()) << name;
    }
}
