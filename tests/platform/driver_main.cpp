// The host with the stand-in game, run as a program by the host tests.
#include "app/panel_summary.h"
#include "app/state_summary.h"
#include "display/shown_page.h"
#include "driver_game.h"
#include "platform/host_main.h"
#ifdef GOLV_HAVE_WINDOW
#include "platform/sdl/window_host.h"
#endif

namespace {
const HostGameLink link = {shown_page_image,  decode_shown_page, shown_page_changed,
                           game_state_json,   game_panel_json,   game_window_title};
}

int main(int argc, char** argv)
{
#ifdef GOLV_HAVE_WINDOW
    return host_main(argc, argv, driver_game, &link, window_backend());
#else
    return host_main(argc, argv, driver_game, &link, nullptr);
#endif
}
