#include "sound/tones.h"

#include "display/video.h"
#include "platform/host.h"

int16_t tune_counter = 0;

namespace {

constexpr int32_t tone_clock = 1190000;
constexpr int16_t other_note_hz = 3500;

struct Note {
    char c;
    int16_t hz;
};

// 'C' is 524 Hz, a little above the true note, as the game has always played it.
constexpr Note notes[] = {
    {'0', 110}, {'1', 123}, {'2', 131}, {'3', 147}, {'4', 165}, {'5', 175}, {'6', 196},
    {'a', 220}, {'b', 247}, {'c', 262}, {'d', 294}, {'e', 330}, {'f', 349}, {'g', 392},
    {'A', 440}, {'B', 494}, {'C', 524}, {'D', 587}, {'E', 659},
};

constexpr const char tune_1[] = "CCCBDDCCBBCCggeeddccee..eeeeeeeedddfeeeeeeeeeeee";
constexpr const char tune_2[] = "ccc.ccc..eeddcceee.eee..ggffeefff.fff";
constexpr const char tune_3[] = "66cccc.ccdddd.ddeeggeecccc..AA....ddddffeeeeeecccccc";

} // namespace

void speaker_on(uint16_t divisor)
{
    host_speaker(divisor);
}

void speaker_on_if_enabled(uint16_t divisor)
{
    if (game.sound_flags != 0)
        speaker_on(divisor);
}

void speaker_off_if_enabled()
{
    if (game.sound_flags != 0)
        host_speaker(0);
}

uint16_t tone_divisor(int16_t frequency)
{
    // Below 19 Hz the quotient no longer fits the timer and only its low 16
    // bits reach it.
    return static_cast<uint16_t>(static_cast<uint32_t>(tone_clock / frequency) & 0xFFFFu);
}

void play_tone(int16_t frequency, uint16_t ticks)
{
    // A frequency of 0 or below (the strike tone of a wild hook) has no
    // divisor: the tone is a pause.
    const int sounds = frequency > 0;
    if (sounds)
        speaker_on_if_enabled(tone_divisor(frequency));
    for (uint16_t i = 0; i < ticks; ++i)
        wait_retrace();
    if (sounds)
        speaker_off_if_enabled();
}

void play_click()
{
    speaker_on(click_divisor);
    wait_ticks(click_ticks);
    host_speaker(0);
}

void wait_ticks(int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        wait_retrace();
}

int16_t tune_note_frequency(char c)
{
    if (c == '.')
        return 0;
    for (const Note& n : notes)
        if (n.c == c)
            return n.hz;
    return other_note_hz;
}

void play_tune(TuneString tune)
{
    for (const char* p = tune; *p; ++p) {
        if (*p == '.')
            wait_ticks(tune_note_ticks);
        else
            play_tone(tune_note_frequency(*p), tune_note_ticks);
    }
}

TuneString sunk_tune_for(int16_t counter)
{
    switch (counter) {
    case 1:
    case 3: return tune_2;
    case 4: return tune_3;
    default: return tune_1;
    }
}

void play_sunk_tune()
{
    tune_counter = tune_counter < 4 ? static_cast<int16_t>(tune_counter + 1) : int16_t{0};
    play_tune(sunk_tune_for(tune_counter));
}

void play_pickup_tune()
{
    if (game.sound_flags & sound_sunk_tune)
        play_tune(pickup_tune);
}
