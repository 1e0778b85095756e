// The course designer's engine, compiled to WebAssembly for the designer
// page: the course tool's source reader, builder and checks, the game's hole
// loader, and the game's own drawing of the hole map, the 3-D view and the
// green view. The page hands over a hole source (or a hole file) and takes
// back the built hole, its problems (pointed at the source lines that made
// them) and the pictures as RGBA pixels.
#include "designer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "commands.h"
#include "hole_pictures.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/draw.h"
#include "display/shown_page.h"
#include "display/text.h"
#include "display/video.h"
#include "golfer/golfer.h"
#include "golfer/tally.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/wind.h"
#include "shot/clubs.h"
#include "turn/hole_turn.h"
#include "source.h"

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 350;

// The palette as bytes R, G, B, A in memory, which is what a canvas takes.
constexpr uint32_t rgba(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

constexpr uint32_t palette_rgba[16] = {
    rgba(0x000000), rgba(0x0000AA), rgba(0x00AA00), rgba(0x00AAAA), rgba(0xAA0000), rgba(0xAA00AA),
    rgba(0xAA5500), rgba(0xAAAAAA), rgba(0x555555), rgba(0x5555FF), rgba(0x55FF55), rgba(0x55FFFF),
    rgba(0xFF5555), rgba(0xFF55FF), rgba(0xFFFF55), rgba(0xFFFFFF),
};

struct Designer {
    std::string hole_bytes; // the scrambled hole file of the last good hole
    int have_hole = 0;
    std::string result;     // JSON of the last compile or open
    std::string source;     // a source made from an opened hole file
    std::string input;      // what the page hands over
    char name[32];          // the course of a hole file, or a golfer's seed, handed over
    int par = 0;            // of the last good hole, 0 when its source gives none
    std::string played;     // JSON of the last dz_play_hole
    uint32_t pixels[picture_width * picture_height];
};

Designer designer;

// "name:LINE: message" and "line LINE: message" lines as JSON records
// {line, message}; a line of 0 is a remark about the whole hole.
std::string messages_json(const std::string& text, const char* prefix, const std::vector<int>* origin)
{
    std::string out = "[";
    size_t at = 0;
    int first = 1;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        int number = 0;
        size_t p = std::strlen(prefix);
        if (line.compare(0, p, prefix) == 0) {
            size_t digits = p;
            while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
                ++digits;
            if (digits > p && digits + 1 < line.size() && line[digits] == ':') {
                number = std::atoi(line.c_str() + p);
                line = line.substr(digits + 2);
            }
        }
        if (origin) {
            // A line of the built hole: the source line that made it.
            number = number >= 1 && number <= static_cast<int>(origin->size()) ? (*origin)[number - 1] : 0;
        }
        out += first ? "" : ",";
        out += "{\"line\":" + std::to_string(number) + ",\"message\":\"" + json_text(line) + "\"}";
        first = 0;
    }
    return out + "]";
}

// For a remark of the checks about the whole hole, the first built line it
// is about: the first tree past the most a hole holds, or the first point
// too far out. 0 when there is none.
int first_built_line(const std::string& plain, const std::string& remark)
{
    const int beyond = remark.find("points beyond") != std::string::npos;
    const int too_many_trees = remark.rfind("more than", 0) == 0 && remark.find("trees") != std::string::npos;
    if (!beyond && !too_many_trees)
        return 0;
    int line = 0;
    int trees = 0;
    size_t at = 0;
    while (at < plain.size()) {
        size_t end = plain.find('\n', at);
        if (end == std::string::npos)
            end = plain.size();
        const std::string text = plain.substr(at, end - at);
        at = end + 1;
        ++line;
        if (too_many_trees && !text.empty() && text[0] == 't' && ++trees > max_trees)
            return line;
        if (beyond) {
            long x = 0;
            const char* p = text.c_str() + (text.empty() ? 0 : 1);
            char* next = nullptr;
            while ((x = std::strtol(p, &next, 10)), next != p) {
                if (x > 16000 || x < -16000)
                    return line;
                p = next;
            }
        }
    }
    return 0;
}

