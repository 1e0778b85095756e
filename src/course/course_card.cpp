/*
 * Parses, writes and loads course cards. parse_course_card splits the text into lines, skips blank
 * and '#' lines, and hands every other line to read_line, which reads the numbers with read_number
 * and files the hole at its number; one refused line clears the whole card. load_course_card takes
 * the course name from the front of a hole name, reads its card file into card_buffer through
 * course_read_file and parses it into the shared course_card, and course_card_text writes a card
 * back in the same line form.
 */
#include "course/course_card.h"

#include <cstdio>
#include <cstring>

#include "course/course_search.h"

CourseCard course_card;

namespace {

// Holds the file's text while it is parsed; course_card_max bounds both the read and what the
// parser accepts.
char card_buffer[course_card_max];

int is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number of at most five digits at *p, followed by spaces or the
// end of the line.
int read_number(const char** p, const char* end, int* out)
{
    const char* s = *p;
    int v = 0;
    int digits = 0;
    while (s < end && is_digit(*s)) {
        // Six or more digits are refused, so v stays at most 99999 and cannot overflow.
        if (++digits > 5)
            return 0;
        v = v * 10 + (*s - '0');
        ++s;
    }
    // A digit run glued to other text, as in "4a", is not a number.
    if (digits == 0 || (s < end && *s != ' '))
        return 0;
    while (s < end && *s == ' ')
        ++s;
    *p = s;
    *out = v;
    return 1;
}

int read_line(const char* s, const char* end, CourseCard* out)
{
    int number = 0, par = 0, yards = 0;
    // The first two numbers must each have text after them: "7 4 385 Long Dog" gives hole 7, par
    // 4, 385 yards and the name "Long Dog", while "7 4" is refused.
    if (!read_number(&s, end, &number) || s >= end || !read_number(&s, end, &par) || s >= end ||
        !read_number(&s, end, &yards))
        return 0;
    if (number < 1 || number > holes_per_game || par < card_par_min || par > card_par_max ||
        yards > card_yards_max)
        return 0;
    // Trailing spaces are dropped so that they neither count against the 24 name characters nor
    // end up in the name.
    while (end > s && end[-1] == ' ')
        --end;
    const long n = end - s;
    if (n > card_name_chars)
        return 0;
    for (const char* c = s; c < end; ++c)
        if (*c < 0x20 || *c > 0x7E)
            return 0;
    CardHole& h = out->holes[number - 1];
    // Every stored hole has par 1..9, so a nonzero par marks a hole already read.
    if (h.par != 0)
        return 0; // a hole twice: which line is right is anyone's guess
    h.par = static_cast<int8_t>(par);
    h.yards = static_cast<int16_t>(yards);
    std::memcpy(h.name, s, static_cast<size_t>(n));
    h.name[n] = 0;
    return 1;
}

} // namespace

int parse_course_card(const char* text, size_t length, CourseCard* out)
{
    std::memset(out, 0, sizeof *out);
    if (length > course_card_max)
        return 0;
    const char* p = text;
    const char* end = text + length;
    int holes = 0;
    while (p < end) {
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!line_end)
            line_end = end;
        const char* e = line_end;
        // A line ending in "\r\n" reads like one ending in "\n".
        if (e > p && e[-1] == '\r')
            --e;
        // A line of only spaces is not blank here: it reaches read_line and is refused.
        if (e > p && *p != '#') {
            if (!read_line(p, e, out)) {
                std::memset(out, 0, sizeof *out);
                return 0;
            }
            ++holes;
        }
        p = line_end < end ? line_end + 1 : end;
    }
    if (holes == 0) {
        std::memset(out, 0, sizeof *out);
        return 0;
    }
    out->present = 1;
    return 1;
}

size_t course_card_text(const CourseCard* card, const char* course, char* out, size_t cap)
{
    size_t n = 0;
    // Once a write is cut short n is pinned at cap, so later calls write nothing and the check
    // below sees the overflow.
    auto put = [&](const char* format, auto... values) {
        if (n >= cap)
            return;
        int w = std::snprintf(out + n, cap - n, format, values...);
        n = w < 0 || static_cast<size_t>(w) >= cap - n ? cap : n + static_cast<size_t>(w);
    };
    put("# the card of the course %s: hole, par, yards from the tee to the pin, name\n", course);
    for (int i = 0; i < holes_per_game; ++i) {
        const CardHole& h = card->holes[i];
        if (h.par != 0)
            put("%d %d %d %s\n", i + 1, h.par, h.yards, h.name);
    }
    if (n >= cap) {
        if (cap)
            out[0] = 0;
        return 0;
    }
    return n;
}

int8_t hole_number_of(const char* hole_name)
{
    const size_t length = strnlen(hole_name, hole_name_bytes);
    const char* dot = static_cast<const char*>(std::memchr(hole_name, '.', length));
    if (!dot)
        return 0;
    const char* end = hole_name + length;
    const char* p = dot + 1;
    int v = 0;
    // One or two digits, 1..18, as the game names its holes.
    if (p == end || *p == '0' || end - p > 2)
        return 0;
    for (; p < end; ++p) {
        if (!is_digit(*p))
            return 0;
        v = v * 10 + (*p - '0');
    }
    return v <= holes_per_game ? static_cast<int8_t>(v) : 0;
}

int load_course_card(const char* hole_name)
{
    char course[sizeof course_card.course] = {};
    size_t n = 0;
    // Takes at most 8 characters before the first '.'; "tessary.8" gives "tessary".
    while (n < sizeof course - 1 && n < hole_name_bytes && hole_name[n] && hole_name[n] != '.') {
        course[n] = hole_name[n];
        ++n;
    }
    // Read afresh with every hole, like the hole files: a small file, from
    // the folder of the search that holds the course.
    char card_name[sizeof course + 8];
    std::snprintf(card_name, sizeof card_name, "%s.card", course);
    size_t length = 0;
    // An empty course name reads nothing and leaves the card cleared.
    int read = n > 0 && course_read_file(course, card_name, card_buffer, sizeof card_buffer, &length, nullptr, 0,
                                         nullptr, 0);
    if (!read || !parse_course_card(card_buffer, length, &course_card))
        std::memset(&course_card, 0, sizeof course_card);
    // The course is recorded even when no card was usable, so course names the course last asked
    // for.
    std::memcpy(course_card.course, course, sizeof course);
    return course_card.present;
}
