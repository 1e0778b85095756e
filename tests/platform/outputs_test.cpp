// What a run is given to read and to write, tried as a careless user or an
// attacker would: devices, FIFOs, folders and links where files belong,
// paths too long, folders it may not write, a key script as an output, stray
// bytes and endless waits in a script, a disk that fills up. Each case gives
// its message and status before the game runs (or says so as it fails), and
// nothing but the paths it names changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/support.h"

namespace {

struct DriverRun {
    int status;
    std::string err;
};

// Runs the stand-in game (or program) in dir; prefix goes before it in the
// shell (limits, another user). stdout and stderr are kept beside dir.
DriverRun run_driver(const std::string& dir, const std::string& args, const std::string& prefix = "",
                     const std::string& program = PLATFORM_DRIVER)
{
    std::string cmd = "cd '" + dir + "' && " + prefix + " timeout 60 '" + program + "' " + args + " >'" + dir +
                      "/../stdout' 2>'" + dir + "/../stderr'";
    int status = std::system(cmd.c_str());
    return DriverRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir + "/../stderr")};
}

// A folder nobody may write in. Root may write anywhere, so a root test runs
// the program as nobody then.
std::string as_reader()
{
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

// The stand-in game as the reader of as_reader() can run it. Root's build
// folder may lie where nobody can reach it (a home folder of mode 0700, as in
// a container), so root runs a copy in a folder of its own under /tmp. The
// reader's paths are relative to the folder it starts in, which it needs no
// way to reach. "" with the reason when no copy can be made.
struct ReaderProgram {
    std::string folder;
    std::string path;
    std::string why_not;
    ReaderProgram()
    {
        if (geteuid() != 0) {
            path = PLATFORM_DRIVER;
            return;
        }
        char name[] = "/tmp/golvantrix-reader-XXXXXX";
        if (!mkdtemp(name)) {
            why_not = "no folder can be made under /tmp";
            return;
        }
        folder = name;
        std::string copy = folder + "/platform_driver";
        if (chmod(name, 0755) != 0 ||
            std::system(("cp '" PLATFORM_DRIVER "' '" + copy + "' && chmod 755 '" + copy + "'").c_str()) != 0)
            why_not = "the program cannot be copied to " + folder;
        else if (std::system("command -v setpriv >/dev/null") != 0)
            why_not = "setpriv, which runs a program as nobody, is not installed";
        else
            path = copy;
    }
    ~ReaderProgram()
    {
        if (!folder.empty() && std::system(("rm -rf '" + folder + "'").c_str()) != 0)
            std::printf("could not remove %s\n", folder.c_str());
    }
};

TEST(Outputs, EachCaseGivesItsMessageAndStatusAndChangesNothingElse)
{
    std::string root = test_out_dir() + "/outputs";
    std::string d = root + "/sandbox";
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + d + "'").c_str()), 0);
    chmod(root.c_str(), 0777); // the stdout and stderr of runs as nobody
    write_file(d + "/game.keys", "1 2 3 Esc\n");
    write_file(d + "/shot.keys", "1 2 shot mid 3 Esc\n");
    write_file(d + "/victim", "precious");
    mkdir((d + "/shots").c_str(), 0755);
    ASSERT_EQ(symlink((d + "/victim").c_str(), (d + "/shots/mid.png").c_str()), 0);
    ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0644), 0);
    mkdir((d + "/folder").c_str(), 0755);
    mkdir((d + "/locked").c_str(), 0555);
    // A script larger than any script can be: 9 MiB, all of it holes.
    ASSERT_EQ(truncate((write_file(d + "/huge.keys", ""), d + "/huge.keys").c_str(), 9 << 20), 0);
    write_file(d + "/nul.keys", std::string("1 2\nEsc\0garbage\n", 16));
    write_file(d + "/wait.keys", "1 wait 999999999 2 Esc\n");
    // Past the 1023 bytes a path once had: deep folders.
    std::string deep = d;
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(200, static_cast<char>('a' + i));
        mkdir(deep.c_str(), 0755);
    }
    std::string too_long = deep + "/" + std::string(250, 'z');
    while (too_long.size() < 4200)
        too_long += "/" + std::string(250, 'z');

    const std::string keys = "--headless --keys '" + d + "/game.keys' ";
    const struct {
        const char* what;
        std::string args;
        int status;
        std::string err;
        std::string prefix;
    } cases[] = {
        {"a link planted at a shot", "--headless --keys shot.keys --shots shots", 2,
         "golvantrix: cannot write the picture 'shots/mid.png': it is a symbolic link\n", ""},
        {"a device as the state file", keys + "--state /dev/full", 2,
         "golvantrix: cannot write the state file '/dev/full': it is a device\n", ""},
        {"a FIFO as the state file", keys + "--state fifo", 2,
         "golvantrix: cannot write the state file 'fifo': it is a FIFO\n", ""},
        {"a link as the state file", keys + "--state shots/mid.png", 2,
         "golvantrix: cannot write the state file 'shots/mid.png': it is a symbolic link\n", ""},
        {"a device as the recording", keys + "--record /dev/full", 2,
         "golvantrix: cannot write the recording '/dev/full': it is a device\n", ""},
        {"/dev/zero as the key script", "--headless --keys /dev/zero", 2,
         "golvantrix: cannot read the key script '/dev/zero': it is a device\n", ""},
        {"a FIFO as the key script", "--headless --keys fifo", 2,
         "golvantrix: cannot read the key script 'fifo': it is a FIFO\n", ""},
        {"a folder as the key script", "--headless --keys folder", 2,
         "golvantrix: cannot read the key script 'folder': it is a folder\n", ""},
        {"a huge key script", "--headless --keys huge.keys", 2,
         "golvantrix: cannot read the key script 'huge.keys': it is larger than 8388608 bytes\n", ""},
        {"a NUL in a token", "--headless --keys nul.keys", 2,
         "golvantrix: nul.keys:2: a NUL byte (a key script is text)\n", ""},
        {"a wait of days", "--headless --keys wait.keys", 2,
         "golvantrix: wait.keys:1: 'wait 999999999' is more than an hour of game time (at most 252000 ticks)\n",
         ""},
        {"the key script as the recording", keys + "--record '" + d + "/game.keys'", 2,
         "golvantrix: the recording '" + d + "/game.keys' is the key script: it would be written over\n", ""},
        {"the key script as the state, by another name", keys + "--state ./folder/../game.keys", 2,
         "golvantrix: the state file './folder/../game.keys' is the key script: it would be written over\n",
         ""},
        {"the state file as the recording", keys + "--state s.json --record ./s.json", 2,
         "golvantrix: the state file and the recording are both 's.json'\n", ""},
        {"a path too long", keys + "--state '" + too_long + "'", 2,
         "golvantrix: cannot write the state file '" + too_long.substr(0, 251) +
             "...': the path is longer than 4085 bytes\n",
         ""},
        {"a state folder nobody may write", "--headless --keys game.keys --state locked/s.json", 2,
         "golvantrix: cannot write the state file 'locked/s.json': its folder 'locked': Permission denied\n",
         as_reader()},
        {"a shots folder nobody may write", "--headless --keys game.keys --shots locked", 2,
         "golvantrix: cannot write in the shots folder 'locked': Permission denied\n", as_reader()},
        {"the program's own memory as the state file", keys + "--state /proc/self/mem", 2,
         "golvantrix: cannot write the state file '/proc/self/mem': it is in /proc, where the kernel shows "
         "running programs: no file can be written there\n",
         ""},
        {"a new file in /proc", keys + "--audio /proc/self/a.wav", 2,
         "golvantrix: cannot write the audio file '/proc/self/a.wav': its folder '/proc/self': it is in /proc, "
         "where the kernel shows running programs: no file can be written there\n",
         ""},
        {"a file as the game directory", keys + "--dir victim", 2,
         "golvantrix: the game directory 'victim': it is not a folder\n", ""},
        {"a value for --help", "--help=x", 2, "golvantrix: --help takes no value\nTry 'golvantrix --help'.\n",
         ""},
    };
    ReaderProgram reader;
    for (const auto& c : cases) {
        std::string program = PLATFORM_DRIVER;
        if (c.prefix == as_reader() && !c.prefix.empty()) {
            if (reader.path.empty()) {
                std::printf("[  SKIPPED ] %s: %s\n", c.what, reader.why_not.c_str());
                continue;
            }
            program = reader.path;
        }
        std::string before = tree_listing(d);
        DriverRun r = run_driver(d, c.args, c.prefix, program);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(tree_listing(d), before) << c.what;
    }
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(read_file(d + "/victim"), "precious");

    // A long path that fits is written at exactly that name.
    DriverRun r = run_driver(d, keys + "--state '" + deep + "/s.json'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read_file(deep + "/s.json").find("\"ended\": \"game_over\""), std::string::npos);

    // A disk that fills up part way: the recording fails as it is written,
    // the run says so and fails, and the old recording stays whole.
    write_file(d + "/old.keys", "# an earlier recording\n");
    std::string many;
    for (int i = 0; i < 80; ++i)
        many += "x ";
    write_file(d + "/many.keys", many + "Esc\n");
    std::string before = tree_listing(d);
    r = run_driver(d, "--headless --keys many.keys --record old.keys", "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "golvantrix: cannot write the recording 'old.keys': File too large\n");
    EXPECT_EQ(tree_listing(d), before);
}

