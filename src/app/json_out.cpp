/*
 * Appends pieces to a caller's buffer through one JsonOut and keeps the text zero-terminated after
 * every piece. json_put is the one place that checks room, and the full flag it sets is sticky, so
 * json_end returns 0 and blanks the buffer rather than hand out a cut object.
 */
#include "app/json_out.h"

#include <cstdio>
#include <cstring>

JsonOut json_begin(char* out, unsigned cap)
{
    if (cap)
        out[0] = 0;
    return JsonOut{out, cap, 0, 0};
}

void json_put(JsonOut* j, const char* text)
{
    size_t len = std::strlen(text);
    // Once full is set, every later piece is dropped, even a shorter one that would fit, so the
    // text can never have a gap inside it.
    if (j->full || j->n + len + 1 >= j->cap) {
        j->full = 1;
        return;
    }
    std::memcpy(j->out + j->n, text, len);
    j->n += static_cast<unsigned>(len);
    j->out[j->n] = 0;
}

void json_putf(JsonOut* j, const char* format, double a, double b, double c)
{
    char piece[160];
    std::snprintf(piece, sizeof piece, format, a, b, c);
    json_put(j, piece);
}

void json_put_string(JsonOut* j, const char* s, size_t max)
{
    json_put(j, "\"");
    for (size_t i = 0; i < max && s[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char piece[8];
        if (c == '"' || c == '\\')
            std::snprintf(piece, sizeof piece, "\\%c", c);
        else if (c < 0x20 || c >= 0x7F)
            std::snprintf(piece, sizeof piece, "\\u%04x", c);
        else
            std::snprintf(piece, sizeof piece, "%c", c);
        json_put(j, piece);
    }
    json_put(j, "\"");
}

unsigned json_end(const JsonOut* j)
{
    if (j->full && j->cap)
        j->out[0] = 0; // never half an object
    return j->full ? 0 : j->n;
}
