#include "platform/sdl/window_host.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host_control.h"
#include "platform/palette.h"
#include "platform/sdl/window_internal.h"

namespace {

constexpr int logical_width = 640;
constexpr int logical_height = 480; // the 350 rows shown at 4:3
constexpr int64_t units_per_second = 70 * units_per_tick;
constexpr int64_t max_lag_ns = 100000000; // a slow moment is forgotten after this
constexpr int audio_rate = 48000;
constexpr double speaker_clock = 1193182.0;
constexpr double volume = 0.12;  // of full scale: a speaker, not an alarm
constexpr int ramp_samples = 96; // 2 ms fade at each start and stop
constexpr int event_ring = 1024;

struct SpeakerEvent {
    int64_t units;
    uint16_t divisor;
};

struct Window {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_AudioDeviceID audio;
    int dirty;
    int presents;
    int64_t origin_units;
    int64_t origin_ns;
    int fullscreen;
    KeyMapState keys;
};

Window win = {};

// Sound: the game thread appends speaker events, the audio thread plays them
// at their virtual times, never ahead of the game's clock.
SpeakerEvent events[event_ring];
std::atomic<uint32_t> events_written{0};
std::atomic<uint32_t> events_read{0};
std::atomic<int64_t> game_units{0};   // the game's clock when last told
std::atomic<int64_t> game_told_ns{0}; // and the wall time it was told
int follow_wall = 1;                  // tests step the clock by hand
double audio_units = 0;
int audio_started = 0;
double phase = 0;
double envelope = 0;
double frequency = 0;
int tone_on = 0;

int64_t wall_ns()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void tell_game_clock(int64_t units)
{
    game_told_ns.store(wall_ns(), std::memory_order_relaxed);
    game_units.store(units, std::memory_order_release);
}

double poly_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

void audio_callback(void*, Uint8* stream, int bytes)
{
    window_audio_render(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

// 1 when the game's shown page changed since the last present.
int page_changed()
{
    const HostGameLink* link = host_game_link();
    return link && link->shown_page_changed ? link->shown_page_changed() : 0;
}

void present()
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win.texture, nullptr, &pixels, &pitch) == 0) {
        const HostGameLink* link = host_game_link();
        if (link && link->shown_page_pixels)
            link->shown_page_pixels(static_cast<uint32_t*>(pixels), pitch / 4, ega_palette_argb.colour);
        SDL_UnlockTexture(win.texture);
    }
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_RenderPresent(win.renderer);
    ++win.presents;
}

void toggle_fullscreen()
{
    win.fullscreen = !win.fullscreen;
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(win.fullscreen ? SDL_DISABLE : SDL_ENABLE); // the game has no use for a mouse
    win.dirty = 1;
}

void take_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            host_quit_now();
        if (e.type == SDL_WINDOWEVENT)
            win.dirty = 1;
        if (window_is_fullscreen_toggle(&e)) {
            toggle_fullscreen();
            continue;
        }
        int key = window_map_key(&e, &win.keys);
        if (key > 0)
            host_live_key(static_cast<uint16_t>(key));
    }
}

void pace(int64_t now_units)
{
    int64_t target = win.origin_ns + (now_units - win.origin_units) * 1000000000 / units_per_second;
    int64_t wall = wall_ns();
    if (target - wall > 1000000) {
        timespec ts{static_cast<time_t>((target - wall) / 1000000000),
                    static_cast<long>((target - wall) % 1000000000)};
        nanosleep(&ts, nullptr);
    } else if (wall - target > max_lag_ns) {
        win.origin_ns = wall - max_lag_ns;
        win.origin_units = now_units;
    }
}

