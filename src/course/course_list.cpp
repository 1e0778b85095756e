/*
 * Keeps the list of course names and steps hole names. Names live in fixed 9-byte slots,
 * zero-padded, with count telling how many are in use; adding and removing keep the used slots
 * packed at the front. choose_start_hole and next_hole_name edit a hole name in place, and a hole
 * number outside 1..18 ends the game through out_of_range.
 */
#include "course/course_list.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/random.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

int valid_course_name(const char* name)
{
    size_t n = strnlen(name, course_name_bytes);
    if (n == 0 || n >= course_name_bytes)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return 0;
    }
    return 1;
}

void out_of_range(const char* name)
{
    text_mode();
    char message[64];
    std::snprintf(message, sizeof message, "\n course/hole name (%.*s) out of range", hole_name_bytes - 1,
                  name);
    host_text_out(message);
    game.game_over = 1;
}

} // namespace

void init_course_list(CourseList* list)
{
    std::memset(list, 0, sizeof *list);
    // Eight bytes copy the seven letters and the terminating zero.
    std::memcpy(list->names[0], "tessary", 8);
    list->count = 1;
}

int course_list_add(CourseList* list, const char* name)
{
    if (list->count < 0 || list->count >= max_courses || !valid_course_name(name))
        return 0;
    for (int i = 0; i < list->count; ++i)
        if (std::strncmp(list->names[i], name, course_name_bytes) == 0)
            return 0;
    // Clearing the slot first leaves the name zero-padded to the full 9 bytes.
    std::memset(list->names[list->count], 0, course_name_bytes);
    std::memcpy(list->names[list->count], name, strnlen(name, course_name_bytes - 1));
    ++list->count;
    return 1;
}

int course_list_remove(CourseList* list, int16_t index)
{
    if (index < 0 || index >= list->count || list->count > max_courses)
        return 0;
    for (int i = index; i + 1 < list->count; ++i)
        std::memcpy(list->names[i], list->names[i + 1], course_name_bytes);
    --list->count;
    // The freed last slot is zeroed so no stale name lingers past count.
    std::memset(list->names[list->count], 0, course_name_bytes);
    return 1;
}

int write_courses_file(const CourseList* list)
{
    // Each name takes at most 8 bytes plus its newline, so the list always fits; the text carries
    // no terminating zero.
    char text[max_courses * (course_name_bytes + 1)];
    size_t used = 0;
    for (int i = 0; i < list->count && i < max_courses; ++i) {
        size_t n = strnlen(list->names[i], course_name_bytes - 1);
        std::memcpy(text + used, list->names[i], n);
        used += n;
        text[used++] = '\n';
    }
    return file_write_all("courses.zq", text, used);
}

void choose_start_hole(char* name)
{
    int k = 0;
    while (k < 8 && name[k] != '.' && name[k] != 0)
        ++k;
    name[k] = '.';
    random_step();
    // The low four bits give 0..15, so the hole is 1..16; a state whose low bits are 11 makes
    // ".12".
    int n = (game.random_state & 15) + 1;
    if (n < 10) {
        name[k + 1] = static_cast<char>('0' + n);
        name[k + 2] = 0;
    } else {
        name[k + 1] = '1';
        name[k + 2] = static_cast<char>('0' + n - 10);
        name[k + 3] = 0;
    }
}

void next_hole_name(char* name)
{
    int i = 0;
    while (i < 9 && name[i] != '.')
        ++i;
    char* number = name + i + 1;
    // "9" becomes "10"; "1".."8" count up in place.
    if (number[0] >= '1' && number[0] <= '9' && number[1] == 0) {
        if (number[0] == '9') {
            number[0] = '1';
            number[1] = '0';
            number[2] = 0;
        } else {
            ++number[0];
        }
        return;
    }
    if (number[0] == '1' && number[1] >= '0' && number[1] <= '8' && number[2] == 0) {
        // "18" becomes "1" by cutting the second digit; "10".."17" just count up.
        if (number[1] == '8')
            number[1] = 0;
        else
            ++number[1];
        return;
    }
    out_of_range(name);
}
