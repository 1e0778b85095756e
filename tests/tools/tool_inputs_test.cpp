// The course tool given what is not a hole file, a source with stray bytes,
// a sheet too large or a picture that cannot be written: each gives its
// message and status at once, and nothing but the named output changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "source.h"
#include "support/support.h"

namespace {

// A hole the loader takes: tee, pin, a fairway.
std::string good_hole()
{
    // Scrambled plain text with a tee, a pin 1800 units ahead and one fairway polygon.
    return scramble_hole_text("b 0 0\nh 0 1800\np -150 -100 150 -100 2\np 150 1900\ne -150 1900\n");
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun run_tool(const std::string& dir, const std::string& args)
{
    // Runs the built tool from inside the sandbox under a 60-second timeout, so a blocked read
    // fails the test instead of stalling it; its output goes to files in the parent folder so the
    // sandbox listing stays as it was.
    std::string cmd = "cd '" + dir + "' && timeout 60 '" COURSE_TOOL "' " + args + " >'" + dir +
                      "/../stdout' 2>'" + dir + "/../stderr'";
    int status = std::system(cmd.c_str());
    // -1 when the tool did not exit normally, for example when it was killed by a signal;
    // otherwise its exit code.
    ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ""};
    r.out = read_file(dir + "/../stdout");
    r.err = read_file(dir + "/../stderr");
    return r;
}

TEST(ToolInputs, EachCaseGivesItsMessageAndStatusAndChangesNothingElse)
{
    std::string root = test_out_dir() + "/tool_inputs";
    std::string dir = root + "/sandbox";
    // Each run starts from a fresh, empty sandbox.
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + dir + "'").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.1").c_str(), 0644), 0); // no writer: a blocking read would hang
    ASSERT_EQ(mkdir((dir + "/folder.1").c_str(), 0755), 0);
    // zero.1 links to an endless device, which must be refused rather than read.
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.1").c_str()), 0);
    write_file(dir + "/good.1", good_hole());
    // Over the game's limit by one byte, though every line is a good one.
    std::string big = good_hole();
    // Pads with newlines past 1 MiB, then trims to exactly 1048577 bytes, one more than the game
    // reads.
    while (big.size() <= (1u << 20))
        big += "\n";
    big.resize((1u << 20) + 1, '\n');
    write_file(dir + "/big.1", big);
    // The literal is split after \x07 so that "bar" is not read as further hex digits of the
    // escape.
    write_file(dir + "/stray.hole", "course te\x1B[2Jst\nhole 1\npar 4\nfoo\x07"
                                    "bar 1\ntee 0 0\npin 0 100\n");
    write_file(dir + "/sheet.png", "old picture");
    // hard.png and good.1 are one file, so writing to hard.png would overwrite the hole.
    ASSERT_EQ(link((dir + "/good.1").c_str(), (dir + "/hard.png").c_str()), 0);
    // A source named as the hole file it builds.
    write_file(dir + "/t.1", "course t\nhole 1\npar 3\ntee 0 0\npin 0 100\nrough rect -30 -10 30 120\n"
                             "green ellipse 0 100 10 10\n");
    std::string many; // names alone never size a sheet
    for (int i = 0; i < 5000; ++i)
        many += " no" + std::to_string(i);
    std::string goods;
    // 150 copies of one hole make a sheet whose size passes the picture limits.
    for (int i = 0; i < 150; ++i)
        goods += " good.1";

    const struct {
        const char* what;
        std::string args;
        int status;
        std::string out; // "" when nothing is printed
        std::string err;
    } cases[] = {
        {"a FIFO", "check fifo.1", 1, "fifo.1: cannot be read: it is a FIFO\n", ""},
        {"a folder", "check folder.1", 1, "folder.1: cannot be read: it is a folder\n", ""},
        {"a folder decoded", "decode folder.1", 1, "", "folder.1: cannot be read: it is a folder\n"},
        {"/dev/zero", "check zero.1", 1, "zero.1: cannot be read: it is a device\n", ""},
        {"/dev/zero decoded", "decode zero.1", 1, "", "zero.1: cannot be read: it is a device\n"},
        {"past the game's limit", "check big.1", 1,
         "big.1: cannot be read: it is larger than the 1048576 bytes the game reads of a hole file (the game "
         "skips it)\n",
         ""},
        {"control bytes in a source", "build stray.hole -o .", 1, "",
         "stray.hole:1: course names hold lower-case letters and digits only, not 'te\\x1B[2Jst'\n"
         "stray.hole:4: unknown line 'foo\\x07bar'\n"},
        {"a FIFO previewed", "preview fifo.1 -o fifo.png", 1, "", "fifo.1: cannot be read: it is a FIFO\n"},
        {"a sheet too large", "preview" + goods + " -o sheet.png", 1, "",
         "sheet.png: a sheet of 150 pictures would be 1932 by 18294 pixels; a picture is at most 16384 pixels "
         "either way and 67108864 pixels in all (use --shrink, --columns or fewer files)\n"},
        {"a picture on a device", "preview good.1 -o /dev/full", 2, "",
         "/dev/full: cannot be written: it is a device\n"},
        {"a picture on a folder", "preview good.1 -o folder.1", 2, "",
         "folder.1: cannot be written: it is a folder\n"},
        {"hole files into a file", "build stray.hole -o good.1", 2, "",
         "good.1: cannot write hole files in it: it is not a folder\n"},
        {"a preview over its hole file", "preview good.1 -o good.1", 2, "",
         "good.1: cannot be written: it is the input 'good.1', which would be lost\n"},
        {"a view over its hole by another path", "view good.1 -o folder.1/../good.1", 2, "",
         "folder.1/../good.1: cannot be written: it is the input 'good.1', which would be lost\n"},
        {"a green over a link to its hole", "green folder.1 good.1 -o hard.png", 2, "",
         "hard.png: cannot be written: it is the input 'good.1', which would be lost\n"},
        {"a play report over its hole", "play good.1 --balls 1 --heatmap good.1", 2, "",
         "good.1: cannot be written: it is the input 'good.1', which would be lost\n"},
        {"a build over its own source", "build t.1 -o .", 2, "",
         "./t.1: cannot be written: it is the input 't.1', which would be lost\n"},
    };
    for (const auto& c : cases) {
        // Comparing listings before and after each run shows the tool left every file unchanged,
        // including the named output in refused cases.
        std::string before = tree_listing(dir);
        ToolRun r = run_tool(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(tree_listing(dir), before) << c.what;
    }

    // Five thousand names that are no files: each said, no picture made.
    std::string before = tree_listing(dir);
    // 5000 missing files: the run must still end with status 1, name the last one and make no
    // picture.
    ToolRun r = run_tool(dir, "preview" + many + " -o many.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no4999: cannot be read: No such file or directory\n"), std::string::npos);
    EXPECT_EQ(tree_listing(dir), before);
}

} // namespace
