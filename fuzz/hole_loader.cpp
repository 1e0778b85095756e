// Hole files come from course folders anyone can change; the loader must take
// any bytes without writing or reading outside the hole model.
#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "course/hole_loader.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

int16_t lowest(int16_t a, int16_t b)
{
    return a < b ? a : b;
}

void check_inside(HolePoint p)
{
    require(p.x >= hole.bounds.min_x && p.x <= hole.bounds.max_x);
    require(p.y >= hole.bounds.min_y && p.y <= hole.bounds.max_y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > hole_file_max)
        return 0;
    game.player_count = 4;
    game.current_hole = static_cast<int16_t>(size % 20); // 18 and 19 are past the strokes
    int ok = parse_hole(reinterpret_cast<const char*>(data), size);
    require(ok == (game.game_over == 0));
    require(hole.tree_count >= 0 && hole.tree_count <= max_trees);
    require(hole.slot_count >= 0 && hole.slot_count <= max_polygon_slots);
    require(hole.polygon_count >= 0);

    // The stored polygons follow one another within the used slots, each
    // with at least three corners, turning the same way.
    int slot = 0;
    for (int k = 0; k < hole.polygon_count; ++k) {
        require(hole_polygon_header(k) == slot);
        int n = hole.polygon_slots[slot].a;
        require(n >= 3 && n <= max_polygon_corners);
        require(slot + n + 1 <= hole.slot_count);
        const PolygonSlot* c = hole.polygon_slots + slot + 1;
        for (int i = 0; i < n; ++i)
            check_inside({c[i].a, c[i].b});
        slot += n + 1;
    }
    if (ok) {
        check_inside(hole.tee);
        check_inside(hole.pin);
        for (int i = 0; i < lowest(hole.tree_count, max_trees); ++i)
            check_inside(hole.trees[i]);
        require(game.ball.x == hole.tee.x && game.aim.y == hole.pin.y);
    }
    return 0;
}
