// The hole files are scrambled character by character with a rolling
// substitution, so that a course cannot be read or altered in a text editor.
// The loader and the course tool share these constants; a file written with
// other values cannot be read.
//
// Every scrambled character lies in '!'..'y' (33..121): hole files are plain
// printable text without spaces, tabs, control characters or '\r', and survive
// any copy that keeps text intact.
#pragma once

#include <cstdint>

// The position counter steps once before each character (line ends do not
// count) and cycles through start .. upper, then restart .. upper again.
constexpr int16_t scramble_start = 5;
constexpr int16_t scramble_upper = 229;
constexpr int16_t scramble_restart = 11;

// index = code - base - position, raised by the modulus while negative.
constexpr int16_t scramble_base = 'K';
constexpr int16_t scramble_modulus = 89;

// The eighteen characters a plain hole line may hold, in index order.
constexpr char scramble_table[] = "h3 p9u-6e0t52b8174";
constexpr int16_t scramble_table_size = 18;

// Lowest and highest scrambled code the writer produces.
constexpr int16_t scramble_lowest = 33;
constexpr int16_t scramble_highest = scramble_lowest + scramble_modulus - 1;

constexpr int16_t scramble_next_position(int16_t position)
{
    return position >= scramble_upper ? scramble_restart : static_cast<int16_t>(position + 1);
}

// The index of a plain character in the table, or -1 when it has none.
constexpr int16_t scramble_index(char plain)
{
    for (int16_t i = 0; i < scramble_table_size; ++i)
        if (scramble_table[i] == plain)
            return i;
    return -1;
}

// The scrambled code of a plain character at an (already stepped) position,
// or -1 when the character cannot be written in a hole file.
constexpr int scramble_encode(char plain, int16_t position)
{
    int16_t k = scramble_index(plain);
    if (k < 0)
        return -1;
    int c = scramble_base + position + k;
    while (c > scramble_highest)
        c -= scramble_modulus;
    return c;
}
