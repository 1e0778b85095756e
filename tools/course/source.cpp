/*
 * Turns a readable hole source into the game's plain hole text and scrambles it, and descrambles
 * hole files back to text. compile_source_text hands each line, cut at '#', to handle. handle
 * sends shapes through shape to emit_polygon and trees to tree_at; both append to the Compiler's
 * streams and record the source line of every text line they write. The text is assembled only
 * when the source added no error, and line_origin runs parallel to its lines.
 */
#include "source.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "commands.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "course/scramble.h"

namespace {

// Hole text holds whole units, twelve to the yard: a tee at 100.5 yards becomes 1206.
constexpr double units_per_yard = 12.0;
// Points of a hole lie within this many hole units of the origin either way,
// so that every difference of two of them fits 16 bits.
constexpr int coordinate_limit = 16000;
// About 1333.33 yards; every coordinate and extent the source gives is checked against this before
// units rounds it.
constexpr double yards_limit = coordinate_limit / units_per_yard;
constexpr int trees_built_max = 10 * max_trees;
constexpr double pi = 3.14159265358979323846;

struct Point {
    double x;
    double y;
};

struct Corner {
    int x;
    int y;
};

// A small generator of its own, so that scattered trees land in the same
// places on every build.
struct Scatter {
    // An xorshift step on 32 bits, where a state of 0 would stay 0; next keeps the low 24 bits as
    // a fraction in [0, 1).
    uint32_t state;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    }
    double between(double a, double b)
    {
        return a + (b - a) * next();
    }
};

// Per-source state shared by the line handlers: errors go to the caller's string and counts go
// straight into out, while polygon and tree lines wait in their streams until the end.
struct Compiler {
    std::string path;
    int line = 0;
    std::string* errors;
    HoleSource* out;
    std::ostringstream polygons;
    std::ostringstream trees;
    // One entry per text line written, not per shape, in the same order as the streams.
    std::vector<int> polygon_origin; // source line of each polygon line
    std::vector<int> tree_origin;
    int have_tee = 0;
    int have_pin = 0;
    Point tee{};
    Point pin{};
    Scatter scatter{0};
    // 0 means the scatter is reseeded from the hole number on the next line; a hole line sets it
    // back to 0, so a seed line holds only if it comes after the hole line.
    int seeded = 0;

    // Words from the file are shown with their control bytes escaped.
    void error(const std::string& message)
    {
        *errors += shown(path) + ":" + std::to_string(line) + ": " + shown(message) + "\n";
    }
};

// Only for yards within yards_limit (every caller checks first).
int units(double yards)
{
    // lround rounds halves away from zero, so -0.125 yards (-1.5 units) becomes -2.
    return static_cast<int>(std::lround(yards * units_per_yard));
}

// Maps a surface word to the colour that the hole text stores, with green and teebox sharing one;
// -1 tells handle that the word is not a surface, so it tries the other keywords.
int surface_colour(const std::string& word)
{
    if (word == "rough")
        return 6;
    if (word == "fairway")
        return 2;
    if (word == "green" || word == "teebox")
        return 10;
    if (word == "sand")
        return 15;
    if (word == "water")
        return 1;
    return -1;
}

// For 'the tee lies' this gives 'the tee lies beyond 1333.33 yards from 0 either way: a hole holds
// no points beyond +-16000 units'.
std::string range_text(const std::string& what)
{
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.2f", yards_limit);
    return what + " beyond " + limit + " yards from 0 either way: a hole holds no points beyond +-" +
           std::to_string(coordinate_limit) + " units";
}

// A coordinate or a length within the hole's range; what names it in the
// message ("the tee lies").
int in_yards(Compiler& c, const std::string& what, double v)
{
    if (std::fabs(v) <= yards_limit)
        return 1;
    c.error(range_text(what));
    return 0;
}

// Accepts v only if it has no fraction and lies in lo..hi; 2.5 against 1..10 gives '... needs a
// whole number 1..10'.
int whole_in(Compiler& c, const std::string& word, double v, double lo, double hi)
{
    if (v == std::floor(v) && v >= lo && v <= hi)
        return 1;
    char range[64];
    std::snprintf(range, sizeof range, "%.0f..%.0f", lo, hi);
    c.error(word + " needs a whole number " + range);
    return 0;
}

// Twice the signed area of triangle a b c, positive when c lies to the left of the line from a to
// b.
long cross(Corner a, Corner b, Corner c)
{
    return long(b.x - a.x) * (c.y - a.y) - long(b.y - a.y) * (c.x - a.x);
}

