// The sound options menu: three switches for the tones and the tune, and a
// line that ends the menu. Shown once during the set-up of a new game and on
// the player's request between shots.
#pragma once

#include <cstdint>

// Shows the menu on the page being shown and lets the options of
// game.sound_flags be switched until the player submits: Space switches the
// highlighted option, Enter and Down go to the next line, Up to the one
// before, and Enter on the last line ("submit and continue") ends the menu.
void sound_setup_menu();

// The menu shown between shots: it is drawn on the other page, which is shown
// while the menu runs, and the page with the game view is shown again after
// it, exactly as it was. Drawing is left directed to the shown page.
void sound_setup_menu_keep_view();

// One option's value box at page_offset (its top left corner, 80 * row + 50)
// for the option bit (1, 2 or 4): when toggle is set the bit is switched in
// game.sound_flags first, then the box and "on" or "off" are drawn for the
// option's state.
void draw_sound_option(uint16_t page_offset, uint8_t bit, int16_t highlighted, int16_t toggle);

// The line that tells which keys the menu takes.
void draw_sound_menu_hint();
