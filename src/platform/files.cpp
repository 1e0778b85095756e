#include "platform/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace {

char game_dir[file_path_max] = ".";

// What a temporary name adds to the target's name: ".tmp" and six letters.
constexpr size_t temp_suffix = 10;
// A temporary name keeps at most this much of the target's name, so that it
// fits where the target's name does.
constexpr size_t temp_base_max = 200;

void say(char* reason, size_t cap, const char* text)
{
    if (reason && cap > 0)
        std::snprintf(reason, cap, "%s", text);
}

void say_errno(char* reason, size_t cap, int error)
{
    say(reason, cap, std::strerror(error));
}

// Why a file of this type cannot be read or replaced.
const char* type_reason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device";
    if (S_ISFIFO(mode))
        return "it is a FIFO";
    if (S_ISSOCK(mode))
        return "it is a socket";
    if (S_ISLNK(mode))
        return "it is a symbolic link";
    return "it is not a regular file";
}

// The kernel's own views (/proc, /sys) hold files that are no files: what
// stands there is named, rather than a misleading "does not exist" from the
// folder. Null for any other place.
const char* kernel_view_reason(const char* path)
{
#ifdef __linux__
    struct statfs fs;
    if (statfs(path, &fs) != 0)
        return nullptr;
    if (fs.f_type == 0x9fa0) // procfs
        return "it is in /proc, where the kernel shows running programs: no file can be written there";
    if (fs.f_type == 0x62656572) // sysfs
        return "it is in /sys, where the kernel shows its devices: no file can be written there";
#else
    (void)path;
#endif
    return nullptr;
}

int path_fits(const char* path, size_t room, char* reason, size_t cap)
{
    if (!path || !*path) {
        say(reason, cap, "the path is empty");
        return 0;
    }
    size_t len = strnlen(path, file_path_max);
    if (len + room >= file_path_max) {
        if (reason && cap > 0)
            std::snprintf(reason, cap, "the path is longer than %zu bytes", file_path_max - 1 - room);
        return 0;
    }
    return 1;
}

char fixed_letters[7]; // for tests: the letters of the next temporary names

// Six letters nobody can guess, for a temporary name.
void random_letters(char* out)
{
    if (fixed_letters[0]) {
        std::memcpy(out, fixed_letters, 6);
        return;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
#ifdef __EMSCRIPTEN__
    // A page has no getrandom; getentropy takes the browser's random source.
    int got = getentropy(bytes, sizeof bytes) == 0;
#else
    int got = getrandom(bytes, sizeof bytes, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bytes);
#endif
    if (!got) {
        // No entropy yet: the clock and the process still make a fresh name,
        // and O_EXCL keeps a guessed one harmless.
        static unsigned counter = 0;
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        uint64_t v = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 20) ^
                     (++counter * 2654435761ull);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(v);
            v = v * 6364136223846793005ull + 1442695040888963407ull;
            b ^= static_cast<unsigned char>(v >> 56);
        }
    }
    for (int i = 0; i < 6; ++i)
        out[i] = letters[bytes[i] % (sizeof letters - 1)];
}

// Creates the temporary file named temp, whose last ten characters (from
// suffix) are ".tmp" and six letters made here. O_EXCL with O_NOFOLLOW:
// whatever already stands at that name, a link above all, is never opened or
// followed. The descriptor, or -1 with the reason and temp emptied.
int open_temp(char* temp, char* suffix, char* reason, size_t cap)
{
    std::memcpy(suffix, ".tmp", 4);
    suffix[10] = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        random_letters(suffix + 4);
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            say_errno(reason, cap, errno);
            temp[0] = 0;
            return -1;
        }
    }
    say(reason, cap, "no temporary file could be made beside it");
    temp[0] = 0;
    return -1;
}

