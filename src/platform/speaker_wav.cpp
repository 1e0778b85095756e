#include "platform/speaker_wav.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double speaker_clock = 1193182.0;
// A virtual time unit (1/64 of a 1/70 s tick) is 315/32 samples at 44.1 kHz.
constexpr int64_t samples_num = 315;
constexpr int64_t samples_den = 32;
constexpr size_t wav_limit = 0xFFFFFFFFu;

double sample_position(int64_t units)
{
    return static_cast<double>(units) * samples_num / samples_den;
}

// Area under one period of the square wave (high first, then low, height 1)
// from its start to x cycles, in cycles: whole periods cancel out.
double square_area(double x)
{
    double f = x - std::floor(x);
    return f < 0.5 ? f : 1.0 - f;
}

void put16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void put32(unsigned char* p, uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// The wave's area between sample positions a and b (a <= b), in samples, of
// a tone that switched on at start.
double tone_area(int on, double start, double cycles, double a, double b)
{
    if (!on || b <= a)
        return 0.0;
    return (square_area((b - start) * cycles) - square_area((a - start) * cycles)) / cycles;
}

// The most samples a WAV file holds: its sizes are 32-bit.
constexpr uint64_t wav_samples_max = (wav_limit - wav_header_bytes) / 2;

void put_header(unsigned char* out, uint64_t samples)
{
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, static_cast<uint32_t>(wav_header_bytes - 8 + 2 * samples));
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1); // PCM
    put16(out + 22, 1); // mono
    put32(out + 24, wav_rate);
    put32(out + 28, wav_rate * 2);
    put16(out + 32, 2);
    put16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, static_cast<uint32_t>(2 * samples));
}

void put_sample(unsigned char** p, int16_t v)
{
    put16(*p, static_cast<uint32_t>(static_cast<uint16_t>(v)));
    *p += 2;
}

} // namespace

size_t speaker_wav_samples(int64_t end_units)
{
    if (end_units <= 0)
        return 0;
    return static_cast<size_t>((end_units * samples_num + samples_den - 1) / samples_den);
}

size_t speaker_wav_bytes(int64_t end_units)
{
    return wav_header_bytes + 2 * speaker_wav_samples(end_units);
}

// Each sample is the mean of the wave over its 1/44100 s, so a switching
// inside a sample shows as a partial step at its exact time and the edges of
// the square wave alias far less than point samples would.

void wav_renderer_start(WavRenderer* r, void (*emit)(void*, int16_t), void* sink)
{
    *r = WavRenderer{};
    r->emit = emit;
    r->sink = sink;
}

namespace {

void finish_sample(WavRenderer* r)
{
    const double a = static_cast<double>(r->sample);
    r->area += tone_area(r->on, r->start, r->cycles, r->at, a + 1.0);
    const long v = std::lround(r->area * wav_amplitude);
    r->emit(r->sink, static_cast<int16_t>(v));
    ++r->sample;
    r->at = a + 1.0;
    r->area = 0.0;
}

} // namespace

void wav_renderer_advance(WavRenderer* r, int64_t units)
{
    const double t = sample_position(units);
    while (static_cast<double>(r->sample) + 1.0 <= t)
        finish_sample(r);
}

void wav_renderer_switch(WavRenderer* r, int64_t units, uint16_t divisor)
{
    wav_renderer_advance(r, units);
    const double t = sample_position(units);
    r->area += tone_area(r->on, r->start, r->cycles, r->at, t);
    r->at = t > r->at ? t : r->at;
    r->on = divisor != 0;
    r->start = t;
    r->cycles = divisor ? speaker_clock / divisor / wav_rate : 0.0;
}

void wav_renderer_end(WavRenderer* r, int64_t end_units)
{
    const uint64_t samples = speaker_wav_samples(end_units);
    while (r->sample < samples)
        finish_sample(r);
}

