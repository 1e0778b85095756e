// The courses file is plain text anyone can edit; the reader must take any
// bytes and give a list the selection screen can show: one to four distinct
// names of lower-case letters and digits, or the built-in course alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "course/course_list.h"
#include "setup/course_edit.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

CourseList list;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > courses_file_max)
        return 0;
    std::memset(&list, 0x5A, sizeof list);
    int from_file = parse_courses_text(&list, reinterpret_cast<const char*>(data), size);
    require(list.count >= 1 && list.count <= max_courses);
    require(from_file || (list.count == 1 && std::strcmp(list.names[0], "tessary") == 0));
    for (int i = 0; i < list.count; ++i) {
        size_t n = strnlen(list.names[i], course_name_bytes);
        require(n >= 1 && n < static_cast<size_t>(course_name_bytes));
        for (size_t k = 0; k < n; ++k) {
            char c = list.names[i][k];
            require((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        }
        for (int j = 0; j < i; ++j)
            require(std::strcmp(list.names[i], list.names[j]) != 0);
    }
    return 0;
}
