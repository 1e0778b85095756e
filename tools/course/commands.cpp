/*
 * Implements the course tool's build, decode and check commands and the file helpers they share.
 * build compiles each source, scrambles it and runs check_hole_bytes on the result. Only a hole
 * with no problems, a name that fits and an output path that is not an input gets written, and it
 * then enters its par, yards and name on its course's card. The cards are written once every
 * source has been handled. check sends names ending in ".card" to check_card and every other file
 * to check_hole_bytes; decode prints the plain text of one file.
 */
#include "commands.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "course/course_card.h"
#include "course/hole_loader.h"
#include "platform/files.h"
#include "source.h"

int read_host_file(const char* path, size_t limit, std::string* bytes, std::string* reason)
{
    // One buffer for every read: a list of many names costs no allocations.
    static std::string buffer;
    // The buffer is shared by every call and stays as large as the largest limit ever asked for;
    // it never shrinks.
    if (buffer.size() < limit)
        buffer.resize(limit);
    size_t length = 0;
    char why[file_reason_bytes] = "";
    // Cleared first, so that bytes is empty whenever the read fails.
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
    // rfind at position 0 is a prefix test: only the generic size reason is rewritten, and every
    // other reason is kept.
    if (reason->rfind("it is larger than", 0) == 0)
        *reason = "it is larger than the " + std::to_string(hole_file_max) +
                  " bytes the game reads of a hole file (the game skips it)";
    return 0;
}

std::string shown(const std::string& text)
{
    // Sized at four output bytes per input byte plus eight, so that it has room for any piece of
    // this text.
    std::string safe(4 * text.size() + 8, '\0');
    // Bytes after a NUL would be lost to a C string: each is shown.
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t nul = text.find('\0', start);
        // Each piece runs up to the next NUL. For example, "a\0b" is shown as "a", then "\x00",
        // then "b".
        std::string piece = text.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
        out += text_for_terminal(piece.c_str(), safe.data(), safe.size());
        if (nul == std::string::npos)
            break;
        out += "\\x00";
        start = nul + 1;
    }
    return out;
}

bool output_is_an_input(const char* out, const std::vector<const char*>& inputs)
{
    for (const char* input : inputs) {
        // The search stops at the first input that names the same file as out.
        if (file_same(out, input)) {
            std::fprintf(stderr, "%s: cannot be written: it is the input '%s', which would be lost\n",
                         shown(out).c_str(), shown(input).c_str());
            return true;
        }
    }
    return false;
}

std::string json_text(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// The card of a course being built: the holes built now, over those of the
// card already in the folder (so that rebuilding one hole keeps the others).
struct BuiltCard {
    std::string course;
    CourseCard card;
};

BuiltCard* card_for(std::vector<BuiltCard>* cards, const std::string& course, const char* dir)
{
    for (BuiltCard& c : *cards)
        if (c.course == course)
            return &c;
    // A course seen for the first time starts from the card already in dir. The returned pointer
    // stays valid only while the vector does not reallocate, which command_build ensures with
    // reserve.
    cards->push_back(BuiltCard{course, {}});
    BuiltCard* c = &cards->back();
    std::string old, reason;
    std::string path = std::string(dir) + "/" + course + ".card";
    // When the old card is missing, unreadable or unparsable, the course starts from an empty
    // card, and only the holes built now appear on it.
    if (!read_host_file(path.c_str(), course_card_max, &old, &reason) ||
        !parse_course_card(old.data(), old.size(), &c->card))
        c->card = CourseCard{};
    return c;
}

// A hole's name as the card holds it: printable, and short enough.
int card_name_ok(const std::string& title)
{
    if (title.size() > static_cast<size_t>(card_name_chars))
        return 0;
    for (char ch : title)
        if (ch < 0x20 || ch > 0x7E)
            return 0;
    return 1;
}

// Writes the cards; 0 done, 1 one could not be written, 2 one would have
// been written over an input.
int write_cards(const std::vector<BuiltCard>& cards, const char* dir, const std::vector<const char*>& sources)
{
    int status = 0;
    for (const BuiltCard& c : cards) {
        char text[course_card_max];
        size_t n = course_card_text(&c.card, c.course.c_str(), text, sizeof text);
        std::string path = std::string(dir) + "/" + c.course + ".card";
        if (output_is_an_input(path.c_str(), sources)) {
            // Refusing an output takes precedence: status 2 is never lowered again, and the other
            // cards are still written.
            status = 2;
            continue;
        }
        char reason[file_reason_bytes] = "the card does not fit";
        // course_card_text returns 0 when the card does not fit, and then the preset reason is the
        // one printed.
        if (n == 0 || !file_write_path(path.c_str(), text, n, reason, sizeof reason)) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", shown(path).c_str(), reason);
            // A write failure gives 1 only when no status has been set yet, so an earlier 2 is
            // kept.
            status = status ? status : 1;
            continue;
        }
        std::printf("%s.card: the course's card\n", c.course.c_str());
    }
    return status;
}

