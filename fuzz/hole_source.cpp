// Hole sources are written by hand and passed around: the course tool's
// reader must take any text without undefined behaviour, and what it builds
// must be a hole whose every point lies where the hole format can hold it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "commands.h"
#include "source.h"

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Long sources only repeat what short ones do, more slowly.
    if (size > 16384)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    HoleSource out;
    std::string errors;
    int ok = compile_source_text("fuzz.hole", text, &out, &errors);
    require(ok == errors.empty());
    if (!ok)
        return 0;
    require(out.number >= 1 && out.number <= 18);
    require(!out.course.empty() && out.course.size() <= 8);
    // Every number of the built hole: a point within the hole's range or a
    // colour.
    std::istringstream lines(out.plain);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        require(kind == "b" || kind == "h" || kind == "p" || kind == "e" || kind == "t");
        long v;
        while (in >> v)
            require(v >= -16000 && v <= 16000);
        require(in.eof());
    }
    (void)scramble_hole_text(out.plain);
    return 0;
}