// Builds the host path of a game file name: separators mapped, each part
// matched without regard to case against what is on disk. When a part does
// not exist yet (a file about to be written) it is taken in lower case.
int resolve_in(const char* base, const char* name, char* out, size_t cap)
{
    if (!file_name_safe(name))
        return 0;
    size_t len = std::strlen(base);
    if (len + 1 >= cap)
        return 0;
    std::memcpy(out, base, len + 1);
    const char* p = name;
    while (*p) {
        char part[256];
        size_t n = 0;
        while (*p && *p != '/' && *p != '\\') {
            if (n + 1 >= sizeof part)
                return 0;
            part[n++] = *p++;
        }
        part[n] = 0;
        while (*p == '/' || *p == '\\')
            ++p;
        const char* chosen = nullptr;
        char found[256];
        DIR* d = opendir(out);
        if (d) {
            struct dirent* e;
            while ((e = readdir(d)) != nullptr) {
                if (strcasecmp(e->d_name, part) == 0) {
                    // An exact match wins over a match by case alone.
                    std::snprintf(found, sizeof found, "%s", e->d_name);
                    chosen = found;
                    if (std::strcmp(e->d_name, part) == 0)
                        break;
                }
            }
            closedir(d);
        }
        if (!chosen) {
            for (size_t i = 0; i < n; ++i)
                if (part[i] >= 'A' && part[i] <= 'Z')
                    part[i] = static_cast<char>(part[i] - 'A' + 'a');
            chosen = part;
        }
        size_t used = std::strlen(out);
        size_t add = std::strlen(chosen);
        if (used + 1 + add + 1 > cap)
            return 0;
        out[used] = '/';
        std::memcpy(out + used + 1, chosen, add + 1);
    }
    return 1;
}

int resolve(const char* name, char* out, size_t cap)
{
    return resolve_in(game_dir, name, out, cap);
}

// The read-only folders searched for courses after the game directory.
char data_folders[search_folder_max][file_path_max];
int data_folder_count = 0;

// Makes path and the folders above it that are missing, each with mode 0700
// as a folder of a player's own data should be.
int make_folders(const char* path, char* reason, size_t cap)
{
    char part[file_path_max];
    size_t len = std::strlen(path);
    for (size_t i = 1; i <= len; ++i) {
        if (i < len && path[i] != '/')
            continue;
        std::memcpy(part, path, i);
        part[i] = 0;
        struct stat st;
        if (stat(part, &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                if (reason && cap > 0)
                    std::snprintf(reason, cap, "'%s' is not a folder", part);
                return 0;
            }
            continue;
        }
        if (mkdir(part, 0700) != 0 && errno != EEXIST) {
            if (reason && cap > 0)
                std::snprintf(reason, cap, "cannot make '%s': %s", part, std::strerror(errno));
            return 0;
        }
    }
    return 1;
}

} // namespace

// ---- writing ----

int file_target_ok(const char* path, char* reason, size_t cap)
{
    if (!path_fits(path, temp_suffix, reason, cap))
        return 0;
    size_t len = std::strlen(path);
    if (path[len - 1] == '/') {
        say(reason, cap, "the path names a folder");
        return 0;
    }
    struct stat st;
    if (lstat(path, &st) != 0) {
        if (errno == ENOENT)
            return 1; // a new file
        say_errno(reason, cap, errno);
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        say(reason, cap, type_reason(st.st_mode));
        return 0;
    }
    if (const char* view = kernel_view_reason(path)) {
        say(reason, cap, view);
        return 0;
    }
    return 1;
}

int file_writer_open(FileWriter* w, const char* path, char* reason, size_t cap)
{
    w->fd = -1;
    w->error = 0;
    w->mode = 0644;
    w->path[0] = 0;
    w->temp[0] = 0;
    if (!file_target_ok(path, reason, cap))
        return 0;
    size_t len = std::strlen(path);
    std::memcpy(w->path, path, len + 1);

    // The temporary file: the target's folder, a part of its name, a suffix
    // nobody can guess.
    const char* slash = std::strrchr(path, '/');
    size_t base_at = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    size_t base_len = len - base_at;
    if (base_len > temp_base_max)
        base_len = temp_base_max;
    std::memcpy(w->temp, path, base_at + base_len);
    char* suffix = w->temp + base_at + base_len;

    // A file that is replaced keeps its permissions when they are tighter.
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISREG(st.st_mode))
        w->mode = static_cast<int>(st.st_mode & 0644);

    w->fd = open_temp(w->temp, suffix, reason, cap);
    if (w->fd < 0)
        return 0;
    if (w->mode != 0644 && fchmod(w->fd, static_cast<mode_t>(w->mode)) != 0) {
        say_errno(reason, cap, errno);
        file_writer_abandon(w);
        return 0;
    }
    return 1;
}

