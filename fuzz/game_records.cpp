// Saved games and the score file are plain text anyone can change; the reader
// must take any bytes, and whatever it accepts must be what the game itself
// could have written: fields in their ranges, totals that match the strokes,
// and records that write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "records/file_name.h"
#include "records/game_record.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool text_ok(const char* text, int bytes, int max_length, bool dots)
{
    int n = 0;
    while (n < bytes && text[n]) {
        char c = text[n];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (dots && c == '.')))
            return false;
        ++n;
    }
    return n <= max_length && n < bytes;
}

GameRecordFile file;
GameRecordFile again;
char text[game_record_text_max];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > game_record_text_max)
        return 0;
    if (!parse_game_records(reinterpret_cast<const char*>(data), size, &file)) {
        require(file.count == 0);
        return 0;
    }
    require(file.count >= 0 && file.count <= max_game_records);
    require(file.hole_index >= 0 && file.hole_index <= finished_hole_index);
    require(file.tree_kind == 0 || file.tree_kind == 1);
    require(file.sound_flags <= 7);
    for (int i = 0; i < file.count; ++i) {
        const GameRecord& r = file.records[i];
        require(text_ok(r.name, name_bytes, record_name_max, false));
        require(text_ok(r.course_hole, hole_name_bytes, record_course_hole_max, true));
        require(hole_name_form(r.course_hole));
        int total = 0;
        for (int h = 0; h < holes_per_game; ++h) {
            require(r.strokes[h] >= 0 && r.strokes[h] <= 10);
            require(h < file.hole_index || r.strokes[h] == 0);
            total += r.strokes[h];
        }
        require(total == r.total);
        require(r.weight == level_weight(r.setting) && r.score == rank_score(r.total, r.setting));
    }

    // What was read can be written again and reads back the same.
    size_t length = 0;
    require(format_game_records(&file, text, sizeof text, &length));
    require(parse_game_records(text, length, &again));
    require(again.count == file.count && again.tree_kind == file.tree_kind);
    for (int i = 0; i < file.count; ++i)
        require(std::memcmp(&again.records[i], &file.records[i], sizeof(GameRecord)) == 0);
    return 0;
}
