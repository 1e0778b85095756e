#include "platform/sdl/window_host.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "core/keys.h"
#include "platform/host_control.h"
#include "platform/pad_map.h"
#include "platform/palette.h"
#include "platform/sdl/window_internal.h"

namespace {

constexpr int logical_width = 640;
constexpr int logical_height = 480; // the 350 rows shown at 4:3
constexpr int64_t units_per_second = 70 * units_per_tick;
constexpr int64_t max_lag_ns = 100000000; // a slow moment is forgotten after this
constexpr int audio_rate = 48000;
constexpr double speaker_clock = 1193182.0;
constexpr double full_volume = 0.12; // of full scale: a speaker, not an alarm
constexpr int ramp_samples = 96; // 2 ms fade at each start and stop
constexpr int event_ring = 1024;
constexpr int settle_ticks = 35;
constexpr int max_pads = 8;
constexpr int axis_down = 20000; // a trigger or the stick counts as pressed past this...
constexpr int axis_up = 12000;   // ...and as let go below this
constexpr unsigned title_bytes = 256;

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
    int settling; // ticks left in which every tick presents (see toggle_fullscreen)
    int presents;
    int64_t origin_units;
    int64_t origin_ns;
    int fullscreen;
    KeyMapState keys;
};

Window win = {};
double volume = full_volume;
char window_title[title_bytes];

// Gamepads: the buttons by the names the game's panel maps to keys. The left
// stick stands in for the d-pad.
enum PadButton {
    pad_a,
    pad_b,
    pad_x,
    pad_y,
    pad_lb,
    pad_rb,
    pad_lt,
    pad_rt,
    pad_back,
    pad_start,
    pad_up,
    pad_down,
    pad_left,
    pad_right,
    pad_buttons
};
const char* const pad_names[pad_buttons] = {"a",  "b",    "x",     "y",  "lb",   "rb",   "lt",
                                            "rt", "back", "start", "up", "down", "left", "right"};

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    uint8_t down[pad_buttons];
    PadEscGuard esc[pad_buttons];
};

Pad pads[max_pads];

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

// Where the picture goes in an output of w by h pixels: as large as fits at
// 4:3, centred, the rest black.
SDL_Rect picture_place(int w, int h)
{
    SDL_Rect r;
    if (static_cast<long>(w) * logical_height >= static_cast<long>(h) * logical_width) {
        r.h = h;
        r.w = static_cast<int>(static_cast<long>(h) * logical_width / logical_height);
    } else {
        r.w = w;
        r.h = static_cast<int>(static_cast<long>(w) * logical_height / logical_width);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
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
    // The place is worked out from the output as it is at this moment, so
    // that a switch to or from full screen never shows the picture where the
    // window was before.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(win.renderer, &w, &h);
    SDL_RenderSetViewport(win.renderer, nullptr);
    SDL_Rect place = picture_place(w, h);
    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, &place);
    SDL_RenderPresent(win.renderer);
    ++win.presents;
}

void toggle_fullscreen()
{
    win.fullscreen = !win.fullscreen;
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(win.fullscreen ? SDL_DISABLE : SDL_ENABLE); // the game has no use for a mouse
    // The window system takes its time over the new size, and does not always
    // say when it is done: for half a second every tick presents, placed for
    // the output as it is then.
    win.dirty = 1;
    win.settling = settle_ticks;
}

Pad* pad_with_id(SDL_JoystickID id)
{
    for (Pad& p : pads)
        if (p.controller && p.id == id)
            return &p;
    return nullptr;
}

// A controller plugged in (or there when the window opened).
void pad_added(int device_index)
{
    if (!SDL_IsGameController(device_index))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (pad_with_id(id))
        return;
    for (Pad& p : pads) {
        if (p.controller)
            continue;
        p = Pad{};
        p.controller = SDL_GameControllerOpen(device_index);
        if (!p.controller)
            return;
        p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.controller));
        for (PadEscGuard& g : p.esc)
            pad_esc_reset(&g);
        return;
    }
}

void pad_removed(SDL_JoystickID id)
{
    Pad* p = pad_with_id(id);
    if (!p)
        return;
    SDL_GameControllerClose(p->controller);
    *p = Pad{};
}

void close_pads()
{
    for (Pad& p : pads) {
        if (p.controller)
            SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
}

// A button went down or up: down, the keys the screen that waits maps it
// to; Esc only through its guard.
void pad_button(Pad* p, int button, int down, int64_t now_units)
{
    if (button < 0 || button >= pad_buttons || p->down[button] == down)
        return;
    p->down[button] = static_cast<uint8_t>(down);
    if (!down) {
        pad_esc_release(&p->esc[button]);
        return;
    }
    static char panel[16384];
    const HostGameLink* link = host_game_link();
    if (!link || !link->panel_json || !link->panel_json(panel, sizeof panel))
        return;
    uint16_t keys[pad_tokens_max_keys];
    const int n = pad_button_keys(panel, pad_names[button], keys, pad_tokens_max_keys);
    if (n == 1 && keys[0] == key_esc) {
        if (pad_esc_press(&p->esc[button], now_units))
            host_live_key(key_esc);
        return;
    }
    for (int i = 0; i < n; ++i)
        host_live_key(keys[i]);
}

int pad_button_of(Uint8 b)
{
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return pad_a;
    case SDL_CONTROLLER_BUTTON_B: return pad_b;
    case SDL_CONTROLLER_BUTTON_X: return pad_x;
    case SDL_CONTROLLER_BUTTON_Y: return pad_y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad_lb;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad_rb;
    case SDL_CONTROLLER_BUTTON_BACK: return pad_back;
    case SDL_CONTROLLER_BUTTON_START: return pad_start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad_right;
    default: return -1;
    }
}

