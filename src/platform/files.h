// Files: the one way this program reads and writes them.
//
// Every write goes to a new temporary file beside the target, created so that
// nothing already standing at its name (a planted link, say) is ever opened,
// and takes the target's place by a rename only when every byte and the close
// succeeded. Only a missing file or a regular file is ever replaced: a folder,
// device, FIFO, socket or symbolic link standing at the target is refused and
// left as it is. Paths are never cut short: one that does not fit is refused.
//
// Every read opens without waiting (a FIFO cannot hold the program up), takes
// regular files only, and reads at most a size the caller states for the kind
// of file, saying so when a file is larger.
//
// The game's own files live in the game directory or a course folder below
// it. Their names are matched without regard to case, the DOS separator '\'
// is taken as a folder separator, and a name that could reach outside the
// game directory is refused.
#pragma once

#include <cstddef>

// The longest path, its terminating zero included.
constexpr size_t file_path_max = 4096;
// Room for the reasons the functions below give.
constexpr size_t file_reason_bytes = 128;

// A file being written. Bytes go to the temporary file; commit puts it in
// place, abandon (or any failure) removes it and leaves the target untouched.
struct FileWriter {
    int fd;    // -1 when closed
    int error; // the first failure (errno), 0 while all is well
    int mode;  // permission bits the finished file gets
    char path[file_path_max];
    char temp[file_path_max];
};

// 1 when a file may be written at path: the path fits, and what stands there
// now (if anything) is a regular file. Otherwise 0 with the reason ("it is a
// folder", ...) in reason. The folder itself is tried by file_writer_open.
int file_target_ok(const char* path, char* reason, size_t reason_cap);

// Starts writing path. 1 on success; 0 with the reason, nothing created.
int file_writer_open(FileWriter* w, const char* path, char* reason, size_t reason_cap);
// Appends bytes. 0 once anything has failed (the rest is not written).
int file_writer_put(FileWriter* w, const void* data, size_t length);
// Writes bytes over what was written at offset (a header whose sizes are
// known only at the end). 0 once anything has failed.
int file_writer_put_at(FileWriter* w, size_t offset, const void* data, size_t length);
// Flushes, closes and renames over the target. 1 on success; 0 with the
// reason, the temporary file removed and the target as it was.
int file_writer_commit(FileWriter* w, char* reason, size_t reason_cap);
// Drops what was written; the target stays as it was.
void file_writer_abandon(FileWriter* w);

// Writes a whole file at a host path through a FileWriter. 1 on success.
int file_write_path(const char* path, const void* data, size_t length, char* reason, size_t reason_cap);

// Reads a whole regular file at a host path into buf, at most cap bytes.
// 1 on success; 0 with the reason when it cannot be opened, is no regular
// file, or is larger than cap ("it is larger than N bytes").
int file_read_path(const char* path, char* buf, size_t cap, size_t* length, char* reason, size_t reason_cap);

// 1 when a folder exists at path and a file can be made in it (tried by
// making and removing one); 0 with the reason.
int file_folder_writable(const char* path, char* reason, size_t reason_cap);

// 1 when both paths name the same existing file.
int file_same(const char* a, const char* b);

// For tests: the temporary names made from now on end in ".tmp" and these six
// letters instead of random ones (null gives random ones again).
void files_fix_temp_letters(const char* six);

// Sets the game directory (until then: the current directory). 1 on success;
// 0 with the reason ("it does not exist", "it is not a folder", ...).
int files_set_game_dir(const char* dir, char* reason = nullptr, size_t reason_cap = 0);
const char* files_game_dir();

// Removes the temporary files that writes killed part way left in the game
// directory: plain files named NAME.tmpXXXXXX as this program names them
// (NAME letters, digits and dots; six lower-case letters or digits), last
// changed before started and at least a minute ago, so that the write of
// another game running in the same folder is never touched. Returns how
// many were removed.
int files_remove_stale_temps(long long started);

// The player's own game directory when none is named: golvantrix in
// $XDG_DATA_HOME, else in ~/.local/share. Made (mode 0700) when it is missing,
// then set as the game directory. 1 on success; 0 with the reason.
int files_use_default_game_dir(char* reason, size_t reason_cap);

// ---- where courses are looked for ----
//
// A course is looked for in the game directory first, then, read-only, in the
// data folders: the course that came with the program and those of the
// system. A player's own course of a name thus wins over one installed.

// The game directory and at most this many data folders.
constexpr int search_folder_max = 16;

// Forgets every data folder: only the game directory is searched.
void files_clear_data_folders();
// Adds a data folder at the end of the search. 0 when it is not taken: the
// path is empty, relative or too long, the list is full, or the folder is
// already searched.
int files_add_data_folder(const char* dir);
// The data folders of an installed or built program, in order: a build
// tree's own course ("game" beside the executable), else the installed one
// at data_from_bin relative to the executable's folder; then golvantrix in
// each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset)
// that exists.
void files_find_data_folders(const char* data_from_bin);

// The folders searched: 0 is the game directory, then the data folders.
int files_search_count();
const char* files_search_folder(int index);

// 1 when a regular file of that game file name stands in search folder
// index (names matched as for the game directory).
int file_exists_in(int index, const char* name);
// Reads a game file from search folder index, as file_read_all does. path
// (when given) receives the host path tried, for messages; reason why it
// failed.
int file_read_in(int index, const char* name, char* buf, size_t cap, size_t* length, char* path,
                 size_t path_cap, char* reason = nullptr, size_t reason_cap = 0);

// 1 when name is a safe relative name: no absolute path, no "..", no empty
// part, only printable characters.
int file_name_safe(const char* name);

// Reads a game file into buf (at most cap bytes). 1 on success; 0 when the
// name is refused, the file is missing, no regular file, or larger than cap.
int file_read_all(const char* name, char* buf, size_t cap, size_t* length);

// Replaces a game file with data. 1 on success; 0 leaves the old file as it
// was, with the reason when reason is given.
int file_write_all(const char* name, const char* data, size_t length, char* reason = nullptr,
                   size_t reason_cap = 0);

// What stands at a game file's name.
enum FileKind : int { file_missing = 0, file_regular = 1, file_other = 2 };
FileKind file_kind(const char* name);

// Keeps a game file under a new name beside it: name + suffix, or name +
// suffix + ".2", ".3", ... when that is taken; nothing already there is ever
// replaced. 1 with the new name in kept; 0 with the reason, the file left
// where it was.
int file_keep_aside(const char* name, const char* suffix, char* kept, size_t kept_cap, char* reason,
                    size_t reason_cap);
// Puts a file kept aside back under its old name. 1 on success.
int file_put_back(const char* kept, const char* name);

// An advisory lock on the game directory's lock file, held while a game file
// is read, changed and written back, so that two games sharing a folder never
// write over each other's changes. Every holder reads the file again once it
// has the lock. Held only for the moment of the change, never across a wait
// for the player; a web page has one game and no locking.
struct FileLock {
    int fd; // -1 when not held
};
// The lock file's name in the game directory.
constexpr const char* game_lock_name = ".golvantrix.lock";
// Waits for the lock (at most a few seconds). 1 when held; 0 with the reason.
int files_lock(FileLock* lock, char* reason = nullptr, size_t reason_cap = 0);
void files_unlock(FileLock* lock);

// Writes a file at a host path named on the command line (not a game file).
int host_path_write_all(const char* path, const char* data, size_t length);

// A name or other outside text made safe to print on a terminal: control
// characters (and bytes that are no UTF-8) become \xNN. Always terminated;
// cut with "..." when out is too small.
const char* text_for_terminal(const char* text, char* out, size_t cap);