int file_writer_put(FileWriter* w, const void* data, size_t length)
{
    if (w->fd < 0 || w->error)
        return 0;
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(w->fd, p + done, length - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            w->error = errno;
            return 0;
        }
        if (n == 0) {
            w->error = EIO;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return 1;
}

int file_writer_put_at(FileWriter* w, size_t offset, const void* data, size_t length)
{
    if (w->fd < 0 || w->error)
        return 0;
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < length) {
        ssize_t n = pwrite(w->fd, p + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            w->error = n < 0 ? errno : EIO;
            return 0;
        }
        done += static_cast<size_t>(n);
    }
    return 1;
}

int file_writer_commit(FileWriter* w, char* reason, size_t cap)
{
    if (w->fd < 0) {
        say(reason, cap, "it was never opened");
        return 0;
    }
    if (!w->error && fsync(w->fd) != 0)
        w->error = errno;
    if (close(w->fd) != 0 && !w->error)
        w->error = errno;
    w->fd = -1;
    if (w->error) {
        say_errno(reason, cap, w->error);
        file_writer_abandon(w);
        return 0;
    }
    // What stands at the target may have changed while the file was written:
    // the rename replaces a regular file or nothing.
    if (!file_target_ok(w->path, reason, cap)) {
        file_writer_abandon(w);
        return 0;
    }
    if (rename(w->temp, w->path) != 0) {
        say_errno(reason, cap, errno);
        file_writer_abandon(w);
        return 0;
    }
    w->temp[0] = 0;
    return 1;
}

void file_writer_abandon(FileWriter* w)
{
    if (w->fd >= 0)
        close(w->fd);
    w->fd = -1;
    if (w->temp[0])
        unlink(w->temp);
    w->temp[0] = 0;
}

int file_write_path(const char* path, const void* data, size_t length, char* reason, size_t cap)
{
    FileWriter w;
    if (!file_writer_open(&w, path, reason, cap))
        return 0;
    file_writer_put(&w, data, length);
    return file_writer_commit(&w, reason, cap);
}

int file_folder_writable(const char* path, char* reason, size_t cap)
{
    if (!path_fits(path, 1 + temp_base_max + temp_suffix, reason, cap))
        return 0;
    struct stat st;
    if (stat(path, &st) != 0) {
        say_errno(reason, cap, errno);
        return 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        say(reason, cap, "it is not a folder");
        return 0;
    }
    if (const char* view = kernel_view_reason(path)) {
        say(reason, cap, view);
        return 0;
    }
    char probe[file_path_max];
    int n = std::snprintf(probe, sizeof probe, "%s/.golvantrix", path);
    int fd = open_temp(probe, probe + n, reason, cap);
    if (fd < 0)
        return 0;
    close(fd);
    unlink(probe);
    return 1;
}

int file_same(const char* a, const char* b)
{
    struct stat sa, sb;
    if (!a || !b || stat(a, &sa) != 0 || stat(b, &sb) != 0)
        return 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- reading ----

int file_read_path(const char* path, char* buf, size_t cap, size_t* length, char* reason, size_t reason_cap)
{
    if (!path_fits(path, 0, reason, reason_cap))
        return 0;
    // Without waiting: a FIFO opened for reading would block until a writer
    // came. Only a regular file is read, so the flag changes nothing else.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        say_errno(reason, reason_cap, errno);
        return 0;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        say_errno(reason, reason_cap, errno);
        close(fd);
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        say(reason, reason_cap, type_reason(st.st_mode));
        close(fd);
        return 0;
    }
    auto too_large = [&]() {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "it is larger than %zu bytes", cap);
        close(fd);
        return 0;
    };
    if (static_cast<unsigned long long>(st.st_size) > cap)
        return too_large();
    size_t got = 0;
    for (;;) {
        // One byte past cap tells a file that grew since fstat.
        char extra;
        char* into = got < cap ? buf + got : &extra;
        size_t want = got < cap ? cap - got : 1;
        ssize_t r = read(fd, into, want);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            say_errno(reason, reason_cap, errno);
            close(fd);
            return 0;
        }
        if (r == 0)
            break;
        if (got >= cap)
            return too_large();
        got += static_cast<size_t>(r);
    }
    close(fd);
    *length = got;
    return 1;
}

void files_fix_temp_letters(const char* six)
{
    std::snprintf(fixed_letters, sizeof fixed_letters, "%s", six && std::strlen(six) == 6 ? six : "");
}

// ---- the game's files ----

