// golvantrix: the game in a window, or headless from a key script.
#include "app/main_flow.h"
#include "platform/host_main.h"
#ifdef GOLV_HAVE_WINDOW
#include "platform/sdl/window_host.h"
#endif

int main(int argc, char** argv)
{
#ifdef GOLV_HAVE_WINDOW
    return host_main(argc, argv, game_main, window_backend());
#else
    return host_main(argc, argv, game_main, nullptr);
#endif
}