int open_window(const HostOptions* o, char* error, unsigned cap)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::snprintf(error, cap, "cannot open a window: %s", SDL_GetError());
        return 0;
    }
    int scale = o->scale;
    if (scale <= 0) {
        scale = 2;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            while (scale > 1 && (logical_width * scale > usable.w || logical_height * scale > usable.h))
                --scale;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    win.fullscreen = o->fullscreen;
    if (o->fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.window = SDL_CreateWindow("golvantrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  logical_width * scale, logical_height * scale, flags);
    if (!win.window) {
        std::snprintf(error, cap, "cannot open a window: %s", SDL_GetError());
        SDL_Quit();
        return 0;
    }
    SDL_SetWindowMinimumSize(win.window, logical_width / 2, logical_height / 2);
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED);
    if (!win.renderer)
        win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (win.renderer)
        win.texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        shown_width, shown_height);
    if (!win.renderer || !win.texture) {
        std::snprintf(error, cap, "cannot draw in the window: %s", SDL_GetError());
        SDL_DestroyWindow(win.window);
        SDL_Quit();
        return 0;
    }
    SDL_RenderSetLogicalSize(win.renderer, logical_width, logical_height);
    if (win.fullscreen)
        SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();

    if (!o->mute && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = audio_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = audio_callback;
        events_written = 0;
        events_read = 0;
        audio_started = 0;
        follow_wall = 1;
        win.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (win.audio)
            SDL_PauseAudioDevice(win.audio, 0);
    }
    win.origin_ns = wall_ns();
    win.origin_units = host_now_units();
    win.dirty = 1;
    page_changed();
    present();
    return 1;
}

void service(int64_t now_units)
{
    if (!win.window)
        return;
    tell_game_clock(now_units);
    take_events();
    if (page_changed() || win.dirty) {
        win.dirty = 0;
        present();
    }
    pace(now_units);
}

void speaker(uint16_t divisor, int64_t now_units)
{
    if (win.audio)
        window_audio_event(divisor, now_units);
}

} // namespace

void window_audio_event(uint16_t divisor, int64_t now_units)
{
    if (now_units > game_units.load(std::memory_order_relaxed))
        tell_game_clock(now_units);
    uint32_t w = events_written.load(std::memory_order_relaxed);
    if (w - events_read.load(std::memory_order_acquire) >= event_ring)
        return;
    events[w % event_ring] = SpeakerEvent{now_units, divisor};
    events_written.store(w + 1, std::memory_order_release);
}

void window_audio_reset(int64_t start_units, int64_t game_now)
{
    follow_wall = 0;
    events_written = 0;
    events_read = 0;
    tell_game_clock(game_now);
    audio_units = static_cast<double>(start_units);
    audio_started = 1;
    phase = 0;
    envelope = 0;
    frequency = 0;
    tone_on = 0;
}

void window_audio_clock(int64_t game_now)
{
    tell_game_clock(game_now);
}

namespace {

void destroy_window()
{
    if (win.texture)
        SDL_DestroyTexture(win.texture);
    if (win.renderer)
        SDL_DestroyRenderer(win.renderer);
    if (win.window)
        SDL_DestroyWindow(win.window);
    win.texture = nullptr;
    win.renderer = nullptr;
    win.window = nullptr;
}

void text_mode()
{
    destroy_window();
}

void close_all()
{
    if (win.audio)
        SDL_CloseAudioDevice(win.audio);
    win.audio = 0;
    destroy_window();
    SDL_Quit();
}

const WindowBackend backend = {open_window, service, speaker, text_mode, close_all, 0};

uint16_t extended(SDL_Scancode sc)
{
    switch (sc) {
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_DOWN: return 0xD0;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_PAGEUP: return 0xC9;
    case SDL_SCANCODE_PAGEDOWN: return 0xD1;
    case SDL_SCANCODE_HOME: return 0xC7;
    case SDL_SCANCODE_END: return 0xCF;
    case SDL_SCANCODE_INSERT: return 0xD2;
    case SDL_SCANCODE_DELETE: return 0xD3;
    default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return static_cast<uint16_t>(0x80 + 0x3B + (sc - SDL_SCANCODE_F1));
    return 0;
}

// Keypad keys: the digit with Num Lock on, the cursor key with it off.
int keypad(SDL_Scancode sc, int num_lock)
{
    static const struct {
        SDL_Scancode sc;
        char digit;
        uint16_t cursor;
    } pad[] = {
        {SDL_SCANCODE_KP_0, '0', 0xD2}, {SDL_SCANCODE_KP_1, '1', 0xCF},      {SDL_SCANCODE_KP_2, '2', 0xD0},
        {SDL_SCANCODE_KP_3, '3', 0xD1}, {SDL_SCANCODE_KP_4, '4', 0xCB},      {SDL_SCANCODE_KP_5, '5', 0},
        {SDL_SCANCODE_KP_6, '6', 0xCD}, {SDL_SCANCODE_KP_7, '7', 0xC7},      {SDL_SCANCODE_KP_8, '8', 0xC8},
        {SDL_SCANCODE_KP_9, '9', 0xC9}, {SDL_SCANCODE_KP_PERIOD, '.', 0xD3},
    };
    for (const auto& k : pad)
        if (k.sc == sc)
            return num_lock ? k.digit : (k.cursor ? k.cursor : -1);
    return -2; // not a keypad digit
}

} // namespace

const WindowBackend* window_backend()
{
    return &backend;
}

int window_map_key(const SDL_Event* e, KeyMapState* s)
{
    if (e->type == SDL_TEXTINPUT) {
        const char* t = e->text.text;
        if (!t[0] || t[1])
            return -1;
        unsigned char c = static_cast<unsigned char>(t[0]);
        if (c < 0x20 || c >= 0x7F)
            return -1;
        if (s->swallow_text == static_cast<char>(c)) {
            s->swallow_text = 0;
            return -1;
        }
        return c;
    }
    if (e->type != SDL_KEYDOWN)
        return -1;
    s->swallow_text = 0;
    SDL_Scancode sc = e->key.keysym.scancode;
    Uint16 mod = e->key.keysym.mod;
    int pad = keypad(sc, (mod & KMOD_NUM) != 0);
    if (pad != -2) {
        if (pad > 0 && pad < 0x80)
            s->swallow_text = static_cast<char>(pad); // its text event follows
        return pad;
    }
    switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return (mod & KMOD_ALT) ? -1 : 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_TAB: return 9;
    default: break;
    }
    uint16_t x = extended(sc);
    return x ? x : -1; // printable keys arrive as text
}

