#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/pad_map.h"

TEST(PadMap, ButtonsSendTheKeysOfTheScreen)
{
    const char* panel = "{\"screen\": \"player_count\", \"keys\": [\"a\"], \"text\": true, \"pad\": {\"a\": \"Enter\", "
                        "\"up\": \"Backspace 1 0\", \"x\": \"a\", \"start\": \"Esc\", \"y\": \"bogus\"}, "
                        "\"players\": [{\"name\": \"b\": \"x\"}]}";
    const struct {
        const char* button;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"a", {key_enter}}, {"up", {key_backspace, '1', '0'}}, {"x", {'a'}}, {"start", {key_esc}},
        {"y", {}},          // a token the host does not know sends nothing
        {"b", {}},          // not on this screen (nor taken from outside the pad)
        {"down", {}},
    };
    for (const auto& c : cases) {
        uint16_t keys[pad_tokens_max_keys] = {};
        const int n = pad_button_keys(panel, c.button, keys, pad_tokens_max_keys);
        EXPECT_EQ(std::vector<uint16_t>(keys, keys + n), c.keys) << c.button;
    }
    uint16_t keys[2];
    EXPECT_EQ(pad_button_keys(panel, "up", keys, 2), 2) << "never more than there is room for";
    EXPECT_EQ(pad_button_keys("{\"screen\": \"busy\", \"pad\": {}}", "a", keys, 2), 0);
    EXPECT_EQ(pad_button_keys("", "a", keys, 2), 0);
}

// Esc goes for a press held a second or a second press within two seconds,
// never for one tap.
TEST(PadMap, EscNeedsAHoldOrASecondPress)
{
    constexpr int64_t s = 70 * 64; // a second of virtual time
    const struct {
        const char* what;
        std::vector<std::pair<char, int64_t>> steps; // 'p'ress, 'h'eld, 'r'elease at a time
        std::vector<int64_t> sent;                  // when Esc went
    } cases[] = {
        {"one tap", {{'p', 0}, {'h', s / 10}, {'r', s / 5}, {'h', 3 * s}}, {}},
        {"held a second", {{'p', 0}, {'h', s - 1}, {'h', s}, {'h', 2 * s}, {'r', 2 * s}}, {s}},
        {"two taps", {{'p', 0}, {'r', s / 5}, {'p', s}, {'r', s + 1}}, {s}},
        {"two taps too far apart", {{'p', 0}, {'r', 1}, {'p', 2 * s + 1}, {'r', 2 * s + 2}}, {}},
        {"three taps: one Esc", {{'p', 0}, {'r', 1}, {'p', s / 2}, {'r', s / 2 + 1}, {'p', s}, {'r', s + 1}}, {s / 2}},
        {"a hold then a tap: one Esc", {{'p', 0}, {'h', s}, {'r', s + 1}, {'p', s + 2}, {'r', s + 3}}, {s}},
    };
    for (const auto& c : cases) {
        PadEscGuard g;
        pad_esc_reset(&g);
        std::vector<int64_t> sent;
        for (const auto& [what, at] : c.steps) {
            int esc = what == 'p' ? pad_esc_press(&g, at) : what == 'h' ? pad_esc_held(&g, at) : 0;
            if (what == 'r')
                pad_esc_release(&g);
            if (esc)
                sent.push_back(at);
        }
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}
