// The set-up of a new game before the first tee: how many play, on which
// course, each player's name and settings, the sound options and the kind of
// trees.
#pragma once

#include <cstdint>

#include "course/course_list.h"

// Asks for everything above and fills the game state with it: the players,
// the course name in current_hole_name (without a hole number yet),
// sound_flags, tree_kind and current_hole 0. Also writes "courses.zq" and
// "setup.zq".
void new_game();

// The number of players, 1 to 10, typed as one or two digits and Enter.
int16_t enter_player_count();

// The course selection list; "add course" and "remove" at its end change
// the list. Returns the index of the chosen course.
int16_t select_course(CourseList* list);

// The list box with the course names, "add course" and "remove".
void draw_course_list(int16_t count, const char (*names)[course_name_bytes]);

// Blanks the cursor cell at old_position and draws the cursor at
// new_position (page offsets of the cells): an arrowhead for mark 0, the
// removal mark "x" for mark 1.
void move_course_cursor(uint16_t old_position, uint16_t new_position, int16_t mark);
