#include "opening/title.h"

#include "core/fixed16.h"
#include "display/draw.h"
#include "display/video.h"
#include "sound/tones.h"

namespace {

// Each letter is drawn from a grid of blocks 8 pixels wide and 7 rows high,
// five blocks across (three for the i) and seven down, with a dark shadow
// offset down and to the right so that it stands out on grass, sand or water.
constexpr int block_width = 8;
constexpr int block_height = 7;
constexpr int grid_rows = 7;
constexpr int letter_gap = 8;
constexpr int shadow_offset = 3;
constexpr uint8_t colour_face = 14;
constexpr uint8_t colour_shadow = 0;
constexpr int16_t ticks_per_letter = 10;

struct BlockLetter {
    const char* rows[grid_rows];
};

constexpr BlockLetter letters[] = {
    {{".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}}, // g
    {{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}}, // o
    {{"#....", "#....", "#....", "#....", "#....", "#....", "#####"}}, // l
    {{"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}}, // v
    {{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}}, // a
    {{"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}}, // n
    {{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}}, // t
    {{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}}, // r
    {{"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},               // i
    {{"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}}, // x
};

int letter_columns(const BlockLetter& letter)
{
    int n = 0;
    while (letter.rows[0][n])
        ++n;
    return n;
}

void draw_blocks(const BlockLetter& letter, int x, int y, uint8_t colour)
{
    for (int r = 0; r < grid_rows; ++r) {
        // Neighbouring blocks of a row are one run.
        const char* row = letter.rows[r];
        for (int c = 0; row[c];) {
            if (row[c] != '#') {
                ++c;
                continue;
            }
            int end = c;
            while (row[end] == '#')
                ++end;
            const int left = x + block_width * c;
            const int top = y + block_height * r;
            fill_block_bits(static_cast<uint16_t>(row_bytes * top + left / 8), to16(left % 8),
                            to16(block_width * (end - c)), colour, block_height);
            c = end;
        }
    }
}

} // namespace

namespace {

void draw_letters(int16_t pause_ticks)
{
    int x = 8 * title_byte;
    for (const BlockLetter& letter : letters) {
        draw_blocks(letter, x + shadow_offset, title_row + shadow_offset, colour_shadow);
        draw_blocks(letter, x, title_row, colour_face);
        x += block_width * letter_columns(letter) + letter_gap;
        if (pause_ticks)
            wait_ticks(pause_ticks);
    }
}

} // namespace

void draw_title()
{
    draw_letters(ticks_per_letter);
}

void draw_title_at_once()
{
    draw_letters(0);
}
