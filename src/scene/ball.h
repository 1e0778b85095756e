// The ball on screen: four image sizes in the current player's colour, the
// background kept under it, and the splash of a ball landing in water.
#pragma once

#include <cstdint>

constexpr uint16_t ball_save_area = 56016; // 4 rows of 2 bytes, off-screen

// (x, y) is the ball's bottom point; size 0 is the largest, 3 and any other
// value the smallest. Waits for the next retrace after drawing.
void draw_ball(int16_t x, int16_t y, int16_t size);
// Keeps the 4 rows of 2 bytes under a ball image at (x, y) of DrawPage.
// 0 when the block would not lie wholly inside the page: nothing is kept
// then, and the ball must not be drawn there.
int save_under_ball(int16_t x, int16_t y);
// Puts the kept background back (nothing when nothing was kept).
void restore_under_ball();
void draw_splash(int16_t x, int16_t y);