// A trigger, or one way of the stick, as a button: pressed past axis_down,
// let go below axis_up.
void pad_axis_button(Pad* p, int button, int value, int64_t now_units)
{
    if (value > axis_down)
        pad_button(p, button, 1, now_units);
    else if (value < axis_up)
        pad_button(p, button, 0, now_units);
}

void pad_axis(Pad* p, Uint8 axis, int value, int64_t now_units)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad_axis_button(p, pad_lt, value, now_units); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad_axis_button(p, pad_rt, value, now_units); break;
    case SDL_CONTROLLER_AXIS_LEFTX:
        pad_axis_button(p, pad_right, value, now_units);
        pad_axis_button(p, pad_left, -value, now_units);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        pad_axis_button(p, pad_down, value, now_units);
        pad_axis_button(p, pad_up, -value, now_units);
        break;
    default: break;
    }
}

// Esc held long enough on any pad.
void pad_holds(int64_t now_units)
{
    for (Pad& p : pads)
        for (int b = 0; p.controller && b < pad_buttons; ++b)
            if (p.down[b] && pad_esc_held(&p.esc[b], now_units))
                host_live_key(key_esc);
}

void take_events(int64_t now_units)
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
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            pad_added(e.cdevice.which);
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            pad_removed(e.cdevice.which);
            continue;
        }
        if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
            if (Pad* p = pad_with_id(e.cbutton.which))
                pad_button(p, pad_button_of(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, now_units);
            continue;
        }
        if (e.type == SDL_CONTROLLERAXISMOTION) {
            if (Pad* p = pad_with_id(e.caxis.which))
                pad_axis(p, e.caxis.axis, e.caxis.value, now_units);
            continue;
        }
        int key = window_map_key(&e, &win.keys);
        if (key > 0)
            host_live_key(static_cast<uint16_t>(key));
    }
    pad_holds(now_units);
}

// The title follows the game: the hole, its par, whose turn it is.
void update_title()
{
    const HostGameLink* link = host_game_link();
    char title[title_bytes];
    if (!link || !link->window_title || !link->window_title(title, sizeof title))
        std::snprintf(title, sizeof title, "golvantrix");
    if (std::strcmp(title, window_title) != 0) {
        std::memcpy(window_title, title, sizeof title);
        SDL_SetWindowTitle(win.window, window_title);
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

// The libraries behind SDL print their own complaints (the sound library's
// on a machine without a card, a display library's on a desktop without
// one); the player gets one line of ours instead, so stderr is sent away
// while they start.
int quiet_stderr()
{
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    return saved;
}

void restore_stderr(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// 1 when the environment names this video driver (SDL_VIDEODRIVER may hold
// a list).
int driver_asked_for(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !driver)
        return 0;
    size_t n = std::strlen(driver);
    for (const char* p = asked; *p;) {
        const char* end = std::strchr(p, ',');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && strncasecmp(p, driver, n) == 0)
            return 1;
        p += len + (end ? 1 : 0);
    }
    return 0;
}

// SDL falls back on drivers that show nothing when no display answers; a
// window there would wait for keys nobody can see to type.
int driver_shows_nothing(const char* driver)
{
    return driver && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
}

void say_no_display(char* error, unsigned cap, const char* detail)
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    char where[256];
    if ((!x || !*x) && (!wayland || !*wayland))
        std::snprintf(where, sizeof where, "neither DISPLAY nor WAYLAND_DISPLAY is set");
    else
        std::snprintf(where, sizeof where, "DISPLAY '%.80s', WAYLAND_DISPLAY '%.80s'", x ? x : "",
                      wayland ? wayland : "");
    std::snprintf(error, cap, "no window could be opened: no display answers (%s)%s%s", where,
                  detail && *detail ? ": " : "", detail ? detail : "");
}