// Writes killed part way leave NAME.tmpXXXXXX beside their file; the game
// removes its own at start, and nothing else.
TEST(Outputs, StaleTemporaryFilesOfKilledWritesAreRemovedAtStart)
{
    std::string root = test_out_dir() + "/outputs_stale";
    std::string d = root + "/sandbox";
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + d + "/game/tessary'").c_str()), 0);
    write_file(d + "/game.keys", "1 2 Esc\n");
    const struct {
        const char* name;
        char kind;  // f file, d folder, l link
        int old;    // last changed an hour ago, else now
        int stays;
    } cases[] = {
        {"score.zq.tmpab12cd", 'f', 1, 0},
        {"Save.1.tmpzzzzzz", 'f', 1, 0},
        {".golvantrix.tmp000000", 'f', 1, 0},
        {"setup.zq.tmpqwerty", 'f', 0, 1}, // a write of another game going on now
        {"notes.tmpABCDEF", 'f', 1, 1},    // not a name the game makes
        {"notes.tmpabcde", 'f', 1, 1},
        {"my notes.tmpabcdef", 'f', 1, 1},
        {".tmpabcdef", 'f', 1, 1},
        {"folder.tmpabcdef", 'd', 1, 1},
        {"link.tmpabcdef", 'l', 1, 1},
        {"tessary/tessary.1.tmpabcdef", 'f', 1, 1}, // the game writes nothing in a course folder
    };
    for (const auto& c : cases) {
        std::string path = d + "/game/" + c.name;
        if (c.kind == 'f')
            write_file(path, "part of a file");
        else if (c.kind == 'd')
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        else
            ASSERT_EQ(symlink("score.zq.tmpab12cd", path.c_str()), 0);
        if (c.old) {
            timeval an_hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(lutimes(path.c_str(), an_hour_ago), 0) << c.name;
        }
    }
    DriverRun r = run_driver(d, "--headless --keys game.keys --dir game");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const auto& c : cases) {
        struct stat st;
        EXPECT_EQ(lstat((d + "/game/" + c.name).c_str(), &st) == 0, c.stays != 0) << c.name;
    }
}

