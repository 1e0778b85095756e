// golvantrix-course play: the simulated golfer plays every hole given, many
// balls each, with the game's own turns, and reports how the holes play:
// mean strokes, their spread and histogram, fairways hit, greens reached in
// regulation, balls in water and out of bounds; optionally as JSON, and a
// sheet of the hole maps with where the balls came to rest.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/draw.h"
#include "display/video.h"
#include "golfer/golfer.h"
#include "golfer/tally.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "scene/hole_map.h"
#include "source.h"
#include "turn/hole_turn.h"

namespace {

// The heat sheet lays the hole maps out three to a row, with sheet_gap blank pixels between cells
// both ways.
constexpr int sheet_columns = 3;
constexpr int sheet_gap = 8;
constexpr uint8_t rest_colour = 14;    // yellow: where a stroke came to rest
constexpr uint8_t lost_colour = 12;    // red: where a ball went into water or off the map
// Marks the point that a holed ball's last stroke was played from; these are drawn after all
// landings, so they stay on top.
constexpr uint8_t holed_from_colour = 15;

const char usage_text[] =
    "usage: golvantrix-course play FILE... [--golfer perfect|good|casual] [--balls N] [--seed S]\n"
    "                          [--setting N] [--straight] [--json REPORT] [--heatmap PNG]\n";

// Settings from the command line; with no flags, the good golfer plays 100 balls a hole from seed
// 1 at setting 0, with straight off.
struct Options {
    std::vector<const char*> files;
    int16_t kind = golfer_good;
    int balls = 100;
    uint64_t seed = 1;
    int16_t setting = 0;
    bool straight = false;
    const char* json = nullptr;
    const char* heatmap = nullptr;
};

// What one hole gave: its par (guessed when the source gives none), one stroke count per ball, and
// the tally built from those counts.
struct HoleResult {
    std::string file;
    std::string name;
    int par = 0;
    bool par_guessed = false;
    std::vector<double> strokes; // one per ball
    HoleTally tally{};
};

int bad_argument(const std::string& message)
{
    std::fprintf(stderr, "golvantrix-course: %s\n%s", message.c_str(), usage_text);
    return 2;
}

// Parses a base-10 integer within lo..hi; empty text, trailing characters such as '12x' and
// out-of-range values, strtoll overflow included, are refused with out left untouched.
bool whole_number(const char* text, long long lo, long long hi, long long* out)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Returns 0 when every word was understood and at least one file was named, otherwise 2 after the
// message; a repeated flag overrides the earlier one.
int parse_options(int argc, char** argv, Options* o)
{
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // The value is whatever word follows, even one starting with '--': '--json --straight'
        // writes the report to a file named '--straight'.
        const bool has_value = i + 1 < argc;
        long long v = 0;
        if (a == "--golfer" || a == "--balls" || a == "--seed" || a == "--setting" || a == "--json" ||
            a == "--heatmap") {
            if (!has_value)
                return bad_argument(a + " needs a value");
            const char* value = argv[++i];
            if (a == "--golfer") {
                o->kind = golfer_kind_named(value);
                if (o->kind < 0)
                    return bad_argument("--golfer must be perfect, good or casual, not '" + shown(value) + "'");
            } else if (a == "--balls") {
                if (!whole_number(value, 1, golfer_balls_max, &v))
                    return bad_argument("--balls must be a whole number 1.." + std::to_string(golfer_balls_max));
                o->balls = static_cast<int>(v);
            } else if (a == "--seed") {
                // strtoll cannot read past the largest signed 64-bit value, so that is the top
                // seed even though the seed is stored unsigned.
                if (!whole_number(value, 0, 0x7FFFFFFFFFFFFFFFll, &v))
                    return bad_argument("--seed must be a whole number 0 or more");
                o->seed = static_cast<uint64_t>(v);
            } else if (a == "--setting") {
                if (!whole_number(value, 0, 8, &v))
                    return bad_argument("--setting must be a whole number 0..8");
                o->setting = static_cast<int16_t>(v);
            } else if (a == "--json") {
                o->json = value;
            } else {
                o->heatmap = value;
            }
        } else if (a == "--straight") {
            o->straight = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return bad_argument("unknown option '" + shown(a) + "'");
        } else {
            o->files.push_back(argv[i]);
        }
    }
    if (o->files.empty())
        return bad_argument("no hole given");
    return 0;
}

