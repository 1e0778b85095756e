// Reading screens back in the help and opening tests: text cells as
// characters, whole pages as bytes, and pictures of a page.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/text.h"
#include "display/video.h"
#include "platform/host_control.h"
#include "platform/keyscript.h"
#include "platform/png_writer.h"
#include "support/support.h"

// The character whose glyph fills the cell at (row, byte) of the page at base,
// counting pixels of colour ink as ink: '0'..'9', 'a'..'z', ' ' for a blank
// cell, '.' ',' '-' '?' for those glyphs, '#' for another glyph, '!' when no
// glyph matches.
inline char cell_char(uint16_t base, int row, int byte, uint8_t ink)
{
    const int g = page_glyph(base, row, byte, ink);
    if (g < 0)
        return '!';
    if (g < 10)
        return static_cast<char>('0' + g);
    if (g < 36)
        return static_cast<char>('a' + g - 10);
    switch (g) {
    case glyph_blank: return ' ';
    case 62: return '.';
    case 63: return '?';
    case 65: return '-';
    case 66: return ',';
    default: return '#';
    }
}

// The text of length cells from (row, byte).
inline std::string cell_text(uint16_t base, int row, int byte, int length, uint8_t ink)
{
    std::string s;
    for (int i = 0; i < length; ++i)
        s += cell_char(base, row, byte + i, ink);
    return s;
}

// All four planes of the page at base.
inline std::vector<uint8_t> page_bytes_of(uint16_t base)
{
    std::vector<uint8_t> bytes;
    for (int p = 0; p < 4; ++p)
        bytes.insert(bytes.end(), &video.planes[p][base], &video.planes[p][base] + page_bytes);
    return bytes;
}

// Writes the page at base into the test output folder as name.png.
inline void save_page_png(uint16_t base, const char* name)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(screen_width) * screen_height);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            pixels[static_cast<size_t>(y * screen_width + x)] = page_pixel(base, x, y);
    std::string path = test_out_dir() + "/" + name + ".png";
    write_png_indexed(path.c_str(), pixels.data(), screen_width, screen_height);
}

// Starts the in-process host on a key script whose shot tokens write pictures
// of the shown page into the test output folder. 1 on success.
inline int start_script_with_shots(const char* text)
{
    static KeyScript parsed;
    static std::string dir;
    char error[256];
    if (!keyscript_parse(text, std::strlen(text), "script", &parsed, error, sizeof error))
        return 0;
    dir = test_out_dir();
    HostOptions options{};
    options.shots_dir = dir.c_str();
    return host_start(host_mode_test, &options, &parsed, nullptr, error, sizeof error);
}
