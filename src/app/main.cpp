// golvantrix: the game in a window, headless from a key script, or in a web
// page. The program's entry hands the host what it may take from the game:
// the shown page and the state summary.
#include "app/main_flow.h"
#include "app/panel_summary.h"
#include "app/state_summary.h"
#include "display/shown_page.h"
#include "platform/host_main.h"
#ifdef GOLV_HAVE_WINDOW
#include "platform/sdl/window_host.h"
#endif
#ifdef GOLV_WEB
#include "platform/web/web_host.h"
#endif

namespace {

const HostGameLink game_link = {shown_page_image, decode_shown_page, shown_page_changed,
                                game_state_json,  game_panel_json,   game_window_title};

} // namespace

int main(int argc, char** argv)
{
#if defined(GOLV_WEB)
    (void)argc;
    (void)argv;
    return web_main(game_main, &game_link);
#elif defined(GOLV_HAVE_WINDOW)
    return host_main(argc, argv, game_main, &game_link, window_backend());
#else
    return host_main(argc, argv, game_main, &game_link, nullptr);
#endif
}
