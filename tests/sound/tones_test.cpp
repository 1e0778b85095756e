#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/test_host.h"
#include "sound/tones.h"

namespace {

constexpr int64_t units_per_tick = 64;

// One stretch of sound from the speaker log: start tick, length in ticks and
// divisor.
struct Heard {
    int64_t start;
    int64_t ticks;
    uint16_t divisor;
};

void fresh_sound(uint8_t flags = 7)
{
    reset_game_state();
    test_host_reset();
    game.sound_flags = flags;
    tune_counter = 0;
}

// Pairs every start in the log with the stop after it. A start without a
// stop, or a stop with nothing sounding, fails the test.
std::vector<Heard> heard()
{
    const TestSpeakerEvent* log = nullptr;
    const int n = test_host_speaker_log(&log);
    std::vector<Heard> out;
    for (int i = 0; i < n; ++i) {
        if (log[i].divisor == 0) {
            ADD_FAILURE() << "stop without a start at event " << i;
            continue;
        }
        if (i + 1 >= n || log[i + 1].divisor != 0) {
            ADD_FAILURE() << "start without a stop at event " << i;
            continue;
        }
        EXPECT_EQ(log[i].units % units_per_tick, 0) << "starts off the tick at event " << i;
        EXPECT_EQ(log[i + 1].units % units_per_tick, 0) << "stops off the tick at event " << i;
        out.push_back(Heard{log[i].units / units_per_tick, (log[i + 1].units - log[i].units) / units_per_tick,
                            log[i].divisor});
        ++i;
    }
    return out;
}

// What a tune should sound like from tick start: one 6-tick tone per note
// character, nothing for a rest.
std::vector<Heard> expected_tune(const char* tune, int64_t start)
{
    std::vector<Heard> out;
    for (const char* p = tune; *p; ++p, start += 6)
        if (*p != '.')
            out.push_back(Heard{start, 6, tone_divisor(tune_note_frequency(*p))});
    return out;
}

std::string describe(const std::vector<Heard>& h)
{
    std::string s;
    for (const Heard& x : h)
        s += std::to_string(x.start) + "+" + std::to_string(x.ticks) + ":" + std::to_string(x.divisor) + " ";
    return s;
}

} // namespace

TEST(Tones, DivisorsAndTheToneOnTheSpeaker)
{
    struct Case {
        int16_t hz;
        uint16_t divisor;
    } cases[] = {
        {262, 4541}, {110, 10818}, {3500, 340},
        {120, 9916}, {32767, 36},  {19, 62631}, // the last frequency whose quotient fits 16 bits
        {18, 575},                              // 66111 keeps its low 16 bits
        {1, 10352},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tone_divisor(c.hz), c.divisor) << c.hz;
        fresh_sound();
        play_tone(c.hz, 6);
        EXPECT_EQ(describe(heard()), "0+6:" + std::to_string(c.divisor) + " ") << c.hz;
        EXPECT_EQ(test_host_ticks(), 6u);
        EXPECT_EQ(test_host_speaker(), 0) << "left sounding at " << c.hz;
    }
}

TEST(Tones, SilentPausesAndTheClick)
{
    struct Case {
        const char* what;
        uint8_t flags;
        int16_t hz;
        uint16_t ticks;
    } silent[] = {
        {"no frequency", 7, 0, 4},
        {"negative frequency", 7, -13, 4},
        {"the lowest frequency", 7, -32768, 3},
        {"every option off", 0, 440, 10},
    };
    for (const Case& c : silent) {
        fresh_sound(c.flags);
        play_tone(c.hz, c.ticks);
        EXPECT_TRUE(heard().empty()) << c.what;
        const TestSpeakerEvent* log = nullptr;
        EXPECT_EQ(test_host_speaker_log(&log), 0) << c.what;
        EXPECT_EQ(test_host_ticks(), c.ticks) << c.what;
    }

    // Any single option is enough for a plain tone to sound.
    fresh_sound(sound_tree_tone);
    play_tone(120, 4);
    EXPECT_EQ(describe(heard()), "0+4:9916 ");

    // The click sounds whatever the options are.
    for (uint8_t flags : {uint8_t{0}, uint8_t{7}}) {
        fresh_sound(flags);
        play_click();
        EXPECT_EQ(describe(heard()), "0+4:9200 ") << int{flags};
    }

    // The bare speaker calls obey the master switch too.
    fresh_sound(0);
    speaker_on_if_enabled(5409);
    EXPECT_EQ(test_host_speaker(), 0);
    fresh_sound(sound_sunk_tune);
    speaker_on_if_enabled(5409);
    EXPECT_EQ(test_host_speaker(), 5409);
    speaker_off_if_enabled();
    EXPECT_EQ(test_host_speaker(), 0);

    for (int16_t n : {int16_t{0}, int16_t{-3}, int16_t{5}}) {
        fresh_sound();
        wait_ticks(n);
        EXPECT_EQ(test_host_ticks(), n > 0 ? static_cast<uint32_t>(n) : 0u) << n;
    }
}

