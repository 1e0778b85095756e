// Pictures of hole files for a course designer, drawn by the game's own code:
// the hole preview as it appears at the start of a hole, the playing screen
// from any point towards any point, and the green view. Each prints the
// values the picture rests on. Several files make one contact sheet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "hole_pictures.h"
#include "core/game_state.h"
#include "course/hole_loader.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "scene/ball.h"
#include "scene/camera.h"
#include "scene/frame.h"
#include "scene/green_view.h"
#include "scene/hole_map.h"
#include "scene/hole_view.h"
#include "scene/trees.h"
#include "scene/wind.h"
#include "shot/clubs.h"

namespace {

// Picks which picture run_pictures makes, which usage text a bad argument prints, and which
// options parse_options accepts.
enum class Picture { preview, view, green };

// The most pixels a contact sheet may have: 64 MiB of colour indices.
constexpr long long sheet_pixels_max = 64ll << 20;

// Filled by parse_options. Each has_ flag records whether its option was given; without it, from,
// to and wind fall back to the tee, the pin and the wind start_hole leaves.
struct Options {
    std::vector<const char*> files;
    const char* png = nullptr;
    int has_from = 0;
    HolePoint from{0, 0};
    int has_to = 0;
    HolePoint to{0, 0};
    // 0 for palm and 1 for pine, passed to start_hole_for_pictures for each hole.
    int16_t tree_kind = 0;
    int has_wind = 0;
    // parse_options stores wind_x and wind_y as a unit vector; with no --wind these defaults are
    // not applied.
    double wind_x = 0, wind_y = 1, wind_strength = 0;
    int16_t slope_k = 0;
    int16_t slope_index = 0;
    // columns and shrink only shape the sheet when more than one file is named.
    int columns = 3;
    int shrink = 1;
};

const char* usage_text(Picture p)
{
    switch (p) {
    case Picture::preview:
        return "usage: golvantrix-course preview FILE... [--columns N] [--shrink N] -o PNG\n";
    case Picture::view:
        return "usage: golvantrix-course view FILE... [--from X,Y] [--to X,Y] [--trees palm|pine]\n"
               "                          [--wind X,Y,STRENGTH] [--columns N] [--shrink N] -o PNG\n";
    case Picture::green:
        return "usage: golvantrix-course green FILE... [--from X,Y] [--slope K,INDEX] [--columns N]\n"
               "                           [--shrink N] -o PNG\n";
    }
    return "";
}

int bad_argument(Picture p, const std::string& message)
{
    // The 2 returned becomes the command's exit status through parse_options and run_pictures.
    std::fprintf(stderr, "golvantrix-course: %s\n%s", message.c_str(), usage_text(p));
    return 2;
}

// Whole comma-separated numbers; 1 when text holds exactly count of them.
int parse_numbers(const char* text, double* out, int count)
{
    // strtod also takes fractions, exponents and leading spaces, so callers check wholeness. For
    // count 2, "3,4" gives 1, while "3", "3,4," and "3;4" give 0. NaN and infinity are refused.
    const char* s = text;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = std::strtod(s, &end);
        if (end == s || !std::isfinite(out[i]))
            return 0;
        s = end;
        if (i + 1 < count) {
            if (*s != ',')
                return 0;
            ++s;
        }
    }
    return *s == '\0';
}

int parse_point(const char* text, HolePoint* p)
{
    double v[2];
    if (!parse_numbers(text, v, 2))
        return 0;
    // The range check keeps the int16_t casts exact, so "1.5,2" and "40000,0" are refused rather
    // than truncated or wrapped.
    for (double d : v)
        if (d != std::floor(d) || d < -32768 || d > 32767)
            return 0;
    p->x = static_cast<int16_t>(v[0]);
    p->y = static_cast<int16_t>(v[1]);
    return 1;
}

int parse_whole(const char* text, int lo, int hi, int* out)
{
    double v;
    // lo and hi are inclusive, so parse_whole with 1 and 18 accepts "18" but not "19" or "2.5".
    if (!parse_numbers(text, &v, 1) || v != std::floor(v) || v < lo || v > hi)
        return 0;
    *out = static_cast<int>(v);
    return 1;
}

