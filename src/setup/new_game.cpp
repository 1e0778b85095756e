/*
 * Runs the set-up of a new game on the shown page, one screen after another: the player count, the
 * course list, each player's settings, then the sound and tree menus. Every screen sets
 * game.screen before it reads keys. Each key is read through read_key_stepping_random. The course
 * list is copied before selection so that save_courses_file can merge this game's additions and
 * removals into the file.
 */
#include "setup/new_game.h"

#include <cstring>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host.h"
#include "setup/course_edit.h"
#include "setup/player_setup.h"
#include "setup/tree_kind.h"
#include "sound/sound_menu.h"

namespace {

constexpr uint8_t cursor_glyph = 59; // an arrowhead pointing right
constexpr uint8_t removal_glyph = 33;
constexpr uint8_t cursor_colour = 12;

// Page offset of a byte column in a pixel row, e.g. at(15, 45) = row_bytes * 15 + 45.
constexpr uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

// Fills a block width bytes wide and rows rows tall, with a stride of one row, at page_offset on
// the drawing page.
void fill(uint16_t page_offset, uint16_t width, uint16_t rows, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(draw_page_offset() + page_offset), width, row_bytes, rows);
    end_fill_colour();
}

void draw_digit(int byte, uint8_t glyph)
{
    draw_glyph(at(15, byte), glyph, 11);
}

void draw_cursor(int16_t place, int16_t mark)
{
    draw_glyph(course_cursor_at(place), mark ? removal_glyph : cursor_glyph, cursor_colour);
}

} // namespace

// Trace: '1' then Enter gives 1; '1', '0', Enter gives 10; '1', '0' and any other key blanks both
// digits and starts over. A first key outside '1'..'9' is ignored. screen_value holds the number
// shown so far, or 0 when none is shown.
int16_t enter_player_count()
{
    fill(at(10, 15), 50, 28, 4);
    draw_text(at(15, 17), "enter the number of players", 11);
    draw_text(at(25, 17), "up to 10 may play", 10);
    host_discard_keys();
    game.screen = screen_player_count;
    for (;;) {
        game.screen_value = 0;
        uint16_t first = read_key_stepping_random();
        if (first < '1' || first > '9')
            continue;
        draw_digit(45, static_cast<uint8_t>(first - '0'));
        game.screen_value = static_cast<int16_t>(first - '0');
        uint16_t key = read_key_stepping_random();
        if (key == key_enter)
            return static_cast<int16_t>(first - '0');
        // Only "10" has a second digit; any other second key blanks the first digit.
        if (key == '0' && first == '1') {
            draw_digit(46, 0);
            game.screen_value = 10;
            if (read_key_stepping_random() == key_enter)
                return 10;
            draw_digit(46, glyph_blank);
        }
        draw_digit(45, glyph_blank);
    }
}

// Each name is cut to course_name_bytes - 1 characters, so a name without a terminator still draws
// bounded. The places count and count + 1 are "add course" and "remove".
void draw_course_list(int16_t count, const char (*names)[course_name_bytes])
{
    fill(at(20, 50), 14, 130, 1);
    for (int16_t k = 0; k < count; ++k) {
        char name[course_name_bytes];
        std::memcpy(name, names[k], course_name_bytes - 1);
        name[course_name_bytes - 1] = 0;
        draw_text(course_entry_at(k), name, 14);
    }
    draw_text(course_entry_at(count), "add course", 12);
    draw_text(course_entry_at(static_cast<int16_t>(count + 1)), "remove", 12);
}

void move_course_cursor(uint16_t old_position, uint16_t new_position, int16_t mark)
{
    draw_glyph(old_position, glyph_blank, cursor_colour);
    draw_glyph(new_position, mark ? removal_glyph : cursor_glyph, cursor_colour);
}

// Places 0..count-1 are courses, count is "add course" and count + 1 is "remove". Up and down
// wrap; with 3 courses, up from place 0 goes to place 4.
int16_t select_course(CourseList* list)
{
    fill(at(10, 15), 50, 38, 4);
    draw_text(at(15, 17), "select the course", 11);
    draw_text(at(25, 17), "use arrow keys    to move cursor", 10);
    draw_glyph(at(25, 32), 46, 10);
    draw_glyph(at(25, 33), 47, 10);
    draw_text(at(35, 17), "press enter to make selection", 10);
    draw_course_list(list->count, list->names);
    int16_t selection = 0;
    // After Enter on "remove" the cursor is the removal mark until Enter
    // picks the course to take out, or Enter on "add course" or "remove"
    // changes the player's mind.
    int16_t removing = 0;
    draw_cursor(selection, removing);
    host_discard_keys();
    for (;;) {
        game.screen = screen_course_list;
        uint16_t key = read_key_stepping_random();
        // Read again on every key, because add and remove change the list.
        const int16_t count = list->count;
        int16_t next = selection;
        if (key == key_enter) {
            if (selection < count && !removing)
                return selection;
            // The selection index stays put, so after a removal the cursor stands on the next
            // course or on "add course".
            if (selection < count) {
                course_list_remove(list, selection);
                removing = 0;
            } else if (removing) {
                removing = 0;
            } else if (selection == count) {
                // The result is not checked; after an addition the cursor's place shows the new
                // course.
                add_course_entry(list);
            } else if (count > 1) {
                // The last course stays: with none the selection could not end.
                removing = 1;
            }
            draw_course_list(list->count, list->names);
            draw_cursor(selection, removing);
            continue;
        }
        if (key == key_up)
            next = selection == 0 ? static_cast<int16_t>(count + 1) : static_cast<int16_t>(selection - 1);
        else if (key == key_down)
            next = selection + 1 == count + 2 ? 0 : static_cast<int16_t>(selection + 1);
        else
            continue;
        move_course_cursor(course_cursor_at(selection), course_cursor_at(next), removing);
        selection = next;
    }
}

void new_game()
{
    draw_on_shown();
    game.player_count = enter_player_count();

    CourseList courses;
    read_courses_file(&courses);
    // The list as offered, before any edits, tells save_courses_file which courses this game
    // removed and which it added.
    const CourseList offered = courses;
    int16_t chosen = select_course(&courses);
    std::memset(game.current_hole_name, 0, sizeof game.current_hole_name);
    std::memcpy(game.current_hole_name, courses.names[chosen], course_name_bytes);
    save_courses_file(&offered, &courses);

    // read_setup_file fills at most game.player_count players, so the count must be set first; the
    // players it did not fill get defaults.
    int16_t filled = read_setup_file();
    for (int16_t i = filled; i < game.player_count; ++i)
        default_player(i);
    draw_setup_screen();
    for (int16_t i = 0; i < game.player_count; ++i)
        setup_player(i);
    // All three sound options start on, before sound_setup_menu runs.
    game.sound_flags = sound_tree_tone | sound_strike_tone | sound_sunk_tune;
    game.current_hole = 0;
    write_setup_file();

    sound_setup_menu();
    choose_tree_kind();
    flip_pages();
    draw_on_shown();
}