// The game at the start of the last good hole, its preview drawn.
int start_hole(int tree_kind)
{
    const auto kind = static_cast<int16_t>(tree_kind ? 1 : 0);
    return designer.have_hole && start_hole_for_pictures(designer.hole_bytes, kind);
}

const uint8_t* picture()
{
    decode_shown_page(designer.pixels, picture_width, palette_rgba);
    return reinterpret_cast<const uint8_t*>(designer.pixels);
}

int16_t clamp16(int v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// A hole distance in yards for a source: whole units / 12 with enough
// decimals to come back to the same unit.
std::string yards(int units)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", units / 12.0);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

const char* surface_word(int colour)
{
    switch (colour) {
    case 6: return "rough";
    case 2: return "fairway";
    case 10: return "green";
    case 15: return "sand";
    case 1: return "water";
    default: return nullptr;
    }
}

} // namespace

extern "C" {

DESIGNER_EXPORT char* dz_input(int length)
{
    designer.input.assign(static_cast<size_t>(length < 0 ? 0 : length), '\0');
    return designer.input.data();
}

DESIGNER_EXPORT int dz_compile()
{
    HoleSource built;
    std::string errors;
    designer.have_hole = 0;
    designer.hole_bytes.clear();
    if (!compile_source_text("source", designer.input, &built, &errors)) {
        designer.result = "{\"ok\":0,\"errors\":" + messages_json(errors, "source:", nullptr) + ",\"problems\":[]}";
        return 0;
    }
    std::string scrambled = scramble_hole_text(built.plain);
    std::string report;
    HoleSummary summary;
    int problems = check_hole_bytes(scrambled, &report, &summary);
    // Remarks about the tee and the pin belong to their lines.
    std::string pointed;
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos)
            end = report.size();
        std::string line = report.substr(at, end - at);
        at = end + 1;
        if (line.rfind("the pin ", 0) == 0)
            line = "line 2: " + line;
        else if (line.rfind("the tee ", 0) == 0)
            line = "line 1: " + line;
        else if (line.rfind("line ", 0) != 0 && first_built_line(built.plain, line))
            line = "line " + std::to_string(first_built_line(built.plain, line)) + ": " + line;
        pointed += line + "\n";
    }
    designer.hole_bytes = scrambled;
    designer.par = built.par;
    designer.have_hole = problems == 0 || parse_hole(scrambled.data(), scrambled.size());
    designer.result = "{\"ok\":" + std::to_string(problems == 0) + ",\"errors\":[],\"problems\":" +
                      messages_json(pointed, "line ", &built.line_origin) + ",\"course\":\"" +
                      json_text(built.course) + "\",\"hole\":" + std::to_string(built.number) +
                      ",\"par\":" + std::to_string(built.par) + ",\"name\":\"" + json_text(built.title) +
                      "\",\"yards\":" + std::to_string(summary.yards) + ",\"polygons\":" +
                      std::to_string(summary.polygons) + ",\"slots\":" + std::to_string(summary.slots) +
                      ",\"trees\":" + std::to_string(summary.trees) + ",\"drawable\":" +
                      std::to_string(designer.have_hole) + "}";
    return problems == 0;
}

DESIGNER_EXPORT char* dz_name()
{
    return designer.name;
}

