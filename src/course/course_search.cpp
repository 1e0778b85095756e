/*
 * Finds the one folder a course comes from and reads its files there. course_folder checks the
 * name, then walks the search folders in order and the holes 1..18, stopping at the first folder
 * that holds a hole file either in the course's own subfolder or beside it. course_read_file and
 * course_search_places build on the files layer's folder list.
 */
#include "course/course_search.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "platform/files.h"

namespace {

// The longest course name: eight letters and digits.
constexpr int course_name_max = 8;

int course_name_ok(const char* course)
{
    size_t n = course ? strnlen(course, course_name_max + 1) : 0;
    // A '.' is refused because hole names use it to split course from hole number; nine or more
    // characters are caught by reading at most nine.
    return n > 0 && n <= course_name_max && file_name_safe(course) && !std::strchr(course, '.');
}

} // namespace

int course_folder(const char* course)
{
    if (!course_name_ok(course))
        return -1;
    char name[2 * course_name_max + 8];
    for (int folder = 0; folder < files_search_count(); ++folder) {
        for (int hole = 1; hole <= holes_per_game; ++hole) {
            std::snprintf(name, sizeof name, "%s\\%s.%d", course, course, hole);
            // Skipping the course name and its backslash in the same buffer tests "course.N"
            // beside the subfolder.
            if (file_exists_in(folder, name) || file_exists_in(folder, name + std::strlen(course) + 1))
                return folder;
        }
    }
    return -1;
}

int course_read_file(const char* course, const char* name, char* buf, size_t cap, size_t* length, char* path,
                     size_t path_cap, char* reason, size_t reason_cap)
{
    if (path && path_cap > 0)
        path[0] = 0;
    int folder = course_folder(course);
    if (folder < 0) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the course is in none of the folders searched");
        return 0;
    }
    char inside[64];
    if (std::snprintf(inside, sizeof inside, "%s\\%s", course, name) >= static_cast<int>(sizeof inside)) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the name is too long");
        return 0;
    }
    // Both tries use the one folder course_folder chose; when both fail, path and reason come from
    // the try beside the subfolder, the last made.
    return file_read_in(folder, inside, buf, cap, length, path, path_cap, reason, reason_cap) ||
           file_read_in(folder, name, buf, cap, length, path, path_cap, reason, reason_cap);
}

const char* course_search_places(char* out, size_t cap)
{
    if (cap == 0)
        return out;
    out[0] = 0;
    size_t used = 0;
    for (int i = 0; i < files_search_count(); ++i) {
        int n = std::snprintf(out + used, cap - used, "%s'%s'%s", i ? ", " : "", files_search_folder(i),
                              i ? "" : " (the game directory)");
        if (n < 0 || used + static_cast<size_t>(n) >= cap) {
            // The last three characters and the zero become "..." to show the list was cut.
            if (cap >= 4)
                std::memcpy(out + cap - 4, "...", 4);
            break;
        }
        used += static_cast<size_t>(n);
    }
    return out;
}
