#include "setup/course_edit.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/screen.h"
#include "course/course_search.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"
#include "setup/player_setup.h"

namespace {

constexpr int entry_first_row = 25;
constexpr int entry_spacing = 20;
constexpr int add_label_chars = 10; // "add course"
constexpr int no_holes_ticks = 105; // a second and a half to read it

// A line of the courses file as a course name: lower-case letters and digits
// only (capitals lowered), 1 to 8 of them. 0 when the line is not one.
int line_name(const char* line, size_t length, char* name)
{
    // Line ends written elsewhere may carry a carriage return or trailing
    // blanks.
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    if (length == 0 || length >= static_cast<size_t>(course_name_bytes))
        return 0;
    for (size_t i = 0; i < length; ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return 0;
        name[i] = c;
    }
    name[length] = 0;
    return 1;
}

int blank(const char* line, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            return 0;
    return 1;
}

} // namespace

int parse_courses_text(CourseList* list, const char* text, size_t length, int report)
{
    std::memset(list, 0, sizeof *list);
    size_t start = 0;
    int line_number = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n')
            ++end;
        ++line_number;
        const char* line = text + start;
        size_t line_length = end - start;
        start = end + 1;
        char name[course_name_bytes];
        const char* why = nullptr;
        if (line_name(line, line_length, name)) {
            if (list->count >= max_courses)
                why = "the list has room for four courses";
            else if (!course_list_add(list, name))
                why = "it is listed already";
        } else if (!blank(line, line_length)) {
            why = "a course name is 1 to 8 letters and digits";
        }
        if (why && report) {
            // The line as it stands, cut to what a message can hold.
            char shown[64];
            size_t n = line_length < sizeof shown - 1 ? line_length : sizeof shown - 1;
            std::memcpy(shown, line, n);
            shown[n] = 0;
            for (size_t i = 0; i < n; ++i)
                if (shown[i] == 0)
                    shown[i] = ' ';
            char note[192];
            std::snprintf(note, sizeof note, "courses.zq line %d ('%s') is passed over: %s", line_number, shown,
                          why);
            host_report_note(note);
        }
    }
    if (list->count > 0)
        return 1;
    init_course_list(list);
    return 0;
}

namespace {

char courses_text[courses_file_max];

int read_list(CourseList* list, int report)
{
    size_t length = 0;
    if (!file_read_all("courses.zq", courses_text, sizeof courses_text, &length)) {
        init_course_list(list);
        return 0;
    }
    return parse_courses_text(list, courses_text, length, report);
}

int listed(const CourseList* list, const char* name)
{
    for (int i = 0; i < list->count && i < max_courses; ++i)
        if (std::strncmp(list->names[i], name, course_name_bytes) == 0)
            return 1;
    return 0;
}

} // namespace

int read_courses_file(CourseList* list)
{
    return read_list(list, 1);
}

int save_courses_file(const CourseList* before, const CourseList* after)
{
    FileLock lock;
    if (!files_lock(&lock))
        return 0;
    // The file as it stands now, another game's changes in it, takes this
    // game's: the courses it removed go, the ones it added come at the end.
    static CourseList now;
    read_list(&now, 0);
    for (int16_t i = 0; i < now.count;) {
        if (listed(before, now.names[i]) && !listed(after, now.names[i]))
            course_list_remove(&now, i);
        else
            ++i;
    }
    for (int i = 0; i < after->count && i < max_courses; ++i)
        if (!listed(before, after->names[i]))
            course_list_add(&now, after->names[i]);
    int ok = write_courses_file(now.count > 0 ? &now : after);
    files_unlock(&lock);
    return ok;
}

uint16_t course_entry_at(int16_t place)
{
    return static_cast<uint16_t>(row_bytes * (entry_first_row + entry_spacing * place) + 53);
}

uint16_t course_cursor_at(int16_t place)
{
    return static_cast<uint16_t>(row_bytes * (entry_first_row + entry_spacing * place) + 51);
}

int add_course_entry(CourseList* list)
{
    if (list->count < 0 || list->count >= max_courses)
        return 0;
    // The name is typed where "add course" stands; blanking its planes of
    // the text leaves the list's box behind it.
    uint16_t entry = course_entry_at(list->count);
    for (int i = 0; i < add_label_chars; ++i)
        draw_glyph(static_cast<uint16_t>(entry + i), glyph_blank, 12);
    char name[course_name_bytes] = {};
    game.screen = screen_course_name;
    edit_player_name(entry, name, 14);
    if (name[0] == 0)
        return 0;
    // A course without a hole to play is refused here, where it was typed,
    // not after the whole set-up.
    if (course_folder(name) < 0) {
        draw_text(entry, "         ", 14);
        draw_text(entry, no_holes_text, 14);
        for (int i = 0; i < no_holes_ticks; ++i)
            wait_retrace();
        return 0;
    }
    return course_list_add(list, name);
}
