// Pictures of the screen in a page: the browser's own PNG encoder makes the
// file, from the same colour indices and palette as on the desktop.
#include <cstdint>

#include "platform/palette.h"
#include "platform/png_writer.h"

extern "C" int golv_js_write_png(const char* path, const uint8_t* rgba, int width, int height);

int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height)
{
    static uint8_t rgba[640 * 350 * 4];
    if (width <= 0 || height <= 0 || width * height * 4 > static_cast<int>(sizeof rgba))
        return 0;
    for (int i = 0; i < width * height; ++i) {
        uint32_t c = ega_palette[pixels[i] & 15];
        rgba[4 * i] = static_cast<uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(c);
        rgba[4 * i + 3] = 255;
    }
    return golv_js_write_png(path, rgba, width, height);
}
