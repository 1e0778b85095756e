#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "scene/view_fixture.h"
#include "support/support.h"

namespace {

TreeSlot drawn_tree(int16_t x, int16_t base_row, int16_t height)
{
    TreeSlot slot{x, base_row, height, 0};
    draw_tree(&slot);
    return slot;
}

// How many register steps lead from one state to another.
int steps_between(uint16_t from, uint16_t to)
{
    for (int k = 0; k < 40000; ++k) {
        if (from == to)
            return k;
        from = lfsr15_next(from);
    }
    return -1;
}

int count_colour(int x0, int y0, int x1, int y1, uint8_t colour)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += drawn(x, y) == colour;
    return n;
}

} // namespace

TEST(Trees, StoredTrunkExtents)
{
    struct Case {
        int16_t x, height;
        int16_t left, right;
    } cases[] = {
        {344, 214, 334, 355}, // w 21, half 10
        {70, 214, 64, 81},    // cut at the window's left edge
        {40, 214, 30, 51},    // wholly left of the window: not drawn
        {636, 15, 636, 632},  // right of the window: an extent with no column
        {638, 214, 628, 632}, // cut at the right edge
        {300, 9, 0, 0},       // lower than 10 pixels: nothing at all
    };
    for (int kind = 0; kind < 2; ++kind)
        for (const Case& c : cases) {
            fresh_view();
            game.tree_kind = static_cast<int16_t>(kind);
            TreeSlot s = drawn_tree(c.x, 320, c.height);
            EXPECT_EQ(s.x, c.left) << "kind " << kind << " foot " << c.x << " h " << c.height;
            EXPECT_EQ(s.x_right, c.right) << "kind " << kind << " foot " << c.x << " h " << c.height;
        }
}

TEST(Trees, PalmTrunkFillsItsExtentOnly)
{
    fresh_view();
    drawn_tree(70, 320, 214); // trunk rows 153..319, columns 64..80
    for (int y : {200, 250, 319}) {
        EXPECT_EQ(drawn(64, y), 7) << y;
        EXPECT_EQ(drawn(80, y), 7) << y;
        EXPECT_NE(drawn(63, y), 7) << y;
        EXPECT_NE(drawn(81, y), 7) << y;
    }
    EXPECT_NE(drawn(70, 320), 7);
    // The fronds fan out of the crown row, on both sides of the foot.
    EXPECT_GT(count_colour(64, 100, 70, 160, 2), 0);
    EXPECT_GT(count_colour(71, 100, 200, 160, 2), 0);

    // A foot beyond the right edge: no trunk, and of the left fronds only the
    // drooping one's end reaches back into the window.
    fresh_view();
    drawn_tree(636, 320, 15);
    EXPECT_EQ(count_colour(0, 0, 640, 350, 7), 0);
    EXPECT_EQ(count_colour(64, 35, 628, 348, 2), 0);
}

TEST(Trees, PineLayersGroundPatchAndNeedles)
{
    // Layers h / 8; layer i has i + 2 needle candidates when the window does
    // not cut it, each stepping the register once.
    struct Case {
        int16_t height;
        int layers;
        bool upper_patch, lower_patch;
    } cases[] = {{214, 26, true, true}, {40, 5, false, false}, {64, 8, true, false}};
    for (const Case& c : cases) {
        fresh_view();
        game.tree_kind = 1;
        const uint16_t before = game.random_state;
        TreeSlot s = drawn_tree(344, 320, c.height);
        const int w = (13 * c.height) >> 7;
        EXPECT_EQ(steps_between(before, game.random_state), c.layers * (c.layers - 1) / 2 + 2 * c.layers)
            << c.height;
        EXPECT_EQ(drawn(s.x - w, 320), 6) << c.height; // patch on the foot row
        EXPECT_EQ(drawn(s.x - 1, 319) == 6, c.upper_patch) << c.height;
        EXPECT_EQ(drawn(s.x - 1, 321) == 6, c.lower_patch) << c.height;
        EXPECT_EQ(drawn(s.x, 315), 8) << c.height; // dark trunk
    }
}

TEST(Trees, PineRedrawsDiffer)
{
    fresh_view();
    game.tree_kind = 1;
    drawn_tree(344, 320, 214);
    std::string first = page_region_text(page_state.draw_base, 200, 100, 300, 230);
    uint16_t after_first = game.random_state;
    paint_page(0);
    drawn_tree(344, 320, 214);
    EXPECT_NE(page_region_text(page_state.draw_base, 200, 100, 300, 230), first);
    EXPECT_EQ(steps_between(after_first, game.random_state), 377);
}

TEST(Trees, NeedleStamp)
{
    fresh_view();
    paint_page(11);
    stamp_needles(13, 100); // rounds down to column 8
    for (int k = 0; k < 12; ++k)
        for (int b = 0; b < 16; ++b) {
            const bool ink = needle_pattern[k] & (0x8000 >> b);
            const uint8_t c = drawn(8 + b, 100 - k);
            if (ink)
                EXPECT_EQ(c, 2) << "row " << k << " column " << b;
            else
                EXPECT_TRUE(c == 11 || c == 9) << "row " << k << " column " << b;
        }
    EXPECT_EQ(drawn(8 + 5, 94), 9); // accents where the clump leaves room
    EXPECT_EQ(drawn(8 + 6, 96), 9);
    EXPECT_EQ(drawn(7, 100), 11);
    EXPECT_EQ(drawn(24, 100), 11);

    // At the page's corners only what lies on the page is drawn.
    paint_page(11);
    stamp_needles(632, 5);
    stamp_needles(-8, 349);
    EXPECT_EQ(drawn(0, 6), 11); // nothing wrapped onto the next row
    EXPECT_EQ(drawn(636, 5), 2);
}

TEST(Trees, SortKeepsFileOrderOnEqualRows)
{
    const int16_t rows[] = {250, 210, 250, 199, 210, 300, 199};
    tree_slot_count = 0;
    for (int i = 0; i < 7; ++i)
        tree_slots[tree_slot_count++] = TreeSlot{static_cast<int16_t>(i), rows[i], 50, 0};
    sort_tree_slots();
    const int16_t order[] = {3, 6, 1, 4, 0, 2, 5};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tree_slots[i].x, order[i]) << i;
}