bool ends_with(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Loads a hole source or a hole file into the game; 0 with the message out.
int load(const char* path, HoleResult* r)
{
    std::string bytes;
    std::string reason;
    r->file = path;
    // A source ending in '.hole' is compiled and scrambled here, and only a source can supply par
    // and title; any other file is taken with its bytes as they stand.
    if (ends_with(path, ".hole")) {
        HoleSource source;
        std::string errors;
        if (!compile_source(path, &source, &errors)) {
            std::fprintf(stderr, "%s", errors.c_str());
            return 0;
        }
        bytes = scramble_hole_text(source.plain);
        r->par = source.par;
        r->name = source.title;
    } else if (!read_hole_file(path, &bytes, &reason)) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown(path).c_str(), reason.c_str());
        return 0;
    }
    // The loader's descrambling raises game_over on a character it cannot read, as
    // decode_hole_text relies on, so the flag starts cleared for each hole.
    game.game_over = 0;
    if (!parse_hole(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: line %d: %s\n", shown(path).c_str(), static_cast<int>(hole_load_status.line),
                     hole_fault_text(hole_load_status.fault));
        return 0;
    }
    // Par 0 means neither the source nor the file gave one; guessed_par runs only after parse_hole
    // has loaded this hole.
    if (r->par == 0) {
        r->par = guessed_par();
        r->par_guessed = true;
    }
    // Without a name line, the title is the path after its last '/': 'course/dune3.hole' becomes
    // 'dune3.hole'.
    if (r->name.empty()) {
        const char* slash = std::strrchr(path, '/');
        r->name = slash ? slash + 1 : path;
    }
    return 1;
}

// Marks a hole point on the preview's map, which the sheet copies from page columns 160..479 and
// rows 85..259.
void add_mark(HolePoint p, uint8_t colour)
{
    const ScreenPoint m = to_map(p.x, p.y);
    // Points on or past that frame are dropped, so a ball far off the map leaves no mark.
    if (m.x <= 160 || m.x >= 480 || m.y <= 85 || m.y >= 260)
        return;
    draw_span(m.y, m.x, static_cast<int16_t>(m.x + 1), colour);
}

// The hole's map as the preview draws it with every ball's strokes marked,
// cut from the page into the sheet.
void draw_heat(const std::vector<BallPlayed>& balls, std::vector<uint8_t>* sheet, int sheet_width, int cell)
{
    draw_on_shown();
    draw_hole_preview();
    // balls holds only this hole's results, since command_play overwrites the same slots for every
    // hole.
    for (const BallPlayed& b : balls)
        for (int s = 0; s < b.stroke_count; ++s) {
            const GolferStroke& k = b.stroke[s];
            add_mark(k.landing, k.in_water || k.out_of_bounds ? lost_colour : rest_colour);
        }
    for (const BallPlayed& b : balls)
        if (b.holed && b.stroke_count > 0)
            add_mark(b.stroke[b.stroke_count - 1].from, holed_from_colour);
    // Each cell doubles the 320 by 175 map area of the page; cell 4 starts at x 648, y 358, which
    // is row 1, column 1 counted from 0.
    const int cell_w = 2 * 320;
    const int cell_h = 2 * 175;
    const int x0 = (cell % sheet_columns) * (cell_w + sheet_gap);
    const int y0 = (cell / sheet_columns) * (cell_h + sheet_gap);
    const uint16_t base = draw_page_offset();
    // Each page pixel fills a 2 by 2 block: sheet columns 0 and 1 of a cell both read page column
    // 160.
    for (int y = 0; y < cell_h; ++y)
        for (int x = 0; x < cell_w; ++x)
            (*sheet)[static_cast<size_t>(y0 + y) * sheet_width + x0 + x] =
                page_pixel(base, 160 + x / 2, 85 + y / 2);
}

std::string report_json(const Options& o, const std::vector<HoleResult>& holes, int par, double mean,
                        double spread)
{
    std::string j = "{\n";
    // One buffer serves the header, every hole's tally text and the totals, each appended to j
    // before the buffer is reused.
    char line[512];
    std::snprintf(line, sizeof line,
                  "  \"golfer\": \"%s\",\n  \"straight\": %s,\n  \"setting\": %d,\n  \"seed\": %llu,\n  \"balls\": %d,\n  \"holes\": [\n",
                  golfer_kind_name(o.kind), o.straight ? "true" : "false", o.setting,
                  static_cast<unsigned long long>(o.seed), o.balls);
    j += line;
    for (size_t i = 0; i < holes.size(); ++i) {
        const HoleResult& h = holes[i];
        j += "    {\"file\": \"" + json_text(h.file) + "\", \"name\": \"" + json_text(h.name) + "\", ";
        hole_tally_json(h.tally, line, sizeof line);
        j += line;
        j += i + 1 < holes.size() ? "},\n" : "}\n";
    }
    std::snprintf(line, sizeof line, "  ],\n  \"total\": {\"par\": %d, \"mean\": %.3f, \"spread\": %.3f}\n}\n", par,
                  mean, spread);
    j += line;
    return j;
}

} // namespace

