// The file layer: names that could leave the game directory are refused,
// names match without regard to case, a failed write keeps the old file, only
// regular files are ever replaced or read, and no path is cut short.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/support.h"

namespace {

// Removes and remakes one test's folder. The mkdir result is not checked; tests that need the
// folder fail later on.
std::string fresh_dir(const char* name)
{
    std::string dir = test_out_dir() + "/" + name;
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    mkdir(dir.c_str(), 0755);
    return dir;
}

void put(const std::string& path, const std::string& text)
{
    // Writes raw bytes, bypassing the file layer. The temporary stream closes the file at the end
    // of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// Reads a name through the game directory layer into a 256-byte buffer. Any failure gives
// "<unreadable>", text no test file holds.
std::string read_name(const char* name)
{
    char buf[256];
    size_t len = 0;
    if (!file_read_all(name, buf, sizeof buf, &len))
        return "<unreadable>";
    return std::string(buf, len);
}

// Counts entries whose names do not start with a dot, which leaves out . and .. but counts a
// leftover temporary file with an ordinary name.
int count_entries(const std::string& dir)
{
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

TEST(Files, NamesThatCouldLeaveTheGameDirectoryAreRefused)
{
    // Refused: empty and absolute names, . and .. parts, empty or trailing parts with either
    // slash, a drive prefix, and names with control bytes or bytes outside printable ASCII.
    const char* refused[] = {"",   "/etc/passwd", "\\x", "..",  "../x", "a/../../x", "a\\..\\x", "a//b",
                             "a/", "a\\",         ".",   "./x", "c:x",  "a\nb",      "\x7F",     "\xC3\xA9"};
    for (const char* name : refused)
        EXPECT_FALSE(file_name_safe(name)) << name;
    // Accepted: either slash as a separator, dots inside a name part, and spaces.
    const char* accepted[] = {"score.zq", "SCORE.ZQ", "tessary\\tessary.1", "a/b.c", "..x", "x..", "my game"};
    for (const char* name : accepted)
        EXPECT_TRUE(file_name_safe(name)) << name;
    EXPECT_FALSE(file_name_safe(nullptr));

    std::string dir = fresh_dir("files_refuse");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    // With a game directory set, names that climb out of it or are absolute are refused for
    // writing, and nothing appears outside.
    EXPECT_FALSE(file_write_all("../escaped", "x", 1));
    EXPECT_FALSE(file_write_all("/tmp/escaped", "x", 1));
    struct stat st;
    EXPECT_NE(stat((test_out_dir() + "/escaped").c_str(), &st), 0);
    // A name with .. is refused for reading too, even though this one leads back into the same
    // folder.
    EXPECT_EQ(read_name("../files_refuse/x"), "<unreadable>");
    EXPECT_FALSE(files_set_game_dir((dir + "/missing").c_str()));
    // The game directory is set back to the current folder so later tests start from it.
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, NamesMatchWithoutRegardToCaseAndBackslashIsAFolder)
{
    std::string dir = fresh_dir("files_case");
    mkdir((dir + "/Tessary").c_str(), 0755);
    put(dir + "/Tessary/TESSARY.1", "hole one");
    put(dir + "/Score.Zq", "scores");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    // Backslash works as a folder separator, and every part matches in any case.
    EXPECT_EQ(read_name("tessary\\tessary.1"), "hole one");
    EXPECT_EQ(read_name("TESSARY/Tessary.1"), "hole one");
    EXPECT_EQ(read_name("SCORE.ZQ"), "scores");
    EXPECT_EQ(read_name("tessary"), "<unreadable>"); // a folder is no file
    EXPECT_EQ(read_name("nothing"), "<unreadable>");

    // Writing replaces the file found by any case; a new file is lower case.
    ASSERT_TRUE(file_write_all("score.zq", "new", 3));
    EXPECT_EQ(read_name("Score.Zq"), "new");
    // No file of that name exists yet, so it is made, in lower case.
    ASSERT_TRUE(file_write_all("SETUP.ZQ", "players", 7));
    struct stat st;
    EXPECT_EQ(stat((dir + "/setup.zq").c_str(), &st), 0);
    // Three entries: the Tessary folder, Score.Zq and setup.zq.
    EXPECT_EQ(count_entries(dir), 3); // no temporary file left behind

    // A file larger than the caller's buffer is refused, not cut.
    char small[4];
    size_t len = 0;
    // A 3-byte file with a 2-byte buffer fails; a 3-byte buffer exactly fits it.
    EXPECT_FALSE(file_read_all("score.zq", small, 2, &len));
    EXPECT_TRUE(file_read_all("score.zq", small, 3, &len));
    EXPECT_EQ(len, 3u);
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, FailedWriteLeavesTheOldFileWhole)
{
    std::string dir = fresh_dir("files_fail");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    ASSERT_TRUE(file_write_all("score.zq", "old scores", 10));

    // A disk that fills up part way: the write fails, the old file stays.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Past the size limit the process would be sent SIGXFSZ. Ignoring it makes the write fail with
    // an error instead, and the handler is restored right after.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 100-byte limit makes the 1000-byte write fail part way.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string big(1000, 'x');
    int wrote = file_write_all("score.zq", big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(read_name("score.zq"), "old scores");
    // One entry: the failed write left no temporary file behind.
    EXPECT_EQ(count_entries(dir), 1);

    // A name taken by a folder cannot be replaced; the folder is untouched.
    mkdir((dir + "/saved").c_str(), 0755);
    // A folder holding a name cannot be replaced by a file. The count shows that nothing else was
    // made.
    EXPECT_FALSE(file_write_all("saved", "x", 1));
    EXPECT_EQ(count_entries(dir), 2);
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, HostPathWritesAreWhole)
{
    std::string dir = fresh_dir("files_host");
    std::string path = dir + "/state.json";
    // host_path_write_all takes a path as given, not a name under the game directory.
    ASSERT_TRUE(host_path_write_all(path.c_str(), "{}\n", 3));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{}\n");
    // Missing folders are not made, and no stray file is left in dir.
    EXPECT_FALSE(host_path_write_all((dir + "/no/such/folder/x").c_str(), "x", 1));
    EXPECT_EQ(count_entries(dir), 1);
}

// Reads raw bytes, bypassing the file layer, to check what is really on disk.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Files, OnlyAMissingOrRegularFileIsReplaced)
{
    std::string dir = fresh_dir("files_targets");
    put(dir + "/victim", "precious");
    ASSERT_EQ(symlink((dir + "/victim").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    mkdir((dir + "/folder").c_str(), 0755);
    const struct {
        std::string path;
        const char* reason;
    } refused[] = {
        {dir + "/link", "it is a symbolic link"},
        {dir + "/fifo", "it is a FIFO"},
        {dir + "/folder", "it is a folder"},
        {dir + "/folder/", "the path names a folder"},
        {"/dev/full", "it is a device"},
        {"/dev/null", "it is a device"},
        {dir + "/missing/x", "No such file or directory"},
        {dir + "/" + std::string(5000, 'x'), "the path is longer than 4085 bytes"},
    };
    for (const auto& c : refused) {
        // Each refusal must give exactly the reason listed for it.
        char reason[file_reason_bytes] = "";
        EXPECT_FALSE(file_write_path(c.path.c_str(), "x", 1, reason, sizeof reason)) << c.path;
        EXPECT_STREQ(reason, c.reason) << c.path;
    }
    // After the refusals, the link is still a link, the FIFO still a FIFO, the device still a
    // device and the victim unchanged.
    struct stat st;
    EXPECT_EQ(lstat((dir + "/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(lstat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(slurp(dir + "/victim"), "precious");
    // Four entries: victim, link, fifo and folder.
    EXPECT_EQ(count_entries(dir), 4); // no temporary file left anywhere

    // A new file gets 0644 less the umask; a replaced one keeps tighter bits.
    ASSERT_TRUE(file_write_path((dir + "/new").c_str(), "1", 1, nullptr, 0));
    ASSERT_EQ(stat((dir + "/new").c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and then put back at once.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
    // Once the file is tightened to 0600, replacing it keeps those bits rather than widening them
    // to 0644.
    chmod((dir + "/new").c_str(), 0600);
    ASSERT_TRUE(file_write_path((dir + "/new").c_str(), "2", 1, nullptr, 0));
    ASSERT_EQ(stat((dir + "/new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(slurp(dir + "/new"), "2");
}

TEST(Files, ALinkPlantedAtTheTemporaryNameIsNeverFollowed)
{
    std::string dir = fresh_dir("files_planted");
    put(dir + "/victim", "precious");
    // Fixed letters make the temporary name predictable, shot.png.tmpaaaaaa, so a link can be
    // planted there first.
    files_fix_temp_letters("aaaaaa");
    ASSERT_EQ(symlink((dir + "/victim").c_str(), (dir + "/shot.png.tmpaaaaaa").c_str()), 0);
    char reason[file_reason_bytes] = "";
    int wrote = file_write_path((dir + "/shot.png").c_str(), "picture", 7, reason, sizeof reason);
    // With its name taken the writer gives up rather than open what is there.
    files_fix_temp_letters(nullptr);
    EXPECT_FALSE(wrote);
    EXPECT_STREQ(reason, "no temporary file could be made beside it");
    EXPECT_EQ(slurp(dir + "/victim"), "precious");
    struct stat st;
    // The target was never made, and the victim behind the link is unchanged.
    EXPECT_NE(lstat((dir + "/shot.png").c_str(), &st), 0);
    // With random letters again the same write goes through.
    EXPECT_TRUE(file_write_path((dir + "/shot.png").c_str(), "picture", 7, reason, sizeof reason)) << reason;
    EXPECT_EQ(slurp(dir + "/shot.png"), "picture");
    EXPECT_EQ(slurp(dir + "/victim"), "precious");
}

TEST(Files, ReadsTakeRegularFilesUpToTheirLimitWithoutWaiting)
{
    std::string dir = fresh_dir("files_reads");
    put(dir + "/ten", "0123456789");
    ASSERT_EQ(symlink((dir + "/ten").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0); // no writer: a blocking open would hang
    mkdir((dir + "/folder").c_str(), 0755);
    const struct {
        std::string path;
        size_t cap;
        const char* reason; // "" when read
    } cases[] = {
        {dir + "/ten", 10, ""},
        {dir + "/link", 10, ""},
        {dir + "/ten", 9, "it is larger than 9 bytes"},
        {dir + "/fifo", 10, "it is a FIFO"},
        {dir + "/folder", 10, "it is a folder"},
        {"/dev/zero", 1 << 20, "it is a device"},
        {"/proc/self/status", 16, "it is larger than 16 bytes"}, // says it is empty, then is not
        {dir + "/missing", 10, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // The buffer is exactly the cap, so a read that fits uses all of it.
        std::string buf(c.cap, '\0');
        size_t length = 0;
        char reason[file_reason_bytes] = "";
        int ok = file_read_path(c.path.c_str(), buf.data(), c.cap, &length, reason, sizeof reason);
        // A read must succeed exactly when no reason is expected.
        EXPECT_EQ(ok, c.reason[0] == 0) << c.path;
        EXPECT_STREQ(reason, c.reason) << c.path;
        if (ok) {
            EXPECT_EQ(buf.substr(0, length), "0123456789");
        }
    }
    // The game's own files go the same way: a FIFO for a hole file is no file.
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    EXPECT_EQ(read_name("fifo"), "<unreadable>");
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, LongPathsAreWrittenWholeOrRefused)
{
    // Past 1023 bytes, as deep folders.
    std::string path = fresh_dir("files_long");
    for (int i = 0; i < 6; ++i) {
        path += "/" + std::string(200, static_cast<char>('a' + i));
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    path += "/state.json";
    ASSERT_GT(path.size(), 1100u);
    char reason[file_reason_bytes] = "";
    ASSERT_TRUE(file_write_path(path.c_str(), "{}", 2, reason, sizeof reason)) << reason;
    EXPECT_EQ(slurp(path), "{}");
    // From the folder holding state.json, 250-byte parts are added until the path reaches
    // file_path_max. The path is then refused with the reason that names the limit.
    std::string too_long = path.substr(0, path.rfind('/')) + "/" + std::string(250, 'z');
    while (too_long.size() < file_path_max)
        too_long += "/" + std::string(250, 'z');
    EXPECT_FALSE(file_write_path(too_long.c_str(), "{}", 2, reason, sizeof reason));
    EXPECT_STREQ(reason, "the path is longer than 4085 bytes");
}

TEST(Files, MessagesShowControlCharactersEscaped)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain/name.png", "plain/name.png"},
        {"a\x1B[2Jb", "a\\x1B[2Jb"},
        {"tab\there\n", "tab\\x09here\\x0A"},
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // UTF-8 stays as it is
        {"\xC2\x9B"
         "1m",
         "\\xC2\\x9B1m"},                    // a C1 control character does not
        {"\xFF\xC3", "\\xFF\\xC3"},          // bytes that are no UTF-8
        {"\xE0\x80\x80", "\\xE0\\x80\\x80"}, // an overlong form
    };
    for (const auto& c : cases) {
        // A 64-byte buffer holds every escaped result in the table.
        char out[64];
        EXPECT_STREQ(text_for_terminal(c.in, out, sizeof out), c.out) << c.in;
    }
    char small[12];
    // When the escaped text does not fit, it is cut and ends in three dots within the buffer.
    EXPECT_STREQ(text_for_terminal("abcdefghijklmnop", small, sizeof small), "abcdefg...");
}

} // namespace
