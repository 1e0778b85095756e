// The settings file is plain text anyone can edit; the reader must take any
// bytes, fill no more players than the game has, give every player a name of
// lower-case letters and digits within its field and leave the records it
// does not fill alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/game_state.h"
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
    if (size > setup_file_max)
        return 0;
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
            for (size_t k = n; k < name_bytes; ++k)
                require(p.name[k] == 0);
            // Only what the setup screen could have typed.
            for (size_t k = 0; k < n; ++k)
                require((p.name[k] >= 'a' && p.name[k] <= 'z') || (p.name[k] >= '0' && p.name[k] <= '9'));
        } else {
            require(static_cast<uint8_t>(p.name[0]) == 0x5A && p.ball_colour == 0x5A);
        }
    }
    return 0;
}
