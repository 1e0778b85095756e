// Pixel-level drawing on DrawPage. Everything goes through the card's
// registers: whole bytes with set/reset (one write colours eight pixels in
// all planes), partial bytes through the bit mask after a read that loads the
// latches, so the pixels outside the mask are written back as they were.
// Every primitive starts from and returns to the idle register state: write
// mode 0, map mask 15, bit mask 0xFF, enable set/reset 0.
#include "display/draw.h"

#include <cmath>
#include <cstring>

#include "core/fixed16.h"
#include "display/video.h"

ClipWindow clip_window = {0, 640, 0, 350};
DrawnRows drawn_rows = every_row;

namespace {

uint16_t draw_address(int page_offset)
{
    return static_cast<uint16_t>(page_state.draw_base + page_offset);
}

// Colours the pixels of mask in the byte at a video offset. The read loads
// the latches; the first write clears the masked pixels in all planes, the
// second sets them in the colour's planes; unmasked pixels come back from the
// latches. Leaves the bit mask at mask.
void colour_byte_part(uint16_t at, uint8_t mask, uint8_t colour)
{
    video.bit_mask = mask;
    video_colour_bits(at, mask, colour);
    video.map_mask = 15;
}

// The byte a plane takes where colour is painted over all eight pixels:
// 0xFF when the colour has that plane's bit, else 0.
inline uint8_t plane_byte(uint8_t colour, int p)
{
    return static_cast<uint8_t>(0u - ((colour >> p) & 1u));
}

// count bytes of value from d. Most spans are a few bytes: those are laid in
// at most four stores, without a library call.
inline void lay_bytes(uint8_t* d, int count, uint8_t value)
{
    if (count >= 16) {
        std::memset(d, value, static_cast<size_t>(count));
        return;
    }
    const uint64_t word = value * uint64_t{0x0101010101010101};
    if (count & 8) {
        std::memcpy(d, &word, 8);
        d += 8;
    }
    if (count & 4) {
        std::memcpy(d, &word, 4);
        d += 4;
    }
    if (count & 2) {
        std::memcpy(d, &word, 2);
        d += 2;
    }
    if (count & 1)
        *d = value;
}

// Whole bytes written with set/reset in every plane through a full bit mask
// (the map mask is 15): each plane takes 0xFF or 0 from the colour, whatever
// the latches hold. Runs that would wrap around video memory, and latched
// copies, go through the general model.
inline void set_reset_run(uint16_t at, int count, uint8_t colour)
{
    if (video.write_mode == 0 && at + count <= 65536) {
        for (int p = 0; p < 4; ++p)
            lay_bytes(&video.planes[p][at], count, plane_byte(colour, p));
        video.enable_set_reset = 0;
        return;
    }
    video.enable_set_reset = 15;
    video_write_run(at, static_cast<uint16_t>(count), 0);
    video.enable_set_reset = 0;
}

// The pieces of a run of length pixels from pixel first_bit of a byte.
struct RunShape {
    uint8_t head_mask; // pixels of the first byte when the run starts inside it
    int has_head;
    int full_start;    // offset (from the run's byte) of the first whole byte
    int full;          // whole bytes
    uint8_t tail_mask; // pixels of the byte after the whole bytes
    int has_tail;
};

RunShape run_shape(int first_bit, int length)
{
    RunShape s{};
    int rest = length;
    if (first_bit != 0) {
        s.has_head = 1;
        rest = length + first_bit - 8;
        s.full_start = 1;
        unsigned lead = length < 8 ? (0xFF00u >> length) & 0xFFu : 0xFFu;
        s.head_mask = static_cast<uint8_t>(lead >> first_bit);
    }
    s.full = rest >= 8 ? rest / 8 : 0;
    int tail = rest - 8 * s.full;
    if (tail != 0) {
        s.has_tail = 1;
        // A negative tail means the run ended inside the head byte.
        s.tail_mask = tail > 0 ? static_cast<uint8_t>((0xFF00u >> tail) & 0xFFu) : uint8_t{0};
    }
    return s;
}

// A run that lies within eight bytes from its first byte, as most do, can be
// coloured a 64-bit word per plane: the head, whole and tail bytes at once,
// the bytes around them written back as they were. Pixel 0 is the top bit of
// the first byte, so the mask is built high bit first and its bytes reversed
// into memory order. The latches keep the byte read last: the tail's (the
// byte after the whole bytes; the one after the head for a run that ends
// inside it), or else the head's.
struct WordRun {
    uint64_t mask;
    bool latched;     // there is a head or a tail byte
    int latch_shift;  // bit position of that byte in the word
    bool whole_bytes; // set/reset is left at the colour
};

inline bool fits_word(int first_bit, int length)
{
    return first_bit + length <= 64;
}

inline WordRun word_run(int first_bit, int length)
{
    const int end_bit = first_bit + length;
    const uint64_t lead = ~uint64_t{0} >> first_bit;
    const uint64_t trail = end_bit == 64 ? 0 : ~uint64_t{0} >> end_bit;
    const bool tail = (end_bit & 7) != 0;
    const int tail_byte = end_bit < 8 && first_bit != 0 ? 1 : end_bit >> 3;
    return WordRun{__builtin_bswap64(lead & ~trail), first_bit != 0 || tail, tail ? 8 * tail_byte : 0,
                   first_bit != 0 ? end_bit >= 16 : length >= 8};
}

} // namespace

