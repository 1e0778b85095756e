// Pictures of hole files: a plain top view of each hole, drawn on a page of
// the game's video memory with the game's own polygon fill.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "commands.h"
#include "course/hole_loader.h"
#include "display/draw.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/png_writer.h"

namespace {

constexpr int margin = 12;

struct TopView {
    double scale;
    int col0;
    int row0;
};

// The hole turned as on the game's map: along the hole (y) to the right,
// across it (x) downwards, so the tee is on the left.
ScreenPoint place(const TopView& v, int16_t x, int16_t y)
{
    ScreenPoint p;
    p.x = static_cast<int16_t>(v.col0 + static_cast<int>((y - hole.bounds.min_y) * v.scale));
    p.y = static_cast<int16_t>(v.row0 + static_cast<int>((x - hole.bounds.min_x) * v.scale));
    return p;
}

void span(int row, int x0, int x1, uint8_t colour)
{
    if (row < 0 || row >= screen_height)
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 > screen_width)
        x1 = screen_width;
    if (x0 < x1)
        draw_span(static_cast<int16_t>(row), static_cast<int16_t>(x0), static_cast<int16_t>(x1), colour);
}

void draw_top_view(const char* label)
{
    uint16_t base = draw_page_offset();
    set_fill_colour(0);
    fill_block(base, row_bytes, row_bytes, screen_height);
    end_fill_colour();

    double span_y = hole.bounds.max_y - hole.bounds.min_y + 1;
    double span_x = hole.bounds.max_x - hole.bounds.min_x + 1;
    TopView v;
    double sy = (screen_width - 2 * margin) / span_y;
    double sx = (screen_height - 2 * margin - 12) / span_x;
    v.scale = sy < sx ? sy : sx;
    v.col0 = (screen_width - static_cast<int>(span_y * v.scale)) / 2;
    v.row0 = 12 + (screen_height - 12 - static_cast<int>(span_x * v.scale)) / 2;

    ScreenPoint points[max_polygon_points];
    for (int k = 0; k < hole.polygon_count; ++k) {
        int h = hole_polygon_header(k);
        if (h < 0)
            break;
        int n = hole.polygon_slots[h].a;
        if (n > max_polygon_points - 1)
            continue;
        for (int i = 0; i < n; ++i)
            points[i] = place(v, hole.polygon_slots[h + 1 + i].a, hole.polygon_slots[h + 1 + i].b);
        fill_polygon(points, static_cast<int16_t>(n), static_cast<uint8_t>(hole.polygon_slots[h].b & 15));
    }
    for (int i = 0; i < hole.tree_count; ++i) {
        ScreenPoint t = place(v, hole.trees[i].x, hole.trees[i].y);
        span(t.y - 1, t.x - 1, t.x + 1, 0);
        span(t.y, t.x - 1, t.x + 1, 0);
    }
    ScreenPoint tee = place(v, hole.tee.x, hole.tee.y);
    for (int r = -2; r <= 2; ++r)
        span(tee.y + r, tee.x - 2, tee.x + 3, 12);
    ScreenPoint pin = place(v, hole.pin.x, hole.pin.y);
    span(pin.y - 9, pin.x, pin.x + 5, 14);
    span(pin.y - 8, pin.x, pin.x + 7, 14);
    span(pin.y - 7, pin.x, pin.x + 5, 14);
    for (int r = -9; r <= 0; ++r)
        span(pin.y + r, pin.x, pin.x + 1, 15);

    set_fill_colour(0);
    fill_block(base, row_bytes, row_bytes, 10);
    end_fill_colour();
    draw_text(static_cast<uint16_t>(row_bytes * 1 + 1), label, 15);
}

void copy_page(uint8_t* out, int stride)
{
    uint16_t base = draw_page_offset();
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            out[y * stride + x] = page_pixel(base, x, y);
}

std::string label_for(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    double a = (hole.pin.x - hole.tee.x) / 12.0, b = (hole.pin.y - hole.tee.y) / 12.0;
    int yards = static_cast<int>(std::sqrt(a * a + b * b));
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower + "   " + std::to_string(yards) + " yards   " + std::to_string(hole.tree_count) + " trees";
}

} // namespace

int command_preview(int argc, char** argv)
{
    std::vector<const char*> files;
    const char* png = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            png = argv[++i];
        else
            files.push_back(argv[i]);
    }
    if (!png || files.empty()) {
        std::fprintf(stderr, "usage: golvantrix-course preview FILE... -o PNG\n");
        return 2;
    }
    video_init();
    build_glyph_table(&glyph_table);

    // One hole: the page itself. Several: a sheet of three pages a row.
    int columns = files.size() == 1 ? 1 : 3;
    int rows = static_cast<int>((files.size() + columns - 1) / columns);
    int gap = files.size() == 1 ? 0 : 6;
    int width = columns * screen_width + (columns - 1) * gap;
    int height = rows * screen_height + (rows - 1) * gap;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height, 8);
    int status = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string bytes;
        if (!read_host_file(files[i], &bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", files[i]);
            status = 1;
            continue;
        }
        int16_t saved_over = game.game_over;
        int ok = parse_hole(bytes.data(), bytes.size());
        game.game_over = saved_over;
        if (!ok) {
            std::fprintf(stderr, "%s: line %d: %s\n", files[i], static_cast<int>(hole_load_status.line),
                         hole_fault_text(hole_load_status.fault));
            status = 1;
            continue;
        }
        draw_top_view(label_for(files[i]).c_str());
        int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        copy_page(sheet.data() + static_cast<size_t>(r) * (screen_height + gap) * width + c * (screen_width + gap),
                  width);
    }
    if (!write_png_indexed(png, sheet.data(), width, height)) {
        std::fprintf(stderr, "%s: cannot be written\n", png);
        return 1;
    }
    return status;
}