TEST(Outputs, HoleFilesThatAreNoFilesNeitherHoldUpNorFillTheGame)
{
    // Every hole of the course a FIFO without a writer, or a link to
    // /dev/zero: the game passes over each at once and says where it looked.
    for (const char* kind : {"fifo", "zero"}) {
        std::string root = test_out_dir() + "/outputs_holes_" + kind;
        std::string d = root + "/sandbox";
        ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + d + "/game/tessary'").c_str()), 0);
        for (int i = 1; i <= 18; ++i) {
            std::string hole = d + "/game/tessary/tessary." + std::to_string(i);
            if (kind[0] == 'f')
                ASSERT_EQ(mkfifo(hole.c_str(), 0644), 0);
            else
                ASSERT_EQ(symlink("/dev/zero", hole.c_str()), 0);
        }
        // Past the opening to a new game for one player, as it is offered.
        write_file(d + "/new.keys",
                   "Enter n 1 Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 1\n");
        std::string before = tree_listing(d + "/game/tessary");
        // A copy of the game with no course beside it, and none in the system.
        ASSERT_EQ(std::system(("mkdir -p '" + root + "/bin' && cp '" GOLVANTRIX_GAME "' '" + root + "/bin/'").c_str()),
                  0);
        std::string cmd = "cd '" + d + "' && XDG_DATA_DIRS='" + root + "/none' timeout 60 '" + root +
                          "/bin/golvantrix' --headless --keys new.keys --dir game --state s.json 2>'" + root +
                          "/stderr'";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << kind;
        EXPECT_EQ(WEXITSTATUS(status), 1) << kind;
        EXPECT_EQ(read_file(root + "/stderr"),
                  "golvantrix: unable to access the course 'tessary': no hole file of it could be read in "
                  "'game' (the game directory), '" +
                      root + "/share/golvantrix' (each searched for 'tessary/tessary.N' and 'tessary.N')\n")
            << kind;
        EXPECT_NE(read_file(d + "/s.json").find("\"ended\": \"game_over\""), std::string::npos) << kind;
        EXPECT_EQ(tree_listing(d + "/game/tessary"), before) << kind;
    }
}

} // namespace