// Writes one convex polygon: corners rounded to hole units, repeated points
// dropped, turned counter-clockwise, and started at the corner whose two
// followers make the widest turn, so that the loader's direction test never
// meets three nearly collinear corners.
// 0 when the shape cannot be a polygon of the hole (the message is out).
int emit_polygon(Compiler& c, const std::vector<Point>& points, int colour)
{
    // Each corner is checked before rounding, so units never sees a value beyond the limit.
    for (const Point& p : points) {
        if (!(std::fabs(p.x) <= yards_limit && std::fabs(p.y) <= yards_limit)) {
            c.error(range_text("the shape reaches"));
            return 0;
        }
    }
    if (c.out->polygons >= max_polygon_slots) {
        c.error("more polygons than a hole can hold (" + std::to_string(max_polygon_slots) + ")");
        return 0;
    }
    std::vector<Corner> k;
    for (const Point& p : points) {
        Corner q{units(p.x), units(p.y)};
        if (k.empty() || k.back().x != q.x || k.back().y != q.y)
            k.push_back(q);
    }
    // A shape given closed, with its last corner equal to its first, loses the repeat.
    while (k.size() > 1 && k.front().x == k.back().x && k.front().y == k.back().y)
        k.pop_back();
    if (k.size() < 3) {
        c.error("shape too small to make a polygon");
        return 0;
    }
    if (k.size() > static_cast<size_t>(max_polygon_corners)) {
        c.error("polygon with more than 193 corners");
        return 0;
    }
    // The shoelace sum is twice the signed area; a negative sum means the corners run clockwise,
    // so they are reversed.
    long area = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        const Corner& a = k[i];
        const Corner& b = k[(i + 1) % k.size()];
        area += long(a.x) * b.y - long(b.x) * a.y;
    }
    if (area < 0)
        std::vector<Corner>(k.rbegin(), k.rend()).swap(k);
    size_t n = k.size();
    size_t start = 0;
    long best = -1;
    for (size_t i = 0; i < n; ++i) {
        long t = std::labs(cross(k[i], k[(i + 1) % n], k[(i + 2) % n]));
        if (t > best) {
            best = t;
            start = i;
        }
    }
    std::vector<Corner> r;
    for (size_t i = 0; i < n; ++i)
        r.push_back(k[(start + i) % n]);
    // A polygon of n corners becomes n - 1 lines: a 'p' line with the first two corners and the
    // colour, one 'p' line per middle corner, and an 'e' line with the last corner. A rectangle
    // gives three lines.
    c.polygons << "p " << r[0].x << ' ' << r[0].y << ' ' << r[1].x << ' ' << r[1].y << ' ' << colour << '\n';
    for (size_t i = 2; i + 1 < n; ++i)
        c.polygons << "p " << r[i].x << ' ' << r[i].y << '\n';
    c.polygons << "e " << r[n - 1].x << ' ' << r[n - 1].y << '\n';
    c.polygon_origin.insert(c.polygon_origin.end(), n - 1, c.line);
    ++c.out->polygons;
    return 1;
}

// Corners for an ellipse: enough for smooth edges on the map, few enough to
// keep the 3-D view quick.
std::vector<Point> ellipse_points(double cx, double cy, double rx, double ry, double degrees)
{
    // The perimeter is taken as that of a circle with the root mean square of the two radii, at
    // one corner per 4 yards, clamped to 10..40: radii 20 and 20 give about 125.7 yards and 31
    // corners.
    double perimeter = 2 * pi * std::sqrt((rx * rx + ry * ry) / 2);
    int n = static_cast<int>(std::lround(perimeter / 4.0));
    if (n < 10)
        n = 10;
    if (n > 40)
        n = 40;
    double a = degrees * pi / 180.0;
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        double t = 2 * pi * i / n;
        double ex = rx * std::cos(t);
        double ey = ry * std::sin(t);
        pts.push_back({cx + ex * std::cos(a) - ey * std::sin(a), cy + ex * std::sin(a) + ey * std::cos(a)});
    }
    return pts;
}

// Reads every remaining word of the line as a finite number, appending to v; '12y', 'nan' or 'inf'
// stops with an error and returns 0.
int numbers(Compiler& c, std::istringstream& in, std::vector<double>& v)
{
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        double d = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end || !std::isfinite(d)) {
            c.error("not a number: " + word);
            return 0;
        }
        v.push_back(d);
    }
    return 1;
}

