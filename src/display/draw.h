// Pixel-level drawing on DrawPage: colour runs, spans, lines, convex polygon
// fill and pixel reads, all written through the video memory model.
#pragma once

#include <cstdint>

struct ClipWindow {
    int16_t left;   // first column inside
    int16_t right;  // first column past the window
    int16_t top;    // first row inside
    int16_t bottom; // first row past the window
};

struct ScreenPoint {
    int16_t x;
    int16_t y;
};

constexpr int max_polygon_points = 200;

extern ClipWindow clip_window;

// The rows a span may colour: the whole page, unless whoever only needs a
// band of the picture (the simulated golfer, which reads only the pixels
// under the ball) narrows it. Nothing else changes with it.
struct DrawnRows {
    int16_t top;    // first row coloured
    int16_t bottom; // first row past them
};
constexpr DrawnRows every_row = {0, 350};
extern DrawnRows drawn_rows;

void fill_span_bits(uint16_t page_offset, int16_t first_bit, int16_t length, uint8_t colour);
void fill_block_bits(uint16_t page_offset, int16_t first_bit, int16_t length, uint8_t colour, int16_t rows);
void fill_span_dithered(uint16_t page_offset, uint8_t head_mask, int16_t full_bytes, uint8_t tail_mask,
                        uint8_t pattern, uint8_t colour_a, uint8_t colour_b);
void draw_span(int16_t y, int16_t x0, int16_t x1, uint8_t colour);
void draw_span_clipped(int16_t y, int16_t x0, int16_t x1, uint8_t colour);
void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
void fill_polygon(const ScreenPoint* points, int16_t count, uint8_t colour);
uint8_t read_pixel(int16_t x, int16_t y);
uint8_t read_pixel_planes(uint8_t bit_mask, uint16_t video_offset);
