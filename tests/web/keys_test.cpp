// The page's keys mean what the window's keys mean: the same codes for the
// same keys, whatever the browser reports with them.
#include <gtest/gtest.h>

#include "platform/web/web_keys.h"

namespace {

constexpr int shift = web_mod_shift;
constexpr int ctrl = web_mod_ctrl;
constexpr int alt = web_mod_alt;
constexpr int meta = web_mod_meta;
constexpr int altgr = web_mod_altgraph;

struct Case {
    const char* key;
    const char* code;
    int modifiers;
    int expected;
};

TEST(WebKeys, BrowserKeysMapAsTheWindowMapsThem)
{
    const Case cases[] = {
        // What a key types, as the window's text input gives it.
        {"a", "KeyA", 0, 'a'},
        {"A", "KeyA", shift, 'A'},
        {"?", "Slash", shift, '?'},
        {"#", "Digit3", shift, '#'},
        {"~", "Backquote", shift, '~'},
        {" ", "Space", 0, ' '},
        {"1", "Digit1", 0, '1'},
        {"x", "KeyX", alt, 'x'},
        {"@", "KeyQ", ctrl | alt | altgr, '@'}, // AltGr reported as Ctrl+Alt
        // With Ctrl or the system key a letter is a command, not a key.
        {"c", "KeyC", ctrl, web_key_none},
        {"v", "KeyV", meta, web_key_none},
        // Keys that type nothing.
        {"Enter", "Enter", 0, 13},
        {"Enter", "NumpadEnter", 0, 13},
        {"Enter", "Enter", alt, web_key_fullscreen},
        {"Backspace", "Backspace", 0, 8},
        {"Tab", "Tab", 0, 9},
        {"Escape", "Escape", 0, 27},
        {"ArrowUp", "ArrowUp", 0, 0xC8},
        {"ArrowDown", "ArrowDown", 0, 0xD0},
        {"ArrowLeft", "ArrowLeft", ctrl, 0xCB},
        {"ArrowRight", "ArrowRight", 0, 0xCD},
        {"PageUp", "PageUp", 0, 0xC9},
        {"PageDown", "PageDown", 0, 0xD1},
        {"Home", "Home", 0, 0xC7},
        {"End", "End", 0, 0xCF},
        {"Insert", "Insert", 0, 0xD2},
        {"Delete", "Delete", 0, 0xD3},
        {"F1", "F1", 0, 0x80 + 0x3B},
        {"F10", "F10", 0, 0x80 + 0x44},
        {"F11", "F11", 0, web_key_none},
        {"F12", "F12", 0, web_key_none},
        // The keypad: digits with Num Lock on, cursor keys with it off.
        {"7", "Numpad7", 0, '7'},
        {"0", "Numpad0", 0, '0'},
        {".", "NumpadDecimal", 0, '.'},
        {",", "NumpadDecimal", 0, '.'}, // a decimal comma is still the keypad's point
        {"Home", "Numpad7", 0, 0xC7},
        {"ArrowUp", "Numpad8", 0, 0xC8},
        {"PageUp", "Numpad9", 0, 0xC9},
        {"ArrowLeft", "Numpad4", 0, 0xCB},
        {"ArrowRight", "Numpad6", 0, 0xCD},
        {"End", "Numpad1", 0, 0xCF},
        {"ArrowDown", "Numpad2", 0, 0xD0},
        {"PageDown", "Numpad3", 0, 0xD1},
        {"Insert", "Numpad0", 0, 0xD2},
        {"Delete", "NumpadDecimal", 0, 0xD3},
        {"Clear", "Numpad5", 0, web_key_none},
        {"+", "NumpadAdd", 0, '+'},
        // Nothing the game could read.
        {"\xC3\xA9", "Digit2", 0, web_key_none}, // e acute
        {"Dead", "BracketLeft", 0, web_key_none},
        {"Shift", "ShiftLeft", shift, web_key_none},
        {"Unidentified", "", 0, web_key_none},
        {"", "", 0, web_key_none},
        {"F", "KeyF", shift, 'F'},
        {"F1x", "F1", 0, web_key_none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web_map_key(c.key, c.code, c.modifiers), c.expected) << c.key << " / " << c.code;
    EXPECT_EQ(web_map_key(nullptr, "KeyA", 0), web_key_none);
}

TEST(WebKeys, TheGamesKeysAreKeptFromTheBrowser)
{
    for (int key : {int{' '}, int{'a'}, 13, 8, 9, 27, 0xC8, 0xD0, 0xC9, 0xD1, 0xD3})
        EXPECT_TRUE(web_key_kept_from_browser(key)) << key;
    // The function keys stay the browser's (reload, full screen, tools).
    for (int key : {0x80 + 0x3B, 0x80 + 0x3F, 0x80 + 0x44, web_key_none, web_key_fullscreen})
        EXPECT_FALSE(web_key_kept_from_browser(key)) << key;
}

} // namespace
