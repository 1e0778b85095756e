/*
 * Reads a scrambled hole file into the shared hole model. load_hole takes the course name from the
 * hole name, reads the whole file into file_buffer and calls parse_hole, which splits it into
 * lines, descrambles each character with a position that runs on across lines, and dispatches on
 * the first character: tee, pin, tree, polygon lines and polygon ends. A polygon is stored as a
 * header slot (corner count in a, colour in b) followed by one slot per corner, the layout
 * hole_polygon_header and next_hole_polygon walk. Faults go through fail, which keeps the first
 * fault and sets game.game_over, the flag that stops parsing.
 */
#include "course/hole_loader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fixed16.h"
#include "core/game_state.h"
#include "course/course_search.h"
#include "course/scramble.h"
#include "display/text.h"
#include "platform/files.h"

HoleModel hole;
HoleLoadStatus hole_load_status;

namespace {

static_assert(sizeof scramble_table - 1 == scramble_table_size, "the table holds eighteen characters");
static_assert(scramble_table_size < scramble_modulus, "the table must be shorter than the alphabet");
static_assert(scramble_base + scramble_restart >= scramble_lowest,
              "every plain character must have a printable code at every position");

constexpr int corner_limit = max_polygon_corners;    // 193, the 'e' corner included
// The first line gives two corners and the 'e' line one, so continuation lines stop at this count
// to leave room for the closing corner.
constexpr int corners_before_end = corner_limit - 1; // what p and u lines may give

// The whole file is read at once into this buffer; nothing is allocated.
char file_buffer[hole_file_max];

// The polygon being read: its corners wait here until the 'e' line decides
// their order.
struct PolygonUnderWay {
    // Nonzero between a polygon's first line and its 'e' line.
    int16_t active;
    int16_t header; // slot of the header
    int16_t corners;
    HolePoint points[corner_limit];
};
PolygonUnderWay polygon;

// Only the first fault and its line are kept; later calls still set game_over, which ends the
// parse loop.
void fail(int16_t fault, int32_t line)
{
    if (hole_load_status.fault == hole_fault_none) {
        hole_load_status.fault = fault;
        hole_load_status.line = line;
    }
    game.game_over = 1;
}

// Reads up to want numbers after the keyword the way a C "%d" would: spaces
// skipped, an optional '-', then at least one digit. A number outside the
// 16-bit range is not readable. Returns how many numbers were read.
int read_numbers(const char* line, int length, int want, int16_t* out)
{
    int i = 0;
    while (i < length && line[i] != ' ')
        ++i; // the keyword
    int got = 0;
    while (got < want) {
        while (i < length && line[i] == ' ')
            ++i;
        int negative = 0;
        if (i < length && line[i] == '-') {
            negative = 1;
            ++i;
        }
        if (i >= length || line[i] < '0' || line[i] > '9')
            break;
        int32_t value = 0;
        int in_range = 1;
        while (i < length && line[i] >= '0' && line[i] <= '9') {
            value = value * 10 + (line[i] - '0');
            // The value is pinned at 32768 so long digit runs cannot overflow; 32768 itself
            // survives so that "-32768" reads, while "32768" fails the check below.
            if (value > 32768) {
                in_range = 0;
                value = 32768;
            }
            ++i;
        }
        if (negative)
            value = -value;
        // Reading stops at the first bad number, so the count tells the caller how many leading
        // numbers were usable.
        if (!in_range || value > 32767)
            break;
        out[got++] = static_cast<int16_t>(value);
    }
    return got;
}

// Decides from the first three corners whether the polygon must be stored
// last corner first, so that every stored polygon turns the same way.
// Returns 1 to reverse, 0 to keep, -1 when the three corners are collinear.
int corner_order(HolePoint p0, HolePoint p1, HolePoint p2)
{
    int16_t dx = diff16(p0.x, p1.x);
    int16_t dy = diff16(p0.y, p1.y);
    int adx = dx < 0 ? -dx : dx;
    int ady = dy < 0 ? -dy : dy;
    // When the line through p0 and p1 is flatter than 45 degrees, its height at p2's x is compared
    // with p2's y; which side p2 lies on, together with whether the line runs toward lower or
    // higher x, gives the order.
    if (adx > ady) {
        float m = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
        int16_t y_at = static_cast<int16_t>(p0.y + trunc16(diff16(p2.x, p0.x) * static_cast<double>(m)));
        if (y_at == p2.y)
            return -1;
        return (y_at < p2.y && p0.x > p1.x) || (y_at > p2.y && p0.x < p1.x);
    }
    // Steeper lines are handled the same way with x and y swapped, so the slope divides by the
    // larger difference, never zero since polygon_line refuses equal first corners.
    float m = static_cast<float>(static_cast<double>(dx) / static_cast<double>(dy));
    int16_t x_at = static_cast<int16_t>(p0.x + trunc16(diff16(p2.y, p0.y) * static_cast<double>(m)));
    if (x_at == p2.x)
        return -1;
    return (x_at < p2.x && p0.y < p1.y) || (x_at > p2.x && p0.y > p1.y);
}

// Callers check the corner count against the store first; this only appends and widens the bounds.
void add_corner(int16_t x, int16_t y)
{
    polygon.points[polygon.corners].x = x;
    polygon.points[polygon.corners].y = y;
    ++polygon.corners;
    extend_bounds(x, y);
}

// 'p' and 'u': the first line of a polygon carries two corners and the
// colour, every further line one corner. A polygon that would not fit the
// store makes the file bad: nothing is ever written past the slots.
void polygon_line(const char* line, int length, int32_t number)
{
    int16_t v[5];
    if (!polygon.active) {
        // The first line takes three slots: the header and two corners.
        if (hole.slot_count + 3 > max_polygon_slots) {
            fail(hole_fault_capacity, number);
            return;
        }
        if (read_numbers(line, length, 5, v) < 5) {
            fail(hole_fault_numbers, number);
            return;
        }
        // Equal first corners would leave corner_order no line to measure against.
        if (v[0] == v[2] && v[1] == v[3]) {
            fail(hole_fault_same_corners, number);
            return;
        }
        polygon.active = 1;
        polygon.header = hole.slot_count;
        polygon.corners = 0;
        // The header's a holds zero until the 'e' line writes the real corner count.
        hole.polygon_slots[polygon.header].a = 0;
        hole.polygon_slots[polygon.header].b = v[4];
        add_corner(v[0], v[1]);
        add_corner(v[2], v[3]);
        hole.slot_count = static_cast<int16_t>(hole.slot_count + 3);
        return;
    }
    if (polygon.corners >= corners_before_end || hole.slot_count + 1 > max_polygon_slots) {
        fail(hole_fault_capacity, number);
        return;
    }
    if (read_numbers(line, length, 2, v) < 2) {
        fail(hole_fault_numbers, number);
        return;
    }
    add_corner(v[0], v[1]);
    ++hole.slot_count;
}

void end_line(const char* line, int length, int32_t number)
{
    int16_t v[2];
    if (!polygon.active) {
        fail(hole_fault_no_polygon, number);
        return;
    }
    if (hole.slot_count + 1 > max_polygon_slots) {
        fail(hole_fault_capacity, number);
        return;
    }
    if (read_numbers(line, length, 2, v) < 2) {
        fail(hole_fault_numbers, number);
        return;
    }
    add_corner(v[0], v[1]);
    int16_t n = polygon.corners;
    // n counts the first two corners, each continuation corner and this last one; slot_count now
    // equals header + 1 + n.
    hole.polygon_slots[polygon.header].a = n;
    ++hole.slot_count;
    ++hole.polygon_count;
    int order = corner_order(polygon.points[0], polygon.points[1], polygon.points[2]);
    // A collinear start is a fault, but the corners are still stored in the order read.
    if (order < 0)
        fail(hole_fault_collinear, number);
    for (int16_t i = 0; i < n; ++i) {
        // Corners are copied out of polygon.points only now, reversed when corner_order asks, with
        // x in a and y in b of each slot.
        const HolePoint& p = polygon.points[order > 0 ? n - 1 - i : i];
        hole.polygon_slots[polygon.header + 1 + i].a = p.x;
        hole.polygon_slots[polygon.header + 1 + i].b = p.y;
    }
    polygon.active = 0;
}

} // namespace

