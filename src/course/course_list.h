// The courses a new game can be played on, and the hole names: a hole is
// named after its course with the hole number as the extension ("tessary.7").
#pragma once

#include <cstdint>

constexpr int max_courses = 4;       // what the selection screen has room for
constexpr int course_name_bytes = 9; // up to 8 characters and a zero byte

struct CourseList {
    char names[max_courses][course_name_bytes];
    int16_t count;
};

// The built-in list: the one course that comes with the game, "tessary".
void init_course_list(CourseList* list);

// Adds a course name of 1..8 lower-case letters and digits. 1 on success; 0
// when the name is not valid, already listed or the list is full.
int course_list_add(CourseList* list, const char* name);
// Removes entry index. 1 on success, 0 when there is no such entry.
int course_list_remove(CourseList* list, int16_t index);

// Replaces "courses.zq" with the names of the list, one per line. A file that
// cannot be written is passed over; the result is only for tests (1 written).
int write_courses_file(const CourseList* list);

// name holds a course name (15-byte hole name field): appends '.' and a hole
// number from 1 to 16 drawn from the random generator.
void choose_start_hole(char* name);

// Moves the hole name on to the next hole of the course, 18 wrapping to 1. A
// number that is not 1..18 ends the game with a message on the text screen.
void next_hole_name(char* name);
