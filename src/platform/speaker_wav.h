// The speaker's switchings as files a person or a test can study: a text log
// of every start and stop with its virtual time, and the sound itself as a
// mono 44.1 kHz 16-bit WAV file, a square wave of 1193182 / divisor Hz that
// starts and stops at the exact virtual times (fractions of a tick too).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host_control.h"

constexpr int wav_rate = 44100;
constexpr int wav_header_bytes = 44;
constexpr int16_t wav_amplitude = 8192; // a quarter of full scale

// Samples covering the virtual times 0 .. end_units.
size_t speaker_wav_samples(int64_t end_units);

// Bytes of the WAV file for a run that ended at end_units.
size_t speaker_wav_bytes(int64_t end_units);

// Renders the WAV file (header and samples) of the switchings into out, which
// must hold speaker_wav_bytes(end_units). Switchings after end_units are cut
// off. 0 when the file would pass the format's 4 GiB limit.
int speaker_wav_render(const HostSpeakerEvent* events, int count, int64_t end_units, unsigned char* out,
                       size_t cap);

// The log as text, one switching a line: "TICK on DIVISOR" or "TICK off",
// TICK in ticks with a fraction in 1/64 steps ("812.25"). Returns the
// length, or 0 when it does not fit in cap.
size_t speaker_log_text(const HostSpeakerEvent* events, int count, char* out, size_t cap);