namespace {

// The common case of fill_span_bits, small enough to be drawn inline by the
// span callers: a run of length > 0 within eight bytes, in write mode 0.
// Returns 0, having done nothing, for any other run.
inline int span_in_word(uint16_t page_offset, int fb, int length, uint8_t colour)
{
    const uint16_t at = draw_address(page_offset);
    if (!fits_word(fb, length) || at > 65536 - 8 || video.write_mode != 0)
        return 0;
    const WordRun w = word_run(fb, length);
    for (int p = 0; p < 4; ++p) {
        uint8_t* word = video.planes[p] + at;
        uint64_t bits;
        std::memcpy(&bits, word, 8);
        if (w.latched)
            video.latch[p] = static_cast<uint8_t>(bits >> w.latch_shift);
        const uint64_t on = 0 - static_cast<uint64_t>((colour >> p) & 1);
        bits = (bits & ~w.mask) | (on & w.mask);
        std::memcpy(word, &bits, 8);
    }
    video.bit_mask = 0xFF;
    video.map_mask = 15;
    if (w.whole_bytes) {
        video.set_reset = colour & 15;
        video.enable_set_reset = 0;
    }
    return 1;
}

} // namespace

void fill_span_bits(uint16_t page_offset, int16_t first_bit, int16_t length, uint8_t colour)
{
    if (length <= 0)
        return;
    int fb = first_bit & 7;
    if (span_in_word(page_offset, fb, length, colour))
        return;
    uint16_t at = draw_address(page_offset);
    RunShape s = run_shape(fb, length);
    const auto tail_at = static_cast<uint16_t>(at + s.full_start + s.full);
    const auto full_at = static_cast<uint16_t>(at + s.full_start);
    // The partial bytes as the read and colouring write of each leave them,
    // plane by plane: the head, then the tail, whose byte the latches keep.
    // Whole bytes are laid here too unless they need the general model.
    const bool lay_full = s.full != 0 && video.write_mode == 0 && full_at + s.full <= 65536;
    const uint8_t on[4] = {plane_byte(colour, 0), plane_byte(colour, 1), plane_byte(colour, 2), plane_byte(colour, 3)};
    const auto colour_part = [&](uint16_t where, uint8_t mask) {
        for (int p = 0; p < 4; ++p) {
            const uint8_t old = video.planes[p][where];
            video.latch[p] = old;
            video.planes[p][where] = static_cast<uint8_t>((old & ~mask) | (on[p] & mask));
        }
    };
    if (s.has_head)
        colour_part(at, s.head_mask);
    if (s.has_tail)
        colour_part(tail_at, s.tail_mask);
    if (lay_full)
        for (int p = 0; p < 4; ++p)
            lay_bytes(video.planes[p] + full_at, s.full, on[p]);
    video.bit_mask = 0xFF;
    video.map_mask = 15;
    if (s.full != 0) {
        video.set_reset = colour & 15;
        if (lay_full)
            video.enable_set_reset = 0;
        else
            set_reset_run(full_at, s.full, colour);
    }
}

