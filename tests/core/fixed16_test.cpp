// The one conversion from double to the game's 16-bit words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/fixed16.h"

TEST(Fixed16, TruncatesTowardZeroAndKeepsSixteenBits)
{
    // Values are truncated toward zero and only the low 16 bits are kept as a signed word. So
    // 32768.0 gives -32768, -32769.0 gives 32767, and 65537.5 gives 1. NaN, the infinities and
    // values too large for int64 give 0. The expectation for 1e12 is built from its int64 value's
    // low 16 bits.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int16_t out;
    } cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {0.5, 0},
        {-0.5, 0},
        {1.999, 1},
        {-1.999, -1},
        {32767.9, 32767},
        {32768.0, -32768},
        {-32768.0, -32768},
        {-32769.0, 32767},
        {65536.0, 0},
        {65537.5, 1},
        {1e12, static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(1e12) & 0xFFFF))},
        {-1e12, static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(-1e12) & 0xFFFF))},
        {1e300, 0},
        {std::nan(""), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trunc16(c.in), c.out) << c.in;
}

TEST(Fixed16, WordArithmeticWraps)
{
    // Sums and differences wrap like 16-bit words (-32768 - 1 = 32767), and to16 keeps the low 16
    // bits (0x12345 gives 0x2345).
    EXPECT_EQ(diff16(-32768, 1), 32767);
    EXPECT_EQ(sum16(32767, 1), -32768);
    EXPECT_EQ(to16(0x12345), 0x2345);
    EXPECT_EQ(to16(-1), -1);
}
