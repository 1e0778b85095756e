// Where a course is found: the first folder of the search (the game
// directory, then the data folders) that holds a hole file of it. Every file
// of the course (its holes, its card) is read from that one folder, so that a
// player's own course is never mixed with an installed one of its name.
#pragma once

#include <cstddef>

// The search folder (see files_search_folder) that holds the course: the
// first with a regular file course\course.N or course.N for a hole N of 1..18.
// -1 when none does or the name cannot be a course.
int course_folder(const char* course);

// Reads a file of the course (a hole "tessary.7", a card "tessary.card") from
// the folder that holds it, first from the course's own folder below it, then
// beside it. 1 on success. On failure path holds the host path last tried
// (empty when the course was found nowhere) and reason why it failed.
int course_read_file(const char* course, const char* name, char* buf, size_t cap, size_t* length, char* path,
                     size_t path_cap, char* reason, size_t reason_cap);

// The folders searched, in order, as "'A' (the game directory), 'B', 'C'",
// for messages. Cut with "..." when out is too small.
const char* course_search_places(char* out, size_t cap);
