// The file layer: names that could leave the game directory are refused,
// names match without regard to case, and a failed write keeps the old file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/support.h"

namespace {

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
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_name(const char* name)
{
    char buf[256];
    size_t len = 0;
    if (!file_read_all(name, buf, sizeof buf, &len))
        return "<unreadable>";
    return std::string(buf, len);
}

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
    const char* refused[] = {"",   "/etc/passwd", "\\x", "..",  "../x", "a/../../x", "a\\..\\x", "a//b",
                             "a/", "a\\",         ".",   "./x", "c:x",  "a\nb",      "\x7F",     "\xC3\xA9"};
    for (const char* name : refused)
        EXPECT_FALSE(file_name_safe(name)) << name;
    const char* accepted[] = {"score.zq", "SCORE.ZQ", "tessary\\tessary.1", "a/b.c", "..x", "x..", "my game"};
    for (const char* name : accepted)
        EXPECT_TRUE(file_name_safe(name)) << name;
    EXPECT_FALSE(file_name_safe(nullptr));

    std::string dir = fresh_dir("files_refuse");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    EXPECT_FALSE(file_write_all("../escaped", "x", 1));
    EXPECT_FALSE(file_write_all("/tmp/escaped", "x", 1));
    struct stat st;
    EXPECT_NE(stat((test_out_dir() + "/escaped").c_str(), &st), 0);
    EXPECT_EQ(read_name("../files_refuse/x"), "<unreadable>");
    EXPECT_FALSE(files_set_game_dir((dir + "/missing").c_str()));
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, NamesMatchWithoutRegardToCaseAndBackslashIsAFolder)
{
    std::string dir = fresh_dir("files_case");
    mkdir((dir + "/Tessary").c_str(), 0755);
    put(dir + "/Tessary/TESSARY.1", "hole one");
    put(dir + "/Score.Zq", "scores");
    ASSERT_TRUE(files_set_game_dir(dir.c_str()));
    EXPECT_EQ(read_name("tessary\\tessary.1"), "hole one");
    EXPECT_EQ(read_name("TESSARY/Tessary.1"), "hole one");
    EXPECT_EQ(read_name("SCORE.ZQ"), "scores");
    EXPECT_EQ(read_name("tessary"), "<unreadable>"); // a folder is no file
    EXPECT_EQ(read_name("nothing"), "<unreadable>");

    // Writing replaces the file found by any case; a new file is lower case.
    ASSERT_TRUE(file_write_all("score.zq", "new", 3));
    EXPECT_EQ(read_name("Score.Zq"), "new");
    ASSERT_TRUE(file_write_all("SETUP.ZQ", "players", 7));
    struct stat st;
    EXPECT_EQ(stat((dir + "/setup.zq").c_str(), &st), 0);
    EXPECT_EQ(count_entries(dir), 3); // no temporary file left behind

    // A file larger than the caller's buffer is refused, not cut.
    char small[4];
    size_t len = 0;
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
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string big(1000, 'x');
    int wrote = file_write_all("score.zq", big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(read_name("score.zq"), "old scores");
    EXPECT_EQ(count_entries(dir), 1);

    // A name taken by a folder cannot be replaced; the folder is untouched.
    mkdir((dir + "/saved").c_str(), 0755);
    EXPECT_FALSE(file_write_all("saved", "x", 1));
    EXPECT_EQ(count_entries(dir), 2);
    ASSERT_TRUE(files_set_game_dir("."));
}

TEST(Files, HostPathWritesAreWhole)
{
    std::string dir = fresh_dir("files_host");
    std::string path = dir + "/state.json";
    ASSERT_TRUE(host_path_write_all(path.c_str(), "{}\n", 3));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{}\n");
    EXPECT_FALSE(host_path_write_all((dir + "/no/such/folder/x").c_str(), "x", 1));
    EXPECT_EQ(count_entries(dir), 1);
}

} // namespace