// Reads the arguments; 0 when they are bad (the message is already out).
int parse_options(Picture p, int argc, char** argv, Options* o, int* status)
{
    // Arguments are read from argv[0] onward, so each element, the first included, is an option or
    // a file. Later options override earlier ones.
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        int has_value = i + 1 < argc;
        const char* value = has_value ? argv[i + 1] : "";
        if (a == "-o" || a == "--from" || a == "--to" || a == "--trees" || a == "--wind" || a == "--slope" ||
            a == "--columns" || a == "--shrink") {
            // An option that takes a value always consumes the next argument, even a name that
            // looks like an option.
            if (!has_value) {
                *status = bad_argument(p, a + " needs a value");
                return 0;
            }
            // Skipping the value keeps it from being taken as a hole file.
            ++i;
        }
        if (a == "-o") {
            o->png = value;
        } else if (a == "--columns") {
            if (!parse_whole(value, 1, 18, &o->columns)) {
                *status = bad_argument(p, "--columns takes a whole number from 1 to 18, not '" +
                                              std::string(value) + "'");
                return 0;
            }
        } else if (a == "--shrink") {
            if (!parse_whole(value, 1, 8, &o->shrink)) {
                *status = bad_argument(p, "--shrink takes a whole number from 1 to 8, not '" +
                                              std::string(value) + "'");
                return 0;
            }
        } else if (a == "--from" && p != Picture::preview) {
            if (!parse_point(value, &o->from)) {
                *status = bad_argument(p, "--from takes a hole point X,Y in whole hole units, not '" +
                                              std::string(value) + "'");
                return 0;
            }
            o->has_from = 1;
        } else if (a == "--to" && p == Picture::view) {
            if (!parse_point(value, &o->to)) {
                *status = bad_argument(p, "--to takes a hole point X,Y in whole hole units, not '" +
                                              std::string(value) + "'");
                return 0;
            }
            o->has_to = 1;
        } else if (a == "--trees" && p == Picture::view) {
            if (std::strcmp(value, "palm") == 0) {
                o->tree_kind = 0;
            } else if (std::strcmp(value, "pine") == 0) {
                o->tree_kind = 1;
            } else {
                *status = bad_argument(p, "--trees takes palm or pine, not '" + std::string(value) + "'");
                return 0;
            }
        } else if (a == "--wind" && p == Picture::view) {
            double v[3];
            // A 0,0 direction is refused because it is divided by its length below. For example
            // "3,4,0.5" gives length 5, direction (0.6, 0.8) and strength 0.5.
            if (!parse_numbers(value, v, 3) || (v[0] == 0 && v[1] == 0) || v[2] < 0 || v[2] > 1) {
                *status = bad_argument(p, "--wind takes X,Y,STRENGTH: a direction other than 0,0 and a "
                                          "strength from 0 to 1, not '" +
                                              std::string(value) + "'");
                return 0;
            }
            double length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
            o->wind_x = v[0] / length;
            o->wind_y = v[1] / length;
            o->wind_strength = v[2];
            o->has_wind = 1;
        } else if (a == "--slope" && p == Picture::green) {
            double v[2];
            // K must be a whole number from 0 to 9 and INDEX a whole number from 0 to 8; a
            // fraction in either is refused.
            if (!parse_numbers(value, v, 2) || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) ||
                v[0] < 0 || v[0] > 9 || v[1] < 0 || v[1] > 8) {
                *status = bad_argument(p, "--slope takes K,INDEX: a steepness from 0 to 9 and a direction "
                                          "from 0 to 8, not '" +
                                              std::string(value) + "'");
                return 0;
            }
            o->slope_k = static_cast<int16_t>(v[0]);
            o->slope_index = static_cast<int16_t>(v[1]);
        } else if (a.size() > 1 && a[0] == '-') {
            *status = bad_argument(p, "unknown option " + a);
            return 0;
        } else {
            // Anything else, including a lone "-", is a hole file, kept in the order given.
            o->files.push_back(argv[i]);
        }
    }
    // These checks come after the loop, so files and options may appear in any order.
    if (o->files.empty()) {
        *status = bad_argument(p, "no hole file given");
        return 0;
    }
    if (!o->png) {
        *status = bad_argument(p, "no picture file given (-o PNG)");
        return 0;
    }
    return 1;
}

