// The windowed host under SDL's dummy video and audio drivers: the window,
// what it presents, and how keyboard events become the game's key codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "display/shown_page.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/host_control.h"
#include "platform/palette.h"
#include "platform/sdl/window_host.h"
#include "platform/sdl/window_internal.h"
#include "platform/test_host.h"
#include "support/support.h"

namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        video_init();
        HostOptions options{};
        options.scale = 1;
        char error[256] = "";
        ASSERT_TRUE(host_start(host_mode_window, &options, nullptr, window_backend(), error, sizeof error))
            << error;
    }
    void TearDown() override
    {
        window_backend()->close();
        test_host_reset();
    }
};

uint32_t output_pixel(int x, int y)
{
    uint32_t px = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(window_renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0)
        << SDL_GetError();
    return px;
}

TEST_F(Window, ShowsTheShownPageAndPresentsOnlyChanges)
{
    ASSERT_NE(window_handle(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window_handle()), "golvantrix");
    EXPECT_TRUE(SDL_GetWindowFlags(window_handle()) & SDL_WINDOW_RESIZABLE);

    // Page 1 red with a yellow left half; page 0 stays black.
    set_fill_colour(4);
    fill_block(page1_offset, page_bytes, 0, 1);
    set_fill_colour(14);
    fill_block(page1_offset, 40, 80, 350);
    end_fill_colour();
    host_wait_retrace(); // takes the window's first events (shown, exposed)
    host_wait_retrace();
    int before = window_presents();
    host_wait_retrace();
    EXPECT_EQ(window_presents(), before); // page 0 is shown and did not change
    flip_pages();
    host_wait_retrace();
    EXPECT_EQ(window_presents(), before + 1);
    host_wait_retrace();
    EXPECT_EQ(window_presents(), before + 1);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_renderer(), &w, &h);
    EXPECT_EQ(w * 3, h * 4); // the page is shown at 4:3
    EXPECT_EQ(output_pixel(w / 4, h / 2), ega_palette_argb.colour[14]);
    EXPECT_EQ(output_pixel(3 * w / 4, h / 2), ega_palette_argb.colour[4]);
    EXPECT_EQ(output_pixel(w / 2 - 1, 0), ega_palette_argb.colour[14]); // sharp edge
    EXPECT_EQ(output_pixel(w / 2, h - 1), ega_palette_argb.colour[4]);
}

SDL_Event key_down(SDL_Scancode sc, Uint16 mod = 0);

// Where the picture is: the first and last output rows and columns that are
// not black along the middle lines (the page is never black at its edges
// here).
SDL_Rect picture_seen()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_renderer(), &w, &h);
    const uint32_t black = ega_palette_argb.colour[0];
    SDL_Rect r{-1, -1, 0, 0};
    int right = -1, bottom = -1;
    for (int x = 0; x < w; ++x)
        if (output_pixel(x, h / 2) != black) {
            r.x = r.x < 0 ? x : r.x;
            right = x;
        }
    for (int y = 0; y < h; ++y)
        if (output_pixel(w / 2, y) != black) {
            r.y = r.y < 0 ? y : r.y;
            bottom = y;
        }
    r.w = right - r.x + 1;
    r.h = bottom - r.y + 1;
    return r;
}

