// golvantrix-course: makes, reads and checks the scrambled hole files of a
// course, with the game's own loader.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// Lists the commands on standard error and yields 2, the status main returns for a missing or
// unrecognised command.
int usage()
{
    std::fprintf(stderr,
                 "usage: golvantrix-course COMMAND ...\n"
                 "  build SOURCE... -o DIR    readable hole sources to hole files in DIR\n"
                 "  decode FILE               a hole file as plain text\n"
                 "  check FILE...             load each hole file and report its problems\n"
                 "  preview FILE... -o PNG    the hole preview of the game (several: a contact sheet)\n"
                 "  view FILE... -o PNG       the playing screen from --from X,Y towards --to X,Y\n"
                 "  green FILE... -o PNG      the green view from --from X,Y with --slope K,INDEX\n"
                 "  play FILE...              the simulated golfer plays the holes and reports\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const char* command = argv[1];
    // Each command sees only the words after its name: for 'golvantrix-course check a.hole
    // b.hole', rest is 2 and args points at 'a.hole'.
    int rest = argc - 2;
    char** args = argv + 2;
    // Names are matched exactly and case-sensitively, so 'Build' falls through to the usage text;
    // the chosen command's status becomes the program's.
    if (std::strcmp(command, "build") == 0)
        return command_build(rest, args);
    if (std::strcmp(command, "decode") == 0)
        return command_decode(rest, args);
    if (std::strcmp(command, "check") == 0)
        return command_check(rest, args);
    if (std::strcmp(command, "preview") == 0)
        return command_preview(rest, args);
    if (std::strcmp(command, "view") == 0)
        return command_view(rest, args);
    if (std::strcmp(command, "green") == 0)
        return command_green(rest, args);
    if (std::strcmp(command, "play") == 0)
        return command_play(rest, args);
    // Anything that is not one of the seven command names ends here.
    return usage();
}