const char* hole_fault_text(int16_t fault)
{
    switch (fault) {
    case hole_fault_none: return "no fault";
    case hole_fault_open: return "the hole file cannot be read";
    case hole_fault_long_line: return "line longer than 79 characters";
    case hole_fault_undecodable: return "character that cannot be descrambled";
    case hole_fault_kind: return "line does not start with b, e, h, p, t or u";
    case hole_fault_in_polygon: return "line other than p, u or e inside a polygon";
    case hole_fault_numbers: return "line without its numbers";
    case hole_fault_collinear: return "first three corners of a polygon are collinear";
    case hole_fault_same_corners: return "first two corners of a polygon are the same point";
    case hole_fault_no_polygon: return "e line with no polygon under way";
    case hole_fault_capacity: return "more polygon slots or corners than a hole can hold";
    case hole_fault_no_tee: return "no valid tee (b line)";
    case hole_fault_no_pin: return "no valid pin (h line)";
    default: return "unknown fault";
    }
}

// Only the counts and flags are reset; old slots and trees stay in place but lie past the counts.
void clear_hole_model()
{
    hole.bounds_empty = 1;
    hole.tree_count = 0;
    hole.slot_count = 0;
    hole.polygon_count = 0;
    polygon.active = 0;
    polygon.corners = 0;
}