DESIGNER_EXPORT int dz_open_hole_file(int number)
{
    designer.name[sizeof designer.name - 1] = 0;
    const std::string course = designer.name;
    designer.have_hole = 0;
    designer.source.clear();
    if (designer.input.size() > hole_file_max) {
        designer.result = "{\"ok\":0,\"message\":\"it is larger than the " + std::to_string(hole_file_max) +
                          " bytes the game reads of a hole file\"}";
        return 0;
    }
    int16_t saved_over = game.game_over;
    reset_game_state();
    int ok = parse_hole(designer.input.data(), designer.input.size());
    game.game_over = saved_over;
    if (!ok) {
        designer.result = "{\"ok\":0,\"message\":\"line " + std::to_string(hole_load_status.line) + ": " +
                          json_text(hole_fault_text(hole_load_status.fault)) + "\"}";
        return 0;
    }
    std::string s = "# Opened from a hole file: every shape is a polygon of its colour.\n";
    s += "course " + course + "\n";
    s += "hole " + std::to_string(number) + "\n";
    double a = (hole.pin.x - hole.tee.x) / 12.0, b = (hole.pin.y - hole.tee.y) / 12.0;
    double length = std::sqrt(a * a + b * b);
    s += "par " + std::to_string(length <= 250 ? 3 : length <= 470 ? 4 : 5) + "\n";
    s += "name hole " + std::to_string(number) + "\n\n";
    s += "tee " + yards(hole.tee.x) + " " + yards(hole.tee.y) + "\n";
    s += "pin " + yards(hole.pin.x) + " " + yards(hole.pin.y) + "\n\n";
    PolygonCursor cursor{};
    HolePolygon polygon;
    while (next_hole_polygon(&cursor, &polygon)) {
        const char* word = surface_word(polygon.colour);
        s += word ? std::string(word) : "colour " + std::to_string(polygon.colour);
        s += " poly";
        for (int i = 0; i < polygon.corner_count; ++i)
            s += " " + yards(polygon.corners[i].a) + " " + yards(polygon.corners[i].b);
        s += "\n";
    }
    if (hole.tree_count)
        s += "\n";
    for (int i = 0; i < hole.tree_count && i < max_trees; ++i)
        s += "tree " + yards(hole.trees[i].x) + " " + yards(hole.trees[i].y) + "\n";
    designer.source = s;
    designer.result = "{\"ok\":1}";
    return 1;
}

DESIGNER_EXPORT const char* dz_result()
{
    return designer.result.c_str();
}

DESIGNER_EXPORT const char* dz_source()
{
    return designer.source.c_str();
}

DESIGNER_EXPORT const char* dz_hole_bytes()
{
    return designer.hole_bytes.data();
}

DESIGNER_EXPORT int dz_hole_length()
{
    return static_cast<int>(designer.hole_bytes.size());
}

// The hole's map as the preview at the start of the hole shows it.
DESIGNER_EXPORT const uint8_t* dz_draw_map()
{
    if (!start_hole(0))
        return nullptr;
    return picture();
}

// Where hole points land on the map of the last dz_draw_map, as JSON:
// column = (y - min_y) / units_per_col + origin_col, row likewise with x;
// and the tee and the pin in hole units.
DESIGNER_EXPORT const char* dz_map_layout()
{
    static char text[320];
    std::snprintf(text, sizeof text,
                  "{\"min_x\":%d,\"min_y\":%d,\"units_per_col\":%d,\"units_per_row\":%d,\"origin_col\":%d,"
                  "\"origin_row\":%d,\"yards\":%d,\"tee\":{\"x\":%d,\"y\":%d},\"pin\":{\"x\":%d,\"y\":%d}}",
                  hole.bounds.min_x, hole.bounds.min_y, map_layout.units_per_col, map_layout.units_per_row,
                  map_layout.origin_col, map_layout.origin_row, tee_to_pin_yards, hole.tee.x, hole.tee.y, hole.pin.x,
                  hole.pin.y);
    return text;
}

// The playing screen with the ball at (from) looking at (to), in hole units.
DESIGNER_EXPORT const uint8_t* dz_draw_view(int from_x, int from_y, int to_x, int to_y, int tree_kind)
{
    if (!start_hole(tree_kind))
        return nullptr;
    draw_playing_view(HolePoint{clamp16(from_x), clamp16(from_y)}, HolePoint{clamp16(to_x), clamp16(to_y)});
    return picture();
}

