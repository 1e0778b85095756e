// Text in the built-in 8 by 8 font. Characters sit on byte boundaries of
// DrawPage, one byte (eight pixels) per character. The colour of normal text
// is a plane mask: the glyph's rows are written into the colour's planes
// only, so text over a coloured box mixes with it.
#include "display/text.h"

#include <array>
#include <cstddef>

#include "core/game_state.h"
#include "core/random.h"
#include "display/video.h"
#include "platform/host.h"

GlyphTable glyph_table;

namespace {

// The font, one string per pixel row, '#' for ink. Letters and digits are
// bold (two-pixel strokes), use all eight rows and leave the rightmost column
// empty so that neighbouring characters never touch. Message texts are lower
// case and show as these capital shapes.
constexpr const char* font_art[glyph_count * 8] = {
    // 0: zero, slashed so that it never reads as the letter o
    ".#####..",
    "##...##.",
    "##..###.",
    "##.####.",
    "####.##.",
    "###..##.",
    "##...##.",
    ".#####..",
    // 1
    "...##...",
    "..###...",
    ".####...",
    "...##...",
    "...##...",
    "...##...",
    "...##...",
    ".######.",
    // 2
    ".#####..",
    "##...##.",
    ".....##.",
    "...###..",
    ".###....",
    "##......",
    "##......",
    "#######.",
    // 3
    ".#####..",
    "##...##.",
    ".....##.",
    "..####..",
    ".....##.",
    ".....##.",
    "##...##.",
    ".#####..",
    // 4
    "...###..",
    "..####..",
    ".##.##..",
    "##..##..",
    "#######.",
    "....##..",
    "....##..",
    "....##..",
    // 5
    "#######.",
    "##......",
    "######..",
    ".....##.",
    ".....##.",
    ".....##.",
    "##...##.",
    ".#####..",
    // 6
    "..####..",
    ".##.....",
    "##......",
    "######..",
    "##...##.",
    "##...##.",
    "##...##.",
    ".#####..",
    // 7
    "#######.",
    ".....##.",
    "....##..",
    "...##...",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    // 8
    ".#####..",
    "##...##.",
    "##...##.",
    ".#####..",
    "##...##.",
    "##...##.",
    "##...##.",
    ".#####..",
    // 9
    ".#####..",
    "##...##.",
    "##...##.",
    "##...##.",
    ".######.",
    ".....##.",
    "....##..",
    ".####...",
    // 10: a
    "..###...",
    ".##.##..",
    "##...##.",
    "##...##.",
    "#######.",
    "##...##.",
    "##...##.",
    "##...##.",
    // 11: b
    "######..",
    "##...##.",
    "##...##.",
    "######..",
    "##...##.",
    "##...##.",
    "##...##.",
    "######..",
    // 12: c
    ".#####..",
    "##...##.",
    "##......",
    "##......",
    "##......",
    "##......",
    "##...##.",
    ".#####..",
    // 13: d
    "#####...",
    "##..##..",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##..##..",
    "#####...",
    // 14: e
    "#######.",
    "##......",
    "##......",
    "######..",
    "##......",
    "##......",
    "##......",
    "#######.",
    // 15: f
    "#######.",
    "##......",
    "##......",
    "######..",
    "##......",
    "##......",
    "##......",
    "##......",
    // 16: g
    ".#####..",
    "##...##.",
    "##......",
    "##......",
    "##..###.",
    "##...##.",
    "##...##.",
    ".######.",
    // 17: h
    "##...##.",
    "##...##.",
    "##...##.",
    "#######.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    // 18: i
    "######..",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "######..",
    // 19: j
    "...####.",
    ".....##.",
    ".....##.",
    ".....##.",
    ".....##.",
    "##...##.",
    "##...##.",
    ".#####..",
    // 20: k
    "##...##.",
    "##..##..",
    "##.##...",
    "####....",
    "#####...",
    "##.##...",
    "##..##..",
    "##...##.",
    // 21: l
    "##......",
    "##......",
    "##......",
    "##......",
    "##......",
    "##......",
    "##......",
    "#######.",
    // 22: m
    "##...##.",
    "###.###.",
    "#######.",
    "##.#.##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    // 23: n
    "##...##.",
    "###..##.",
    "####.##.",
    "##.####.",
    "##..###.",
    "##...##.",
    "##...##.",
    "##...##.",
    // 24: o
    ".#####..",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    ".#####..",
    // 25: p
    "######..",
    "##...##.",
    "##...##.",
    "##...##.",
    "######..",
    "##......",
    "##......",
    "##......",
    // 26: q
    ".#####..",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##.#.##.",
    "##..##..",
    ".###.##.",
    // 27: r
    "######..",
    "##...##.",
    "##...##.",
    "##...##.",
    "######..",
    "##.##...",
    "##..##..",
    "##...##.",
    // 28: s
    ".#####..",
    "##...##.",
    "##......",
    ".#####..",
    ".....##.",
    ".....##.",
    "##...##.",
    ".#####..",
    // 29: t
    "######..",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    // 30: u
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    ".#####..",
    // 31: v
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    "##...##.",
    ".##.##..",
    "..###...",
    "...#....",
    // 32: w
    "##...##.",
    "##...##.",
    "##...##.",
    "##.#.##.",
    "##.#.##.",
    "#######.",
    "###.###.",
    "##...##.",
    // 33: x
    "##...##.",
    "##...##.",
    ".##.##..",
    "..###...",
    "..###...",
    ".##.##..",
    "##...##.",
    "##...##.",
    // 34: y
    "##..##..",
    "##..##..",
    "##..##..",
    ".####...",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    // 35: z
    "#######.",
    ".....##.",
    "....##..",
    "...##...",
    "..##....",
    ".##.....",
    "##......",
    "#######.",
    // 36: blank
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    // 37..45: the hole numbers 10..18 in one cell each: a thin 1 in columns
    // 0..2 and a narrow second digit in columns 3..7
    // 37: 10
    ".#..###.",
    "##.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#..###.",
    // 38: 11
    ".#...##.",
    "##..###.",
    ".#...##.",
    ".#...##.",
    ".#...##.",
    ".#...##.",
    ".#...##.",
    ".#..####",
    // 39: 12
    ".#..###.",
    "##.##.##",
    ".#....##",
    ".#...##.",
    ".#..##..",
    ".#.##...",
    ".#.##...",
    ".#.#####",
    // 40: 13
    ".#..###.",
    "##.##.##",
    ".#....##",
    ".#..###.",
    ".#....##",
    ".#....##",
    ".#.##.##",
    ".#..###.",
    // 41: 14
    ".#....##",
    "##...###",
    ".#..####",
    ".#.##.##",
    ".#.#####",
    ".#....##",
    ".#....##",
    ".#....##",
    // 42: 15
    ".#.#####",
    "##.##...",
    ".#.##...",
    ".#.####.",
    ".#....##",
    ".#....##",
    ".#.##.##",
    ".#..###.",
    // 43: 16
    ".#..###.",
    "##.##...",
    ".#.##...",
    ".#.####.",
    ".#.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#..###.",
    // 44: 17
    ".#.#####",
    "##....##",
    ".#....##",
    ".#...##.",
    ".#...##.",
    ".#..##..",
    ".#..##..",
    ".#..##..",
    // 45: 18
    ".#..###.",
    "##.##.##",
    ".#.##.##",
    ".#..###.",
    ".#.##.##",
    ".#.##.##",
    ".#.##.##",
    ".#..###.",
    // 46: arrow up
    "..##....",
    ".####...",
    "######..",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    // 47: arrow down
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "######..",
    ".####...",
    "..##....",
    // 48: arrow left
    "........",
    "..#.....",
    ".##.....",
    "#######.",
    "#######.",
    ".##.....",
    "..#.....",
    "........",
    // 49: arrow right
    "........",
    "....#...",
    "....##..",
    "#######.",
    "#######.",
    "....##..",
    "....#...",
    "........",
    // 50..61: open arrowheads for the wind and the green's slope; glyph
    // 50 + k points towards the clock position (6 + k) mod 12, turning
    // clockwise by 30 degrees from one glyph to the next
    // 50: arrowhead towards 6 o'clock
    "##...##.",
    "##...##.",
    ".##.##..",
    ".##.##..",
    "..###...",
    "..###...",
    "...#....",
    "........",
    // 51: arrowhead towards 7 o'clock
    "##......",
    "##......",
    "##......",
    "##...##.",
    "##.####.",
    "#####...",
    "###.....",
    "........",
    // 52: arrowhead towards 8 o'clock
    "..##....",
    "..##....",
    ".##.....",
    ".##.....",
    "##......",
    "#######.",
    "#######.",
    "........",
    // 53: arrowhead towards 9 o'clock
    ".....##.",
    "...####.",
    ".####...",
    "###.....",
    ".####...",
    "...####.",
    ".....##.",
    "........",
    // 54: arrowhead towards 10 o'clock
    "#######.",
    "#######.",
    "##......",
    ".##.....",
    ".##.....",
    "..##....",
    "..##....",
    "........",
    // 55: arrowhead towards 11 o'clock
    "###.....",
    "#####...",
    "##.####.",
    "##...##.",
    "##......",
    "##......",
    "##......",
    "........",
    // 56: arrowhead towards 12 o'clock
    "...#....",
    "..###...",
    "..###...",
    ".##.##..",
    ".##.##..",
    "##...##.",
    "##...##.",
    "........",
    // 57: arrowhead towards 1 o'clock
    "....###.",
    "..#####.",
    "####.##.",
    "##...##.",
    ".....##.",
    ".....##.",
    ".....##.",
    "........",
    // 58: arrowhead towards 2 o'clock
    "#######.",
    "#######.",
    ".....##.",
    "....##..",
    "....##..",
    "...##...",
    "...##...",
    "........",
    // 59: arrowhead towards 3 o'clock
    "##......",
    "####....",
    "..####..",
    "....###.",
    "..####..",
    "####....",
    "##......",
    "........",
    // 60: arrowhead towards 4 o'clock
    "...##...",
    "...##...",
    "....##..",
    "....##..",
    ".....##.",
    "#######.",
    "#######.",
    "........",
    // 61: arrowhead towards 5 o'clock
    ".....##.",
    ".....##.",
    ".....##.",
    "##...##.",
    "####.##.",
    "..#####.",
    "....###.",
    "........",
    // 62: full stop
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "..##....",
    "..##....",
    // 63: question mark
    ".#####..",
    "##...##.",
    ".....##.",
    "...###..",
    "..##....",
    "..##....",
    "........",
    "..##....",
    // 64: circled c
    "..###...",
    ".#...#..",
    "#..##.#.",
    "#.#...#.",
    "#.#...#.",
    "#..##.#.",
    ".#...#..",
    "..###...",
    // 65: hyphen
    "........",
    "........",
    "........",
    ".#####..",
    ".#####..",
    "........",
    "........",
    "........",
    // 66: comma
    "........",
    "........",
    "........",
    "........",
    "........",
    "..##....",
    "..##....",
    ".##.....",
    // 67: double quotation mark
    ".##.##..",
    ".##.##..",
    ".#..#...",
    "........",
    "........",
    "........",
    "........",
    "........",
    // 68: dollar sign
    "...#....",
    ".#####..",
    "##.#....",
    ".####...",
    "...###..",
    "...#.##.",
    "######..",
    "...#....",
    // 69: right parenthesis
    ".##.....",
    "..##....",
    "...##...",
    "...##...",
    "...##...",
    "...##...",
    "..##....",
    ".##.....",
    // 70: left parenthesis
    "....##..",
    "...##...",
    "..##....",
    "..##....",
    "..##....",
    "..##....",
    "...##...",
    "....##..",
};

constexpr int first_hole_number_glyph = 37;
constexpr int last_hole_number_glyph = 45;

constexpr uint8_t art_row(const char* s)
{
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        b = static_cast<uint8_t>((b << 1) | (s[i] == '#' ? 1 : 0));
    return b;
}

// Every row is exactly eight '#' or '.' characters.
constexpr bool art_well_formed()
{
    for (const char* s : font_art) {
        for (int i = 0; i < 8; ++i)
            if (s[i] != '#' && s[i] != '.')
                return false;
        if (s[8] != '\0')
            return false;
    }
    return true;
}
static_assert(art_well_formed(), "font rows are eight pixels of '#' and '.'");

// Only the squeezed hole numbers use the rightmost column.
constexpr bool right_column_clear()
{
    for (int g = 0; g < glyph_count; ++g) {
        if (g >= first_hole_number_glyph && g <= last_hole_number_glyph)
            continue;
        for (int r = 0; r < 8; ++r)
            if (art_row(font_art[8 * g + r]) & 1)
                return false;
    }
    return true;
}
static_assert(right_column_clear(), "glyphs leave the rightmost column empty");

constexpr std::array<uint8_t, glyph_count* 8> font_bits = [] {
    std::array<uint8_t, glyph_count * 8> bits{};
    for (int i = 0; i < glyph_count * 8; ++i)
        bits[i] = art_row(font_art[i]);
    return bits;
}();

uint16_t draw_address(int page_offset)
{
    return static_cast<uint16_t>(page_state.draw_base + page_offset);
}

// A glyph number that is not in the table shows as a blank cell.
const uint8_t* glyph_rows(uint8_t glyph)
{
    if (glyph >= glyph_count)
        glyph = glyph_blank;
    return &glyph_table.rows[8 * glyph];
}

// The eight rows of a glyph written with the current map mask.
void write_glyph_rows(uint16_t page_offset, uint8_t glyph)
{
    const uint8_t* rows = glyph_rows(glyph);
    for (int r = 0; r < 8; ++r)
        video_write(draw_address(page_offset + row_bytes * r), rows[r]);
}

// Spreads four bits over a byte, each bit doubled: bit 3 becomes bits 7 and 6.
uint8_t double_nibble(unsigned nibble)
{
    unsigned out = 0;
    for (int i = 0; i < 4; ++i)
        if (nibble & (1u << i))
            out |= 3u << (2 * i);
    return static_cast<uint8_t>(out);
}

} // namespace

