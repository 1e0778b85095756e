/*
 * Reads the name a player types for a saved game, then tests names: which can name a save, which
 * have the hole-file form and which the game keeps for itself. enter_file_name stores typed text
 * in lower case. same_name folds case for the fixed names, but hole_name_form takes lower case
 * only.
 */
#include "records/file_name.h"

#include "core/game_state.h"
#include "core/keys.h"
#include "core/screen.h"
#include "display/text.h"
#include "platform/host.h"

namespace {

int letter_or_digit(char c)
{
    // Lower case only, so a name such as "LINKS.3" fails hole_name_form.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// Compares without regard to case: the game's files are found that way.
int same_name(const char* a, const char* b)
{
    // Only A..Z are folded, and the result is 1 only when both strings end together, so "score.zq"
    // does not match "score.zqx".
    for (;; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y)
            return 0;
        if (!x)
            return 1;
    }
}

} // namespace

int16_t enter_file_name(uint16_t page_offset, char* buffer, uint8_t colour)
{
    int16_t length = 0;
    buffer[0] = 0;
    // Keys typed ahead (a name typed straight after "r") are the name's.
    for (;;) {
        // Thirteen spaces clear the field, one more than the longest name, before the current text
        // is drawn over it.
        draw_text(page_offset, "             ", colour);
        if (length > 0)
            draw_text(page_offset, buffer, colour);
        game.screen = screen_file_name;
        uint16_t key = host_read_key();
        if (key == key_enter)
            return length;
        if (key == key_backspace) {
            if (length > 0)
                buffer[--length] = 0;
            continue;
        }
        // Once 12 characters are in, only Enter and Backspace still act; every other key is
        // dropped.
        if (length >= file_name_max)
            continue;
        char c = static_cast<char>(key);
        if (key >= 'A' && key <= 'Z')
            c = static_cast<char>(key - 'A' + 'a');
        else if (!((key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || key == '.'))
            continue;
        buffer[length++] = c;
        buffer[length] = 0;
    }
}

int file_name_usable(const char* name)
{
    for (int i = 0; name[i]; ++i)
        if (name[i] != '.')
            return 1;
    return 0;
}

int hole_name_form(const char* name)
{
    int i = 0;
    while (name[i] && name[i] != '.') {
        if (!letter_or_digit(name[i]))
            return 0;
        ++i;
    }
    // For example, "links.18" has five characters, a dot, then "18", which passes the second test
    // below; "links.19", "links.0" and a nine-character course fail.
    if (i < 1 || i > 8 || name[i] != '.')
        return 0;
    const char* n = name + i + 1;
    if (n[0] >= '1' && n[0] <= '9' && n[1] == 0)
        return 1;
    return n[0] == '1' && n[1] >= '0' && n[1] <= '8' && n[2] == 0;
}

int game_file_name(const char* name)
{
    return same_name(name, "score.zq") || same_name(name, "setup.zq") || same_name(name, "courses.zq") ||
           hole_name_form(name);
}
