#include "setup/player_setup.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/host.h"

namespace {

constexpr int name_chars = name_bytes - 1;
constexpr uint8_t default_colours[max_players] = {12, 13, 14, 4, 5, 7, 8, 9, 3, 12};

constexpr uint16_t at(int row, int byte)
{
    return static_cast<uint16_t>(row_bytes * row + byte);
}

constexpr uint16_t name_at = at(100, 50);
constexpr uint16_t speed_at = at(170, 50);
constexpr uint16_t hook_at = at(200, 50);
constexpr uint16_t answer_at = at(230, 50);
constexpr uint16_t rating_at = at(192, 69);
constexpr uint16_t number_at = at(40, 56);

struct RowBox {
    uint16_t offset;
    uint16_t width;
};
constexpr RowBox row_boxes[4] = {{at(95, 48), 12}, {at(165, 48), 10}, {at(195, 48), 10}, {at(225, 48), 6}};
constexpr uint16_t row_box_rows = 18;

void fill(uint16_t page_offset, uint16_t width, uint16_t stride, uint16_t rows, uint8_t colour)
{
    set_fill_colour(colour);
    fill_block(static_cast<uint16_t>(draw_page_offset() + page_offset), width, stride, rows);
    end_fill_colour();
}

void draw_large_glyph(uint16_t page_offset, uint8_t glyph, uint8_t colour)
{
    set_plane_mask(colour);
    draw_glyph_large(page_offset, glyph);
    set_plane_mask(15);
}

// The name field may come from a file; it is shown and written only up to
// its eighth character.
void draw_name(const char* name, uint8_t colour)
{
    char shown[name_bytes];
    std::memcpy(shown, name, name_chars);
    shown[name_chars] = 0;
    draw_text(name_at, shown, colour);
}

// The character a key adds to a name, or 0 when it adds none.
char name_char(uint16_t key)
{
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9'))
        return static_cast<char>(key);
    if (key >= 'A' && key <= 'Z')
        return static_cast<char>(key - 'A' + 'a');
    return 0;
}

// A speed or level outside the form's nine codes (one read from the file)
// is taken as the last code when the player starts changing it, so that the
// cycles of both rows go on from what the screen shows for it.
int16_t in_cycle(int16_t setting)
{
    return setting < 0 || setting > 8 ? 8 : setting;
}

void draw_player_number(int16_t index)
{
    draw_large_glyph(number_at, glyph_blank, 12);
    if (index >= 9) {
        draw_large_glyph(number_at, 1, 12);
        draw_large_glyph(static_cast<uint16_t>(number_at + 2), 0, 12);
    } else {
        draw_large_glyph(number_at, static_cast<uint8_t>(index + 1), 12);
    }
}

void name_row(int16_t index, int16_t* row)
{
    PlayerRecord& player = game.players[index];
    mark_setup_row(0, 1);
    draw_name(player.name, 6);
    game.screen = screen_player_name;
    uint16_t key = read_key_stepping_random();
    if (name_char(key)) {
        mark_setup_row(0, 1);
        edit_player_name(name_at, player.name, 6, key);
        *row = 1;
    } else if (key == key_enter || key == key_down) {
        *row = 1;
    } else if (key == key_up) {
        *row = 3;
    }
    if (*row != 0) {
        mark_setup_row(0, 0);
        draw_name(player.name, 10);
    }
}

// Reading the settings file: white space separates the fields, a name is a
// run of anything else, a number is an optional sign and digits.
struct Reader {
    const char* at;
    const char* end;
};

int is_space(char c)
{
    // A zero byte separates too: inside a name it would cut it short, and an
    // empty name written back would shift every later player's fields.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0;
}

void skip_space(Reader* r)
{
    while (r->at < r->end && is_space(*r->at))
        ++r->at;
}

// A name of any length is read whole; its first eight characters are kept.
int read_name(Reader* r, char* out)
{
    skip_space(r);
    int n = 0;
    while (r->at < r->end && !is_space(*r->at)) {
        if (n < name_chars)
            out[n++] = *r->at;
        ++r->at;
    }
    std::memset(out + n, 0, static_cast<size_t>(name_bytes - n));
    return n > 0;
}

// The number as a 16-bit word holds it, wrapping like one.
int read_number(Reader* r, int16_t* out)
{
    skip_space(r);
    int negative = 0;
    if (r->at < r->end && (*r->at == '-' || *r->at == '+')) {
        negative = *r->at == '-';
        ++r->at;
    }
    unsigned value = 0;
    int digits = 0;
    while (r->at < r->end && *r->at >= '0' && *r->at <= '9') {
        value = (value * 10u + static_cast<unsigned>(*r->at - '0')) & 0xFFFFu;
        ++digits;
        ++r->at;
    }
    if (negative)
        value = (0x10000u - value) & 0xFFFFu;
    *out = static_cast<int16_t>(value);
    return digits > 0;
}

} // namespace

