// The course tool writes a course's card beside the holes it builds, and
// checks one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/support.h"

namespace {

struct ToolRun {
    // The exit status, or -1 when the tool did not exit normally. out and err hold what it wrote
    // to each stream.
    int status;
    std::string out;
    std::string err;
};

ToolRun tool(const std::string& dir, const std::string& args)
{
    // The tool runs in dir, with its streams going to the files out and err there, which are read
    // back afterwards. The arguments go to the shell as given, so callers quote the paths.
    const std::string cmd = "cd '" + dir + "' && timeout 60 '" COURSE_TOOL "' " + args + " >out 2>err";
    const int status = std::system(cmd.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir + "/out"), read_file(dir + "/err")};
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. When from is missing, the test fails and the text
    // comes back unchanged.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST(CourseCardBuild, WrittenBesideTheHolesAndKeptForHolesNotBuilt)
{
    const std::string dir = test_out_dir() + "/course_card_build";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/built");
    const std::string sources = TESSARY_SOURCES;
    // Building holes 1 and 8 writes one card line per hole: number, par, yards from the tee to the
    // pin, and name.
    ToolRun r = tool(dir, "build '" + sources + "/01.hole' '" + sources + "/08.hole' -o built");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string heading = "# the card of the course tessary: hole, par, yards from the tee to the pin, name\n";
    EXPECT_EQ(read_file(dir + "/built/tessary.card"), heading + "1 4 433 first light\n8 4 418 heron's bend\n");
    EXPECT_NE(r.out.find("tessary.card: the course's card\n"), std::string::npos) << r.out;

    // Hole 8 again, with another par and name: hole 1's line stays.
    const std::string eight = read_file(sources + "/08.hole");
    // A copy of hole 8 with par 5 and a new name, built alone.
    write_file(dir + "/08.hole", replaced(replaced(eight, "par 4", "par 5"), "name heron's bend", "name the heron"));
    r = tool(dir, "build 08.hole -o built");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only hole 8's line changes. Hole 1's line is kept although that hole was not built.
    EXPECT_EQ(read_file(dir + "/built/tessary.card"), heading + "1 4 433 first light\n8 5 418 the heron\n");
    r = tool(dir, "check built/tessary.card");
    EXPECT_EQ(r.status, 0);
    // Par 9 is the sum of the two holes, 4 and 5.
    EXPECT_EQ(r.out, "built/tessary.card: ok, a card of 2 holes, par 9\n");

    // A name the card cannot hold fails that hole and leaves the card be.
    write_file(dir + "/08.hole", replaced(eight, "name heron's bend", "name a name far too long for any card"));
    r = tool(dir, "build 08.hole -o built");
    // The build fails with status 1, and the card keeps its previous two lines.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("08.hole: the name 'a name far too long for any card' does not fit the course's card"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(dir + "/built/tessary.card"), heading + "1 4 433 first light\n8 5 418 the heron\n");

    // A damaged card is said so by check, and built over whole.
    write_file(dir + "/built/tessary.card", "1 4 403 first light\n1 4 403 again\n");
    r = tool(dir, "check built/tessary.card");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("not a card the game can use"), std::string::npos) << r.out;
    r = tool(dir, "build '" + sources + "/08.hole' -o built");
    ASSERT_EQ(r.status, 0) << r.err;
    // Building over a damaged card replaces it whole, so only hole 8's line remains and hole 1 is
    // gone.
    EXPECT_EQ(read_file(dir + "/built/tessary.card"), heading + "8 4 418 heron's bend\n");
}
