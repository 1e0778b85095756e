// The whole game in an off-screen window with a gamepad that SDL makes up
// (a virtual joystick), plugged in once the window is open. The host's
// command line comes as it is; on top of it the gamepad plays the first
// turn: a tap of Start (which must not leave the game), then the three taps
// of a swing on A, 40 and 25 ticks apart. Enter on the hole's map comes from
// the keyboard meanwhile. The run ends when the ball has come to rest and
// the map with its track waits for a key.
#include <SDL.h>

#include "app/main_flow.h"
#include "app/panel_summary.h"
#include "app/state_summary.h"
#include "core/game_state.h"
#include "core/screen.h"
#include "display/shown_page.h"
#include "platform/host_main.h"
#include "platform/sdl/window_host.h"

namespace {

const HostGameLink link = {shown_page_image, decode_shown_page, shown_page_changed,
                           game_state_json,  game_panel_json,   game_window_title};

WindowBackend backend;
SDL_Joystick* stick = nullptr;
int64_t turn_at = -1; // the tick the turn first waited
int enter_sent = 0;
int swung = 0;

struct Press {
    int64_t tick; // after turn_at
    Uint8 button;
    Uint8 down;
};

const Press presses[] = {
    {5, SDL_CONTROLLER_BUTTON_START, 1},  {8, SDL_CONTROLLER_BUTTON_START, 0}, // one tap: no Esc
    {20, SDL_CONTROLLER_BUTTON_A, 1},     {23, SDL_CONTROLLER_BUTTON_A, 0},
    {60, SDL_CONTROLLER_BUTTON_A, 1},     {63, SDL_CONTROLLER_BUTTON_A, 0},
    {85, SDL_CONTROLLER_BUTTON_A, 1},     {88, SDL_CONTROLLER_BUTTON_A, 0},
};
size_t next_press = 0;

void service(int64_t now_units)
{
    window_backend()->service(now_units);
    const int64_t tick = now_units / units_per_tick;
    if (!stick) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        stick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (!stick) {
            SDL_Log("no virtual joystick: %s", SDL_GetError());
            host_end_run(run_tick_limit);
        }
    }
    if (game.screen == screen_hole_preview && !enter_sent) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        e.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&e);
        enter_sent = 1;
    }
    if (game.screen == screen_turn && turn_at < 0)
        turn_at = tick;
    while (turn_at >= 0 && next_press < sizeof presses / sizeof presses[0] &&
           tick >= turn_at + presses[next_press].tick) {
        SDL_JoystickSetVirtualButton(stick, presses[next_press].button, presses[next_press].down);
        ++next_press;
    }
    if (game.screen == screen_swing)
        swung = 1;
    if (swung && game.screen == screen_overhead)
        host_end_run(run_game_over);
}

} // namespace

int main(int argc, char** argv)
{
    backend = *window_backend();
    backend.service = service;
    return host_main(argc, argv, game_main, &link, &backend);
}
