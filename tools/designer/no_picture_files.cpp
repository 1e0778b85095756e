// The designer's engine hands its pictures to the page as pixels and never
// writes a picture file; the host's shot writer, which the game's library
// links, finds none here.
#include <cstdio>

#include "platform/png_writer.h"

int write_png_indexed(const char*, const uint8_t*, int, int, char* reason, size_t reason_cap)
{
    if (reason && reason_cap)
        std::snprintf(reason, reason_cap, "the designer writes no picture files");
    return 0;
}