int16_t parse_setup_text(const char* text, size_t length)
{
    Reader r = {text, text + length};
    int16_t limit = game.player_count < 0             ? 0
                    : game.player_count > max_players ? max_players
                                                      : game.player_count;
    int16_t filled = 0;
    while (filled < limit) {
        char name[name_bytes];
        int16_t setting = 0;
        int16_t colour = 0;
        if (!read_name(&r, name) || !read_number(&r, &setting) || !read_number(&r, &colour))
            break;
        PlayerRecord& player = game.players[filled];
        std::memcpy(player.name, name, name_bytes);
        player.setting = setting;
        player.ball_colour = static_cast<uint8_t>(colour & 0xFF);
        ++filled;
    }
    return filled;
}

int16_t read_setup_file()
{
    static char text[setup_file_max];
    size_t length = 0;
    if (!file_read_all("setup.zq", text, sizeof text, &length))
        return 0;
    return parse_setup_text(text, length);
}

int write_setup_file()
{
    // One line per player: eight name characters, two 16-bit numbers.
    static char text[max_players * 32];
    size_t used = 0;
    int16_t count = game.player_count < 0             ? 0
                    : game.player_count > max_players ? max_players
                                                      : game.player_count;
    for (int16_t i = 0; i < count; ++i) {
        const PlayerRecord& player = game.players[i];
        int n = std::snprintf(text + used, sizeof text - used, "%.*s %d %d\n", name_chars, player.name,
                              player.setting, player.ball_colour);
        if (n < 0 || static_cast<size_t>(n) >= sizeof text - used)
            return 0;
        used += static_cast<size_t>(n);
    }
    return file_write_all("setup.zq", text, used);
}

void default_player(int16_t index)
{
    PlayerRecord& player = game.players[index];
    std::memset(player.name, 0, sizeof player.name);
    std::memcpy(player.name, "player", 6);
    player.name[6] = static_cast<char>('0' + (index + 1) % 10);
    player.setting = 0;
    player.ball_colour = default_colours[index];
}

void draw_setup_screen()
{
    // The picture area first, then the frame around it.
    fill(at(20, 0), row_bytes * 310, 0, 1, 0);
    fill(at(0, 0), row_bytes * 20, 0, 1, 9);
    fill(at(330, 0), row_bytes * 20, 0, 1, 9);
    fill(at(19, 78), 2, row_bytes, 311, 9);
    fill(at(20, 0), 2, row_bytes, 311, 9);

    draw_text_large(at(40, 12), "setup menu for player", 12);
    draw_text(at(100, 12), "enter your name", 10);
    draw_text(at(120, 12), "type letters or numbers to change  press enter when done", 12);
    draw_text(at(170, 12), "select the speed of the swing bar", 10);
    draw_text(at(170, 65), "difficulty", 10);
    draw_text(at(180, 67), "rating", 10);
    draw_text(at(200, 12), "select the level of hook and slice", 10);
    draw_text(at(230, 12), "accept these inputs and continue?", 10);
    draw_text(at(250, 12), "space bar changes selection       press enter to select", 12);
}

void setup_player(int16_t index)
{
    PlayerRecord& player = game.players[index];
    player.total = 0;
    draw_player_number(index);
    mark_setup_row(1, 0);
    draw_meter_speed(player.setting, 10);
    mark_setup_row(2, 0);
    draw_hook_level(player.setting, 10);
    draw_rating(player.setting);
    mark_setup_row(3, 0);
    draw_text(answer_at, "yes", 10);

    int16_t answer = 1;
    int16_t row = 0;
    for (;;) {
        host_discard_keys();
        switch (row) {
        case 0: name_row(index, &row); break;
        case 1: choose_meter_speed(index, &row); break;
        case 2: choose_hook_level(index, &row); break;
        default:
            if (confirm_inputs(&answer, &row))
                return;
            break;
        }
    }
}

