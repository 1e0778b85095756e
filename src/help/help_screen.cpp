#include "help/help_screen.h"

#include <cstdint>

#include "core/game_state.h"
#include "core/random.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"

namespace {

constexpr uint8_t colour_title = 12;
constexpr uint8_t colour_key = 10;
constexpr uint8_t colour_meaning = 15;
constexpr uint8_t colour_return = 14;
constexpr int key_byte = 10;
constexpr int meaning_byte = 25;

uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

struct HelpLine {
    int16_t row;
    const char* key; // null where the key column holds the arrow glyphs
    const char* meaning;
};

const HelpLine help_lines[] = {
    {30, "space bar", "tap 3 times for a complete swing   see demo"},
    {50, "page up down", "choses club"},
    {70, nullptr, "pans direction of shot"},
    {90, "a", "displays all scores"},
    {110, "c", "changes color of ball"},
    {130, "d", "demonstration of hitting technique"},
    {150, "o", "displays overhead view"},
    {170, "s", "saves game and exits"},
    {190, "t", "change tune parameters"},
    {210, "esc", "aborts game without save"},
};

// Left, up, down and right arrows for the aiming and panning keys.
const uint8_t arrow_glyphs[4] = {48, 46, 47, 49};

} // namespace

void show_help_screen()
{
    // A black page behind the game view's back, then shown.
    draw_on_hidden();
    set_fill_colour(0);
    fill_block(draw_page_offset(), page_bytes, 0, 1);
    end_fill_colour();
    wait_retrace();
    flip_pages();
    draw_on_shown();

    draw_text(at(10, key_byte), "the following commands are interpreted by this program", colour_title);
    for (const HelpLine& line : help_lines) {
        if (line.key) {
            draw_text(at(line.row, key_byte), line.key, colour_key);
        } else {
            for (int i = 0; i < 4; ++i)
                draw_glyph(at(line.row, key_byte + i), arrow_glyphs[i], colour_key);
        }
        draw_text(at(line.row, meaning_byte), line.meaning, colour_meaning);
    }
    draw_text(at(270, meaning_byte), "press any key to return to game", colour_return);

    // Keys typed while the list was drawn do not close it; the closing key
    // is taken and has no other effect. The wait spreads the random values.
    host_discard_keys();
    game.screen = screen_help;
    read_key_stepping_random();

    flip_pages();
    draw_on_shown();
}