// The word after the surface or colour names the kind; every count and width is checked before any
// polygon is written, so a bad number leaves the shape unbuilt.
void shape(Compiler& c, int colour, std::istringstream& in)
{
    std::string kind;
    in >> kind;
    std::vector<double> v;
    if (!numbers(c, in, v))
        return;
    if (kind == "rect") {
        if (v.size() != 4)
            return c.error("rect needs x0 y0 x1 y1");
        emit_polygon(c, {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}}, colour);
    } else if (kind == "poly") {
        if (v.size() < 6 || v.size() % 2)
            return c.error("poly needs at least three x y corners");
        std::vector<Point> pts;
        for (size_t i = 0; i < v.size(); i += 2)
            pts.push_back({v[i], v[i + 1]});
        emit_polygon(c, pts, colour);
    } else if (kind == "ellipse") {
        if (v.size() != 4 && v.size() != 5)
            return c.error("ellipse needs cx cy rx ry [angle]");
        if (v[2] <= 0 || v[3] <= 0)
            return c.error("ellipse radii must be positive");
        if (v[2] > 2 * yards_limit || v[3] > 2 * yards_limit)
            return c.error(range_text("the ellipse reaches"));
        emit_polygon(c, ellipse_points(v[0], v[1], v[2], v[3], v.size() == 5 ? v[4] : 0.0), colour);
    } else if (kind == "corridor") {
        // Numbers come in x y width triples; each width is the full width, and it is halved for
        // the offsets.
        if (v.size() < 6 || v.size() % 3)
            return c.error("corridor needs at least two x y width points");
        std::vector<Point> centre;
        std::vector<double> half;
        for (size_t i = 0; i < v.size(); i += 3) {
            if (v[i + 2] <= 0)
                return c.error("corridor widths must be positive");
            if (v[i + 2] > 4 * yards_limit)
                return c.error(range_text("the corridor reaches"));
            centre.push_back({v[i], v[i + 1]});
            half.push_back(v[i + 2] / 2);
        }
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            double dx = centre[i + 1].x - centre[i].x;
            double dy = centre[i + 1].y - centre[i].y;
            double len = std::sqrt(dx * dx + dy * dy);
            if (len <= 0)
                return c.error("corridor repeats a point");
            // (nx, ny) is the unit normal to the left of the segment, so each quad spans half a
            // width either side of the centre line, with each end taking its own point's width.
            double nx = -dy / len, ny = dx / len;
            if (!emit_polygon(c,
                         {{centre[i].x + nx * half[i], centre[i].y + ny * half[i]},
                          {centre[i].x - nx * half[i], centre[i].y - ny * half[i]},
                          {centre[i + 1].x - nx * half[i + 1], centre[i + 1].y - ny * half[i + 1]},
                          {centre[i + 1].x + nx * half[i + 1], centre[i + 1].y + ny * half[i + 1]}},
                         colour))
                return;
        }
        // Round ends and joints, so that bends leave no notches.
        for (size_t i = 0; i < centre.size(); ++i)
            if (!emit_polygon(c, ellipse_points(centre[i].x, centre[i].y, half[i], half[i], 0), colour))
                return;
    } else {
        c.error("unknown shape '" + kind + "' (rect, poly, ellipse, corridor)");
    }
}

// 0 when the tree cannot be placed (the message is out).
int tree_at(Compiler& c, double x, double y)
{
    if (!(std::fabs(x) <= yards_limit && std::fabs(y) <= yards_limit)) {
        c.error(range_text("a tree lies"));
        return 0;
    }
    // A hole holds max_trees; the check of the built hole says by how many
    // it is over. Far beyond that, a source would only fill memory.
    if (c.out->trees >= trees_built_max) {
        c.error("more than " + std::to_string(max_trees) + " trees: this line would make more than " +
                std::to_string(trees_built_max));
        return 0;
    }
    // Trees are written in the order they are placed, and tree_origin keeps the source line of
    // each.
    c.trees << "t " << units(x) << ' ' << units(y) << '\n';
    c.tree_origin.push_back(c.line);
    ++c.out->trees;
    return 1;
}