int files_set_game_dir(const char* dir, char* reason, size_t cap)
{
    if (!path_fits(dir, 1 + temp_base_max + temp_suffix, reason, cap))
        return 0;
    struct stat st;
    if (stat(dir, &st) != 0) {
        if (errno == ENOENT)
            say(reason, cap, "it does not exist");
        else
            say_errno(reason, cap, errno);
        return 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        say(reason, cap, "it is not a folder");
        return 0;
    }
    std::snprintf(game_dir, sizeof game_dir, "%s", dir);
    return 1;
}

const char* files_game_dir()
{
    return game_dir;
}

namespace {

// NAME.tmpXXXXXX as open_temp names it.
int stale_temp_name(const char* name)
{
    size_t n = std::strlen(name);
    if (n < temp_suffix + 1 || n > temp_base_max + temp_suffix)
        return 0;
    const char* suffix = name + n - temp_suffix;
    if (std::memcmp(suffix, ".tmp", 4) != 0)
        return 0;
    for (const char* p = suffix + 4; *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')))
            return 0;
    for (const char* p = name; p < suffix; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '.'))
            return 0;
    return 1;
}

} // namespace

int files_remove_stale_temps(long long started)
{
    DIR* d = opendir(game_dir);
    if (!d)
        return 0;
    const long long quiet_since = started - 60; // a write in progress is newer
    int removed = 0;
    struct dirent* e;
    while ((e = readdir(d)) != nullptr) {
        if (!stale_temp_name(e->d_name))
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (static_cast<long long>(st.st_mtime) < quiet_since && unlinkat(dirfd(d), e->d_name, 0) == 0)
            ++removed;
    }
    closedir(d);
    return removed;
}

int files_use_default_game_dir(char* reason, size_t cap)
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored, as
    // one set by mistake would move the player's files with the current
    // folder.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    char dir[file_path_max];
    int n = 0;
    if (data_home && data_home[0] == '/')
        n = std::snprintf(dir, sizeof dir, "%s/golvantrix", data_home);
    else if (home && home[0] == '/')
        n = std::snprintf(dir, sizeof dir, "%s/.local/share/golvantrix", home);
    else {
        say(reason, cap, "neither XDG_DATA_HOME nor HOME names a folder");
        return 0;
    }
    if (n < 0 || static_cast<size_t>(n) >= sizeof dir) {
        say(reason, cap, "its path is too long");
        return 0;
    }
    if (!make_folders(dir, reason, cap))
        return 0;
    return files_set_game_dir(dir, reason, cap);
}

// ---- where courses are looked for ----

void files_clear_data_folders()
{
    data_folder_count = 0;
}

int files_add_data_folder(const char* dir)
{
    if (!dir || dir[0] != '/' || data_folder_count >= search_folder_max - 1 ||
        strnlen(dir, file_path_max) + 1 + temp_base_max >= file_path_max)
        return 0;
    char clean[file_path_max];
    std::snprintf(clean, sizeof clean, "%s", dir);
    size_t len = std::strlen(clean);
    while (len > 1 && clean[len - 1] == '/')
        clean[--len] = 0;
    for (int i = 0; i < files_search_count(); ++i) {
        const char* other = files_search_folder(i);
        if (std::strcmp(other, clean) == 0 || file_same(other, clean))
            return 0;
    }
    std::memcpy(data_folders[data_folder_count++], clean, len + 1);
    return 1;
}

void files_find_data_folders(const char* data_from_bin)
{
    files_clear_data_folders();
#ifdef __EMSCRIPTEN__
    (void)data_from_bin; // a page's course comes in its data file
#else
    char exe[file_path_max];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        char* slash = std::strrchr(exe, '/');
        if (slash)
            slash[slash == exe ? 1 : 0] = 0;
        char path[file_path_max];
        struct stat st;
        // A build tree keeps the course it built beside the program.
        int fits = std::snprintf(path, sizeof path, "%s/game", exe) < static_cast<int>(sizeof path);
        if (fits && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
            files_add_data_folder(path);
        } else if (data_from_bin && *data_from_bin) {
            // Each leading "../" takes a folder off the program's: the
            // message then names "/usr/share/golvantrix", not
            // "/usr/bin/../share/golvantrix".
            const char* rel = data_from_bin;
            while (std::strncmp(rel, "../", 3) == 0) {
                char* last = std::strrchr(exe, '/');
                if (last)
                    last[last == exe ? 1 : 0] = 0;
                rel += 3;
            }
            size_t len = std::strlen(exe);
            if (std::snprintf(path, sizeof path, "%s%s%s", exe, len && exe[len - 1] == '/' ? "" : "/", rel) <
                static_cast<int>(sizeof path))
                files_add_data_folder(path);
        }
    }
