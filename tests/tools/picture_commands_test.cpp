/*
 * Drives the preview, view and green commands through their argc/argv entry points on a small
 * scrambled hole file. Good arguments must exit 0 and leave a non-empty PNG; bad arguments must
 * exit 2 and leave no file; a hole that cannot be read exits 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "commands.h"
#include "source.h"
#include "support/support.h"

namespace {

// A small hole written as a scrambled hole file: fairway, a green round
// the pin and two trees.
std::string write_test_hole(const std::string& name)
{
    // Tee at the origin, pin 1800 units ahead, two trees, a colour 2 fairway over both, and a
    // colour 10 green round the pin.
    const std::string plain = "b 0 0\n"
                              "h 0 1800\n"
                              "t -200 900\n"
                              "t 200 1200\n"
                              "p -150 -100 150 -100 2\n"
                              "p 150 1900\n"
                              "e -150 1900\n"
                              "p -120 1650 120 1650 10\n"
                              "p 120 1950\n"
                              "e -120 1950\n";
    std::string path = test_out_dir() + "/" + name;
    // Binary mode writes the scrambled bytes exactly as they are.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::string bytes = scramble_hole_text(plain);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

long file_size(const std::string& path)
{
    struct stat st;
    // -1 when stat fails, which the tests use to show that no picture was made.
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// args is taken by value, so its strings outlive the call and data() gives the writable char* each
// command expects; argv holds only the arguments, with no program name before them.
int run(int (*command)(int, char**), std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return command(static_cast<int>(argv.size()), argv.data());
}

TEST(PictureCommands, DrawEachPictureOfAHoleFile)
{
    std::string hole = write_test_hole("picture.1");
    std::string out = test_out_dir() + "/";
    EXPECT_EQ(run(command_preview, {hole, "-o", out + "preview.png"}), 0);
    EXPECT_EQ(run(command_view,
                  {hole, "--from", "0,600", "--trees", "pine", "--wind", "1,1,0.5", "-o", out + "view.png"}),
              0);
    EXPECT_EQ(run(command_green, {hole, "--slope", "9,4", "-o", out + "green.png"}), 0);
    // Two hole files, shrunk and set in two columns, make one sheet.
    EXPECT_EQ(run(command_green, {hole, hole, "--shrink", "2", "--columns", "2", "-o", out + "greens.png"}),
              0);
    for (const char* png : {"preview.png", "view.png", "green.png", "greens.png"})
        EXPECT_GT(file_size(out + png), 0) << png;
}

TEST(PictureCommands, RefuseBadArgumentsWithStatusTwo)
{
    std::string hole = write_test_hole("picture.2");
    std::string png = test_out_dir() + "/refused.png";
    // Any picture left from an earlier run is removed, so the final check sees only what these
    // runs made.
    std::remove(png.c_str());
    struct {
        int (*command)(int, char**);
        std::vector<std::string> args;
    } cases[] = {
        {command_preview, {hole}},      // no -o
        {command_preview, {"-o", png}}, // no file
        {command_view, {hole, "--from", "12", "-o", png}},
        {command_view, {hole, "--to", "1,40000", "-o", png}},
        {command_view, {hole, "--trees", "oak", "-o", png}},
        {command_view, {hole, "--wind", "0,0,0.5", "-o", png}},
        {command_view, {hole, "--wind", "1,0,1.5", "-o", png}},
        {command_view, {hole, "--slope", "3,1", "-o", png}}, // a green-view option
        {command_green, {hole, "--slope", "10,1", "-o", png}},
        {command_green, {hole, "--slope", "3,9", "-o", png}},
        {command_green, {hole, "--from", "1.5,2", "-o", png}},
        {command_green, {hole, "--shrink", "0", "-o", png}},
        {command_green, {hole, "-o"}},
    };
    for (auto& c : cases) {
        std::string joined;
        for (auto& a : c.args)
            joined += a + " ";
        // Every refused case must exit with status 2.
        EXPECT_EQ(run(c.command, c.args), 2) << joined;
    }
    // No refused case may have written the picture.
    EXPECT_EQ(file_size(png), -1);
}

TEST(PictureCommands, AHoleThatCannotBeReadIsAProblemNotABadArgument)
{
    std::string png = test_out_dir() + "/missing.png";
    std::remove(png.c_str());
    // A missing hole file gives status 1, a problem with the input, not status 2 for a bad
    // argument.
    EXPECT_EQ(run(command_green, {test_out_dir() + "/no-such-hole.1", "-o", png}), 1);
    EXPECT_EQ(file_size(png), -1);
}

} // namespace