int is_card_path(const char* path)
{
    const size_t n = std::strlen(path);
    // More than five characters are required, so a name that is just ".card" is not taken for a
    // card.
    return n > 5 && std::strcmp(path + n - 5, ".card") == 0;
}

// A course's card, as the game reads it: 0 when it can be used, else 1.
int check_card(const char* path)
{
    std::string bytes, reason;
    const std::string name = shown(path);
    if (!read_host_file(path, course_card_max, &bytes, &reason)) {
        std::printf("%s: cannot be read: %s (the game shows no par)\n", name.c_str(), reason.c_str());
        return 1;
    }
    CourseCard card;
    if (!parse_course_card(bytes.data(), bytes.size(), &card)) {
        std::printf("%s: not a card the game can use (a line that is not 'NUMBER PAR YARDS NAME' with the "
                    "hole 1..18, par 1..9, yards 0..9999 and a name of at most %d characters, or a hole "
                    "twice): the game shows no par\n",
                    name.c_str(), card_name_chars);
        return 1;
    }
    int holes = 0, par = 0;
    for (const CardHole& h : card.holes) {
        // Only holes with a nonzero par count as on the card. The par total adds up every entry.
        holes += h.par != 0;
        par += h.par;
    }
    std::printf("%s: ok, a card of %d hole%s, par %d\n", name.c_str(), holes, holes == 1 ? "" : "s", par);
    return 0;
}

} // namespace

int command_build(int argc, char** argv)
{
    std::vector<const char*> sources;
    const char* dir = nullptr;
    for (int i = 0; i < argc; ++i) {
        // A final "-o" with no folder after it is taken as a source, and the command then fails
        // for lack of a folder.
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
    std::vector<BuiltCard> cards;
    // At most one card per source is ever added, so this reserve keeps the pointers returned by
    // card_for from being invalidated by push_back.
    cards.reserve(sources.size());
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
        // Any problem in the built bytes skips this hole entirely: it is neither written nor put
        // on the card.
        if (check_hole_bytes(scrambled, &report, &summary)) {
            std::fprintf(stderr, "%s: the built hole has problems (lines of the built file):\n%s",
                         shown(path).c_str(), report.c_str());
            status = 1;
            continue;
        }
        if (!card_name_ok(hole_source.title)) {
            std::fprintf(stderr, "%s: the name '%s' does not fit the course's card (%d printable characters)\n",
                         shown(path).c_str(), shown(hole_source.title).c_str(), card_name_chars);
            status = 1;
            continue;
        }
        std::string name = hole_source.course + "." + std::to_string(hole_source.number);
        std::string out_path = std::string(dir) + "/" + name;
        // Such a hole gets no card entry either, and the command's exit status becomes 2.
        if (output_is_an_input(out_path.c_str(), sources)) {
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
        // A hole without a par is left off the card: the game shows none.
        CardHole& h = card_for(&cards, hole_source.course, dir)->card.holes[hole_source.number - 1];
        // The old entry is cleared first and filled only when par and yards are both in the card's
        // ranges, so a hole out of range ends up off the card.
        h = CardHole{};
        if (hole_source.par >= card_par_min && hole_source.par <= card_par_max &&
            summary.yards >= 0 && summary.yards <= card_yards_max) {
            h.par = static_cast<int8_t>(hole_source.par);
            h.yards = static_cast<int16_t>(summary.yards);
            std::memcpy(h.name, hole_source.title.c_str(), hole_source.title.size() + 1);
        }
    }
    const int cards_status = write_cards(cards, dir, sources);
    if (cards_status == 2)
        refused = 1;
    else if (cards_status)
        status = 1;
    // Refused outputs take precedence over every other failure and give 2.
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
    // The plain text is printed even when decoding found problems; those are then listed on stderr
    // and the exit status is 1.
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
        if (is_card_path(argv[i])) {
            // check_card returns only 0 or 1, so OR-ing it in leaves status at 0 or 1.
            status |= check_card(argv[i]);
            continue;
        }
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
            // Each report line is indented by two spaces under the file's name.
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
