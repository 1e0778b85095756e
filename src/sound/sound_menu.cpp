#include "sound/sound_menu.h"

#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"

namespace {

constexpr int menu_lines = 4;
constexpr int submit_line = 3;
constexpr uint16_t box_width = 5;
constexpr uint16_t box_rows = 21;
constexpr uint8_t label_colour = 7; // white on the dark grey page

struct MenuLine {
    int16_t label_row; // the value box starts five rows higher
    const char* label;
    uint8_t bit; // 0 for the submit line
};

constexpr MenuLine lines[menu_lines] = {
    {60, "tone when ball hits tree", sound_tree_tone},
    {100, "tone when ball hit by player", sound_strike_tone},
    {140, "tune when ball sunk in hole", sound_sunk_tune},
    {180, "submit and continue", 0},
};

uint16_t box_offset(int line)
{
    return static_cast<uint16_t>(row_bytes * (lines[line].label_row - 5) + 50);
}

void fill_box(uint16_t page_offset, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(page_state.show_start + page_offset), box_width, row_bytes, box_rows);
    end_fill_colour();
}

// The submit line is drawn like an option that is always on.
void draw_submit_line(int16_t highlighted)
{
    uint16_t at = box_offset(submit_line);
    fill_box(at, highlighted ? 10 : 0);
    draw_text(static_cast<uint16_t>(at + 5 * row_bytes + 1), "yes", highlighted ? 5 : 10);
}

void draw_line(int line, int16_t highlighted)
{
    if (line == submit_line)
        draw_submit_line(highlighted);
    else
        draw_sound_option(box_offset(line), lines[line].bit, highlighted, 0);
}

uint16_t wait_key()
{
    host_discard_keys();
    return read_key_stepping_random();
}

} // namespace

void draw_sound_option(uint16_t page_offset, uint8_t bit, int16_t highlighted, int16_t toggle)
{
    if (toggle)
        game.sound_flags = static_cast<uint8_t>(game.sound_flags ^ bit);
    int on = (game.sound_flags & bit) != 0;
    uint8_t box;
    uint8_t ink;
    if (on) {
        box = highlighted ? 10 : 0;
        ink = highlighted ? 5 : 10;
    } else {
        box = highlighted ? 4 : 0;
        ink = highlighted ? 11 : 4;
    }
    fill_box(page_offset, box);
    draw_text(static_cast<uint16_t>(page_offset + 5 * row_bytes + 1), on ? "on" : "off", ink);
}

void draw_sound_menu_hint()
{
    draw_text(row_bytes * 240 + 20, "use return to accept    space bar to toggle", 4);
}

void sound_setup_menu()
{
    // The menu is built in view of the player, on the page being shown.
    draw_on_shown();
    set_fill_colour(8);
    fill_block(page_state.show_start, page_bytes, 0, 1);
    end_fill_colour();
    draw_text(row_bytes * 10 + 30, "sound setup", label_colour);
    for (const MenuLine& line : lines)
        draw_text(static_cast<uint16_t>(row_bytes * line.label_row + 10), line.label, label_colour);
    draw_sound_menu_hint();
    for (int line = 0; line < menu_lines; ++line)
        draw_line(line, line == 0 ? 1 : 0);

    int line = 0;
    for (;;) {
        game.screen = screen_sound_menu;
        uint16_t key = wait_key();
        int next = line;
        if (key == key_space) {
            if (line != submit_line)
                draw_sound_option(box_offset(line), lines[line].bit, 1, 1);
        } else if (key == key_enter) {
            if (line == submit_line)
                return;
            next = line + 1;
        } else if (key == key_down) {
            // The submit line is the last; Down stays there as Up stays on
            // the first line.
            if (line < submit_line)
                next = line + 1;
        } else if (key == key_up) {
            if (line > 0)
                next = line - 1;
        }
        if (next != line) {
            draw_line(line, 0);
            draw_line(next, 1);
            line = next;
        }
    }
}

void sound_setup_menu_keep_view()
{
    // The page behind the game view takes the menu; the view's page is not
    // touched, so showing it again brings the view back as it was.
    flip_pages();
    draw_on_shown();
    sound_setup_menu();
    flip_pages();
    draw_on_shown();
}