void build_glyph_table(GlyphTable* table)
{
    for (int i = 0; i < glyph_count * 8; ++i)
        table->rows[i] = font_bits[static_cast<std::size_t>(i)];
}

uint8_t glyph_index(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(10 + (c - 'a'));
    switch (c) {
    case '.': return 62;
    case '?': return 63;
    case '-': return 65;
    case ',': return 66;
    case '=': return 67; // messages write a double quotation mark as '='
    case '$': return 68;
    case ')': return 69;
    case '(': return 70;
    default: return glyph_blank; // capitals too: messages are lower case
    }
}

void draw_glyph(uint16_t page_offset, uint8_t glyph, uint8_t colour)
{
    set_plane_mask(colour);
    write_glyph_rows(page_offset, glyph);
    set_plane_mask(15);
}

void draw_text(uint16_t page_offset, const char* text, uint8_t colour)
{
    for (int i = 0; text[i] != '\0'; ++i)
        draw_glyph(static_cast<uint16_t>(page_offset + i), glyph_index(text[i]), colour);
}

void draw_glyph_xor(uint16_t page_offset, uint8_t glyph, uint8_t plane)
{
    plane &= 3;
    video.read_map = plane;
    set_plane_mask(static_cast<uint8_t>(1u << plane));
    const uint8_t* rows = glyph_rows(glyph);
    for (int r = 0; r < 8; ++r) {
        uint16_t at = draw_address(page_offset + row_bytes * r);
        uint8_t b = video_read(at);
        video_write(at, static_cast<uint8_t>(b ^ rows[r]));
    }
    set_plane_mask(15);
}