void extend_bounds(int16_t x, int16_t y)
{
    if (hole.bounds_empty) {
        hole.bounds.min_x = hole.bounds.max_x = x;
        hole.bounds.min_y = hole.bounds.max_y = y;
        hole.bounds_empty = 0;
        return;
    }
    // After the first point min never exceeds max, so one value cannot be both below min and above
    // max, and the else saves the second test.
    if (x < hole.bounds.min_x)
        hole.bounds.min_x = x;
    else if (x > hole.bounds.max_x)
        hole.bounds.max_x = x;
    if (y < hole.bounds.min_y)
        hole.bounds.min_y = y;
    else if (y > hole.bounds.max_y)
        hole.bounds.max_y = y;
}

char descramble_char(char c)
{
    // The position moves on before each character, and only for characters passed here: line ends
    // are not descrambled and do not move it.
    hole.scramble_position = scramble_next_position(hole.scramble_position);
    int index = static_cast<unsigned char>(c) - scramble_base - hole.scramble_position;
    // index is the code's offset from scramble_base less the position, brought back into
    // 0..scramble_modulus-1.
    while (index < 0)
        index += scramble_modulus;
    // Codes past the table cannot be decoded; game_over is how parse_hole learns of it, after the
    // whole line.
    if (index >= scramble_table_size) {
        game.game_over = 1;
        return '?';
    }
    return scramble_table[index];
}

int parse_hole(const char* data, size_t length)
{
    clear_hole_model();
    hole_load_status.fault = hole_fault_none;
    hole_load_status.line = 0;
    // game_over doubles as the loop's stop flag, so it is cleared before the first line.
    game.game_over = 0;
    int tee_seen = 0;
    int pin_seen = 0;
    // The position starts once per file and runs on through all its lines.
    hole.scramble_position = scramble_start;

    char line[hole_line_max + 1];
    size_t at = 0;
    int32_t number = 0;
    while (at < length && !game.game_over) {
        ++number;
        const char* start = data + at;
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', length - at));
        size_t raw = stop ? static_cast<size_t>(stop - start) : length - at;
        at += raw + (stop ? 1 : 0);
        // A file copied with DOS line ends still reads: "\r\n" is one line end.
        if (stop && raw > 0 && start[raw - 1] == '\r')
            --raw;
        // The limit is checked after dropping "\r", so a line of exactly hole_line_max characters
        // with a DOS line end still fits line with its zero.
        if (raw > static_cast<size_t>(hole_line_max)) {
            fail(hole_fault_long_line, number);
            break;
        }
        int n = static_cast<int>(raw);
        for (int i = 0; i < n; ++i)
            line[i] = descramble_char(start[i]);
        line[n] = 0;
        // fail records the undecodable fault here because descramble_char sets game_over without
        // one.
        if (game.game_over) {
            fail(hole_fault_undecodable, number);
            break;
        }
        // An empty line has kind 0 and falls to the default case as a fault.
        char kind = n > 0 ? line[0] : 0;
        // Inside a polygon any other line, tee and pin included, is a fault.
        if (polygon.active && kind != 'p' && kind != 'u' && kind != 'e') {
            fail(hole_fault_in_polygon, number);
            break;
        }
        int16_t v[2];
        switch (kind) {
        case 'b':
        case 'h':
            // A line without both numbers is passed over; a later one may
            // still give the tee or the pin.
            if (read_numbers(line, n, 2, v) == 2) {
                HolePoint& p = kind == 'b' ? hole.tee : hole.pin;
                p.x = v[0];
                p.y = v[1];
                extend_bounds(v[0], v[1]);
                (kind == 'b' ? tee_seen : pin_seen) = 1;
            }
            break;
        case 't':
            // Trees past max_trees are skipped without reading their numbers.
            if (hole.tree_count < max_trees) {
                if (read_numbers(line, n, 2, v) < 2) {
                    fail(hole_fault_numbers, number);
                    break;
                }
                hole.trees[hole.tree_count].x = v[0];
                hole.trees[hole.tree_count].y = v[1];
                ++hole.tree_count;
                extend_bounds(v[0], v[1]);
            }
            break;
        case 'p':
        case 'u': polygon_line(line, n, number); break;
        case 'e': end_line(line, n, number); break;
        default: fail(hole_fault_kind, number); break;
        }
    }

    // A polygon still open at the end is left out: it is not counted and
    // never painted (its corners did reach the bounds).
    polygon.active = 0;
    if (!tee_seen)
        fail(hole_fault_no_tee, 0);
    else if (!pin_seen)
        fail(hole_fault_no_pin, 0);

    // Ball and aim are set from the tee and pin even when the file failed, and each player in the
    // game starts the current hole at zero strokes.
    game.ball = hole.tee;
    game.aim = hole.pin;
    if (game.current_hole >= 0 && game.current_hole < holes_per_game)
        for (int p = 0; p < game.player_count && p < max_players; ++p)
            game.players[p].strokes[game.current_hole] = 0;
    game.green_view = 0;
    return game.game_over ? 0 : 1;
}

