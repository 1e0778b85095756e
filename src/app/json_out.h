// JSON text built piece by piece into a fixed buffer, for the summaries the
// hosts take from the game: once a piece does not fit, nothing more is added
// and the whole is lost (the length is 0).
#pragma once

#include <cstddef>

struct JsonOut {
    char* out;
    unsigned cap;
    unsigned n;
    int full;
};

// Starts an empty text in out (cap bytes).
JsonOut json_begin(char* out, unsigned cap);
void json_put(JsonOut* j, const char* text);
// One formatted piece with up to three numbers.
void json_putf(JsonOut* j, const char* format, double a, double b, double c);
// A fixed-size text field as a JSON string, everything outside plain ASCII
// escaped.
void json_put_string(JsonOut* j, const char* s, size_t max);
// The length of the text, or 0 (and an empty text) when it did not fit.
unsigned json_end(const JsonOut* j);