void handle(Compiler& c, const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    if (!(in >> word))
        return;
    if (!c.seeded) {
        // This runs before the line's word is acted on, so a treeline right after a hole line
        // already uses the new hole's seed.
        c.scatter.state = 0x9E3779B9u ^ static_cast<uint32_t>(c.out->number * 7919 + 1);
        c.seeded = 1;
    }
    if (word == "course") {
        in >> c.out->course;
        if (c.out->course.empty() || c.out->course.size() > 8)
            c.error("course name of 1 to 8 characters expected");
        for (char ch : c.out->course) {
            if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) {
                c.error("course names hold lower-case letters and digits only, not '" + c.out->course + "'");
                break;
            }
        }
        return;
    }
    if (word == "name") {
        // The title is the rest of the line with leading spaces cut; trailing spaces, such as
        // those before a '#', stay.
        std::getline(in, c.out->title);
        size_t s = c.out->title.find_first_not_of(' ');
        c.out->title = s == std::string::npos ? "" : c.out->title.substr(s);
        return;
    }
    if (word == "colour") {
        int colour = -1;
        // A colour line gives a number and then a shape, as in 'colour 4 rect 0 0 10 10'.
        if (!(in >> colour) || colour < 0 || colour > 15)
            return c.error("colour needs a number 0..15");
        return shape(c, colour, in);
    }
    int colour = surface_colour(word);
    if (colour >= 0)
        return shape(c, colour, in);

    std::vector<double> v;
    if (!numbers(c, in, v))
        return;
    if (word == "hole") {
        if (v.size() != 1 || v[0] < 1 || v[0] > 18 || v[0] != std::floor(v[0]))
            return c.error("hole needs a number 1..18");
        c.out->number = static_cast<int>(v[0]);
        c.seeded = 0;
    } else if (word == "par") {
        if (v.size() != 1 || v[0] < 3 || v[0] > 6 || v[0] != std::floor(v[0]))
            return c.error("par needs a number 3..6");
        c.out->par = static_cast<int>(v[0]);
    } else if (word == "seed") {
        if (v.size() != 1)
            return c.error("seed needs one number");
        if (!whole_in(c, "seed", v[0], 0, 4294967295.0))
            return;
        c.scatter.state = static_cast<uint32_t>(v[0]) * 2654435761u + 1u;
        c.seeded = 1;
    } else if (word == "tee" || word == "pin") {
        if (v.size() != 2)
            return c.error(word + " needs x y");
        // Tee and pin may be given again; the last line wins, and its source line is kept for
        // line_origin.
        if (!in_yards(c, "the " + word + " lies", v[0]) || !in_yards(c, "the " + word + " lies", v[1]))
            return;
        (word == "tee" ? c.tee : c.pin) = {v[0], v[1]};
        (word == "tee" ? c.have_tee : c.have_pin) = 1;
        (word == "tee" ? c.out->tee_line : c.out->pin_line) = c.line;
    } else if (word == "tree") {
        if (v.size() != 2)
            return c.error("tree needs x y");
        tree_at(c, v[0], v[1]);
    } else if (word == "treeline") {
        if (v.size() != 5 && v.size() != 6)
            return c.error("treeline needs x0 y0 x1 y1 count [jitter]");
        for (int i = 0; i < 4; ++i)
            if (!in_yards(c, "the treeline lies", v[static_cast<size_t>(i)]))
                return;
        if (!whole_in(c, "the treeline's count", v[4], 1, max_trees))
            return;
        if (v.size() == 6 && v[5] < 0)
            return c.error("the treeline's jitter cannot be negative");
        if (v.size() == 6 && !in_yards(c, "the treeline's jitter reaches", v[5]))
            return;
        int count = static_cast<int>(v[4]);
        double jitter = v.size() == 6 ? v[5] : 0.0;
        for (int i = 0; i < count; ++i) {
            // Trees go at even steps along the line, ends included: count 5 gives t = 0, 0.25,
            // 0.5, 0.75, 1, and a single tree sits at the midpoint. Jitter shifts each axis
            // separately.
            double t = count == 1 ? 0.5 : double(i) / (count - 1);
            double x = v[0] + (v[2] - v[0]) * t + c.scatter.between(-jitter, jitter);
            double y = v[1] + (v[3] - v[1]) * t + c.scatter.between(-jitter, jitter);
            if (!tree_at(c, x, y))
                return;
        }
    } else if (word == "cluster") {
        if (v.size() != 4)
            return c.error("cluster needs cx cy radius count");
        if (!in_yards(c, "the cluster lies", v[0]) || !in_yards(c, "the cluster lies", v[1]))
            return;
        if (!(v[2] > 0))
            return c.error("the cluster's radius must be positive");
        if (!in_yards(c, "the cluster's radius reaches", v[2]) || !whole_in(c, "the cluster's count", v[3], 1, max_trees))
            return;
        int count = static_cast<int>(v[3]);
        std::vector<Point> placed;
        // Candidates nearer a placed tree than 0.9 times the radius over the square root of count
        // are rejected, so radius 20 with count 4 gives 9 yards. Tries stop at 50 per tree, so a
        // crowded cluster may hold fewer trees with no error.
        double spacing = v[2] / std::sqrt(std::max(count, 1)) * 0.9;
        for (int i = 0, tries = 0; i < count && tries < count * 50; ++tries) {
            double a = c.scatter.between(0, 2 * pi);
            // The square root spreads points evenly over the disc's area instead of bunching them
            // at the centre.
            double r = v[2] * std::sqrt(c.scatter.next());
            Point p{v[0] + r * std::cos(a), v[1] + r * std::sin(a)};
            int close = 0;
            for (const Point& q : placed)
                if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < spacing * spacing)
                    close = 1;
            if (close)
                continue;
            placed.push_back(p);
            if (!tree_at(c, p.x, p.y))
                return;
            ++i;
        }
    } else {
        c.error("unknown line '" + word + "'");
    }
}

} // namespace

