// golvantrix-icon: draws the game's desktop icon with the game's own drawing
// code, in the sixteen EGA colours, and writes it as a PNG file: a green with
// its flag under the sky, a ball in front and a pine on the left.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "display/draw.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/png_writer.h"

namespace {

constexpr int icon_size = 48;

// Corners go round the way the polygon fill walks them: down the left side
// from the top.
void polygon(std::initializer_list<ScreenPoint> corners, uint8_t colour)
{
    ScreenPoint points[16];
    int16_t n = 0;
    for (ScreenPoint p : corners)
        points[n++] = p;
    fill_polygon(points, n, colour);
}

void disc(int16_t cx, int16_t cy, int16_t r, uint8_t colour)
{
    for (int16_t dy = static_cast<int16_t>(-r); dy <= r; ++dy) {
        int16_t w = 0;
        while ((w + 1) * (w + 1) + dy * dy <= r * r)
            ++w;
        draw_span(static_cast<int16_t>(cy + dy), static_cast<int16_t>(cx - w), static_cast<int16_t>(cx + w),
                  colour);
    }
}

void draw_icon()
{
    video_init();
    set_fill_colour(11); // sky
    fill_block(0, 6, 80, icon_size);
    end_fill_colour();
    polygon({{0, 47}, {47, 47}, {47, 22}, {0, 26}}, 2);    // fairway
    polygon({{20, 37}, {46, 33}, {40, 27}, {14, 30}}, 10); // green
    polygon({{0, 47}, {14, 47}, {10, 35}, {0, 38}}, 15);   // bunker
    draw_line(33, 8, 33, 31, 15);                          // flag pole
    polygon({{34, 15}, {44, 11}, {34, 8}}, 12);            // flag
    polygon({{0, 30}, {12, 30}, {6, 6}}, 2);               // pine
    polygon({{1, 30}, {11, 30}, {6, 12}}, 0);
    polygon({{2, 28}, {10, 28}, {6, 9}}, 2);
    draw_line(6, 30, 6, 33, 6); // trunk
    disc(24, 40, 5, 0);         // ball, outlined
    disc(24, 40, 4, 15);
    fill_span_bits(80 * 38 + 2, 6, 1, 7); // dimples
    fill_span_bits(80 * 41 + 3, 1, 1, 7);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: golvantrix-icon OUT.png\n");
        return 2;
    }
    draw_icon();
    static uint8_t pixels[icon_size * icon_size];
    for (int y = 0; y < icon_size; ++y)
        for (int x = 0; x < icon_size; ++x)
            pixels[y * icon_size + x] = page_pixel(0, x, y);
    char reason[file_reason_bytes];
    if (!write_png_indexed(argv[1], pixels, icon_size, icon_size, reason, sizeof reason)) {
        char shown[512];
        std::fprintf(stderr, "golvantrix-icon: cannot write %s: %s\n",
                     text_for_terminal(argv[1], shown, sizeof shown), reason);
        return 1;
    }
    return 0;
}
