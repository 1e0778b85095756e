// The playing screen as the shot loop shows it, for the screens that open
// over it and must give it back untouched.
#pragma once

#include "scene/frame.h"
#include "scene/view_fixture.h"

// Background, frame, meter at rest and panel on the hidden page, then shown;
// flips first moves the view onto page 1 when odd.
inline void show_game_view(int flips)
{
    fresh_view();
    for (int i = 0; i < flips; ++i)
        flip_pages();
    draw_view_background();
    draw_view_frame();
    flip_pages();
    draw_on_shown();
}
