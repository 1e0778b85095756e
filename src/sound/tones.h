// The PC speaker: tones of a given frequency and length, the click, the tune
// player and the tunes for a holed ball. Every sound blocks the game for its
// whole length, counted in ticks (vertical retraces).
#pragma once

#include <cstdint>

#include "core/game_state.h"

// The sound options kept in game.sound_flags: sound_tree_tone, sound_strike_tone
// and sound_sunk_tune. Besides choosing those sounds, a value of 0 silences
// every tone; only the click still sounds.
using SoundFlags = uint8_t;

// A tune: one character per 6 ticks, zero-terminated. Digits are the low
// octave from 110 Hz ('0' A .. '6' G), lower-case letters the middle octave
// from 220 Hz, capitals 'A'..'E' the high octave from 440 Hz; '.' is a rest
// and any other character a 3500 Hz beep. A long note is a repeated character.
using TuneString = const char*;

constexpr int16_t tune_note_ticks = 6;
constexpr uint16_t click_divisor = 9200; // about 130 Hz
constexpr int16_t click_ticks = 4;

// The pick-up tune, for a player stopped at the stroke limit of a hole.
constexpr const char pickup_tune[] = "222.222.222.00000000";

// Position in the cycle of holed-ball tunes, 0..4; lives for the whole run.
extern int16_t tune_counter;

// Starts a square wave of the timer clock divided by divisor.
void speaker_on(uint16_t divisor);
// speaker_on, unless every sound option is off.
void speaker_on_if_enabled(uint16_t divisor);
// Stops the speaker, unless every sound option is off.
void speaker_off_if_enabled();

// The timer divisor for a frequency above 0 Hz: 1190000 div frequency, kept to
// 16 bits (the constant is a little below the timer's clock, so every tone is
// slightly sharp).
uint16_t tone_divisor(int16_t frequency);
// A tone for ticks ticks. A frequency of 0 or below, or every option off,
// gives a silent pause of the same length.
void play_tone(int16_t frequency, uint16_t ticks);
// A short low click that sounds whatever the options are.
void play_click();
// n ticks of waiting; none when n <= 0.
void wait_ticks(int16_t n);

// Hz of a tune character: 0 for the rest '.', 3500 for any other character
// outside the note table.
int16_t tune_note_frequency(char c);
void play_tune(TuneString tune);
// The holed-ball tune 1..3 for a value of tune_counter.
TuneString sunk_tune_for(int16_t counter);
// Moves the cycle on and plays its tune: 2, 1, 2, 3, 1, then again.
void play_sunk_tune();
// The pick-up tune, when the holed-ball tune option is on.
void play_pickup_tune();
