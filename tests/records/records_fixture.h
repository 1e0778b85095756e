// A game directory of its own for each test, a game in progress to save, and
// the record file's text as a list of numbers to change one by one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "display/shown_page.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "support/game_dir.h"
#include "support/support.h"

class RecordsTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        fresh_screen();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = fresh_game_dir("records/" + name);
    }

    std::string path(const char* name) const
    {
        return dir + "/" + name;
    }

    // A game of `players` players on "tessary", `hole` holes finished; every
    // player has also made two strokes on the hole in progress.
    static void set_game(int players, int hole)
    {
        game.player_count = static_cast<int16_t>(players);
        std::strcpy(game.current_hole_name, "tessary.9");
        game.current_hole = static_cast<int16_t>(hole);
        game.sound_flags = 5;
        game.tree_kind = 1;
        for (int i = 0; i < players; ++i) {
            PlayerRecord& p = game.players[i];
            std::memset(&p, 0, sizeof p);
            std::snprintf(p.name, sizeof p.name, "pl%d", (i + 1) % 100);
            p.setting = static_cast<int16_t>(i % 9);
            p.ball_colour = static_cast<uint8_t>(15 - i);
            p.total = 0;
            for (int h = 0; h < hole; ++h) {
                p.strokes[h] = static_cast<int16_t>(3 + (h + i) % 5);
                p.total = static_cast<int16_t>(p.total + p.strokes[h]);
            }
            if (hole < holes_per_game)
                p.strokes[hole] = 2;
        }
    }
};

// The cell at (row, byte) as the glyph it shows in colour ink on black: the
// glyph number, -1 for a blank cell, -2 for anything else.
inline int shown_glyph(int row, int byte, uint8_t ink = 15)
{
    uint8_t bits[8];
    for (int y = 0; y < 8; ++y) {
        bits[y] = 0;
        for (int x = 0; x < 8; ++x) {
            uint8_t c = page_pixel(0, 8 * byte + x, row + y);
            if (c == ink)
                bits[y] = static_cast<uint8_t>(bits[y] | (0x80 >> x));
            else if (c != 0)
                return -2;
        }
    }
    if (std::all_of(bits, bits + 8, [](uint8_t b) { return b == 0; }))
        return -1;
    for (int g = 0; g < glyph_count; ++g)
        if (std::memcmp(bits, &glyph_table.rows[8 * g], 8) == 0)
            return g;
    return -2;
}

// The numbers of a record file, in order. Record r's numbers start at
// record_base(r); the offsets below are those of one record.
struct Numbers {
    std::vector<long> n;

    explicit Numbers(const std::string& text)
    {
        std::istringstream in(text);
        long v;
        while (in >> v)
            n.push_back(v);
    }

    std::string text() const
    {
        std::string s;
        for (long v : n)
            s += std::to_string(v) + " ";
        return s;
    }

    static size_t record_base(int r)
    {
        return 2 + 71 * static_cast<size_t>(r);
    }
};

namespace field {
constexpr size_t count = 1;
constexpr size_t filler_a = 0;
constexpr size_t name_length = 1;
constexpr size_t hole_index = 2;
constexpr size_t colour = 3;
constexpr size_t total = 4;
constexpr size_t setting = 5;
constexpr size_t strokes = 8;
constexpr size_t stroke_check = 26;
constexpr size_t name = 27;
constexpr size_t name_check = 45;
constexpr size_t a_score = 46;
constexpr size_t course_length = 50;
constexpr size_t sound = 51;
constexpr size_t course = 52;
constexpr size_t course_check = 70;
} // namespace field
