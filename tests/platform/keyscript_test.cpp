// Key-script parsing: tokens, timings, shots, and the messages for mistakes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keyscript.h"

namespace {

// One script shared by every test; each call to parse writes into it, so the checks after a parse
// read that parse's keys.
KeyScript parsed;

// Parses text under the name "k.txt", so every error message begins "k.txt:LINE:". The message
// buffer starts empty and is copied into error when one is asked for. The result is
// keyscript_parse's own, which the tests treat as true on success.
int parse(const std::string& text, std::string* error = nullptr)
{
    char message[256] = "";
    int ok = keyscript_parse(text.data(), text.size(), "k.txt", &parsed, message, sizeof message);
    if (error)
        *error = message;
    return ok;
}

TEST(KeyScript, TokensGiveKeysWithTheirTimings)
{
    // The text after '#' is a comment, so its Enter is not a key.
    ASSERT_TRUE(parse("n 1 ? . # a comment with Enter in it\n"
                      "Enter Esc Space Backspace Tab\n"
                      "Up Down Left Right PgUp PgDn Home End\n"
                      "wait 12.5 x   at 100.015625 y  shot pic-1 z  key 35  enter\n"));
    // Single characters give themselves. The names give codes: Enter 13, Esc 27, Space 32,
    // Backspace 8, Tab 9, and the arrow, page, Home and End keys 0xC8 to 0xCF as listed. "key 35"
    // gives '#', and lowercase "enter" still gives 13.
    const uint16_t want[] = {'n',  '1',  '?',  '.',  13,   27,   32,  8,   9,   0xC8, 0xD0,
                             0xCB, 0xCD, 0xC9, 0xD1, 0xC7, 0xCF, 'x', 'y', 'z', '#',  13};
    ASSERT_EQ(parsed.count, static_cast<int>(std::size(want)));
    for (int i = 0; i < parsed.count; ++i)
        EXPECT_EQ(parsed.keys[i].key, want[i]) << "key " << i;
    const ScriptKey& x = parsed.keys[17];
    EXPECT_EQ(x.timing, script_plain);
    // Times count 1/64 ticks: wait 12.5 is 12*64 + 32 = 800, kept as a plain wait.
    EXPECT_EQ(x.time, 12 * 64 + 32);
    // Lines count from 1, so x on the fourth line reports 4.
    EXPECT_EQ(x.line, 4);
    const ScriptKey& y = parsed.keys[18];
    EXPECT_EQ(y.timing, script_at);
    // "at 100.015625" is 100 + 1/64 ticks, that is 6401, with timing script_at.
    EXPECT_EQ(y.time, 100 * 64 + 1);
    const ScriptKey& z = parsed.keys[19];
    EXPECT_EQ(z.timing, script_plain);
    // z has no wait or at before it, so its time is 0. The shot named before it is attached as an
    // index into shot_names.
    EXPECT_EQ(z.time, 0);
    ASSERT_GE(z.shot, 0);
    EXPECT_STREQ(parsed.shot_names[z.shot], "pic-1");
    // -1 marks a key with no shot, and no shot left over at the end.
    EXPECT_EQ(parsed.keys[0].shot, -1);
    EXPECT_EQ(parsed.trailing_shot, -1);
}

TEST(KeyScript, ShotAfterTheLastKeyIsKeptForTheEnd)
{
    // A shot with no key after it goes to trailing_shot rather than onto a key.
    ASSERT_TRUE(parse("a\nshot last\n"));
    EXPECT_EQ(parsed.count, 1);
    ASSERT_GE(parsed.trailing_shot, 0);
    EXPECT_STREQ(parsed.shot_names[parsed.trailing_shot], "last");
    // Empty text parses, with no keys.
    ASSERT_TRUE(parse(""));
    EXPECT_EQ(parsed.count, 0);
}

TEST(KeyScript, MistakesNameFileAndLine)
{
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"a\n\n  Foo", "k.txt:3: unknown key 'Foo'"},
        {"a\nwait", "k.txt:2: 'wait' needs a number of ticks"},
        {"wait x a", "k.txt:1: 'wait' needs a number of ticks, not 'x'"},
        {"wait 1.3 a", "k.txt:1: 'wait 1.3' is not a whole number of 1/64 ticks"},
        {"wait 0.0078125 a", "k.txt:1: 'wait 0.0078125' is not a whole number of 1/64 ticks"},
        {"at -5 a", "k.txt:1: 'at' needs a number of ticks, not '-5'"},
        {"at 5 b\nat 4 a", "k.txt:2: 'at 4' is earlier than the 'at' before it"},
        {"wait 5 at 6 a", "k.txt:1: two of 'wait'/'at' before one key"},
        {"a\nwait 5\n", "k.txt:2: 'wait' has no key after it"},
        {"shot", "k.txt:1: 'shot' needs a name"},
        {"shot ../x a", "k.txt:1: bad shot name '../x' (letters, digits, '-', '_' and '.', at most 59)"},
        {"shot a/b a", "k.txt:1: bad shot name 'a/b' (letters, digits, '-', '_' and '.', at most 59)"},
        {"shot a shot b c", "k.txt:1: two shots before one key"},
        {"a\nshot Final b", "k.txt:2: 'shot Final': final.png is the picture a headless run ends with; take "
                           "another name"},
        {"key 0", "k.txt:1: 'key' needs a code 1..255, not '0'"},
        {"key 256", "k.txt:1: 'key' needs a code 1..255, not '256'"},
        // Bytes a text never holds, wherever they are: a NUL would cut a token.
        {"a \x01", "k.txt:1: control byte 0x01 (a key script is text)"},
        {std::string("a\nEsc\0garbage\n", 14), "k.txt:2: a NUL byte (a key script is text)"},
        {"a\n# \x1B[2J\n", "k.txt:2: control byte 0x1B (a key script is text)"},
        {"a\fb", "k.txt:1: control byte 0x0C (a key script is text)"},
        // No key may keep a run waiting more than an hour of game time.
        {"wait 999999999 a",
         "k.txt:1: 'wait 999999999' is more than an hour of game time (at most 252000 ticks)"},
        {"wait 99999999999999999999 a",
         "k.txt:1: 'wait 99999999999999999999' is more than an hour of game time (at most 252000 ticks)"},
        {"at 252000.015625 a",
         "k.txt:1: 'at 252000.015625' is more than an hour of game time after the start (at most 252000 ticks "
         "later)"},
        {"at 252000 a at 504000 b at 504001.5 c at 756002 d",
         "k.txt:1: 'at 756002' is more than an hour of game time after the 'at' before it (at most 252000 ticks "
         "later)"},
        {"\xC3\xA9", "k.txt:1: unknown key '?"
                     "?'"},
    };
    // Each case must fail and give exactly its message, file and line included.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
    std::string error;
    // For a 200-byte token only the start of the message is checked.
    EXPECT_FALSE(parse("a " + std::string(200, 'x'), &error));
    EXPECT_EQ(error.rfind("k.txt:1: token too long", 0), 0u) << error;
}

