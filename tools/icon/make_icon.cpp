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

// The icon is laid out on a 48 by 48 grid and drawn at each size by scaling
// the grid, so that every size is drawn, not resized.
constexpr int grid = 48;
constexpr int min_size = 16;
constexpr int max_size = 1024;
// The largest icon drawn as it is: the video memory is 350 rows high.
constexpr int max_drawn = 320;
int icon_size = grid;

// Grid row or column v in pixels: 0 and 47 stay the edges at every size.
int16_t at(int v)
{
    return static_cast<int16_t>((v * (icon_size - 1) + (grid - 1) / 2) / (grid - 1));
}

// Corners go round the way the polygon fill walks them: down the left side
// from the top.
void polygon(std::initializer_list<ScreenPoint> corners, uint8_t colour)
{
    ScreenPoint points[16];
    int16_t n = 0;
    for (ScreenPoint p : corners)
        points[n++] = ScreenPoint{at(p.x), at(p.y)};
    fill_polygon(points, n, colour);
}

// A disc at grid point (cx, cy), r_scaled pixels across from its centre.
void disc(int cx, int cy, int r_scaled, uint8_t colour)
{
    const int16_t x = at(cx), y = at(cy), r = static_cast<int16_t>(r_scaled);
    for (int16_t dy = static_cast<int16_t>(-r); dy <= r; ++dy) {
        int16_t w = 0;
        while ((w + 1) * (w + 1) + dy * dy <= r * r)
            ++w;
        draw_span(static_cast<int16_t>(y + dy), static_cast<int16_t>(x - w), static_cast<int16_t>(x + w), colour);
    }
}

// A vertical bar from grid row y0 to y1 at grid column x, a pixel wide for
// every 48 of the size.
void bar(int x, int y0, int y1, uint8_t colour)
{
    const int width = icon_size / grid > 1 ? icon_size / grid : 1;
    for (int16_t y = at(y0); y <= at(y1); ++y)
        draw_span(y, at(x), static_cast<int16_t>(at(x) + width - 1), colour);
}

void draw_icon()
{
    video_init();
    set_fill_colour(11); // sky
    fill_block(0, static_cast<uint16_t>((icon_size + 7) / 8), 80, static_cast<uint16_t>(icon_size));
    end_fill_colour();
    polygon({{0, 47}, {47, 47}, {47, 22}, {0, 26}}, 2);    // fairway
    polygon({{20, 37}, {46, 33}, {40, 27}, {14, 30}}, 10); // green
    polygon({{0, 47}, {14, 47}, {10, 35}, {0, 38}}, 15);   // bunker
    bar(33, 8, 31, 15);                                    // flag pole
    polygon({{34, 15}, {44, 11}, {34, 8}}, 12);            // flag
    polygon({{0, 30}, {12, 30}, {6, 6}}, 2);               // pine
    polygon({{1, 30}, {11, 30}, {6, 12}}, 0);
    polygon({{2, 28}, {10, 28}, {6, 9}}, 2);
    bar(6, 30, 33, 6); // trunk
    const int r = at(5) > 1 ? at(5) : 1;
    disc(24, 40, r, 0); // ball, outlined
    disc(24, 40, r - (icon_size >= 96 ? icon_size / 48 : 1), 15);
    if (icon_size >= 24) { // dimples
        const int d = icon_size / 96;
        disc(22, 38, d, 7);
        disc(25, 41, d, 7);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // golvantrix-icon OUT.png [SIZE]: 48 pixels square unless a size is
    // given. Up to what the video memory holds the icon is drawn at its size;
    // larger ones (a web page's home-screen icons) are drawn at a part of it
    // and each pixel made a block, so they stay sharp.
    int size = grid;
    if (argc == 3) {
        char* end = nullptr;
        long asked = std::strtol(argv[2], &end, 10);
        size = end && !*end && asked >= min_size && asked <= max_size ? static_cast<int>(asked) : 0;
    }
    if ((argc != 2 && argc != 3) || size == 0) {
        std::fprintf(stderr, "usage: golvantrix-icon OUT.png [SIZE]   (SIZE %d..%d pixels, default %d)\n", min_size,
                     max_size, grid);
        return 2;
    }
    const int blocks = (size + max_drawn - 1) / max_drawn;
    icon_size = size / blocks;
    draw_icon();
    static uint8_t pixels[max_size * max_size];
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] = page_pixel(0, x * icon_size / size, y * icon_size / size);
    char reason[file_reason_bytes];
    if (!write_png_indexed(argv[1], pixels, size, size, reason, sizeof reason)) {
        char shown[512];
        std::fprintf(stderr, "golvantrix-icon: cannot write %s: %s\n",
                     text_for_terminal(argv[1], shown, sizeof shown), reason);
        return 1;
    }
    return 0;
}
