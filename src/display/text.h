// Text in the built-in 8 by 8 font, placed on byte boundaries of DrawPage.
#pragma once

#include <cstdint>

constexpr int glyph_count = 71;
constexpr int glyph_blank = 36;

struct GlyphTable {
    uint8_t rows[glyph_count * 8]; // glyph g, row r at 8 * g + r; bit 7 leftmost
};

extern GlyphTable glyph_table;

void build_glyph_table(GlyphTable* table);
uint8_t glyph_index(char c);
void draw_glyph(uint16_t page_offset, uint8_t glyph, uint8_t colour);
void draw_text(uint16_t page_offset, const char* text, uint8_t colour);
void draw_glyph_xor(uint16_t page_offset, uint8_t glyph, uint8_t plane);
void draw_text_xor(uint16_t page_offset, const char* text, uint8_t plane);
void draw_glyph_run(uint16_t page_offset, const int8_t* glyphs);
void draw_glyph_large(uint16_t page_offset, uint8_t glyph);
void draw_text_large(uint16_t page_offset, const char* text, uint8_t colour);
void draw_continue_prompt();
void wait_any_key();

struct Digits {
    int16_t thousands;
    int16_t hundreds;
    int16_t tens;
    int16_t units;
};

// Splits by repeated subtraction of 1000, 100 and 10; the rest is the units.
Digits split_digits(int16_t value);

// Waits for a key, stepping the random generator on every empty poll (the
// time a player takes spreads the random values); returns the key. Keys
// typed ahead are not discarded first.
uint16_t read_key_stepping_random();