void draw_text_xor(uint16_t page_offset, const char* text, uint8_t plane)
{
    for (int i = 0; text[i] != '\0'; ++i) {
        char c = text[i];
        uint8_t glyph = glyph_blank;
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            glyph = glyph_index(c);
        draw_glyph_xor(static_cast<uint16_t>(page_offset + i), glyph, plane);
    }
}

void draw_glyph_run(uint16_t page_offset, const int8_t* glyphs)
{
    set_plane_mask(12);
    for (int i = 0; glyphs[i] >= 0; ++i)
        write_glyph_rows(static_cast<uint16_t>(page_offset + i), static_cast<uint8_t>(glyphs[i]));
    set_plane_mask(15);
}

void draw_glyph_large(uint16_t page_offset, uint8_t glyph)
{
    const uint8_t* rows = glyph_rows(glyph);
    int at = page_offset;
    for (int r = 0; r < 8; ++r) {
        uint8_t left = double_nibble(rows[r] >> 4);
        uint8_t right = double_nibble(rows[r] & 15u);
        video_write(draw_address(at), left);
        video_write(draw_address(at + row_bytes), left);
        video_write(draw_address(at + 1), right);
        video_write(draw_address(at + row_bytes + 1), right);
        at += 2 * row_bytes;
    }
}

