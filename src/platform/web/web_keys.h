// The keyboard of a page: a browser's key event as the key code the game
// reads, mapped as the window maps its keys, so that a key means the same in
// the page as on the desktop.
#pragma once

constexpr int web_key_none = -1;       // no key for the game
constexpr int web_key_fullscreen = -2; // Alt+Enter: the page takes it

// Modifier bits of a key event.
constexpr int web_mod_shift = 1;
constexpr int web_mod_ctrl = 2;
constexpr int web_mod_alt = 4;
constexpr int web_mod_meta = 8;
constexpr int web_mod_altgraph = 16;

// key and code are the event's "key" (what the key types, in UTF-8) and
// "code" (which key it is on the board). Returns the ASCII code, 0x80 + scan
// code for an extended key, or one of the web_key_ values.
int web_map_key(const char* key, const char* code, int modifiers);

// 1 when the page should keep a mapped key from the browser (scrolling,
// moving the focus, going back): every key the game uses. The function
// keys stay with the browser (reload, full screen, tools).
int web_key_kept_from_browser(int game_key);