int speaker_wav_render(const HostSpeakerEvent* events, int count, int64_t end_units, unsigned char* out,
                       size_t cap)
{
    const size_t samples = speaker_wav_samples(end_units);
    const size_t bytes = speaker_wav_bytes(end_units);
    if (bytes > wav_limit || cap < bytes)
        return 0;
    put_header(out, samples);
    unsigned char* p = out + wav_header_bytes;
    WavRenderer r;
    wav_renderer_start(&r, [](void* sink, int16_t v) { put_sample(static_cast<unsigned char**>(sink), v); }, &p);
    for (int i = 0; i < count && events[i].units <= end_units; ++i)
        wav_renderer_switch(&r, events[i].units, events[i].divisor);
    wav_renderer_end(&r, end_units);
    return 1;
}

// ---- the file written as the run goes ----

namespace {

void stream_flush(WavStream* s)
{
    if (s->used)
        file_writer_put(&s->file, s->buffer, s->used);
    s->used = 0;
}

void stream_emit(void* sink, int16_t v)
{
    WavStream* s = static_cast<WavStream*>(sink);
    if (s->written >= wav_samples_max) {
        s->too_long = 1;
        return;
    }
    unsigned char* p = s->buffer + s->used;
    put_sample(&p, v);
    s->used += 2;
    ++s->written;
    if (s->used == sizeof s->buffer)
        stream_flush(s);
}

} // namespace

int wav_stream_open(WavStream* s, const char* path, char* reason, size_t reason_cap)
{
    s->written = 0;
    s->too_long = 0;
    s->used = 0;
    wav_renderer_start(&s->wave, stream_emit, s);
    s->open = 0;
    if (!file_writer_open(&s->file, path, reason, reason_cap))
        return 0;
    s->open = 1;
    // The sizes are set when the run ends; till then the header says none.
    put_header(s->buffer, 0);
    s->used = wav_header_bytes;
    return 1;
}

int wav_stream_open_now(const WavStream* s)
{
    return s->open;
}

void wav_stream_switch(WavStream* s, int64_t units, uint16_t divisor)
{
    if (wav_stream_open_now(s))
        wav_renderer_switch(&s->wave, units, divisor);
}

void wav_stream_advance(WavStream* s, int64_t units)
{
    if (wav_stream_open_now(s))
        wav_renderer_advance(&s->wave, units);
}

int wav_stream_finish(WavStream* s, int64_t end_units, char* reason, size_t reason_cap)
{
    if (!wav_stream_open_now(s)) {
        std::snprintf(reason, reason_cap, "it was never opened");
        return 0;
    }
    wav_renderer_end(&s->wave, end_units);
    stream_flush(s);
    if (s->too_long) {
        std::snprintf(reason, reason_cap, "the sound is longer than a WAV file can hold");
        wav_stream_abandon(s);
        return 0;
    }
    unsigned char header[wav_header_bytes];
    put_header(header, s->written);
    file_writer_put_at(&s->file, 0, header, sizeof header);
    s->open = 0;
    return file_writer_commit(&s->file, reason, reason_cap);
}

void wav_stream_abandon(WavStream* s)
{
    s->used = 0;
    if (s->open)
        file_writer_abandon(&s->file);
    s->open = 0;
}

size_t speaker_log_text(const HostSpeakerEvent* events, int count, char* out, size_t cap)
{
    size_t len = 0;
    auto add = [&](const char* text) {
        size_t n = std::strlen(text);
        if (len + n + 1 > cap)
            return 0;
        std::memcpy(out + len, text, n + 1);
        len += n;
        return 1;
    };
    if (!add("# speaker: TICK on DIVISOR (a square wave of 1193182 / DIVISOR Hz) or TICK off\n"))
        return 0;
    for (int i = 0; i < count; ++i) {
        char tick[32];
        char line[64];
        keyscript_time_text(events[i].units, tick, sizeof tick);
        if (events[i].divisor)
            std::snprintf(line, sizeof line, "%s on %u\n", tick, static_cast<unsigned>(events[i].divisor));
        else
            std::snprintf(line, sizeof line, "%s off\n", tick);
        if (!add(line))
            return 0;
    }
    return len;
}