void fill_block_bits(uint16_t page_offset, int16_t first_bit, int16_t length, uint8_t colour, int16_t rows)
{
    if (length <= 0 || rows <= 0)
        return;
    int fb = first_bit & 7;
    uint16_t at = draw_address(page_offset);
    if (fits_word(fb, length) && at + row_bytes * (rows - 1) <= 65536 - 8 && video.write_mode == 0) {
        // Each row as a span within eight bytes. The latches keep the last
        // row's byte with the block's pixels cleared, as the read before the
        // last colouring write found it.
        const WordRun w = word_run(fb, length);
        for (int p = 0; p < 4; ++p) {
            const uint64_t on = 0 - static_cast<uint64_t>((colour >> p) & 1);
            uint8_t* word = video.planes[p] + at;
            uint64_t bits = 0;
            for (int r = 0; r < rows; ++r, word += row_bytes) {
                std::memcpy(&bits, word, 8);
                const uint64_t coloured = (bits & ~w.mask) | (on & w.mask);
                std::memcpy(word, &coloured, 8);
            }
            if (w.latched)
                video.latch[p] = static_cast<uint8_t>((bits & ~w.mask) >> w.latch_shift);
        }
        video.bit_mask = 0xFF;
        video.map_mask = 15;
        if (w.whole_bytes) {
            video.set_reset = colour & 15;
            video.enable_set_reset = 0;
        }
        return;
    }
    RunShape s = run_shape(fb, length);
    auto row_at = [at](int r, int dx) { return static_cast<uint16_t>(at + row_bytes * r + dx); };
    // A block that does not wrap around video memory (every block the game
    // draws) is addressed without wrapping each row.
    const bool flat = at + row_bytes * (rows - 1) + s.full_start + s.full < 65536;

    // Partial bytes: clear the masked pixels of every row, then set the
    // colour's planes on every row; each write follows a read of its byte.
    // (Done as one pass per row with the same result: the latches end up
    // holding the last row's byte with its masked pixels cleared, as the
    // read before the last colouring write would have found it.)
    auto partial = [&](int dx, uint8_t mask) {
        video.bit_mask = mask;
        for (int p = 0; p < 4; ++p) {
            uint8_t* plane = video.planes[p];
            const auto on = static_cast<uint8_t>(plane_byte(colour, p) & mask);
            uint8_t old = 0;
            if (flat) {
                for (uint8_t* b = plane + at + dx; b < plane + at + dx + row_bytes * rows; b += row_bytes) {
                    old = *b;
                    *b = static_cast<uint8_t>((old & ~mask) | on);
                }
            } else {
                for (int r = 0; r < rows; ++r) {
                    const uint16_t o = row_at(r, dx);
                    old = plane[o];
                    plane[o] = static_cast<uint8_t>((old & ~mask) | on);
                }
            }
            video.latch[p] = static_cast<uint8_t>(old & ~mask);
        }
        video.map_mask = 15;
    };
    if (s.has_head)
        partial(0, s.head_mask);
    if (s.has_tail)
        partial(s.full_start + s.full, s.tail_mask);
    video.bit_mask = 0xFF;
    video.map_mask = 15;
    if (s.full != 0) {
        video.set_reset = colour & 15;
        if (flat && video.write_mode == 0) {
            // As set_reset_run lays them, plane by plane.
            for (int p = 0; p < 4; ++p) {
                uint8_t* b = video.planes[p] + at + s.full_start;
                const uint8_t on = plane_byte(colour, p);
                for (int r = 0; r < rows; ++r, b += row_bytes)
                    lay_bytes(b, s.full, on);
            }
            video.enable_set_reset = 0;
        } else {
            for (int r = 0; r < rows; ++r)
                set_reset_run(row_at(r, s.full_start), s.full, colour);
        }
    }
}

