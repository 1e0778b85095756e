// A game directory of a test's own: made empty and made the game's, the
// files in it written and read back as they stand on disk, and two games run
// at once in it, for the tests of the files the game keeps (settings, course
// list, scores, saved games).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The game state, the in-process host, the video memory and the font as a
// game finds them at its start.
void fresh_screen();

// An empty folder test_out_dir()/name (name may hold slashes), made the game
// directory; its path.
std::string fresh_game_dir(const std::string& name);

// A file of the game directory (name may hold slashes) as its bytes, "" when
// it cannot be read, and one written whole, its folders made.
std::string game_file_text(const std::string& name);
void put_game_file(const std::string& name, const std::string& text);

// The names in the game directory but the lock file, sorted.
std::vector<std::string> game_dir_entries();

// Two games, forked, started together on the same tick as near as can be:
// game k (0 and 1) runs play(k) and ends with it; both must return true.
// What one leaves in the game directory the other may find.
void run_two_games_at_once(const std::function<bool(int game)>& play);
