#include "support/support.h"

#include <cstdlib>
#include <sys/stat.h>

#include "display/video.h"

std::string page_region_text(uint16_t base, int x0, int y0, int width, int height)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int y = y0; y < y0 + height; ++y) {
        s += '\n';
        for (int x = x0; x < x0 + width; ++x)
            s += digits[page_pixel(base, x, y)];
    }
    return s;
}

std::string test_out_dir()
{
    const char* env = std::getenv("GOLV_TEST_OUT");
    std::string dir = env && *env ? env : "test-out";
    mkdir(dir.c_str(), 0755);
    return dir;
}
