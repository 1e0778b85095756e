#include "scene/trees.h"

#include <cstring>

#include "core/fixed16.h"
#include "core/game_state.h"
#include "core/random.h"
#include "display/draw.h"
#include "display/video.h"

TreeSlot tree_slots[max_trees];
int16_t tree_slot_count;

// Row k of a clump is k rows above its foot; the top row (k = 11) has
// pixels in its first byte only.
const uint16_t needle_pattern[12] = {
    0x1DB8, 0xE247, 0x2DA4, 0x5DBA, 0xADD8, 0x3B64, 0x4AD2, 0x1248, 0x1544, 0x2520, 0x0510, 0x0100,
};

namespace {

constexpr uint8_t colour_crown = 2;
constexpr uint8_t colour_pine_trunk = 8;
constexpr uint8_t colour_palm_trunk = 7;
constexpr uint8_t colour_ground_patch = 6;
constexpr uint8_t colour_needle_accent = 9;

// Colours the pixels of mask in one byte of DrawPage, the others kept. The
// caller has set the fill colour: the read loads the latches, and one write
// through the bit mask puts the colour on the masked pixels in every plane
// while the latches give the others back. Bytes off the page are left alone.
void colour_bits(uint16_t base, int row, int byte, uint8_t mask, uint8_t colour)
{
    if (mask == 0 || row < 0 || row >= 350 || byte < 0 || byte >= 80)
        return;
    video_colour_bits(static_cast<uint16_t>(base + 80 * row + byte), mask, colour);
}

void frond(int y, int a, int b)
{
    draw_span_clipped(to16(y), to16(a), to16(b), colour_crown);
}

void pine_crown(int left, int half, int y, int h, int c)
{
    const int L = clip_window.left;
    const int R = clip_window.right;
    stamp_needles(to16(left), to16(c));
    stamp_needles(to16(left + 8), to16(c - 8));

    // A cone of h / 8 layers, each 6 rows lower and 8 pixels wider, with
    // needle clumps present at random.
    int cl = left + half;
    int cr = cl + 1;
    int row = y - h;
    for (int i = 0; cl < R && cr > L && i < (h >> 3); ++i) {
        draw_span_clipped(to16(row - 1), to16(cl), to16(cr), colour_pine_trunk);
        for (int s = cl >= L ? cl - 8 : L; s < cr && s < R - 8; s += 8) {
            random_step();
            if (game.random_state & 1)
                stamp_needles(to16(s), to16(row));
        }
        cl -= 4;
        cr += 4;
        row += 6;
    }
}

void palm_crown(int x, int left, int h, int c)
{
    const int L = clip_window.left;
    const int R = clip_window.right;
    const int n = h / 7;

    if (left >= L) {
        // Rising long frond.
        int a = x;
        int b = x + 1;
        int row = c;
        for (int k = 0; k < n; ++k) {
            frond(row, a, b);
            --row;
            a -= 4;
            b -= 1;
        }
        // Rising short frond.
        a = x - (h >> 2);
        b = x;
        row = c;
        for (int step = 1; a <= b; step = 3 - step) {
            frond(row, a, b);
            a += step;
            b -= 6;
            --row;
        }
        // Drooping frond.
        a = x - (h >> 2);
        b = x;
        row = c;
        for (int step = 2; a <= b; step = 3 - step) {
            frond(row, a, b);
            a -= step;
            b -= 3;
            ++row;
        }
    }

    if (left < R) {
        // Rising long frond with its pointed tip.
        int a = x;
        int b = x + 1;
        int row = c;
        for (int k = 1; k <= n; ++k) {
            frond(row, a, b);
            --row;
            b += 2;
            if (k % 4 == 0)
                a += 1;
        }
        a += 2;
        while (a <= b) {
            frond(row, a, b);
            --row;
            a += 5;
            b += 2;
        }
        // Rising steep frond.
        a = x;
        b = x + ((19 * h) >> 5);
        row = c;
        while (a <= b) {
            frond(row, a, b);
            --row;
            a += 3;
            b -= 6;
        }
        // Drooping frond, reaching out as far as the steep one stopped.
        const int limit = a - 2;
        a = x;
        b = x + 5;
        row = c + 1;
        int step = 1;
        while (b <= limit) {
            frond(row, a, b);
            ++row;
            a += step;
            step = 3 - step;
            b += 6;
        }
        b -= 6;
        while (a <= b) {
            frond(row, a, b);
            ++row;
            a += step;
            step = 3 - step;
            b += 1;
        }
    }
}

} // namespace