void edit_player_name(uint16_t page_offset, char* name, uint8_t colour, uint16_t first_key)
{
    char old[name_bytes];
    std::memcpy(old, name, name_bytes);
    std::memset(name, 0, name_bytes);
    int length = 0;
    uint16_t key = first_key;
    for (;;) {
        name[length] = 0;
        draw_text(page_offset, name, colour);
        if (key == 0)
            key = host_read_key();
        if (key == key_enter) {
            // Nothing typed keeps the old name: an empty one would leave a
            // hole in the settings file's line.
            if (length == 0)
                std::memcpy(name, old, name_bytes);
            return;
        }
        if (key == key_backspace) {
            if (length > 0) {
                --length;
                draw_glyph(static_cast<uint16_t>(page_offset + length), glyph_blank, colour);
            }
        } else if (length < name_chars) {
            char c = name_char(key);
            if (c)
                name[length++] = c;
        }
        key = 0;
    }
}

void choose_meter_speed(int16_t index, int16_t* row)
{
    PlayerRecord& player = game.players[index];
    int16_t v = player.setting;
    for (;;) {
        mark_setup_row(1, 1);
        draw_meter_speed(v, 6);
        draw_rating(v);
        game.screen = screen_meter_speed;
        uint16_t key = host_read_key();
        if (key == key_space) {
            v = in_cycle(v);
            v = static_cast<int16_t>(v >= 6 ? v - 6 : v + 3);
        } else if (key == key_enter || key == key_down) {
            *row = 2;
            break;
        } else if (key == key_up) {
            *row = 0;
            break;
        }
    }
    player.setting = v;
    mark_setup_row(1, 0);
    draw_meter_speed(v, 10);
}

void choose_hook_level(int16_t index, int16_t* row)
{
    PlayerRecord& player = game.players[index];
    int16_t v = player.setting;
    for (;;) {
        mark_setup_row(2, 1);
        draw_hook_level(v, 6);
        draw_rating(v);
        game.screen = screen_hook_level;
        uint16_t key = host_read_key();
        if (key == key_space) {
            v = in_cycle(v);
            v = static_cast<int16_t>(v % 3 == 2 ? v - 2 : v + 1);
        } else if (key == key_enter || key == key_down) {
            *row = 3;
            break;
        } else if (key == key_up) {
            *row = 1;
            break;
        }
    }
    player.setting = v;
    mark_setup_row(2, 0);
    draw_hook_level(v, 10);
}

int confirm_inputs(int16_t* answer, int16_t* row)
{
    int16_t a = *answer;
    int accepted = 0;
    for (;;) {
        mark_setup_row(3, 1);
        draw_text(answer_at, a ? "yes" : "no", 6);
        game.screen = screen_confirm;
        uint16_t key = host_read_key();
        if (key == key_space) {
            a = static_cast<int16_t>(!a);
        } else if (key == key_enter) {
            *row = 0;
            accepted = a;
            break;
        } else if (key == key_up) {
            *row = 2;
            break;
        } else if (key == key_down) {
            *row = 0;
            break;
        }
    }
    mark_setup_row(3, 0);
    draw_text(answer_at, a ? "yes" : "no", 10);
    *answer = a;
    return accepted;
}

void draw_meter_speed(int16_t setting, uint8_t colour)
{
    const char* text = setting >= 0 && setting <= 2   ? "slow"
                       : setting >= 3 && setting <= 5 ? "medium"
                                                      : "fast";
    draw_text(speed_at, text, colour);
}

void draw_hook_level(int16_t setting, uint8_t colour)
{
    const char* text = setting == 0 || setting == 3 || setting == 6   ? "low"
                       : setting == 1 || setting == 4 || setting == 7 ? "medium"
                                                                      : "high";
    draw_text(hook_at, text, colour);
}

void draw_rating(int16_t setting)
{
    int16_t r = setting < 0 || setting > 8 ? 5 : rating(setting);
    draw_large_glyph(rating_at, static_cast<uint8_t>(r), 12);
}

void mark_setup_row(int16_t row, int16_t active)
{
    const RowBox& box = row_boxes[row & 3];
    fill(box.offset, box.width, row_bytes, row_box_rows, active ? 9 : 5);
}
