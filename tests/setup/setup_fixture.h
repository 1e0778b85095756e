// A fresh screen, keys from a script and text read back from the screen, for
// the set-up screens' tests; a game directory of the test's own comes from
// support/game_dir.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/test_host.h"
#include "scene/frame.h"
#include "support/game_dir.h"
#include "support/support.h"

// Game state, keyboard and screen as the set-up finds them after the opening.
inline void fresh_setup()
{
    fresh_screen();
    prepare_views();
    draw_on_shown();
}

// The keys of a key script; a 'z' follows them so that a test can see the
// screen under test took exactly its keys and no more.
inline void keys(const std::string& script)
{
    ASSERT_EQ(test_host_load_script((script + " z").c_str()), 1) << test_host_error();
}

// The key after the script's own keys is still waiting to be read.
inline void expect_keys_used_up()
{
    EXPECT_EQ(host_read_key(), 'z') << "the screen took more or fewer keys than its script";
}

inline uint8_t shown(int x, int y)
{
    return page_pixel(page_state.show_start, x, y);
}

// The glyph in the text cell at (row, byte) of the shown page, taking pixels
// of colour ink as its ink; -1 when none matches.
inline int shown_glyph(int row, int byte, uint8_t ink)
{
    return page_glyph(page_state.show_start, row, byte, ink);
}

// n cells of text from (row, byte): digits and letters as themselves, a
// blank cell as ' ', anything else as '#'.
inline std::string shown_text(int row, int byte, int n, uint8_t ink)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        int g = shown_glyph(row, byte + i, ink);
        if (g >= 0 && g <= 9)
            s += static_cast<char>('0' + g);
        else if (g >= 10 && g <= 35)
            s += static_cast<char>('a' + g - 10);
        else if (g == glyph_blank)
            s += ' ';
        else
            s += '#';
    }
    return s;
}