int open_window(const HostOptions* o, char* error, unsigned cap)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    int saved = quiet_stderr();
    int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    restore_stderr(saved);
    if (!started) {
        say_no_display(error, cap, SDL_GetError());
        return 0;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver_shows_nothing(driver) && !driver_asked_for(driver)) {
        say_no_display(error, cap, "");
        SDL_Quit();
        return 0;
    }
    // The window fits the screen: the scale asked for, or the largest that
    // fits (at least 1).
    int scale = o->scale > 0 ? o->scale : 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        int fits = scale;
        while (fits > 1 && (logical_width * fits > usable.w || logical_height * fits > usable.h))
            --fits;
        if (fits < scale && o->scale > 0)
            std::fprintf(stderr,
                         "golvantrix: --scale %d would make a window larger than the screen (%d by %d); "
                         "scale %d is used\n",
                         scale, usable.w, usable.h, fits);
        scale = fits;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    win.fullscreen = o->fullscreen;
    if (o->fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.window = SDL_CreateWindow("golvantrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  logical_width * scale, logical_height * scale, flags);
    if (!win.window) {
        std::snprintf(error, cap, "no window could be opened: %s", SDL_GetError());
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
    if (win.fullscreen)
        SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    std::snprintf(window_title, sizeof window_title, "golvantrix");
    // Gamepads are a help, not a need: the game plays on without them.
    saved = quiet_stderr();
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    restore_stderr(saved);
    volume = full_volume * (o->volume < 0 ? 0 : o->volume > 100 ? 100 : o->volume) / 100.0;

    if (!o->mute) {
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
        saved = quiet_stderr();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            win.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        restore_stderr(saved);
        if (win.audio)
            SDL_PauseAudioDevice(win.audio, 0);
        else
            std::fprintf(stderr, "golvantrix: no sound card answers; the game runs without sound\n");
    }
    win.origin_ns = wall_ns();
    win.origin_units = host_now_units();
    win.dirty = 1;
    win.settling = win.fullscreen ? settle_ticks : 0; // full screen comes as a switch does
    page_changed();
    present();
    return 1;
}

void service(int64_t now_units)
{
    if (!win.window)
        return;
    tell_game_clock(now_units);
    take_events(now_units);
    update_title();
    if (page_changed() || win.dirty || win.settling > 0) {
        win.dirty = 0;
        win.settling -= win.settling > 0;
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

// Keys that do not end the wait for the last picture: modifiers alone, so
// that Alt+Enter still switches to full screen.
int modifier_only(SDL_Scancode sc)
{
    return sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT || sc == SDL_SCANCODE_LCTRL ||
           sc == SDL_SCANCODE_RCTRL || sc == SDL_SCANCODE_LSHIFT || sc == SDL_SCANCODE_RSHIFT ||
           sc == SDL_SCANCODE_LGUI || sc == SDL_SCANCODE_RGUI;
}

void hold(int ms)
{
    if (!win.window)
        return;
    page_changed();
    present();
    const int64_t until = wall_ns() + static_cast<int64_t>(ms) * 1000000;
    for (;;) {
        const int64_t left = until - wall_ns();
        if (left <= 0)
            return;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>((left + 999999) / 1000000)))
            continue;
        // Closing the window only ends the wait: the run still ends as the
        // game ended, with its files written.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            return;
        if (window_is_fullscreen_toggle(&e)) {
            toggle_fullscreen();
            present();
        } else if (e.type == SDL_WINDOWEVENT) {
            present();
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && !modifier_only(e.key.keysym.scancode)) {
            return;
        }
    }
}

void text_mode()
{
    destroy_window();
}

void close_all()
{
    close_pads();
    if (win.audio)
        SDL_CloseAudioDevice(win.audio);
    win.audio = 0;
    destroy_window();
    SDL_Quit();
}

const WindowBackend backend = {open_window, service, speaker, text_mode, close_all, 0, hold};

uint16_t extended(SDL_Scancode sc)
{
    switch (sc) {
    case SDL_SCANCODE_UP: return key_up;
    case SDL_SCANCODE_DOWN: return key_down;
    case SDL_SCANCODE_LEFT: return key_left;
    case SDL_SCANCODE_RIGHT: return key_right;
    case SDL_SCANCODE_PAGEUP: return key_pgup;
    case SDL_SCANCODE_PAGEDOWN: return key_pgdn;
    case SDL_SCANCODE_HOME: return key_home;
    case SDL_SCANCODE_END: return key_end;
    case SDL_SCANCODE_INSERT: return key_insert;
    case SDL_SCANCODE_DELETE: return key_delete;
    default: break;
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return static_cast<uint16_t>(key_f1 + (sc - SDL_SCANCODE_F1));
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
        {SDL_SCANCODE_KP_0, '0', key_insert},      {SDL_SCANCODE_KP_1, '1', key_end},
        {SDL_SCANCODE_KP_2, '2', key_down},        {SDL_SCANCODE_KP_3, '3', key_pgdn},
        {SDL_SCANCODE_KP_4, '4', key_left},        {SDL_SCANCODE_KP_5, '5', 0},
        {SDL_SCANCODE_KP_6, '6', key_right},       {SDL_SCANCODE_KP_7, '7', key_home},
        {SDL_SCANCODE_KP_8, '8', key_up},          {SDL_SCANCODE_KP_9, '9', key_pgup},
        {SDL_SCANCODE_KP_PERIOD, '.', key_delete},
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
    case SDL_SCANCODE_KP_ENTER: return (mod & KMOD_ALT) ? -1 : key_enter;
    case SDL_SCANCODE_BACKSPACE: return key_backspace;
    case SDL_SCANCODE_ESCAPE: return key_esc;
    case SDL_SCANCODE_TAB: return key_tab;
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