// Loads and plays each hole in turn, then prints a table and writes the optional outputs; it
// returns 2 for bad arguments, 1 when a hole fails to load or an output cannot be written, and 0
// otherwise.
int command_play(int argc, char** argv)
{
    Options o;
    if (int status = parse_options(argc, argv, &o))
        return status;
    // A report written over a hole file would lose the hole.
    for (const char* out : {o.json, o.heatmap})
        if (out && output_is_an_input(out, o.files))
            return 2;

    // The golfer is started once; golfer_learn_hole then gives it each hole's par after that hole
    // is loaded.
    golfer_start();
    const GolferSetup golfer{o.kind, o.setting, o.seed, o.straight};
    std::vector<HoleResult> holes;
    std::vector<uint8_t> sheet;
    const int cells = static_cast<int>(o.files.size());
    const int sheet_width = sheet_columns * (640 + sheet_gap) - sheet_gap;
    // Rows round up: four holes need two rows, so the sheet is 1936 by 708 pixels (3 * 648 - 8 by
    // 2 * 358 - 8).
    const int sheet_height = ((cells + sheet_columns - 1) / sheet_columns) * (350 + sheet_gap) - sheet_gap;
    if (o.heatmap)
        sheet.assign(static_cast<size_t>(sheet_width) * static_cast<size_t>(sheet_height), 0);

    // One slot per ball, reused for every hole; only the current hole's balls are in it when
    // draw_heat reads it.
    std::vector<BallPlayed> balls(static_cast<size_t>(o.balls));
    for (size_t f = 0; f < o.files.size(); ++f) {
        HoleResult r;
        if (!load(o.files[f], &r))
            return 1;
        golfer_learn_hole(static_cast<int16_t>(r.par));
        r.tally = hole_tally_start(r.par, r.par_guessed);
        for (int b = 0; b < o.balls; ++b) {
            BallPlayed& played = balls[static_cast<size_t>(b)];
            golfer_play_ball(golfer, golfer_ball_number(f, b), &played);
            r.strokes.push_back(played.strokes);
            hole_tally_add(&r.tally, played);
        }
        hole_tally_finish(&r.tally, r.strokes.data(), r.strokes.size());
        if (o.heatmap)
            draw_heat(balls, &sheet, sheet_width, static_cast<int>(f));
        holes.push_back(r);
    }

    // A round is ball b on every hole.
    std::vector<double> rounds(static_cast<size_t>(o.balls), 0.0);
    int par = 0;
    for (const HoleResult& h : holes) {
        par += h.par;
        for (int b = 0; b < o.balls; ++b)
            rounds[static_cast<size_t>(b)] += h.strokes[static_cast<size_t>(b)];
    }
    double mean = 0;
    double spread = 0;
    mean_and_spread(rounds.data(), rounds.size(), &mean, &spread);

    std::printf("golfer %s%s, setting %d, seed %llu, %d balls a hole\n", golfer_kind_name(o.kind),
                o.straight ? " (straight at the pin)" : "", o.setting, static_cast<unsigned long long>(o.seed),
                o.balls);
    std::printf("hole  name                 par   mean  spread  fairways  greens  water  out   strokes 1..10\n");
    for (size_t i = 0; i < holes.size(); ++i) {
        const HoleResult& h = holes[i];
        const HoleTally& t = h.tally;
        char fairways[16] = "-";
        // A hole without fairway chances prints '-' instead of a percentage.
        if (t.fairway_chances)
            std::snprintf(fairways, sizeof fairways, "%3.0f%%", 100.0 * t.fairways_hit / t.fairway_chances);
        // Greens are a share of all balls, while fairways are a share of chances only; a '?' after
        // the par marks a guessed par.
        std::printf("%4zu  %-20.20s %2d%s %6.2f  %6.2f  %8s  %5.0f%%  %5d  %3d  ", i + 1, h.name.c_str(), h.par,
                    h.par_guessed ? "?" : " ", t.mean, t.spread, fairways, 100.0 * t.greens / o.balls, t.water,
                    t.out_of_bounds);
        for (int s = 1; s <= picked_up_score; ++s)
            std::printf("%s%d", s > 1 ? " " : "", t.histogram[s]);
        std::printf("\n");
    }
    std::printf("total                      %3d  %6.2f  %6.2f  (%+.2f against par)\n", par, mean, spread, mean - par);

    // Both outputs are tried even if the first fails, and either failure makes the status 1.
    int status = 0;
    if (o.json) {
        const std::string text = report_json(o, holes, par, mean, spread);
        char reason[file_reason_bytes];
        if (!file_write_path(o.json, text.data(), text.size(), reason, sizeof reason)) {
            std::fprintf(stderr, "golvantrix-course: cannot write '%s': %s\n", shown(o.json).c_str(), reason);
            status = 1;
        }
    }
    if (o.heatmap) {
        char reason[256];
        if (!write_png_indexed(o.heatmap, sheet.data(), sheet_width, sheet_height, reason, sizeof reason)) {
            std::fprintf(stderr, "golvantrix-course: cannot write '%s': %s\n", shown(o.heatmap).c_str(), reason);
            status = 1;
        }
    }
    return status;
}