TEST(Tunes, NotesRestsAndOtherCharacters)
{
    struct Note {
        char c;
        int16_t hz;
    } table[] = {
        {'0', 110}, {'1', 123}, {'2', 131}, {'3', 147},  {'4', 165},  {'5', 175},  {'6', 196},  {'a', 220},
        {'b', 247}, {'c', 262}, {'d', 294}, {'e', 330},  {'f', 349},  {'g', 392},  {'A', 440},  {'B', 494},
        {'C', 524}, {'D', 587}, {'E', 659}, {'x', 3500}, {'7', 3500}, {'F', 3500}, {'h', 3500}, {' ', 3500},
    };
    for (const Note& n : table)
        EXPECT_EQ(tune_note_frequency(n.c), n.hz) << n.c;

    struct Case {
        const char* tune;
        const char* sounds;
        uint32_t ticks;
    } cases[] = {
        {"", "", 0},
        {".", "", 6},
        {"x", "0+6:340 ", 6},
        // A held note restarts on every character; a rest leaves a gap.
        {"cc.C", "0+6:4541 6+6:4541 18+6:2270 ", 24},
    };
    for (const Case& c : cases) {
        fresh_sound();
        play_tune(c.tune);
        EXPECT_EQ(describe(heard()), c.sounds) << '"' << c.tune << '"';
        EXPECT_EQ(test_host_ticks(), c.ticks) << '"' << c.tune << '"';
    }

    // With every option off a tune is a silent pause of its length.
    fresh_sound(0);
    play_tune("ccc.ccc");
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(test_host_ticks(), 42u);
}

TEST(Tunes, HoledBallTunesComeInTheirOrder)
{
    const char* tune_1 = "CCCBDDCCBBCCggeeddccee..eeeeeeeedddfeeeeeeeeeeee";
    const char* tune_2 = "ccc.ccc..eeddcceee.eee..ggffeefff.fff";
    const char* tune_3 = "66cccc.ccdddd.ddeeggeecccc..AA....ddddffeeeeeecccccc";
    struct Turn {
        const char* tune;
        uint32_t ticks;
    } order[] = {{tune_2, 222}, {tune_1, 288}, {tune_2, 222}, {tune_3, 312}, {tune_1, 288},
                 {tune_2, 222}, {tune_1, 288}, {tune_2, 222}, {tune_3, 312}, {tune_1, 288}};
    fresh_sound();
    for (size_t i = 0; i < std::size(order); ++i) {
        test_host_reset();
        play_sunk_tune();
        EXPECT_EQ(describe(heard()), describe(expected_tune(order[i].tune, 0))) << "holed ball " << i + 1;
        EXPECT_EQ(test_host_ticks(), order[i].ticks) << "holed ball " << i + 1;
    }

    // Silent with every option off, but the cycle still moves on.
    fresh_sound(0);
    play_sunk_tune();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(test_host_ticks(), 222u);
    EXPECT_EQ(tune_counter, 1);
}

TEST(Tunes, PickUpTuneOnlyWithTheHoledBallOption)
{
    fresh_sound(sound_sunk_tune);
    play_pickup_tune();
    const auto notes = heard();
    EXPECT_EQ(describe(notes), describe(expected_tune("222.222.222.00000000", 0)));
    ASSERT_EQ(notes.size(), 17u);
    EXPECT_EQ(notes.front().divisor, 9083); // 131 Hz
    EXPECT_EQ(notes.back().divisor, 10818); // 110 Hz
    EXPECT_EQ(test_host_ticks(), 120u);

    fresh_sound(sound_tree_tone | sound_strike_tone);
    play_pickup_tune();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(test_host_ticks(), 0u);
}
