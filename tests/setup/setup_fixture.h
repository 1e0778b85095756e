// A fresh screen, keys from a script, a game directory of the test's own and
// text read back from the screen, for the set-up screens' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/test_host.h"
#include "scene/frame.h"
#include "support/support.h"

// Game state, keyboard and screen as the set-up finds them after the opening.
inline void fresh_setup()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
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

// An empty game directory of the test's own.
inline std::string fresh_game_dir(const std::string& name)
{
    std::string dir = test_out_dir() + "/setup_" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(files_set_game_dir(dir.c_str()), 1);
    return dir;
}

inline void put_file(const char* name, const std::string& text)
{
    ASSERT_EQ(file_write_all(name, text.data(), text.size()), 1);
}

inline std::string file_text(const char* name)
{
    static char buf[65536];
    size_t length = 0;
    if (!file_read_all(name, buf, sizeof buf, &length))
        return "<none>";
    return std::string(buf, length);
}

inline uint8_t shown(int x, int y)
{
    return page_pixel(page_state.show_start, x, y);
}

// The glyph in the text cell at (row, byte) of the shown page, taking pixels
// of colour ink as its ink; -1 when none matches.
inline int shown_glyph(int row, int byte, uint8_t ink)
{
    for (int g = 0; g < glyph_count; ++g) {
        bool same = true;
        for (int r = 0; r < 8 && same; ++r)
            for (int b = 0; b < 8 && same; ++b) {
                bool set = (glyph_table.rows[8 * g + r] & (0x80 >> b)) != 0;
                same = set == (shown(8 * byte + b, row + r) == ink);
            }
        if (same)
            return g;
    }
    return -1;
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