void stamp_needles(int16_t x, int16_t y)
{
    // The clump starts on a byte boundary, so each of its rows is two whole
    // bytes of pixels: the set bits of each byte are coloured in one write.
    const int X = x & ~7; // down to a multiple of 8, also for negative x
    const int byte = X >> 3;
    const uint16_t base = draw_page_offset();
    const uint8_t accent_rows[3][2] = {{0x04, 0x00}, {0x00, 0x90}, {0x02, 0x00}}; // rows y-6, y-5, y-4
    if (y >= 11 && y < 350 && byte >= 0 && byte + 1 < 80) {
        // The whole clump is on the page, as nearly every one is: the same
        // writes, a row's two bytes at a time, with no test per byte. Only
        // the byte written last leaves its value in the latches.
        const auto put = [](uint8_t* at, uint8_t first, uint8_t second, bool set) {
            uint16_t bits;
            std::memcpy(&bits, at, 2);
            const uint8_t mask_bytes[2] = {first, second};
            uint16_t mask;
            std::memcpy(&mask, mask_bytes, 2);
            bits = static_cast<uint16_t>(set ? bits | mask : bits & ~mask);
            std::memcpy(at, &bits, 2);
        };
        const int top = base + 80 * (y - 11) + byte;
        for (int p = 0; p < 4; ++p) {
            uint8_t* plane = video.planes[p];
            const bool accent = (colour_needle_accent >> p) & 1;
            const bool crown = (colour_crown >> p) & 1;
            for (int i = 0; i < 3; ++i)
                put(plane + top + 80 * (5 + i), accent_rows[i][0], accent_rows[i][1], accent);
            for (int k = 0; k < 11; ++k)
                put(plane + top + 80 * (11 - k), static_cast<uint8_t>(needle_pattern[k] >> 8),
                    static_cast<uint8_t>(needle_pattern[k] & 0xFF), crown);
            // Row y - 11 is the last, and its second byte is empty.
            video.latch[p] = plane[top];
            put(plane + top, static_cast<uint8_t>(needle_pattern[11] >> 8), 0, crown);
        }
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 2; ++b)
            colour_bits(base, y - 6 + i, byte + b, accent_rows[i][b], colour_needle_accent);
    for (int k = 0; k < 12; ++k) {
        colour_bits(base, y - k, byte, static_cast<uint8_t>(needle_pattern[k] >> 8), colour_crown);
        colour_bits(base, y - k, byte + 1, static_cast<uint8_t>(needle_pattern[k] & 0xFF), colour_crown);
    }
}

void draw_tree(TreeSlot* slot)
{
    const int x = slot->x;
    const int y = slot->base_row;
    const int h = slot->height;
    const int L = clip_window.left;
    const int R = clip_window.right;

    int w = (13 * h) >> 7;
    if (w <= 0) {
        // Too small to draw; an empty extent that the ball never meets.
        slot->x = 0;
        slot->x_right = to16(w);
        return;
    }
    const int half = w >> 1;
    const int t = (25 * h) >> 5;
    const int c = y - t;
    int left = x - half;

    if (left < L && left + w >= L) {
        w = left + w - L;
        left = L;
    }
    if (left + w >= R)
        w = R - left;

    const bool pine = game.tree_kind != 0;
    if (L <= left && left < R) {
        if (pine) {
            draw_span_clipped(to16(y), to16(left - w), to16(left + w + 2 * half), colour_ground_patch);
            if (t > 40) {
                draw_span_clipped(to16(y - 1), to16(left - half), to16(left + w + half), colour_ground_patch);
                if (t > 60)
                    draw_span_clipped(to16(y + 1), to16(left - half), to16(left + w + half),
                                      colour_ground_patch);
            }
        }
        // The trunk rectangle, kept on the page for trees placed by hand.
        int top = y - t;
        int bottom = y; // excluded
        if (top < 0)
            top = 0;
        if (bottom > 350)
            bottom = 350;
        if (w > 0 && top < bottom && left >= 0 && left + w <= 640)
            fill_block_bits(static_cast<uint16_t>(80 * top + left / 8), to16(left % 8), to16(w),
                            pine ? colour_pine_trunk : colour_palm_trunk, to16(bottom - top));
    }

    if (pine)
        pine_crown(left, half, y, h, c);
    else
        palm_crown(x, left, h, c);

    slot->x = to16(left);
    slot->x_right = to16(left + w);
}

void sort_tree_slots()
{
    // A stable merge sort: the same order as neighbour swaps that only swap
    // a strictly farther-down row, without their cost on 2000 trees.
    static TreeSlot scratch[max_trees];
    const int n = tree_slot_count;
    TreeSlot* src = tree_slots;
    TreeSlot* dst = scratch;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            int mid = lo + width < n ? lo + width : n;
            int hi = lo + 2 * width < n ? lo + 2 * width : n;
            int i = lo;
            int j = mid;
            int k = lo;
            while (i < mid && j < hi)
                dst[k++] = src[j].base_row < src[i].base_row ? src[j++] : src[i++];
            while (i < mid)
                dst[k++] = src[i++];
            while (j < hi)
                dst[k++] = src[j++];
        }
        TreeSlot* swap = src;
        src = dst;
        dst = swap;
    }
    if (src != tree_slots)
        for (int i = 0; i < n; ++i)
            tree_slots[i] = src[i];
}
