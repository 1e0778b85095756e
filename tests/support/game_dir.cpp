/*
 * Implements the per-test game directory: fresh_game_dir empties a folder under test_out_dir and
 * makes it the game's, after which the file helpers resolve names against files_game_dir().
 * run_two_games_at_once forks two children that wait on one pipe, so both start when the parent
 * closes it.
 */
#include "support/game_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "core/game_state.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/files.h"
#include "platform/test_host.h"
#include "support/support.h"

void fresh_screen()
{
    reset_game_state();
    test_host_reset();
    video_init();
    build_glyph_table(&glyph_table);
}

std::string fresh_game_dir(const std::string& name)
{
    const std::string dir = test_out_dir() + "/" + name;
    std::error_code failed;
    // The error_code form does not throw, and removing a folder that does not exist is no error.
    std::filesystem::remove_all(dir, failed);
    EXPECT_FALSE(failed) << dir << ": " << failed.message();
    // create_directories returns true only when it made the folder, which it must after the
    // removal.
    EXPECT_TRUE(std::filesystem::create_directories(dir, failed)) << dir << ": " << failed.message();
    EXPECT_EQ(files_set_game_dir(dir.c_str()), 1) << dir;
    return dir;
}

std::string game_file_text(const std::string& name)
{
    return read_file(std::string(files_game_dir()) + "/" + name);
}

void put_game_file(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(files_game_dir()) / name;
    std::filesystem::create_directories(path.parent_path());
    write_file(path.string(), text);
    // write_file reports nothing, so reading the file back is the only check that it was written.
    EXPECT_EQ(read_file(path.string()), text) << path << " could not be written";
}

std::vector<std::string> game_dir_entries()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(files_game_dir()))
        if (e.path().filename() != game_lock_name)
            names.push_back(e.path().filename().string());
    // directory_iterator gives no set order, so sorting makes listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void run_two_games_at_once(const std::function<bool(int game)>& play)
{
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t games[2];
    int started = 0;
    for (; started < 2; ++started) {
        games[started] = fork();
        if (games[started] < 0)
            break;
        if (games[started] == 0) {
            // The child closes its copy of the write end. Otherwise its read would never see end
            // of file.
            close(go[1]);
            char c;
            // Both start when the test closes its end.
            (void)!read(go[0], &c, 1);
            // _exit leaves without running the child's copy of the test framework's exit handlers.
            // Exit status 0 means play returned true.
            _exit(play(started) ? 0 : 1);
        }
    }
    // Closing go[1] releases every child started, even if the second fork failed.
    close(go[0]);
    close(go[1]);
    EXPECT_EQ(started, 2) << "a game could not be started";
    for (int k = 0; k < started; ++k) {
        int status = -1;
        waitpid(games[k], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game " << k;
    }
}