#endif
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    if (!dirs || !*dirs)
        dirs = "/usr/local/share:/usr/share";
    while (*dirs) {
        const char* end = std::strchr(dirs, ':');
        size_t len = end ? static_cast<size_t>(end - dirs) : std::strlen(dirs);
        char path[file_path_max];
        if (len > 0 && len + sizeof "/golvantrix" < sizeof path) {
            std::snprintf(path, sizeof path, "%.*s/golvantrix", static_cast<int>(len), dirs);
            struct stat st;
            if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
                files_add_data_folder(path);
        }
        dirs += len;
        if (*dirs == ':')
            ++dirs;
    }
}

int files_search_count()
{
    return 1 + data_folder_count;
}

const char* files_search_folder(int index)
{
    if (index == 0)
        return game_dir;
    if (index < 0 || index > data_folder_count)
        return nullptr;
    return data_folders[index - 1];
}

int file_exists_in(int index, const char* name)
{
    const char* base = files_search_folder(index);
    char path[file_path_max];
    struct stat st;
    return base && resolve_in(base, name, path, sizeof path) && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int file_read_in(int index, const char* name, char* buf, size_t cap, size_t* length, char* path_out,
                 size_t path_cap, char* reason, size_t reason_cap)
{
    const char* base = files_search_folder(index);
    char path[file_path_max];
    if (path_out && path_cap > 0)
        path_out[0] = 0;
    if (!base || !resolve_in(base, name, path, sizeof path)) {
        say(reason, reason_cap, "the name cannot be used");
        return 0;
    }
    if (path_out && path_cap > 0)
        std::snprintf(path_out, path_cap, "%s", path);
    return file_read_path(path, buf, cap, length, reason, reason_cap);
}

int file_name_safe(const char* name)
{
    if (!name || !*name)
        return 0;
    if (name[0] == '/' || name[0] == '\\')
        return 0;
    const char* p = name;
    while (*p) {
        const char* start = p;
        while (*p && *p != '/' && *p != '\\') {
            unsigned char c = static_cast<unsigned char>(*p);
            if (c < 0x20 || c >= 0x7F || c == ':')
                return 0;
            ++p;
        }
        size_t n = static_cast<size_t>(p - start);
        if (n == 0)
            return 0;
        if (n == 2 && start[0] == '.' && start[1] == '.')
            return 0;
        if (n == 1 && start[0] == '.')
            return 0;
        if (*p)
            ++p;
        if (!*p && (p[-1] == '/' || p[-1] == '\\'))
            return 0;
    }
    return 1;
}

int file_read_all(const char* name, char* buf, size_t cap, size_t* length)
{
    char path[file_path_max];
    if (!resolve(name, path, sizeof path))
        return 0;
    return file_read_path(path, buf, cap, length, nullptr, 0);
}

int file_write_all(const char* name, const char* data, size_t length, char* reason, size_t reason_cap)
{
    char path[file_path_max];
    if (!resolve(name, path, sizeof path)) {
        say(reason, reason_cap, "the name cannot be used in the game directory");
        return 0;
    }
    return file_write_path(path, data, length, reason, reason_cap);
}

FileKind file_kind(const char* name)
{
    char path[file_path_max];
    struct stat st;
    if (!resolve(name, path, sizeof path))
        return file_other;
    if (lstat(path, &st) != 0)
        return errno == ENOENT ? file_missing : file_other;
    return S_ISREG(st.st_mode) ? file_regular : file_other;
}

namespace {

// Renames from to to unless something stands at to. 1 on success; 0 with
// errno set (EEXIST when to is taken).
int rename_no_replace(const char* from, const char* to)
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 1;
    if (errno != EINVAL && errno != ENOSYS)
        return 0;
    // A file system without the flag: the lock the callers hold keeps the
    // game's own writers away between the test and the rename.
#endif
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return 0;
    }
    return rename(from, to) == 0;
}

} // namespace

