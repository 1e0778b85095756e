#include "setup/course_edit.h"

#include <cstring>

#include "core/game_state.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "setup/player_setup.h"

namespace {

constexpr int entry_first_row = 25;
constexpr int entry_spacing = 20;
constexpr int add_label_chars = 10; // "add course"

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

} // namespace

int parse_courses_text(CourseList* list, const char* text, size_t length)
{
    std::memset(list, 0, sizeof *list);
    size_t start = 0;
    while (start < length) {
        size_t end = start;
        while (end < length && text[end] != '\n')
            ++end;
        char name[course_name_bytes];
        if (line_name(text + start, end - start, name))
            course_list_add(list, name); // refuses a name already listed and a full list
        start = end + 1;
    }
    if (list->count > 0)
        return 1;
    init_course_list(list);
    return 0;
}

int read_courses_file(CourseList* list)
{
    static char text[courses_file_max];
    size_t length = 0;
    if (!file_read_all("courses.zq", text, sizeof text, &length)) {
        init_course_list(list);
        return 0;
    }
    return parse_courses_text(list, text, length);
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
    return name[0] != 0 && course_list_add(list, name);
}
