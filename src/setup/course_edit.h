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
// With report, each line passed over is named on stderr with the reason.
int parse_courses_text(CourseList* list, const char* text, size_t length, int report = 0);

// The list from "courses.zq", or the built-in list when there is no readable
// file or it names no course. Returns 1 when the file gave the list. The lines
// passed over are named on stderr.
int read_courses_file(CourseList* list);

// Writes the course list after the selection as one change under the game
// directory's lock: "courses.zq" is read again, the courses this game took
// off the list (in before, not in after) are taken off it, and those it
// added are put at its end (while there is room). 1 when written.
int save_courses_file(const CourseList* before, const CourseList* after);

// Page offset of the text of list place k (a course, then "add course" and
// "remove"), and of its cursor cell.
uint16_t course_entry_at(int16_t place);
uint16_t course_cursor_at(int16_t place);

// "add course": the name is typed in the place of "add course" and joins the
// end of the list when it is new, there is room, and the course has a hole
// file the game can find; a course without one is refused at once with
// no_holes_text where it was typed. 1 when it was added.
int add_course_entry(CourseList* list);

constexpr const char* no_holes_text = "no holes";