void fill_span_dithered(uint16_t page_offset, uint8_t head_mask, int16_t full_bytes, uint8_t tail_mask,
                        uint8_t pattern, uint8_t colour_a, uint8_t colour_b)
{
    uint16_t at = draw_address(page_offset);
    // Each byte is painted twice through the bit mask: the pattern's clear
    // pixels in colour a, its set pixels in colour b.
    auto dithered_byte = [&](uint16_t where, uint8_t mask) {
        uint8_t a_mask = static_cast<uint8_t>(mask & ~pattern);
        uint8_t b_mask = static_cast<uint8_t>(mask & pattern);
        if (a_mask)
            colour_byte_part(where, a_mask, colour_a);
        if (b_mask)
            colour_byte_part(where, b_mask, colour_b);
    };
    if (head_mask != 0) {
        dithered_byte(at, head_mask);
        at = static_cast<uint16_t>(at + 1);
    }
    if (full_bytes > 0 && video.write_mode == 0 && video.map_mask == 15 && at + full_bytes <= 65536) {
        // The two passes below leave every whole byte the same in each
        // plane: the colours' bits spread over the pattern's clear and set
        // pixels. The latches end as the second pass's last read found its
        // byte, after the first pass.
        const uint8_t last_old[4] = {video.planes[0][at + full_bytes - 1], video.planes[1][at + full_bytes - 1],
                                     video.planes[2][at + full_bytes - 1], video.planes[3][at + full_bytes - 1]};
        const auto spread = [](uint8_t colour, int p, uint8_t mask) {
            return static_cast<uint8_t>((colour >> p) & 1 ? mask : 0);
        };
        const auto not_pattern = static_cast<uint8_t>(~pattern);
        for (int p = 0; p < 4; ++p) {
            lay_bytes(&video.planes[p][at], full_bytes,
                      static_cast<uint8_t>(spread(colour_a, p, not_pattern) | spread(colour_b, p, pattern)));
            if (pattern != 0 && not_pattern != 0)
                video.latch[p] = static_cast<uint8_t>((last_old[p] & pattern) | spread(colour_a, p, not_pattern));
            else
                video.latch[p] = last_old[p];
        }
        video.set_reset = (pattern != 0 ? colour_b : colour_a) & 15;
        video.enable_set_reset = 0;
        at = static_cast<uint16_t>(at + full_bytes);
    } else if (full_bytes > 0) {
        // Whole bytes need no clearing pass: set/reset writes every plane.
        video.enable_set_reset = 15;
        for (int pass = 0; pass < 2; ++pass) {
            uint8_t mask = pass == 0 ? static_cast<uint8_t>(~pattern) : pattern;
            if (mask == 0)
                continue;
            video.bit_mask = mask;
            video.set_reset = (pass == 0 ? colour_a : colour_b) & 15;
            for (int i = 0; i < full_bytes; ++i) {
                uint16_t where = static_cast<uint16_t>(at + i);
                video_read(where);
                video_write(where, 0);
            }
        }
        video.enable_set_reset = 0;
        at = static_cast<uint16_t>(at + full_bytes);
    }
    if (tail_mask != 0)
        dithered_byte(at, tail_mask);
    video.bit_mask = 0xFF;
    video.map_mask = 15;
}

void draw_span(int16_t y, int16_t x0, int16_t x1, uint8_t colour)
{
    if (y < drawn_rows.top || y >= drawn_rows.bottom)
        return;
    // Pixel x is bit 7 - (x mod 8) of byte x div 8; the shifts keep the bit
    // number in 0..7 even for a column left of the page.
    int offset = row_bytes * y + (x0 >> 3);
    const int length = static_cast<int16_t>(x1 - x0);
    if (length > 0 && span_in_word(static_cast<uint16_t>(offset), x0 & 7, length, colour))
        return;
    fill_span_bits(static_cast<uint16_t>(offset), static_cast<int16_t>(x0 & 7), static_cast<int16_t>(x1 - x0),
                   colour);
}

void draw_span_clipped(int16_t y, int16_t x0, int16_t x1, uint8_t colour)
{
    const ClipWindow& w = clip_window;
    if (y < w.top || y >= w.bottom)
        return;
    if ((x0 < w.left && x1 < w.left) || (x0 >= w.right && x1 >= w.right))
        return;
    if (x0 > x1) {
        int16_t t = x0;
        x0 = x1;
        x1 = t;
    }
    if (x0 < w.left)
        x0 = w.left;
    if (x1 > w.right)
        x1 = w.right;
    // A span of no width still shows its one pixel.
    if (x0 == x1)
        x1 = static_cast<int16_t>(x1 + 1);
    draw_span(y, x0, x1, colour);
}

void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour)
{
    if (y0 == y1) {
        draw_span_clipped(y0, x0, x1, colour);
        return;
    }
    const float slope = static_cast<float>(static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0));
    if (y1 < y0) {
        int16_t t = x0;
        x0 = x1;
        x1 = t;
        t = y0;
        y0 = y1;
        y1 = t;
    }
    const int16_t k = trunc16(static_cast<double>(slope));
    const int rows = y1 - y0; // the lower end's row is not drawn
    if (k < -1) {
        // Two or more pixels leftward per row: the span ends where the line is.
        const int w = -k;
        for (int i = 0; i < rows; ++i) {
            int16_t x = trunc16(x0 + i * static_cast<double>(slope) - w);
            draw_span_clipped(static_cast<int16_t>(y0 + i), x, static_cast<int16_t>(x + w), colour);
        }
    } else {
        const int w = k > 1 ? k : 1;
        for (int i = 0; i < rows; ++i) {
            int16_t x = trunc16(x0 + i * static_cast<double>(slope));
            draw_span_clipped(static_cast<int16_t>(y0 + i), x, static_cast<int16_t>(x + w), colour);
        }
    }
}