// The close view of the green with the ball at (from) and the slope given.
DESIGNER_EXPORT const uint8_t* dz_draw_green(int from_x, int from_y, int slope_k, int slope_index)
{
    if (!start_hole(0))
        return nullptr;
    const auto k = static_cast<int16_t>(slope_k < 0 ? 0 : slope_k > 9 ? 9 : slope_k);
    const auto index = static_cast<int16_t>(slope_index < 0 ? 0 : slope_index > 8 ? 8 : slope_index);
    uint8_t under = 0;
    draw_green_close_view(HolePoint{clamp16(from_x), clamp16(from_y)}, k, index, &under);
    return picture();
}

// The simulated golfer, as the course tool's play runs it: dz_play_start
// once for a run, then for each hole (in the run's order) dz_compile and
// dz_play_hole with the hole's place in the run, so that the same seed
// plays the same balls as the tool given the same files in the same order.
DESIGNER_EXPORT void dz_play_start()
{
    golfer_start();
}

// The seed is the decimal text in dz_name(). Returns 1 with JSON in
// dz_played(): par, par_guessed, mean, spread, histogram (1..10),
// fairways_hit, fairway_chances, greens_in_regulation, water,
// out_of_bounds, strokes (each ball's) and marks ([x, y, what] in hole
// units: 0 a stroke came to rest, 1 in water or off the map, 2 holed from).
DESIGNER_EXPORT int dz_play_hole(int file_index, int kind, int setting, int balls)
{
    designer.played.clear();
    if (!designer.have_hole || balls < 1 || balls > golfer_balls_max || kind < 0 || kind > 2 || setting < 0 ||
        setting > 8 || file_index < 0 || file_index > 40000)
        return 0;
    designer.name[sizeof designer.name - 1] = 0;
    const GolferSetup golfer{static_cast<int16_t>(kind), static_cast<int16_t>(setting),
                          std::strtoull(designer.name, nullptr, 10), false};
    game.game_over = 0;
    if (!parse_hole(designer.hole_bytes.data(), designer.hole_bytes.size()))
        return 0;
    const int guessed = designer.par == 0;
    const int par = guessed ? guessed_par() : designer.par;
    golfer_learn_hole(static_cast<int16_t>(par));

    HoleTally tally = hole_tally_start(par, guessed);
    std::vector<double> strokes;
    std::string marks, holed_from;
    auto mark = [](std::string* to, HolePoint p, int what) {
        *to += (to->empty() ? "" : ",") + std::string("[") + std::to_string(p.x) + "," + std::to_string(p.y) +
               "," + std::to_string(what) + "]";
    };
    BallPlayed played;
    for (int b = 0; b < balls; ++b) {
        golfer_play_ball(golfer, golfer_ball_number(static_cast<size_t>(file_index), b), &played);
        strokes.push_back(played.strokes);
        hole_tally_add(&tally, played);
        for (int k = 0; k < played.stroke_count && k < golfer_stroke_max; ++k) {
            const GolferStroke& stroke = played.stroke[k];
            mark(&marks, stroke.landing, stroke.in_water || stroke.out_of_bounds ? 1 : 0);
        }
        if (played.holed && played.stroke_count > 0)
            mark(&holed_from, played.stroke[played.stroke_count - 1].from, 2);
    }
    hole_tally_finish(&tally, strokes.data(), strokes.size());

    char figures[512];
    hole_tally_json(tally, figures, sizeof figures);
    std::string j = std::string("{") + figures + ",\"strokes\":[";
    for (size_t k = 0; k < strokes.size(); ++k)
        j += (k ? "," : "") + std::to_string(static_cast<int>(strokes[k]));
    j += "],\"marks\":[" + marks + (marks.empty() || holed_from.empty() ? "" : ",") + holed_from + "]}";
    designer.played = j;
    return 1;
}

DESIGNER_EXPORT const char* dz_played()
{
    return designer.played.c_str();
}

} // extern "C"