int file_keep_aside(const char* name, const char* suffix, char* kept, size_t kept_cap, char* reason,
                    size_t reason_cap)
{
    char from[file_path_max];
    if (!resolve(name, from, sizeof from)) {
        say(reason, reason_cap, "the name cannot be used in the game directory");
        return 0;
    }
    // The new name sits in the folder the file was found in, under the name
    // it was found by.
    const char* slash = std::strrchr(from, '/');
    const char* found_as = slash ? slash + 1 : from;
    for (int n = 1; n < 1000; ++n) {
        char number[16] = "";
        if (n > 1)
            std::snprintf(number, sizeof number, ".%d", n);
        char to[file_path_max];
        int len = std::snprintf(to, sizeof to, "%s%s%s", from, suffix, number);
        if (len < 0 || static_cast<size_t>(len) >= sizeof to) {
            say(reason, reason_cap, "the new name would be too long");
            return 0;
        }
        if (rename_no_replace(from, to)) {
            std::snprintf(kept, kept_cap, "%s%s%s", found_as, suffix, number);
            return 1;
        }
        if (errno != EEXIST) {
            say_errno(reason, reason_cap, errno);
            return 0;
        }
    }
    say(reason, reason_cap, "every name beside it is taken");
    return 0;
}

int file_put_back(const char* kept, const char* name)
{
    char from[file_path_max];
    char to[file_path_max];
    if (!resolve(kept, from, sizeof from) || !resolve(name, to, sizeof to))
        return 0;
    return rename_no_replace(from, to);
}

int files_lock(FileLock* lock, char* reason, size_t reason_cap)
{
    lock->fd = -1;
#ifdef __EMSCRIPTEN__
    // One page, one game: nobody else writes its files.
    (void)reason;
    (void)reason_cap;
    lock->fd = 0;
    return 1;
#else
    char path[file_path_max];
    int n = std::snprintf(path, sizeof path, "%s/%s", game_dir, game_lock_name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) {
        say(reason, reason_cap, "the path of the lock file is too long");
        return 0;
    }
    int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    int error = errno;
    // A folder that cannot be written to may still hold the lock file.
    if (fd < 0 && (error == EACCES || error == EROFS))
        fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        char why[file_reason_bytes];
        say_errno(why, sizeof why, error);
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the lock file %s cannot be opened: %s", game_lock_name, why);
        return 0;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the lock file %s is not a regular file", game_lock_name);
        close(fd);
        return 0;
    }
    // Another game holds it only while it changes a file: a few milliseconds.
    // Ten seconds without it means a game stopped half way; better to say so
    // than to hang.
    for (int tries = 0;; ++tries) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            say_errno(reason, reason_cap, errno);
            close(fd);
            return 0;
        }
        if (tries >= 2000) {
            if (reason && reason_cap > 0)
                std::snprintf(reason, reason_cap, "another game has held the lock file %s for ten seconds",
                              game_lock_name);
            close(fd);
            return 0;
        }
        timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    lock->fd = fd;
    return 1;
#endif
}

void files_unlock(FileLock* lock)
{
#ifndef __EMSCRIPTEN__
    if (lock->fd >= 0)
        close(lock->fd); // closing lets the lock go
#endif
    lock->fd = -1;
}

int host_path_write_all(const char* path, const char* data, size_t length)
{
    return file_write_path(path, data, length, nullptr, 0);
}

// ---- messages ----

const char* text_for_terminal(const char* text, char* out, size_t cap)
{
    if (cap == 0)
        return out;
    size_t n = 0;
    auto fits = [&](size_t more) { return n + more + 4 < cap; }; // room for "..." and the zero
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        unsigned char c = *p;
        // The length of a well-formed UTF-8 sequence at p, 0 if it is none.
        size_t seq = 0;
        if (c >= 0x20 && c < 0x7F) {
            seq = 1;
        } else if (c >= 0xC2 && c <= 0xF4) {
            size_t want = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            size_t k = 1;
            while (k < want && (p[k] & 0xC0) == 0x80)
                ++k;
            unsigned second = p[1];
            int overlong = (c == 0xE0 && second < 0xA0) || (c == 0xF0 && second < 0x90) ||
                           (c == 0xF4 && second > 0x8F) || (c == 0xED && second > 0x9F);
            // U+0080..U+009F are control characters too.
            int c1 = c == 0xC2 && second < 0xA0;
            if (k == want && !overlong && !c1)
                seq = want;
        }
        if (seq) {
            if (!fits(seq))
                break;
            std::memcpy(out + n, p, seq);
            n += seq;
            p += seq;
        } else {
            if (!fits(4))
                break;
            std::snprintf(out + n, cap - n, "\\x%02X", c);
            n += 4;
            ++p;
        }
    }
    if (*p) {
        std::memcpy(out + n, "...", 3);
        n += 3;
    }
    out[n] = 0;
    return out;
}