int window_is_fullscreen_toggle(const SDL_Event* e)
{
    return e->type == SDL_KEYDOWN && !e->key.repeat &&
           (e->key.keysym.scancode == SDL_SCANCODE_RETURN ||
            e->key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
           (e->key.keysym.mod & KMOD_ALT);
}

int window_presents()
{
    return win.presents;
}

SDL_Renderer* window_renderer()
{
    return win.renderer;
}

SDL_Window* window_handle()
{
    return win.window;
}

void window_audio_render(int16_t* out, int samples)
{
    const double step = static_cast<double>(units_per_second) / audio_rate;
    const double lag = 2.0 * units_per_tick;
    // The game tells its clock about once a tick; between times it runs on
    // with the wall clock, though never past the next tick untold.
    const int64_t told = game_units.load(std::memory_order_acquire);
    const int64_t since = wall_ns() - game_told_ns.load(std::memory_order_relaxed);
    double ran = since > 0 && follow_wall ? static_cast<double>(since) * units_per_second / 1e9 : 0.0;
    const double game = static_cast<double>(told) + (ran < units_per_tick ? ran : units_per_tick);
    // Sound plays two ticks behind the game, so that every switching is
    // known before its time comes; after a stall or a drift of more than
    // 1.5 ticks it steps back to that distance. It never passes the game's
    // clock: while the game is held up, the speaker holds what it is doing.
    const double slack = 1.5 * units_per_tick;
    if (!audio_started || audio_units < game - lag - slack || audio_units > game - lag + slack)
        audio_units = game - lag;
    audio_started = 1;
    const double ramp = 1.0 / ramp_samples;
    for (int i = 0; i < samples; ++i) {
        double t = audio_units;
        uint32_t r = events_read.load(std::memory_order_relaxed);
        while (r != events_written.load(std::memory_order_acquire) &&
               static_cast<double>(events[r % event_ring].units) <= t) {
            uint16_t d = events[r % event_ring].divisor;
            tone_on = d != 0;
            if (d)
                frequency = speaker_clock / d;
            ++r;
            events_read.store(r, std::memory_order_release);
        }
        int audible = tone_on && frequency > 0 && frequency < 20000;
        if (audible && envelope < 1.0)
            envelope = envelope + ramp > 1.0 ? 1.0 : envelope + ramp;
        else if (!audible && envelope > 0.0)
            envelope = envelope - ramp < 0.0 ? 0.0 : envelope - ramp;
        double v = 0;
        if (envelope > 0 && frequency > 0) {
            double dt = frequency / audio_rate;
            v = phase < 0.5 ? 1.0 : -1.0;
            v += poly_blep(phase, dt);
            double half = phase + 0.5;
            v -= poly_blep(half - std::floor(half), dt);
            phase += dt;
            phase -= std::floor(phase);
        }
        out[i] = static_cast<int16_t>(std::lround(v * envelope * volume * 32767.0));
        if (audio_units + step <= game)
            audio_units += step;
    }
}