void load_hole(const char* name)
{
    clear_hole_model();
    hole_load_status.fault = hole_fault_none;
    hole_load_status.line = 0;
    hole_load_status.path[0] = 0;

    char hole_name[hole_name_bytes];
    // The copy is cut to 14 characters so the name always ends with a zero within hole_name_bytes.
    size_t name_length = strnlen(name, hole_name_bytes - 1);
    std::memcpy(hole_name, name, name_length);
    hole_name[name_length] = 0;

    draw_text(50 * 80 + 10, "looking for               ", 12);
    draw_text(50 * 80 + 22, hole_name, 12);
    game.game_over = 0;

    // The course's folder of the search that holds it: its own folder first,
    // then the hole files beside it.
    char course[hole_name_bytes];
    size_t course_length = 0;
    // The course name is the text before the first '.', at most 9 characters; "tessary.7" gives
    // "tessary".
    while (course_length < 9 && course_length < name_length && hole_name[course_length] != '.')
        ++course_length;
    std::memcpy(course, hole_name, course_length);
    course[course_length] = 0;
    size_t length = 0;
    if (!course_read_file(course, hole_name, file_buffer, sizeof file_buffer, &length, hole_load_status.path,
                          sizeof hole_load_status.path, nullptr, 0)) {
        // hole_load_status.path keeps the host path last tried, for the message.
        hole_load_status.fault = hole_fault_open;
        game.game_over = 1;
        return;
    }
    parse_hole(file_buffer, length);
}

int hole_polygon_header(int k)
{
    if (k < 0 || k >= hole.polygon_count)
        return -1;
    // Headers are found by walking from slot 0, each polygon taking its count plus one slot;
    // polygon k's header is reached after k such jumps.
    int slot = 0;
    for (int i = 0; i < k; ++i) {
        int n = hole.polygon_slots[slot].a;
        // A negative count or a jump past the slots means the layout cannot be followed, and no
        // header is given.
        if (n < 0)
            return -1;
        slot += n + 1;
        if (slot >= max_polygon_slots)
            return -1;
    }
    return slot;
}

int next_hole_polygon(PolygonCursor* cursor, HolePolygon* out)
{
    // The walk is bounded by the slots filled, or by the whole store when slot_count is out of
    // range.
    int limit = hole.slot_count;
    if (limit < 0 || limit > max_polygon_slots)
        limit = max_polygon_slots;
    if (cursor->index >= hole.polygon_count || cursor->slot < 0 || cursor->slot >= limit)
        return 0;
    const int header = cursor->slot;
    const int count = hole.polygon_slots[header].a;
    // A polygon whose corners would run past the limit ends the walk rather than be handed out.
    if (count < 0 || count > max_polygon_corners || header + 1 + count > limit)
        return 0;
    out->corner_count = static_cast<int16_t>(count);
    out->colour = static_cast<uint8_t>(hole.polygon_slots[header].b & 0xFF);
    // corners points into hole.polygon_slots itself, each corner a slot with x in a and y in b.
    out->corners = &hole.polygon_slots[header + 1];
    // The cursor moves past this polygon's corners to the next header.
    cursor->slot = header + 1 + count;
    ++cursor->index;
    return 1;
}
