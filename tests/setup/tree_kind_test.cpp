#include <gtest/gtest.h>

#include <string>

#include "setup/setup_fixture.h"
#include "setup/tree_kind.h"

TEST(TreeKind, KeysAndScreen)
{
    struct Case {
        const char* keys;
        int16_t kind;
    } cases[] = {
        {"1", 0}, {"2", 1}, {"Enter 0 3 2", 1}, {"a Space 1", 0}, {"wait 5 2", 1},
    };
    uint16_t after_drawing = 0;
    for (const Case& c : cases) {
        fresh_setup();
        game.tree_kind = 1 - c.kind;
        keys(c.keys);
        choose_tree_kind();
        EXPECT_EQ(game.tree_kind, c.kind) << c.keys;
        expect_keys_used_up();
        // The pine's needles draw on the generator; waiting for the answer
        // does not.
        EXPECT_NE(game.random_state, random_seed);
        if (after_drawing) {
            EXPECT_EQ(game.random_state, after_drawing) << c.keys;
        }
        after_drawing = game.random_state;
    }

    EXPECT_EQ(shown(0, 0), 11);
    EXPECT_EQ(shown(639, 199), 11);
    EXPECT_EQ(shown(0, 200), 2);
    EXPECT_EQ(shown(639, 349), 2);
    EXPECT_EQ(shown(8 * 13, 276), 0);
    EXPECT_EQ(shown(8 * 39 - 1, 291), 0);
    EXPECT_EQ(shown(8 * 39, 291), 2);
    EXPECT_EQ(shown(8 * 42, 276), 0);
    EXPECT_EQ(shown(8 * 68 - 1, 291), 0);
    EXPECT_EQ(shown_text(280, 15, 22, 10), "enter 1 for palm trees");
    EXPECT_EQ(shown_text(280, 44, 22, 10), "enter 2 for pine trees");
    // Trunks: the palm's light grey at column 220, the pine's dark grey at
    // 420, each 20 pixels wide and standing on row 239.
    EXPECT_EQ(shown(210, 239), 7);
    EXPECT_EQ(shown(229, 239), 7);
    EXPECT_EQ(shown(230, 239), 2);
    EXPECT_EQ(shown(410, 239), 8);
    EXPECT_EQ(shown(429, 238), 8);
    // Palm fronds green in the sky, the pine's brown patch at its foot.
    int palm_green = 0, pine_green = 0;
    for (int y = 40; y < 200; ++y)
        for (int x = 100; x < 340; ++x) {
            palm_green += shown(x, y) == 2;
            pine_green += shown(x + 200, y) == 2;
        }
    EXPECT_GT(palm_green, 500);
    EXPECT_GT(pine_green, 2000);
    EXPECT_EQ(shown(400, 240), 6);
}