const char* base_name(const char* path)
{
    // Only '/' is treated as a separator.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The game as it stands at the start of a hole for one player, "player1",
// on the first hole; the hole file read with the game's own loader.
int start_hole(const char* path, const Options& o)
{
    std::string bytes, reason;
    if (!read_hole_file(path, &bytes, &reason)) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown(path).c_str(), reason.c_str());
        return 0;
    }
    // On failure the message uses hole_load_status, which the loader sets, for the line and fault
    // of the hole file.
    if (!start_hole_for_pictures(bytes, o.tree_kind)) {
        std::fprintf(stderr, "%s: line %d: %s\n", shown(path).c_str(),
                     static_cast<int>(hole_load_status.line), hole_fault_text(hole_load_status.fault));
        return 0;
    }
    return 1;
}

// The colour of the hole map under a hole point, 16 off the map.
int map_surface(HolePoint p)
{
    // The map's pixels lie strictly inside columns 160 to 480 and rows 85 to 260. Column 170, for
    // example, gives c 10, byte 1 of the row and bit mask 0x20.
    ScreenPoint m = to_map(p.x, p.y);
    if (m.x <= 160 || m.x >= 480 || m.y <= 85 || m.y >= 260)
        return 16;
    int c = m.x - 160;
    return read_pixel_planes(static_cast<uint8_t>(0x80 >> (c % 8)),
                             static_cast<uint16_t>(map_image + (m.y - 85) * map_width_bytes + c / 8));
}

// The surface a colour of the map stands for in the roll.
const char* surface_name(int colour)
{
    // Only these colours are named; any other colour is reported as rough or a mark.
    switch (colour) {
    case 1: return "water";
    case 2: return "fairway";
    case 10: return "green";
    case 15: return "sand";
    case 0: return "bare ground";
    case 16: return "off the map";
    default: return "rough or a mark";
    }
}

void print_preview(const char* name)
{
    // tee_map, map_layout and tee_to_pin_yards are read from the state the last start_hole left;
    // only the pin is mapped here.
    ScreenPoint pin = to_map(hole.pin.x, hole.pin.y);
    std::printf("%s: %d yards to hole; map %d units a column, %d a row, origin column %d row %d; "
                "tee (%d,%d) on the map at (%d,%d), pin (%d,%d) at (%d,%d); %d polygons, %d trees\n",
                name, tee_to_pin_yards, map_layout.units_per_col, map_layout.units_per_row,
                map_layout.origin_col, map_layout.origin_row, hole.tee.x, hole.tee.y, tee_map.x, tee_map.y,
                hole.pin.x, hole.pin.y, pin.x, pin.y, hole.polygon_count, hole.tree_count);
}

void draw_view_picture(const char* name, const Options& o)
{
    // The ball and aim are written into the game before drawing, defaulting to the tee and the
    // pin.
    game.ball = o.has_from ? o.from : hole.tee;
    game.aim = o.has_to ? o.to : hole.pin;
    if (o.has_wind)
        wind = WindState{static_cast<float>(o.wind_x), static_cast<float>(o.wind_y),
                         static_cast<float>(o.wind_strength)};
    // The lie is read from the map's pixels before the playing view is drawn.
    int surface = map_surface(game.ball);
    draw_playing_view(game.ball, game.aim);
    // The truncation gives strength 1 as 10 mph and strength 0.5 as 5 mph (5.05). Yards are units
    // divided by 12.
    int mph = static_cast<int>(wind.strength * 10.1);
    std::printf(
        "%s: ball (%d,%d) aiming at (%d,%d): distance to aim %.1f units, %d yards; "
        "lie on the map colour %d (%s), in the view in sand %d, lie penalty %g; %d visible trees; "
        "pin on screen at column %d row %d, cup half width %d; wind %d mph (along %.3f, across %.3f)%s\n",
        name, game.ball.x, game.ball.y, game.aim.x, game.aim.y, game.distance_to_aim,
        static_cast<int>(game.distance_to_aim / 12), surface, surface_name(surface), game.in_sand,
        static_cast<double>(lie_penalty), tree_slot_count, pin_screen.x, pin_screen.y, cup_half_width, mph,
        static_cast<double>(wind_along), static_cast<double>(wind_across),
        game.distance_to_aim <= 150.0 ? " (within 150 units the game shows the green view instead)" : "");
}

