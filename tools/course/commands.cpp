#include "commands.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "course/hole_loader.h"
#include "platform/files.h"
#include "source.h"

int read_host_file(const char* path, size_t limit, std::string* bytes, std::string* reason)
{
    // One buffer for every read: a list of many names costs no allocations.
    static std::string buffer;
    if (buffer.size() < limit)
        buffer.resize(limit);
    size_t length = 0;
    char why[file_reason_bytes] = "";
    bytes->clear();
    if (!file_read_path(path, buffer.data(), limit, &length, why, sizeof why)) {
        *reason = why;
        return 0;
    }
    bytes->assign(buffer.data(), length);
    return 1;
}

int read_hole_file(const char* path, std::string* bytes, std::string* reason)
{
    if (read_host_file(path, hole_file_max, bytes, reason))
        return 1;
    if (reason->rfind("it is larger than", 0) == 0)
        *reason = "it is larger than the " + std::to_string(hole_file_max) +
                  " bytes the game reads of a hole file (the game skips it)";
    return 0;
}

std::string shown(const std::string& text)
{
    std::string safe(4 * text.size() + 8, '\0');
    // Bytes after a NUL would be lost to a C string: each is shown.
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t nul = text.find('\0', start);
        std::string piece = text.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        out += text_for_terminal(piece.c_str(), safe.data(), safe.size());
        if (nul == std::string::npos)
            break;
        out += "\\x00";
        start = nul + 1;
    }
    return out;
}

int command_build(int argc, char** argv)
{
    std::vector<const char*> sources;
    const char* dir = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            dir = argv[++i];
        else
            sources.push_back(argv[i]);
    }
    if (!dir || sources.empty()) {
        std::fprintf(stderr, "usage: golvantrix-course build SOURCE... -o DIR\n");
        return 2;
    }
    char reason[file_reason_bytes];
    if (!file_folder_writable(dir, reason, sizeof reason)) {
        std::fprintf(stderr, "%s: cannot write hole files in it: %s\n", shown(dir).c_str(), reason);
        return 2;
    }
    int status = 0;
    int refused = 0; // an output that is one of the inputs
    for (const char* path : sources) {
        HoleSource hole_source;
        std::string errors;
        if (!compile_source(path, &hole_source, &errors)) {
            std::fputs(errors.c_str(), stderr);
            status = 1;
            continue;
        }
        std::string scrambled = scramble_hole_text(hole_source.plain);
        std::string report;
        HoleSummary summary;
        if (check_hole_bytes(scrambled, &report, &summary)) {
            std::fprintf(stderr, "%s: the built hole has problems (lines of the built file):\n%s",
                         shown(path).c_str(), report.c_str());
            status = 1;
            continue;
        }
        std::string name = hole_source.course + "." + std::to_string(hole_source.number);
        std::string out_path = std::string(dir) + "/" + name;
        const char* input = nullptr;
        for (const char* other : sources)
            if (!input && file_same(out_path.c_str(), other))
                input = other;
        if (input) {
            std::fprintf(stderr, "%s: cannot be written: it is the input '%s', which would be lost\n",
                         shown(out_path).c_str(), shown(input).c_str());
            refused = 1;
            continue;
        }
        if (!file_write_path(out_path.c_str(), scrambled.data(), scrambled.size(), reason, sizeof reason)) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", shown(out_path).c_str(), reason);
            status = 1;
            continue;
        }
        std::printf("%s: par %d, %d yards, %d polygons (%d slots), %d trees\n", name.c_str(), hole_source.par,
                    summary.yards, summary.polygons, summary.slots, summary.trees);
    }
    return refused ? 2 : status;
}

int command_decode(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: golvantrix-course decode FILE\n");
        return 2;
    }
    std::string bytes, reason;
    if (!read_hole_file(argv[0], &bytes, &reason)) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", shown(argv[0]).c_str(), reason.c_str());
        return 1;
    }
    std::string plain, problems;
    int bad = decode_hole_text(bytes, &plain, &problems);
    std::fwrite(plain.data(), 1, plain.size(), stdout);
    if (bad) {
        std::fprintf(stderr, "%s:\n%s", shown(argv[0]).c_str(), problems.c_str());
        return 1;
    }
    return 0;
}

int command_check(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: golvantrix-course check FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        std::string bytes, reason;
        std::string name = shown(argv[i]);
        if (!read_hole_file(argv[i], &bytes, &reason)) {
            std::printf("%s: cannot be read: %s\n", name.c_str(), reason.c_str());
            status = 1;
            continue;
        }
        std::string report;
        HoleSummary summary;
        int problems = check_hole_bytes(bytes, &report, &summary);
        if (problems) {
            std::printf("%s: %d problem%s\n", name.c_str(), problems, problems == 1 ? "" : "s");
            std::istringstream lines(report);
            std::string line;
            while (std::getline(lines, line))
                std::printf("  %s\n", line.c_str());
            status = 1;
        } else {
            std::printf("%s: ok, %d yards, %d polygons (%d slots), %d trees\n", name.c_str(), summary.yards,
                        summary.polygons, summary.slots, summary.trees);
        }
    }
    return status;
}