TEST_F(Window, ThePictureIsPlacedForTheOutputRightAfterEverySwitch)
{
    // The shown page red with a yellow top row and a green bottom row.
    set_fill_colour(4);
    fill_block(0, page_bytes, 0, 1);
    set_fill_colour(14);
    fill_block(0, 80, 80, 1);
    set_fill_colour(2);
    fill_block(80 * 349, 80, 80, 1);
    end_fill_colour();
    auto settle = [] {
        host_wait_retrace();
        host_wait_retrace();
    };
    auto expect_at = [](int x, int y, int w, int h, const char* what) {
        SDL_Rect r = picture_seen();
        EXPECT_EQ(r.x, x) << what;
        EXPECT_EQ(r.y, y) << what;
        EXPECT_EQ(r.w, w) << what;
        EXPECT_EQ(r.h, h) << what;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(window_renderer(), &ow, &oh);
        EXPECT_EQ(output_pixel(ow / 2, y), ega_palette_argb.colour[14]) << what << ": the top row shows";
        EXPECT_EQ(output_pixel(ow / 2, y + h - 1), ega_palette_argb.colour[2]) << what << ": the bottom row";
    };
    settle();
    expect_at(0, 0, 640, 480, "the window as opened");
    SDL_SetWindowSize(window_handle(), 800, 480);
    settle();
    expect_at(80, 0, 640, 480, "a wide window");
    SDL_SetWindowSize(window_handle(), 640, 600);
    settle();
    expect_at(0, 60, 640, 480, "a tall window");

    // Alt+Enter: full screen on the whole display, then back, each placed at
    // the first present after the switch.
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    SDL_Event alt_enter = key_down(SDL_SCANCODE_RETURN, KMOD_LALT);
    SDL_PushEvent(&alt_enter);
    settle();
    int fw = mode.w * 3 >= mode.h * 4 ? mode.h * 4 / 3 : mode.w;
    int fh = fw * 3 / 4;
    expect_at((mode.w - fw) / 2, (mode.h - fh) / 2, fw, fh, "full screen");
    SDL_PushEvent(&alt_enter);
    settle();
    // Whatever size the window comes back at (the test's video driver keeps
    // the full screen's), the picture is placed for it at once.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(window_renderer(), &ow, &oh);
    EXPECT_FALSE(SDL_GetWindowFlags(window_handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int bw = ow * 3 >= oh * 4 ? oh * 4 / 3 : ow;
    int bh = bw * 3 / 4;
    expect_at((ow - bw) / 2, (oh - bh) / 2, bw, bh, "back in the window");
    SDL_SetWindowSize(window_handle(), 640, 600);
    settle();
    expect_at(0, 60, 640, 480, "the window made small again");
}

SDL_Event key_down(SDL_Scancode sc, Uint16 mod)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* t)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    return e;
}

