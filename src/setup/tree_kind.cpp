/*
 * Draws a sky-and-grass picture with a sample palm and pine, then waits for a '1' or '2' key and
 * sets game.tree_kind from it. Each sample is drawn by setting game.tree_kind before calling
 * draw_tree, so the key read at the end decides the value the game keeps.
 */
#include "setup/tree_kind.h"

#include "core/game_state.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "scene/trees.h"

namespace {

// Page offset of a byte in a pixel row, for example at(276, 13) = 276 * row_bytes + 13.
constexpr uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

void fill(uint16_t page_offset, uint16_t width, uint16_t stride, uint16_t rows, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(draw_page_offset() + page_offset), width, stride, rows);
    end_fill_colour();
}

void draw_sample_tree(int16_t kind, int16_t x)
{
    game.tree_kind = kind;
    TreeSlot slot = {x, 240, 200, 0};
    draw_tree(&slot);
}

} // namespace

void choose_tree_kind()
{
    fill(at(0, 0), row_bytes * 200, 0, 1, 11);
    fill(at(200, 0), row_bytes * 150, 0, 1, 2);
    fill(at(276, 13), 26, row_bytes, 16, 0);
    fill(at(276, 42), 26, row_bytes, 16, 0);
    draw_text_large(at(310, 27), "select a tree", 13);
    draw_sample_tree(0, 220);
    draw_sample_tree(1, 420);
    draw_text(at(280, 15), "enter 1 for palm trees", 10);
    draw_text(at(280, 44), "enter 2 for pine trees", 10);

    // Keys typed before the picture was shown are dropped, so only a key pressed now can choose.
    host_discard_keys();
    for (;;) {
        game.screen = screen_tree_kind;
        uint16_t key = host_read_key();
        // Any other key is ignored and the loop waits for the next one.
        if (key == '1' || key == '2') {
            game.tree_kind = key == '1' ? 0 : 1;
            return;
        }
    }
}
