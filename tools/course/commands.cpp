#include "commands.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "source.h"

int read_host_file(const char* path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return 1;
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
    int status = 0;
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
            std::fprintf(stderr, "%s: the built hole has problems (lines of the built file):\n%s", path,
                         report.c_str());
            status = 1;
            continue;
        }
        std::string name = hole_source.course + "." + std::to_string(hole_source.number);
        std::string out_path = std::string(dir) + "/" + name;
        std::string temp = out_path + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << scrambled;
            if (!out.flush()) {
                std::fprintf(stderr, "%s: cannot be written\n", temp.c_str());
                status = 1;
                continue;
            }
        }
        if (std::rename(temp.c_str(), out_path.c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot be written\n", out_path.c_str());
            std::remove(temp.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: par %d, %d yards, %d polygons (%d slots), %d trees\n", name.c_str(), hole_source.par,
                    summary.yards, summary.polygons, summary.slots, summary.trees);
    }
    return status;
}

int command_decode(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: golvantrix-course decode FILE\n");
        return 2;
    }
    std::string bytes;
    if (!read_host_file(argv[0], &bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[0]);
        return 1;
    }
    std::string plain, problems;
    int bad = decode_hole_text(bytes, &plain, &problems);
    std::fputs(plain.c_str(), stdout);
    if (bad) {
        std::fprintf(stderr, "%s:\n%s", argv[0], problems.c_str());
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
        std::string bytes;
        if (!read_host_file(argv[i], &bytes)) {
            std::printf("%s: cannot be read\n", argv[i]);
            status = 1;
            continue;
        }
        std::string report;
        HoleSummary summary;
        int problems = check_hole_bytes(bytes, &report, &summary);
        if (problems) {
            std::printf("%s: %d problem%s\n", argv[i], problems, problems == 1 ? "" : "s");
            std::istringstream lines(report);
            std::string line;
            while (std::getline(lines, line))
                std::printf("  %s\n", line.c_str());
            status = 1;
        } else {
            std::printf("%s: ok, %d yards, %d polygons (%d slots), %d trees\n", argv[i], summary.yards,
                        summary.polygons, summary.slots, summary.trees);
        }
    }
    return status;
}