TEST(WindowKeys, EventsBecomeTheGameKeyCodes)
{
    const struct {
        SDL_Scancode sc;
        Uint16 mod;
        int key;
    } keys[] = {
        {SDL_SCANCODE_UP, 0, 0xC8},
        {SDL_SCANCODE_DOWN, 0, 0xD0},
        {SDL_SCANCODE_LEFT, 0, 0xCB},
        {SDL_SCANCODE_RIGHT, 0, 0xCD},
        {SDL_SCANCODE_PAGEUP, 0, 0xC9},
        {SDL_SCANCODE_PAGEDOWN, 0, 0xD1},
        {SDL_SCANCODE_HOME, 0, 0xC7},
        {SDL_SCANCODE_END, 0, 0xCF},
        {SDL_SCANCODE_RETURN, 0, 13},
        {SDL_SCANCODE_KP_ENTER, 0, 13},
        {SDL_SCANCODE_BACKSPACE, 0, 8},
        {SDL_SCANCODE_ESCAPE, 0, 27},
        {SDL_SCANCODE_TAB, 0, 9},
        {SDL_SCANCODE_UP, KMOD_NUM, 0xC8},
        // Keypad: cursor keys with Num Lock off, digits with it on.
        {SDL_SCANCODE_KP_8, 0, 0xC8},
        {SDL_SCANCODE_KP_2, 0, 0xD0},
        {SDL_SCANCODE_KP_4, 0, 0xCB},
        {SDL_SCANCODE_KP_6, 0, 0xCD},
        {SDL_SCANCODE_KP_9, 0, 0xC9},
        {SDL_SCANCODE_KP_3, 0, 0xD1},
        {SDL_SCANCODE_KP_7, 0, 0xC7},
        {SDL_SCANCODE_KP_1, 0, 0xCF},
        {SDL_SCANCODE_KP_5, 0, -1},
        {SDL_SCANCODE_KP_8, KMOD_NUM, '8'},
        {SDL_SCANCODE_KP_0, KMOD_NUM, '0'},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, '.'},
        // Printable keys come as text, not from the key itself.
        {SDL_SCANCODE_A, KMOD_SHIFT, -1},
        {SDL_SCANCODE_SPACE, 0, -1},
        {SDL_SCANCODE_LSHIFT, 0, -1},
    };
    for (const auto& k : keys) {
        KeyMapState state{};
        SDL_Event e = key_down(k.sc, k.mod);
        EXPECT_EQ(window_map_key(&e, &state), k.key) << SDL_GetScancodeName(k.sc) << " mod " << k.mod;
    }
    KeyMapState state{};
    for (const char* t : {"A", "!", "?", "~", " ", "a", "#"}) {
        SDL_Event e = text(t);
        EXPECT_EQ(window_map_key(&e, &state), static_cast<unsigned char>(t[0])) << t;
    }
    SDL_Event accented = text("\xC3\xA9");
    EXPECT_EQ(window_map_key(&accented, &state), -1);

    // A keypad digit's own text event is not a second key; later text is.
    SDL_Event pad = key_down(SDL_SCANCODE_KP_7, KMOD_NUM);
    SDL_Event seven = text("7");
    EXPECT_EQ(window_map_key(&pad, &state), '7');
    EXPECT_EQ(window_map_key(&seven, &state), -1);
    SDL_Event plain7 = key_down(SDL_SCANCODE_7);
    EXPECT_EQ(window_map_key(&plain7, &state), -1);
    EXPECT_EQ(window_map_key(&seven, &state), '7');

    SDL_Event alt_enter = key_down(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(window_is_fullscreen_toggle(&alt_enter));
    EXPECT_EQ(window_map_key(&alt_enter, &state), -1);
    SDL_Event enter = key_down(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(window_is_fullscreen_toggle(&enter));
}

TEST_F(Window, TypedKeysReachTheGameAtTheNextPoll)
{
    SDL_Event events[] = {key_down(SDL_SCANCODE_PAGEDOWN),
                          key_down(SDL_SCANCODE_A, KMOD_SHIFT),
                          text("A"),
                          key_down(SDL_SCANCODE_KP_4, KMOD_NUM),
                          text("4"),
                          key_down(SDL_SCANCODE_ESCAPE)};
    for (SDL_Event& e : events)
        SDL_PushEvent(&e);
    host_wait_retrace();
    uint16_t got[4];
    for (uint16_t& k : got) {
        ASSERT_TRUE(host_key_waiting());
        k = host_read_key();
    }
    EXPECT_EQ(got[0], 0xD1);
    EXPECT_EQ(got[1], 'A');
    EXPECT_EQ(got[2], '4');
    EXPECT_EQ(got[3], 27);
}

// When the game leaves graphics at its end, the window keeps the last
// picture for a second and a half, or until a key or a close; a close then
// only ends the wait (the run goes on to write its files).
TEST_F(Window, TheLastPictureStaysUntilAKeyOrACloseOrASecondAndAHalf)
{
    auto window_event = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window_handle());
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        double least, most; // seconds
    } cases[] = {
        {"nothing", {}, 1.45, 3.0},
        {"a key", {key_down(SDL_SCANCODE_SPACE)}, 0.0, 0.5},
        {"a shift, then a key", {key_down(SDL_SCANCODE_LSHIFT), key_down(SDL_SCANCODE_A)}, 0.0, 0.5},
        {"the window exposed, then closed", {window_event(SDL_WINDOWEVENT_EXPOSED),
                                             window_event(SDL_WINDOWEVENT_CLOSE)}, 0.0, 0.5},
        {"a quit", {quit}, 0.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!window_handle()) {
            HostOptions options{};
            options.scale = 1;
            char error[256] = "";
            ASSERT_TRUE(host_start(host_mode_window, &options, nullptr, window_backend(), error, sizeof error))
                << error;
        }
        set_fill_colour(9);
        fill_block(0, page_bytes, 0, 1);
        end_fill_colour();
        host_wait_retrace();
        host_wait_retrace();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : c.events)
            SDL_PushEvent(&e);
        int presents = window_presents();
        auto start = std::chrono::steady_clock::now();
        host_text_mode();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(took, c.least);
        EXPECT_LE(took, c.most);
        EXPECT_GT(window_presents(), presents); // the last picture was put up
        EXPECT_EQ(window_handle(), nullptr);   // and then the window went
    }
}

