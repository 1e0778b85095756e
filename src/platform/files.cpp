#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t path_max = 4096;
char game_dir[path_max] = ".";

// Builds the host path of a game file name: separators mapped, each part
// matched without regard to case against what is on disk. When a part does
// not exist yet (a file about to be written) it is taken in lower case.
int resolve(const char* name, char* out, size_t cap)
{
    if (!file_name_safe(name))
        return 0;
    size_t len = std::strlen(game_dir);
    if (len + 1 >= cap)
        return 0;
    std::memcpy(out, game_dir, len + 1);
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

} // namespace

int files_set_game_dir(const char* dir)
{
    if (!dir || !*dir || std::strlen(dir) + 1 > sizeof game_dir)
        return 0;
    struct stat st;
    if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    std::snprintf(game_dir, sizeof game_dir, "%s", dir);
    return 1;
}

const char* files_game_dir()
{
    return game_dir;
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
    char path[path_max];
    if (!resolve(name, path, sizeof path))
        return 0;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return 0;
    }
    size_t got = 0;
    for (;;) {
        if (got == cap) {
            char extra;
            ssize_t more = read(fd, &extra, 1);
            close(fd);
            if (more != 0)
                return 0; // larger than the caller can hold
            break;
        }
        ssize_t r = read(fd, buf + got, cap - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            return 0;
        }
        if (r == 0) {
            close(fd);
            break;
        }
        got += static_cast<size_t>(r);
    }
    *length = got;
    return 1;
}

int file_write_all(const char* name, const char* data, size_t length)
{
    char path[path_max];
    if (!resolve(name, path, sizeof path))
        return 0;
    return host_path_write_all(path, data, length);
}

int host_path_write_all(const char* path, const char* data, size_t length)
{
    if (!path || !*path || std::strlen(path) >= path_max)
        return 0;
    char temp[path_max + 16];
    std::snprintf(temp, sizeof temp, "%s.tmpXXXXXX", path);
    int fd = mkstemp(temp);
    if (fd < 0)
        return 0;
    size_t done = 0;
    while (done < length) {
        ssize_t w = write(fd, data + done, length - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += static_cast<size_t>(w);
    }
    int ok = done == length && fsync(fd) == 0;
    fchmod(fd, 0644);
    if (close(fd) != 0)
        ok = 0;
    if (ok && rename(temp, path) != 0)
        ok = 0;
    if (!ok)
        unlink(temp);
    return ok;
}