// 100 units short of the pin on the line from the tee.
HolePoint short_of_pin()
{
    // For tee (0,0) and pin (0,300), d is 300 and the point is (0,200). The offset is truncated
    // toward zero, and a tee on the pin gives the pin itself.
    double dx = hole.pin.x - hole.tee.x;
    double dy = hole.pin.y - hole.tee.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0)
        return hole.pin;
    return HolePoint{static_cast<int16_t>(hole.pin.x - static_cast<int>(100 * dx / d)),
                     static_cast<int16_t>(hole.pin.y - static_cast<int>(100 * dy / d))};
}

void draw_green_picture(const char* name, const Options& o)
{
    // under receives the colour beneath the ball, and b is the ball's place on screen. Feet in the
    // message are units divided by 4.
    uint8_t under = 0;
    const ScreenPoint b =
        draw_green_close_view(o.has_from ? o.from : short_of_pin(), o.slope_k, o.slope_index, &under);
    std::printf(
        "%s: ball (%d,%d), %.1f units (%d feet) from the pin; on screen at column %d row %d over colour "
        "%d (in sand %d); slope k %d index %d, vector (%.3f, %.3f), %d slope marks; cup centred at column "
        "344 row 190%s\n",
        name, game.ball.x, game.ball.y, game.distance_to_aim, static_cast<int>(game.distance_to_aim / 4), b.x,
        b.y, under, game.in_sand, green_slope.k, green_slope.index, static_cast<double>(green_slope.x),
        static_cast<double>(green_slope.y), slope_mark_count,
        game.distance_to_aim > 150.0 ? " (beyond 150 units the game shows the 3-D view instead)" : "");
}

