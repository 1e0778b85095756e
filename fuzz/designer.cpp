// The course designer's engine given any bytes, as a page may hand it any
// file: read as a hole source (built and checked, its messages pointed at
// lines) and as a hole file (opened as a source, which is built again).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "designer.h"

namespace {

void hand_over(const void* data, size_t size)
{
    char* in = dz_input(static_cast<int>(size));
    if (size)
        std::memcpy(in, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    hand_over(data, size);
    dz_compile();
    hand_over(data, size);
    std::strcpy(dz_name(), "fuzz");
    if (dz_open_hole_file(7)) {
        const std::string source = dz_source();
        hand_over(source.data(), source.size());
        dz_compile();
    }
    return 0;
}
