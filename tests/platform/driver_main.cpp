// The host with the stand-in game, run as a program by the host tests.
#include "driver_game.h"
#include "platform/host_main.h"
#ifdef GOLV_HAVE_WINDOW
#include "platform/sdl/window_host.h"
#endif

int main(int argc, char** argv)
{
#ifdef GOLV_HAVE_WINDOW
    return host_main(argc, argv, driver_game, window_backend());
#else
    return host_main(argc, argv, driver_game, nullptr);
#endif
}