TEST(KeyScript, TimesAndKeysWrittenByARecordingReadBackExactly)
{
    // Both ends of the time range are tried, up to keyscript_time_max.
    const int64_t times[] = {0, 1, 63, 64, 65, 700 * 64 + 32, keyscript_time_max - 1, keyscript_time_max};
    for (int64_t t : times) {
        for (uint16_t key :
             {uint16_t('a'), uint16_t('#'), uint16_t(' '), uint16_t(13), uint16_t(0xCF), uint16_t(200)}) {
            char time_text[32], key_text[16];
            // Formatting a time and a key token, then parsing the line they make, must give back
            // the same time and key, timed by at.
            keyscript_time_text(t, time_text, sizeof time_text);
            keyscript_key_token(key, key_text, sizeof key_text);
            std::string line = std::string("at ") + time_text + " " + key_text + "\n";
            ASSERT_TRUE(parse(line)) << line;
            ASSERT_EQ(parsed.count, 1) << line;
            EXPECT_EQ(parsed.keys[0].time, t) << line;
            EXPECT_EQ(parsed.keys[0].key, key) << line;
            EXPECT_EQ(parsed.keys[0].timing, script_at);
        }
    }
    char text[32];
    // 12*64 + 1 is written as 12.015625, the exact decimal of 1/64.
    keyscript_time_text(12 * 64 + 1, text, sizeof text);
    EXPECT_STREQ(text, "12.015625");
}

} // namespace