void fill_polygon(const ScreenPoint* points, int16_t count, uint8_t colour)
{
    // The working copy holds 200 points (the ring closes with the top vertex
    // again), so a polygon has at most 199 corners. A longer list would
    // overrun it; such a polygon is not drawn at all.
    if (count < 2 || count >= max_polygon_points)
        return;
    if (count == 2) {
        draw_line(points[0].x, points[0].y, points[1].x, points[1].y, colour);
        return;
    }

    // Top vertex: the highest; of several on that row, the rightmost (first).
    int t = 0;
    for (int i = 1; i < count; ++i) {
        if (points[i].y < points[t].y || (points[i].y == points[t].y && points[i].x > points[t].x))
            t = i;
    }
    ScreenPoint v[max_polygon_points];
    for (int k = 0; k < count; ++k)
        v[k] = points[(t + k) % count];
    v[count] = points[t];

    // The left side is walked forward through the ring, the right backward.
    int left = 1;
    int right = count - 1;
    while (v[left - 1].y == v[left].y) {
        if (v[left - 1].x < v[left].x)
            v[left].x = v[left - 1].x;
        ++left;
        if (left >= count - 1)
            break;
    }
    if (left == right && v[left + 1].y == v[left].y) {
        // Every corner on one row.
        draw_span(v[0].y, v[1].x, v[0].x, colour);
        return;
    }

    // Edges advance in 16-bit fixed point: 8 fraction bits, or 5 for edges
    // that move more than 100 pixels sideways so the shifted width still fits.
    int16_t left_step = 0, right_step = 0;
    int16_t left_acc = 0, right_acc = 0;
    int left_shift = 8, right_shift = 8;
    int left_used = 1, right_used = 1;
    bool left_new = true, right_new = true;
    bool first = true;
    auto edge_step = [](int dx16, int dy16, int& shift) {
        int16_t dx = static_cast<int16_t>(dx16);
        int16_t dy = static_cast<int16_t>(dy16);
        shift = (dx > 100 || dx < -100) ? 5 : 8;
        int16_t num = static_cast<int16_t>(dx * (1 << shift));
        if (dy == 0)
            return static_cast<int16_t>(0);
        return static_cast<int16_t>(num / dy);
    };

    while (left <= right) {
        while (v[left - 1].y == v[left].y && left <= right) {
            if (v[left - 1].x < v[left].x)
                v[left].x = v[left - 1].x;
            ++left;
            left_new = true;
        }
        while (v[right + 1].y == v[right].y && left <= right) {
            if (v[right + 1].x > v[right].x)
                v[right].x = v[right + 1].x;
            --right;
            right_new = true;
        }
        if (left > right)
            break;
        if (left_new) {
            left_step = edge_step(v[left].x - v[left - 1].x, v[left].y - v[left - 1].y, left_shift);
            left_acc = 0;
            left_used = 1;
            left_new = false;
        }
        if (right_new) {
            right_step = edge_step(v[right].x - v[right + 1].x, v[right].y - v[right + 1].y, right_shift);
            right_acc = 0;
            right_used = 1;
            right_new = false;
        }
        if (first) {
            draw_span(v[left - 1].y, v[left - 1].x, v[right + 1].x, colour);
            first = false;
        }
        int n_left = v[left].y - v[left - 1].y - left_used;
        int n_right = v[right].y - v[right + 1].y - right_used;
        int n = n_left < n_right ? n_left : n_right;
        for (int i = 0; i <= n; ++i) {
            left_acc = static_cast<int16_t>(left_acc + left_step);
            right_acc = static_cast<int16_t>(right_acc + right_step);
            int xl = v[left - 1].x + (left_acc >> left_shift);
            int xr = v[right + 1].x + (right_acc >> right_shift);
            draw_span(static_cast<int16_t>(v[left - 1].y + left_used), static_cast<int16_t>(xl),
                      static_cast<int16_t>(xr), colour);
            ++left_used;
            ++right_used;
        }
        if (v[left - 1].y + left_used > v[left].y) {
            ++left;
            left_new = true;
        }
        if (v[right + 1].y + right_used > v[right].y) {
            --right;
            right_new = true;
        }
    }
}

uint8_t read_pixel_planes(uint8_t bit_mask, uint16_t video_offset)
{
    uint8_t colour = 0;
    for (int p = 0; p < 4; ++p) {
        video.read_map = static_cast<uint8_t>(p);
        if (video_read(video_offset) & bit_mask)
            colour = static_cast<uint8_t>(colour + (1 << p));
    }
    return colour;
}

uint8_t read_pixel(int16_t x, int16_t y)
{
    uint16_t at = static_cast<uint16_t>(draw_page_offset() + row_bytes * y + (x >> 3));
    return read_pixel_planes(static_cast<uint8_t>(0x80u >> (x & 7)), at);
}