// The shown page, shrunk by taking the commonest colour of each block.
void copy_shown(uint8_t* out, int stride, int shrink)
{
    // Among the colours with the highest count, the block's top-left colour wins if it is one of
    // them; otherwise the lowest index wins. A block of 5,2 over 2,5 keeps 5. Screen columns and
    // rows left over after dividing by shrink are dropped.
    uint16_t base = page_state.show_start;
    for (int y = 0; y < screen_height / shrink; ++y)
        for (int x = 0; x < screen_width / shrink; ++x) {
            int count[16] = {0};
            int best = page_pixel(base, x * shrink, y * shrink);
            for (int j = 0; j < shrink; ++j)
                for (int i = 0; i < shrink; ++i)
                    ++count[page_pixel(base, x * shrink + i, y * shrink + j)];
            for (int c = 0; c < 16; ++c)
                if (count[c] > count[best])
                    best = c;
            out[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(best);
        }
}

// A file name above a sheet cell, in the game's font, white on the sheet.
void label_cell(uint8_t* out, int stride, int width, const char* text)
{
    // A letter is drawn only while its whole 8-pixel glyph fits in the cell width. Upper case is
    // folded to lower case before the glyph is looked up, and the glyph's bits run from the left,
    // high bit first.
    for (int k = 0; text[k] && (k + 1) * 8 <= width; ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        int g = glyph_index(c);
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if (glyph_table.rows[8 * g + r] & (0x80 >> b))
                    out[static_cast<size_t>(r) * stride + 8 * k + b] = 15;
    }
}

// Exits with 2 for bad arguments or an unwritable picture place. Exits with 1 when a hole fails,
// the sheet is too large or writing fails; otherwise it exits with 0.
int run_pictures(Picture p, int argc, char** argv)
{
    Options o;
    int status = 0;
    if (!parse_options(p, argc, argv, &o, &status))
        return status;

    // The picture's place is tried before any drawing.
    char place[file_reason_bytes];
    std::string folder = o.png;
    // For example "out/a.png" gives "out/", and "a.png" gives ".".
    folder = folder.find('/') == std::string::npos ? "." : folder.substr(0, folder.rfind('/') + 1);
    if (!file_target_ok(o.png, place, sizeof place) ||
        !file_folder_writable(folder.c_str(), place, sizeof place)) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", shown(o.png).c_str(), place);
        return 2;
    }
    if (output_is_an_input(o.png, o.files))
        return 2;

    // Every file is read first, so that the sheet is sized for the pictures
    // there are, never for a list of names alone.
    std::vector<const char*> holes;
    // A file that fails is left out and makes the exit status 1, but the other files are still
    // drawn.
    for (const char* path : o.files) {
        if (start_hole(path, o))
            holes.push_back(path);
        else
            status = 1;
    }
    if (holes.empty())
        return 1; // nothing to show: no picture rather than an empty one

    // several counts the named files, not the readable ones, so two names with one bad file still
    // give a labelled, shrunk single cell.
    const long long several = o.files.size() > 1;
    const long long shrink = several ? o.shrink : 1;
    const long long count = static_cast<long long>(holes.size());
    // Columns are capped at the picture count, so two holes with --columns 3 make a sheet two
    // cells wide.
    const long long columns = several ? std::min<long long>(o.columns, count) : 1;
    const long long cell_w = screen_width / shrink, cell_h = screen_height / shrink;
    const long long label_h = several ? 10 : 0;
    const long long gap = several ? 6 : 0;
    // For example, five holes in three columns give two rows. The width is three cells plus two
    // gaps of 6, and the height is two cells with their 10-row labels plus one gap.
    const long long rows = (count + columns - 1) / columns;
    const long long width = columns * cell_w + (columns - 1) * gap;
    const long long height = rows * (cell_h + label_h) + (rows - 1) * gap;
    // The size is checked in long long before anything is allocated, so the product cannot
    // overflow an int.
    if (width > png_side_max || height > png_side_max || width * height > sheet_pixels_max) {
        std::fprintf(
            stderr,
            "%s: a sheet of %lld pictures would be %lld by %lld pixels; a picture is at most %d pixels "
            "either way and %lld pixels in all (use --shrink, --columns or fewer files)\n",
            shown(o.png).c_str(), count, width, height, png_side_max, sheet_pixels_max);
        return 1;
    }
    // Colour 8 fills the gaps and any cells left unused.
    std::vector<uint8_t> sheet(static_cast<size_t>(width * height), 8);

    for (size_t i = 0; i < holes.size(); ++i) {
        const char* path = holes[i];
        const char* name = base_name(path);
        // The game holds one hole at a time, so each hole is started again just before it is
        // drawn. If that fails now, its cell keeps the background.
        if (!start_hole(path, o)) {
            status = 1; // changed since it was read
            continue;
        }
        switch (p) {
        case Picture::preview: print_preview(shown(name).c_str()); break;
        case Picture::view: draw_view_picture(shown(name).c_str(), o); break;
        case Picture::green: draw_green_picture(shown(name).c_str(), o); break;
        }
        // Cells fill row by row; each step down passes a cell, its label and a gap.
        const long long c = static_cast<long long>(i) % columns, r = static_cast<long long>(i) / columns;
        uint8_t* cell =
            sheet.data() + static_cast<size_t>(r * (cell_h + label_h + gap) * width + c * (cell_w + gap));
        if (several)
            label_cell(cell, static_cast<int>(width), static_cast<int>(cell_w), name);
        // The picture starts label_h rows below the label, which takes the top 8 of its 10 rows.
        copy_shown(cell + static_cast<size_t>(label_h * width), static_cast<int>(width),
                   static_cast<int>(shrink));
    }
    char reason[file_reason_bytes];
    if (!write_png_indexed(o.png, sheet.data(), static_cast<int>(width), static_cast<int>(height), reason,
                           sizeof reason)) {
        std::fprintf(stderr, "%s: cannot be written: %s\n", shown(o.png).c_str(), reason);
        return 1;
    }
    // The picture is written even when some files failed, and status then stays 1.
    return status;
}

} // namespace

int command_preview(int argc, char** argv)
{
    // Each command passes its own arguments to run_pictures, which reads every element of argv as
    // an option or a file.
    return run_pictures(Picture::preview, argc, argv);
}
int command_view(int argc, char** argv)
{
    return run_pictures(Picture::view, argc, argv);
}
int command_green(int argc, char** argv)
{
    return run_pictures(Picture::green, argc, argv);
}
