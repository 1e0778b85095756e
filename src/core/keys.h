// Key codes as the keyboard gives them to the game: the ASCII code of an
// ordinary key, 0x80 plus the scan code of an extended key.
#pragma once

#include <cstdint>

constexpr uint16_t key_backspace = 8;
constexpr uint16_t key_tab = 9;
constexpr uint16_t key_enter = 13;
constexpr uint16_t key_esc = 27;
constexpr uint16_t key_space = 32;

constexpr uint16_t key_home = 0x80 + 0x47;   // 0xC7
constexpr uint16_t key_up = 0x80 + 0x48;     // 0xC8
constexpr uint16_t key_pgup = 0x80 + 0x49;   // 0xC9
constexpr uint16_t key_left = 0x80 + 0x4B;   // 0xCB
constexpr uint16_t key_right = 0x80 + 0x4D;  // 0xCD
constexpr uint16_t key_end = 0x80 + 0x4F;    // 0xCF
constexpr uint16_t key_down = 0x80 + 0x50;   // 0xD0
constexpr uint16_t key_pgdn = 0x80 + 0x51;   // 0xD1
constexpr uint16_t key_insert = 0x80 + 0x52; // 0xD2, keypad 0 without Num Lock
constexpr uint16_t key_delete = 0x80 + 0x53; // 0xD3, keypad '.' without Num Lock
constexpr uint16_t key_f1 = 0x80 + 0x3B;     // 0xBB; F2..F10 follow

// 1 for an extended key (cursor and page keys).
constexpr int key_is_extended(uint16_t key)
{
    return key >= 0x80 ? 1 : 0;
}
