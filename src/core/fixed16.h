// The game's integer widths: positions and counters are 16-bit signed words,
// and every conversion from a double truncates toward zero and keeps the low
// 16 bits, as the game stores them. One definition, defined for every double.
#pragma once

#include <cmath>
#include <cstdint>

// Truncates toward zero and keeps 16 bits (two's complement wrap). NaN and
// the infinities have no integer part and give 0.
inline int16_t trunc16(double value)
{
    // Most values already fit: truncating them is the whole work (NaN fails
    // the test and is handled below).
    if (value > -32768.0 && value < 32768.0)
        return static_cast<int16_t>(static_cast<int32_t>(value));
    if (!std::isfinite(value))
        return 0;
    // fmod is exact for every double, so the wrap is exact far beyond 2^63.
    double low = std::fmod(std::trunc(value), 65536.0); // -65535 .. 65535
    auto bits = static_cast<int32_t>(low);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(bits) & 0xFFFFu));
}

// An int kept to 16 bits, as a 16-bit register would hold it.
inline int16_t to16(int value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu));
}

// Differences and sums of 16-bit words, wrapping as the game's words do.
inline int16_t diff16(int a, int b)
{
    return to16(a - b);
}

inline int16_t sum16(int a, int b)
{
    return to16(a + b);
}