void draw_text_large(uint16_t page_offset, const char* text, uint8_t colour)
{
    set_plane_mask(colour);
    for (int i = 0;; ++i) {
        char c = text[i];
        uint8_t glyph;
        if (c >= 'a' && c <= 'z')
            glyph = static_cast<uint8_t>(10 + (c - 'a'));
        else if (c >= '0' && c <= '9')
            glyph = static_cast<uint8_t>(c - '0');
        else if (c == ' ')
            glyph = glyph_blank;
        else
            break; // the end of the text, or anything the large font lacks
        draw_glyph_large(static_cast<uint16_t>(page_offset + 2 * i), glyph);
    }
    set_plane_mask(15);
}

void draw_continue_prompt()
{
    // The name field is copied so that a name without its zero byte still ends.
    char name[name_bytes + 1] = {};
    int16_t p = game.current_player;
    if (p >= 0 && p < max_players) {
        for (int i = 0; i < name_bytes; ++i)
            name[i] = game.players[p].name[i];
    }
    draw_text(310 * row_bytes + 35, name, 13);
    draw_text(330 * row_bytes + 27, "press any key to continue", 13);
}

void wait_any_key()
{
    draw_on_shown();
    draw_continue_prompt();
    host_discard_keys();
    read_key_stepping_random();
    flip_pages();
    draw_on_shown();
}

Digits split_digits(int16_t value)
{
    Digits d{0, 0, 0, 0};
    int v = value;
    while (v >= 1000) {
        v -= 1000;
        ++d.thousands;
    }
    while (v >= 100) {
        v -= 100;
        ++d.hundreds;
    }
    while (v >= 10) {
        v -= 10;
        ++d.tens;
    }
    d.units = static_cast<int16_t>(v);
    return d;
}

uint16_t read_key_stepping_random()
{
    while (!host_key_waiting())
        random_step();
    return host_read_key();
}
