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

struct Tone {
    int on;
    double start;  // sample position of the switch-on
    double cycles; // cycles per sample
};

// The wave's area between sample positions a and b (a <= b), in samples.
double tone_area(const Tone& t, double a, double b)
{
    if (!t.on || b <= a)
        return 0.0;
    return (square_area((b - t.start) * t.cycles) - square_area((a - t.start) * t.cycles)) / t.cycles;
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

int speaker_wav_render(const HostSpeakerEvent* events, int count, int64_t end_units, unsigned char* out,
                       size_t cap)
{
    const size_t samples = speaker_wav_samples(end_units);
    const size_t bytes = speaker_wav_bytes(end_units);
    if (bytes > wav_limit || cap < bytes)
        return 0;
    std::memcpy(out, "RIFF", 4);
    put32(out + 4, static_cast<uint32_t>(bytes - 8));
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

    // Each sample is the mean of the wave over its 1/44100 s, so a switching
    // inside a sample shows as a partial step at its exact time and the edges
    // of the square wave alias far less than point samples would.
    Tone tone = {0, 0.0, 0.0};
    int next = 0;
    unsigned char* p = out + wav_header_bytes;
    for (size_t s = 0; s < samples; ++s) {
        const double a = static_cast<double>(s);
        const double b = a + 1.0;
        double at = a;
        double area = 0.0;
        while (next < count && events[next].units <= end_units && sample_position(events[next].units) < b) {
            const double t = sample_position(events[next].units);
            area += tone_area(tone, at, t);
            at = t > at ? t : at;
            const uint16_t d = events[next].divisor;
            tone.on = d != 0;
            tone.start = t;
            tone.cycles = d ? speaker_clock / d / wav_rate : 0.0;
            ++next;
        }
        area += tone_area(tone, at, b);
        const long v = std::lround(area * wav_amplitude);
        put16(p, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
        p += 2;
    }
    return 1;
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
