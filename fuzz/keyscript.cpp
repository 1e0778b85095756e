// Key scripts come from files the user names; the parser must take any bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/keyscript.h"

namespace {
KeyScript script;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char error[256];
    if (keyscript_parse(reinterpret_cast<const char*>(data), size, "fuzz", &script, error, sizeof error)) {
        // What was read must be what a recording can write back.
        for (int i = 0; i < script.count; ++i) {
            const ScriptKey& k = script.keys[i];
            if (k.key == 0 || k.key > 255 || k.time < 0 || (k.shot >= script.shot_count))
                __builtin_trap();
            char text[32];
            keyscript_key_token(k.key, text, sizeof text);
            keyscript_time_text(k.time, text, sizeof text);
        }
    } else if (std::strncmp(error, "fuzz:", 5) != 0) {
        __builtin_trap();
    }
    return 0;
}
