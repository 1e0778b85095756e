// The speaker's switchings as files a person or a test can study: a text log
// of every start and stop with its virtual time, and the sound itself as a
// mono 44.1 kHz 16-bit WAV file, a square wave of 1193182 / divisor Hz that
// starts and stops at the exact virtual times (fractions of a tick too).
//
// The sound of a long run would not fit in memory: the WAV file is written as
// the run goes, each sample once no switching can still fall inside it, and
// its header's sizes are set when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"
#include "platform/host_control.h"

constexpr int wav_rate = 44100;
constexpr int wav_header_bytes = 44;
constexpr int16_t wav_amplitude = 8192; // a quarter of full scale

// Samples covering the virtual times 0 .. end_units.
size_t speaker_wav_samples(int64_t end_units);

// Bytes of the WAV file for a run that ended at end_units.
size_t speaker_wav_bytes(int64_t end_units);

// The wave being drawn: the tone that sounds and the sample being summed.
struct WavRenderer {
    int on;
    double start;  // sample position of the switch-on
    double cycles; // cycles per sample
    uint64_t sample; // the next sample to finish
    double at;       // the part of it summed so far ends here
    double area;
    // Where finished samples go.
    void (*emit)(void* sink, int16_t value);
    void* sink;
};

void wav_renderer_start(WavRenderer* r, void (*emit)(void*, int16_t), void* sink);
// The speaker switched at units (divisor 0: off). Times never go back.
void wav_renderer_switch(WavRenderer* r, int64_t units, uint16_t divisor);
// Finishes every sample that ends at or before units: no later switching
// can change them.
void wav_renderer_advance(WavRenderer* r, int64_t units);
// Finishes the samples of a run that ended at end_units.
void wav_renderer_end(WavRenderer* r, int64_t end_units);

// Renders the WAV file (header and samples) of the switchings into out, which
// must hold speaker_wav_bytes(end_units). Switchings after end_units are cut
// off. 0 when the file would pass the format's 4 GiB limit.
int speaker_wav_render(const HostSpeakerEvent* events, int count, int64_t end_units, unsigned char* out,
                       size_t cap);

// A WAV file written while the run goes, to a temporary file that takes its
// name only when the run ends whole.
struct WavStream {
    FileWriter file;
    int open; // the file is being written
    WavRenderer wave;
    uint64_t written;    // samples in the file
    int too_long;        // the sound passed what a WAV file can hold
    size_t used;         // bytes waiting in buffer
    unsigned char buffer[1 << 16];
};

// Starts the file at path (a header without sizes yet). 1, or 0 with the reason.
int wav_stream_open(WavStream* s, const char* path, char* reason, size_t reason_cap);
void wav_stream_switch(WavStream* s, int64_t units, uint16_t divisor);
// Writes out what is final by the virtual time units.
void wav_stream_advance(WavStream* s, int64_t units);
// The run ended at end_units: the last samples, the header's sizes, and the
// file takes its name. 1, or 0 with the reason and the old file as it was.
int wav_stream_finish(WavStream* s, int64_t end_units, char* reason, size_t reason_cap);
// Drops the file; whatever stood at its name stays.
void wav_stream_abandon(WavStream* s);
// 1 while the file is being written.
int wav_stream_open_now(const WavStream* s);

// The log as text, one switching a line: "TICK on DIVISOR" or "TICK off",
// TICK in ticks with a fraction in 1/64 steps ("812.25"). Returns the
// length, or 0 when it does not fit in cap.
size_t speaker_log_text(const HostSpeakerEvent* events, int count, char* out, size_t cap);
