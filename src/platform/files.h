// The game's files: every one lives in the game directory or a course folder
// below it. Names are matched without regard to case, the DOS separator '\'
// is taken as a folder separator, and a name that could reach outside the
// game directory is refused. Writes go to a temporary file that is renamed
// over the old one, so a failed write never leaves a damaged file behind.
#pragma once

#include <cstddef>

// Sets the game directory (default: the current directory). 1 on success.
int files_set_game_dir(const char* dir);
const char* files_game_dir();

// 1 when name is a safe relative name: no absolute path, no "..", no empty
// part, only printable characters.
int file_name_safe(const char* name);

// Reads the whole file into buf (at most cap bytes). 1 on success; 0 when the
// name is refused, the file is missing or unreadable, or larger than cap.
int file_read_all(const char* name, char* buf, size_t cap, size_t* length);

// Replaces the file with data, through a temporary file and a rename. 1 on
// success; 0 leaves the old file as it was.
int file_write_all(const char* name, const char* data, size_t length);

// Writes a file at a host path named on the command line (not a game file),
// whole or not at all, through a temporary file in the same folder.
int host_path_write_all(const char* path, const char* data, size_t length);