int compile_source(const char* path, HoleSource* out, std::string* errors)
{
    std::string bytes;
    std::string reason;
    if (!read_host_file(path, hole_source_max, &bytes, &reason)) {
        *errors += shown(path) + ": cannot be read: " + reason + "\n";
        return 0;
    }
    return compile_source_text(path, bytes, out, errors);
}

int compile_source_text(const char* name, const std::string& bytes, HoleSource* out, std::string* errors)
{
    std::istringstream file(bytes);
    *out = HoleSource{};
    Compiler c;
    c.path = name;
    c.errors = errors;
    c.out = out;
    // errors may already hold messages from earlier sources; only growth past this size counts as
    // failure.
    size_t before = errors->size();
    std::string text;
    while (std::getline(file, text)) {
        ++c.line;
        // A '#' starts a comment anywhere on a line, so a hole title cannot contain one.
        size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.resize(hash);
        handle(c, text);
    }
    // With line set to 0, the missing-line errors read 'path:0:', marking them as belonging to the
    // whole file.
    c.line = 0;
    if (out->course.empty())
        c.error("no course line");
    if (out->number == 0)
        c.error("no hole line");
    if (!c.have_tee)
        c.error("no tee line");
    if (!c.have_pin)
        c.error("no pin line");
    if (errors->size() != before)
        return 0;
    std::ostringstream plain;
    plain << "b " << units(c.tee.x) << ' ' << units(c.tee.y) << '\n';
    plain << "h " << units(c.pin.x) << ' ' << units(c.pin.y) << '\n';
    plain << c.polygons.str() << c.trees.str();
    out->plain = plain.str();
    out->line_origin = {out->tee_line, out->pin_line};
    out->line_origin.insert(out->line_origin.end(), c.polygon_origin.begin(), c.polygon_origin.end());
    out->line_origin.insert(out->line_origin.end(), c.tree_origin.begin(), c.tree_origin.end());
    return 1;
}

std::string scramble_hole_text(const std::string& plain)
{
    std::string out;
    out.reserve(plain.size());
    // The position advances before every character other than a newline, and a newline is copied
    // as is, so lines stay lines; a character that scramble_encode refuses becomes '~'.
    int16_t position = scramble_start;
    for (char ch : plain) {
        if (ch == '\n') {
            out += '\n';
            continue;
        }
        position = scramble_next_position(position);
        int code = scramble_encode(ch, position);
        out += static_cast<char>(code < 0 ? '~' : code);
    }
    return out;
}

int decode_hole_text(const std::string& scrambled, std::string* plain, std::string* problems)
{
    int bad_lines = 0;
    int line = 1;
    int bad_here = 0;
    int16_t saved_over = game.game_over;
    // descramble_char works from hole.scramble_position, so decoding starts where
    // scramble_hole_text starts.
    hole.scramble_position = scramble_start;
    plain->clear();
    for (size_t i = 0; i < scrambled.size(); ++i) {
        char ch = scrambled[i];
        // A carriage return right before a newline is dropped, so files with CRLF line ends
        // decode; any other carriage return is descrambled like a character.
        if (ch == '\n' || (ch == '\r' && i + 1 < scrambled.size() && scrambled[i + 1] == '\n')) {
            if (ch == '\n') {
                if (bad_here) {
                    ++bad_lines;
                    *problems += "line " + std::to_string(line) + ": character that cannot be descrambled\n";
                }
                bad_here = 0;
                ++line;
                *plain += '\n';
            }
            continue;
        }
        // game_over is cleared before each character and set when descramble_char cannot read one,
        // so a line is counted once however many of its characters are bad.
        game.game_over = 0;
        char p = descramble_char(ch);
        if (game.game_over)
            bad_here = 1;
        *plain += p;
    }
    if (bad_here) {
        ++bad_lines;
        *problems += "line " + std::to_string(line) + ": character that cannot be descrambled\n";
    }
    // The game's own flag is put back, so decoding changes only the scramble position.
    game.game_over = saved_over;
    return bad_lines;
}
