// The course list as the players leave it: read back from "courses.zq" at
// the start of a new game, changed on the selection screen with "add course"
// and "remove", and written again after the selection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "course/course_list.h"

// Largest courses file read; a larger one is taken as unreadable.
constexpr size_t courses_file_max = 4096;

// The list from the text of a courses file: one course name per line, of 1
// to 8 letters and digits (capitals taken as lower case); other lines are
// passed over, and so are names already listed and names beyond the room of
// the list. With no usable line the list is the built-in one. Returns 1 when
// the text gave the list.
int parse_courses_text(CourseList* list, const char* text, size_t length);

// The list from "courses.zq", or the built-in list when there is no readable
// file or it names no course. Returns 1 when the file gave the list.
int read_courses_file(CourseList* list);

// Page offset of the text of list place k (a course, then "add course" and
// "remove"), and of its cursor cell.
uint16_t course_entry_at(int16_t place);
uint16_t course_cursor_at(int16_t place);

// "add course": the name is typed in the place of "add course" and joins the
// end of the list when it is new and there is room. 1 when it was added.
int add_course_entry(CourseList* list);
