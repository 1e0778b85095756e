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

// A name of any length is read whole and kept as the setup screen would
// have typed it: letters (capitals lowered) and digits, at most eight. What
// else it held is dropped, so that every name read can be saved and ranked.
// 0 when there was no name to read; out is then empty, and it may be empty
// too when nothing of the name was kept.
int read_name(Reader* r, char* out)
{
    skip_space(r);
    const char* start = r->at;
    int n = 0;
    while (r->at < r->end && !is_space(*r->at)) {
        char c = name_char(static_cast<unsigned char>(*r->at));
        if (c && n < name_chars)
            out[n++] = c;
        ++r->at;
    }
    std::memset(out + n, 0, static_cast<size_t>(name_bytes - n));
    return r->at > start;
}

// A number within the range of an int is taken as a 16-bit word holds it,
// wrapping like one; a longer one makes the line unreadable.
int read_number(Reader* r, int16_t* out)
{
    skip_space(r);
    int negative = 0;
    if (r->at < r->end && (*r->at == '-' || *r->at == '+')) {
        negative = *r->at == '-';
        ++r->at;
    }
    long long value = 0;
    int digits = 0;
    while (r->at < r->end && *r->at >= '0' && *r->at <= '9') {
        if (value <= 2147483648LL)
            value = value * 10 + (*r->at - '0');
        ++digits;
        ++r->at;
    }
    if (negative)
        value = -value;
    if (digits == 0 || value > 2147483647LL || value < -2147483648LL)
        return 0;
    *out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
    return 1;
}

int16_t clamp_players(int16_t count)
{
    return count < 0 ? 0 : count > max_players ? int16_t{max_players} : count;
}

} // namespace

int16_t parse_setup_lines(const char* text, size_t length, SetupLine* lines, int16_t limit)
{
    Reader r = {text, text + length};
    int16_t filled = 0;
    while (filled < clamp_players(limit)) {
        SetupLine& line = lines[filled];
        if (!read_name(&r, line.name) || !read_number(&r, &line.setting) || !read_number(&r, &line.colour))
            break;
        ++filled;
    }
    return filled;
}

int16_t parse_setup_text(const char* text, size_t length)
{
    static SetupLine lines[max_players];
    int16_t filled = parse_setup_lines(text, length, lines, game.player_count);
    for (int16_t i = 0; i < filled; ++i) {
        PlayerRecord& player = game.players[i];
        if (lines[i].name[0])
            std::memcpy(player.name, lines[i].name, name_bytes);
        else
            default_name(i, player.name);
        player.setting = lines[i].setting;
        player.ball_colour = static_cast<uint8_t>(lines[i].colour & 0xFF);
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
    static char old_text[setup_file_max];
    static SetupLine later[max_players];
    FileLock lock;
    if (!files_lock(&lock))
        return 0;
    // Read again under the lock: the lines past this game's players are
    // another game's or an earlier one's, and are kept as they now stand.
    size_t old_length = 0;
    int16_t kept = 0;
    if (file_read_all("setup.zq", old_text, sizeof old_text, &old_length))
        kept = parse_setup_lines(old_text, old_length, later, max_players);
    size_t used = 0;
    int16_t count = clamp_players(game.player_count);
    int ok = 1;
    for (int16_t i = 0; i < count && ok; ++i) {
        const PlayerRecord& player = game.players[i];
        int n = std::snprintf(text + used, sizeof text - used, "%.*s %d %d\n", name_chars, player.name,
                              player.setting, player.ball_colour);
        ok = n >= 0 && static_cast<size_t>(n) < sizeof text - used;
        if (ok)
            used += static_cast<size_t>(n);
    }
    for (int16_t i = count; i < kept && ok; ++i) {
        const SetupLine& line = later[i];
        char name[name_bytes];
        if (line.name[0])
            std::memcpy(name, line.name, name_bytes);
        else
            default_name(i, name);
        int n = std::snprintf(text + used, sizeof text - used, "%s %d %d\n", name, line.setting,
                              line.colour & 0xFF);
        ok = n >= 0 && static_cast<size_t>(n) < sizeof text - used;
        if (ok)
            used += static_cast<size_t>(n);
    }
    ok = ok && file_write_all("setup.zq", text, used);
    files_unlock(&lock);
    return ok;
}

void default_name(int16_t index, char* name)
{
    std::memset(name, 0, name_bytes);
    std::memcpy(name, "player", 6);
    name[6] = static_cast<char>('0' + (index + 1) % 10);
}

void default_player(int16_t index)
{
    PlayerRecord& player = game.players[index];
    default_name(index, player.name);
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
