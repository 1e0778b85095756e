/*
 * Checks one scrambled hole file and reports every problem it finds, returning how many there
 * were. It decodes the text, scans the plain lines so that problems can carry line numbers, then
 * runs the game's own parse_hole and reads its results from the global hole. After that it tests
 * each polygon's colour range and convexity, looks for coordinates beyond the 16-bit margin, and
 * checks that the pin lies on colour 10 and the tee not on colour 1. It can also fill a
 * HoleSummary.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/game_state.h"
#include "course/hole_loader.h"
#include "source.h"

namespace {

// Within this range every difference of two coordinates fits 16 bits, with
// room for the camera's offsets.
constexpr int coordinate_limit = 16000;
constexpr double pi = 3.14159265358979323846;

// One polygon as loaded: the line of the plain text where it starts (0 when unknown), its colour
// and its corners in order.
struct Polygon {
    int line;
    int colour;
    std::vector<HolePoint> corners;
};

long cross(HolePoint a, HolePoint b, HolePoint c)
{
    // The terms are widened to long before they are multiplied, so the product of two coordinate
    // differences cannot overflow int. The result is positive for a left turn a→b→c, negative for
    // a right turn and zero when the points lie on one line.
    return long(b.x - a.x) * (c.y - a.y) - long(b.y - a.y) * (c.x - a.x);
}

// Convex and simple: every turn goes the same way (straight runs allowed)
// and the outline goes round exactly once.
int convex(const std::vector<HolePoint>& k)
{
    size_t n = k.size();
    if (n < 3)
        return 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        HolePoint a = k[i], b = k[(i + 1) % n], c = k[(i + 2) % n];
        // Any right turn fails, so only outlines that turn left at every corner can pass.
        if (cross(a, b, c) < 0)
            return 0;
        double a1 = std::atan2(double(b.y - a.y), double(b.x - a.x));
        double a2 = std::atan2(double(c.y - b.y), double(c.x - b.x));
        double d = a2 - a1;
        // Each turn is wrapped into (-pi, pi]. One pass round a convex outline then sums to
        // exactly 2*pi, while a star that winds twice sums to 4*pi and fails below.
        while (d <= -pi)
            d += 2 * pi;
        while (d > pi)
            d -= 2 * pi;
        turning += d;
    }
    return std::fabs(turning - 2 * pi) < 1e-6;
}

int covers(const std::vector<HolePoint>& k, HolePoint p)
{
    for (size_t i = 0; i < k.size(); ++i)
        if (cross(k[i], k[(i + 1) % k.size()], p) < 0)
            return 0;
    return 1;
}

// The colour painted last at a point, or -1 where no polygon lies.
int colour_at(const std::vector<Polygon>& polygons, HolePoint p)
{
    int colour = -1;
    for (const Polygon& g : polygons)
        if (covers(g.corners, p))
            colour = g.colour;
    return colour;
}

void problem(std::string* report, int* count, int line, const std::string& text)
{
    *report += line > 0 ? "line " + std::to_string(line) + ": " + text + "\n" : text + "\n";
    ++*count;
}

} // namespace

int check_hole_bytes(const std::string& bytes, std::string* report, HoleSummary* summary)
{
    int count = 0;
    std::string plain;
    std::string undecodable;
    if (decode_hole_text(bytes, &plain, &undecodable)) {
        *report += undecodable;
        // decode_hole_text writes one line per undecodable spot, so each newline counts as one
        // problem.
        count += static_cast<int>(std::count(undecodable.begin(), undecodable.end(), '\n'));
    }

    // Where each polygon starts, and how many trees the file lists.
    std::vector<int> polygon_lines;
    int tree_lines = 0;
    {
        int line = 0;
        int open = 0;
        size_t at = 0;
        while (at < plain.size()) {
            size_t end = plain.find('\n', at);
            if (end == std::string::npos)
                end = plain.size();
            ++line;
            char kind = end > at ? plain[at] : 0;
            // A 'p' or 'u' line starts a polygon only when none is open; 'e' closes it. The k-th
            // start found here gives the k-th polygon its line.
            if ((kind == 'p' || kind == 'u') && !open) {
                polygon_lines.push_back(line);
                open = 1;
            } else if (kind == 'e') {
                open = 0;
            } else if (kind == 't') {
                ++tree_lines;
            }
            at = end + 1;
        }
    }

    // The value is put back so that a check leaves game.game_over as it found it, whatever
    // parse_hole does to it.
    int16_t saved_over = game.game_over;
    int ok = parse_hole(bytes.data(), bytes.size());
    game.game_over = saved_over;
    // Undecodable faults are skipped here because they were already reported from
    // decode_hole_text.
    if (!ok && hole_load_status.fault != hole_fault_undecodable)
        problem(report, &count, hole_load_status.line, hole_fault_text(hole_load_status.fault));
    if (tree_lines > max_trees)
        problem(report, &count, 0,
                "more than 2000 trees: " + std::to_string(tree_lines - max_trees) +
                    " of them are never read");

    std::vector<Polygon> polygons;
    for (int k = 0; k < hole.polygon_count; ++k) {
        // A negative header index ends the walk. Otherwise slot h holds the corner count in a and
        // the colour in b, and the corners follow in slots h+1 onward.
        int h = hole_polygon_header(k);
        if (h < 0)
            break;
        Polygon g;
        g.line = k < static_cast<int>(polygon_lines.size()) ? polygon_lines[k] : 0;
        g.colour = hole.polygon_slots[h].b;
        for (int i = 0; i < hole.polygon_slots[h].a; ++i)
            g.corners.push_back({hole.polygon_slots[h + 1 + i].a, hole.polygon_slots[h + 1 + i].b});
        if (g.colour < 0 || g.colour > 15)
            problem(report, &count, g.line, "colour " + std::to_string(g.colour) + " is not 0..15");
        if (!convex(g.corners))
            problem(report, &count, g.line, "polygon is not convex (its outline would not fill as drawn)");
        polygons.push_back(g);
    }

    auto outside = [](HolePoint p) {
        return std::abs(p.x) > coordinate_limit || std::abs(p.y) > coordinate_limit;
    };
    int far = 0;
    for (const Polygon& g : polygons)
        for (HolePoint p : g.corners)
            far += outside(p);
    for (int i = 0; i < hole.tree_count; ++i)
        far += outside(hole.trees[i]);
    // The tee and pin, and so the far-point report, the green and the water checks, are used only
    // after a successful load.
    if (ok) {
        far += outside(hole.tee) + outside(hole.pin);
        if (far)
            problem(report, &count, 0,
                    std::to_string(far) + " points beyond +-16000 units: differences may not fit 16 bits");
        int at_pin = colour_at(polygons, hole.pin);
        if (at_pin != 10)
            problem(report, &count, 0,
                    "the pin is not on a green (colour " + std::to_string(at_pin) + " there)");
        if (colour_at(polygons, hole.tee) == 1)
            problem(report, &count, 0, "the tee is in water");
    }

    if (summary) {
        summary->polygons = hole.polygon_count;
        summary->slots = hole.slot_count;
        summary->trees = hole.tree_count;
        // The straight tee-to-pin distance divided by 12. For example, a pin 1200 and 1600 units
        // away gives sqrt(100² + 133.3²) ≈ 166.7, truncated to 166.
        double a = (hole.pin.x - hole.tee.x) / 12.0, b = (hole.pin.y - hole.tee.y) / 12.0;
        summary->yards = static_cast<int>(std::sqrt(a * a + b * b));
    }
    return count;
}