// The windowed program as a user meets it on a machine without a display,
// without a sound card, or with a screen smaller than the scale asked for.
TEST(WindowProgram, SaysPlainlyWhatItCannotDo)
{
    std::string dir = test_out_dir() + "/window_program";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    {
        std::ofstream keys(dir + "/end.keys");
        keys << "1 2 Esc\n";
    }
    auto run = [&](const std::string& env, const std::string& args, std::string* err) {
        std::string cmd = "cd '" + dir +
                          "' && env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR " + env +
                          " timeout 60 '" PLATFORM_DRIVER "' --keys end.keys " + args + " >stdout 2>stderr";
        int status = std::system(cmd.c_str());
        std::ifstream in(dir + "/stderr");
        err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string err;
    // No display: SDL would fall back on a driver that shows nothing and the
    // program would wait for ever. The X display is one no server can have
    // (not a number), and without a runtime folder no Wayland display is
    // found. (Leaks are not looked for here: the display libraries SDL tries
    // keep memory of their own.)
    EXPECT_EQ(run("DISPLAY=:no-such-display ASAN_OPTIONS=detect_leaks=0", "", &err), 1);
    EXPECT_EQ(err,
              "golvantrix: no window could be opened: no display answers (DISPLAY ':no-such-display', "
              "WAYLAND_DISPLAY '')\ngolvantrix: without a window the game runs with --headless --keys FILE\n");
    // No sound: one line of ours, none of the sound library's.
    EXPECT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nowhere", "", &err), 0);
    EXPECT_EQ(err, "golvantrix: no sound card answers; the game runs without sound\n");
    EXPECT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa", "", &err), 0);
    EXPECT_TRUE(err.empty() || err == "golvantrix: no sound card answers; the game runs without sound\n")
        << err;
    // A scale larger than the screen (the test driver's is 1024 by 768).
    EXPECT_EQ(run("SDL_VIDEODRIVER=dummy", "--mute --scale 3", &err), 0);
    EXPECT_EQ(err,
              "golvantrix: --scale 3 would make a window larger than the screen (1024 by 768); scale 1 is "
              "used\n");
}

TEST(WindowSound, SquareWaveStartsAndStopsAtItsTicksWithoutClicks)
{
    const int rate = 48000;
    const double samples_per_tick = rate / 70.0;
    static int16_t out[rate];
    // The game's clock moves a tick at a time; sound plays two ticks behind.
    auto play_ticks = [&](int from, int to, int16_t* into) {
        int done = 0;
        for (int t = from + 1; t <= to; ++t) {
            window_audio_clock(t * 64);
            int upto = static_cast<int>((t - from) * samples_per_tick);
            window_audio_render(into + done, upto - done);
            done = upto;
        }
        return done;
    };
    window_audio_reset(-2 * 64, 0);
    window_audio_event(2712, 2 * 64); // 1193182 / 2712 = 440 Hz, queued ahead
    window_audio_event(0, 8 * 64);
    window_audio_clock(0);
    const int n = play_ticks(0, 12, out);
    const int on = static_cast<int>(4 * samples_per_tick);
    const int off = static_cast<int>(10 * samples_per_tick);
    int first = -1, last = -1, peak = 0, crossings = 0;
    for (int i = 0; i < n; ++i) {
        if (out[i] != 0 && first < 0)
            first = i;
        if (out[i] != 0)
            last = i;
        peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        if (i > 0 && (out[i - 1] < 0) != (out[i] < 0) && i > on + 100 && i < off)
            ++crossings;
    }
    EXPECT_NEAR(first, on, 2);
    EXPECT_NEAR(last, off + 96, 3);                         // a 2 ms fade after the stop
    EXPECT_LT(std::abs(static_cast<int>(out[first])), 200); // a fade in, not a click
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 6000); // a comfortable level
    double seconds = (off - on - 100) / static_cast<double>(rate);
    EXPECT_NEAR(crossings / 2.0 / seconds, 440.0, 15.0);

    // While the game is held up the speaker holds too: a stop queued for a
    // later time is not played early.
    window_audio_reset(-2 * 64, 0);
    window_audio_event(4541, 0);
    window_audio_event(0, 3 * 64);
    window_audio_clock(0);
    play_ticks(0, 2, out);
    window_audio_render(out, static_cast<int>(3 * samples_per_tick)); // no news from the game
    EXPECT_NE(out[static_cast<int>(2.9 * samples_per_tick)], 0);
    play_ticks(2, 4, out);
    EXPECT_NE(out[static_cast<int>(0.8 * samples_per_tick)], 0);
    EXPECT_EQ(out[static_cast<int>(1.5 * samples_per_tick)], 0);
}

TEST(Present, DecodesPlanesToThePalette)
{
    video_init();
    // Pixel x of byte 0 gets colour x (planes as bits), on page 0.
    for (int p = 0; p < 4; ++p) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (x & (1 << p))
                bits = static_cast<uint8_t>(bits | (0x80 >> x));
        video.planes[p][80 * 349 + 79] = bits;
        video.planes[p][page1_offset] = static_cast<uint8_t>(~bits);
    }
    static uint32_t out[640 * 350];
    decode_shown_page(out, 640, ega_palette_argb.colour);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(out[640 * 349 + 632 + x], ega_palette_argb.colour[x]) << x;
    EXPECT_EQ(out[0], ega_palette_argb.colour[0]);
    EXPECT_EQ(shown_page_changed(), 1);
    EXPECT_EQ(shown_page_changed(), 0);
    video.display_start = page1_offset;
    EXPECT_EQ(shown_page_changed(), 1);
    decode_shown_page(out, 640, ega_palette_argb.colour);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(out[x], ega_palette_argb.colour[15 - x]) << x;
    video.planes[2][page1_offset + 27999] = 1;
    EXPECT_EQ(shown_page_changed(), 1);
    video.planes[2][0] = 1; // the hidden page
    EXPECT_EQ(shown_page_changed(), 0);
    video_init();
}

} // namespace
