// Pictures of the screen in a page: the browser's own PNG encoder makes the
// file, from the same colour indices and palette as on the desktop, and the
// file writer puts it in place as it does every file.
#include <cstdint>
#include <cstdio>

#include "platform/files.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

// Encodes width x height RGBA pixels as PNG into out (cap bytes). Returns the
// length, or 0 when the browser cannot or the file does not fit.
extern "C" int golv_js_encode_png(const uint8_t* rgba, int width, int height, uint8_t* out, int cap);

namespace {

constexpr int most_pixels = 640 * 350;
uint8_t rgba[most_pixels * 4];
uint8_t encoded[most_pixels * 4 + 65536]; // more than any 640 x 350 picture needs

void say(char* reason, size_t cap, const char* text)
{
    if (reason && cap)
        std::snprintf(reason, cap, "%s", text);
}

} // namespace

int write_png_indexed(const char* path, const uint8_t* pixels, int width, int height, char* reason,
                      size_t reason_cap)
{
    if (width <= 0 || height <= 0 || width > most_pixels / height) {
        say(reason, reason_cap, "the picture is larger than a page holds");
        return 0;
    }
    for (int i = 0; i < width * height; ++i) {
        uint32_t c = ega_palette[pixels[i] & 15];
        rgba[4 * i] = static_cast<uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(c);
        rgba[4 * i + 3] = 255;
    }
    int length = golv_js_encode_png(rgba, width, height, encoded, static_cast<int>(sizeof encoded));
    if (length <= 0) {
        say(reason, reason_cap, "the browser could not make the picture");
        return 0;
    }
    return file_write_path(path, encoded, static_cast<size_t>(length), reason, reason_cap);
}
