// A course's card is plain text anyone can edit: the reader must take any
// bytes and either refuse them whole or give holes whose numbers, pars,
// lengths and names the panel can show as they are.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "course/course_card.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

CourseCard card;
char text[course_card_max];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::memset(&card, 0x5A, sizeof card);
    const int ok = parse_course_card(reinterpret_cast<const char*>(data), size, &card);
    require(ok == card.present);
    require(ok == 0 || size <= course_card_max);
    int holes = 0;
    for (const CardHole& h : card.holes) {
        if (h.par == 0) {
            require(h.yards == 0 && h.name[0] == 0);
            continue;
        }
        ++holes;
        require(ok && h.par >= card_par_min && h.par <= card_par_max);
        require(h.yards >= 0 && h.yards <= card_yards_max);
        const size_t n = strnlen(h.name, sizeof h.name);
        require(n <= static_cast<size_t>(card_name_chars));
        for (size_t i = 0; i < n; ++i)
            require(h.name[i] >= 0x20 && h.name[i] <= 0x7E);
    }
    require(ok == (holes > 0));
    // What is taken is written back as the course tool writes it, and reads
    // back the same.
    if (ok) {
        const size_t n = course_card_text(&card, "fuzz", text, sizeof text);
        require(n > 0);
        static CourseCard again;
        require(parse_course_card(text, n, &again) == 1);
        require(std::memcmp(again.holes, card.holes, sizeof card.holes) == 0);
    }
    return 0;
}
