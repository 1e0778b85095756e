// A turn about to be played: the ball on the tee of a straight hole, the
// 3-D view shown, the distance and club (the 3 iron) drawn.
#pragma once

#include "scene/hole_view.h"
#include "scene/view_fixture.h"
#include "shot/aim.h"
#include "shot/clubs.h"

// The ball on the tee 3000 units short of the pin, looking along +y.
inline void view_from_the_tee()
{
    fresh_view();
    hole.tee = HolePoint{1000, 1000};
    hole.pin = HolePoint{1000, 4000};
    add_polygon({{800, 900}, {1200, 900}, {1200, 4200}, {800, 4200}}, 2);
    game.ball = hole.tee;
    game.aim = hole.pin;
    game.player_count = 1;
    game.players[0].ball_colour = 12;
    game.players[0].setting = 8; // full power: the club drawn here is the turn's
    setup_camera();
    draw_hole_view();
    flip_pages();
    draw_on_shown();
    choose_club();
    draw_club_name();
    fine_aim = 0;
}

inline void marker_at_the_centre()
{
    save_under_marker(marker_column, marker_row);
    draw_aim_marker(marker_column, marker_row);
}
