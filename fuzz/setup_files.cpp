// The settings file and the courses file are plain text anyone can edit; the
// readers must take any bytes, keep every name within its field and leave the
// records they do not fill alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/game_state.h"
#include "setup/course_edit.h"
#include "setup/player_setup.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::memset(game.players, 0x5A, sizeof game.players);
    game.player_count = static_cast<int16_t>(size % 12); // 11 is more than the records
    int16_t filled = parse_setup_text(text, size);
    require(filled >= 0 && filled <= game.player_count && filled <= max_players);
    for (int i = 0; i < max_players; ++i) {
        const PlayerRecord& p = game.players[i];
        if (i < filled) {
            size_t n = strnlen(p.name, name_bytes);
            require(n >= 1 && n <= name_bytes - 1);
            for (size_t k = 0; k < n; ++k)
                require(p.name[k] != ' ' && p.name[k] != '\n');
        } else {
            require(static_cast<uint8_t>(p.name[0]) == 0x5A && p.ball_colour == 0x5A);
        }
    }

    CourseList list;
    int from_file = parse_courses_text(&list, text, size);
    require(list.count >= 1 && list.count <= max_courses);
    require(from_file || (list.count == 1 && std::strcmp(list.names[0], "tessary") == 0));
    for (int i = 0; i < list.count; ++i) {
        size_t n = strnlen(list.names[i], course_name_bytes);
        require(n >= 1 && n < static_cast<size_t>(course_name_bytes));
        for (size_t k = 0; k < n; ++k) {
            char c = list.names[i][k];
            require((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
        }
    }
    return 0;
}
