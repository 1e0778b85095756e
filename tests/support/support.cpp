/*
 * Implements the shared test helpers. Page readers turn pixels into hex text or glyph indices,
 * add_polygon appends to the hole's slot array, tree_listing records a folder tree so it can be
 * compared before and after, and two functions read and write whole files. A static object hands
 * the host the game link before any test runs.
 */
#include "support/support.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/panel_summary.h"
#include "app/state_summary.h"
#include "course/hole_model.h"
#include "display/shown_page.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/host_control.h"

namespace {

// The tests' programs hand the host the same link as the game's entry does,
// so that shots and the state summary work in them too.
const HostGameLink test_game_link = {shown_page_image, decode_shown_page, shown_page_changed,
                                     game_state_json,  game_panel_json,   game_window_title};
// The constructor runs during static initialisation of this file, before main and any test.
struct LinkAtStart {
    LinkAtStart()
    {
        host_set_game_link(&test_game_link);
    }
} link_at_start;

} // namespace

std::string page_region_text(uint16_t base, int x0, int y0, int width, int height)
{
    static const char digits[] = "0123456789abcdef";
    // Each row starts with a newline, so a region of one row holding colours 10 and 3 reads
    // "\na3".
    std::string s;
    for (int y = y0; y < y0 + height; ++y) {
        s += '\n';
        for (int x = x0; x < x0 + width; ++x)
            s += digits[page_pixel(base, x, y)];
    }
    return s;
}

// Unlike a paper-based match, a pixel is ink only when it equals ink exactly. Every other colour
// counts as paper.
int page_glyph(uint16_t base, int row, int byte, uint8_t ink)
{
    for (int g = 0; g < glyph_count; ++g) {
        bool same = true;
        for (int r = 0; r < 8 && same; ++r)
            for (int b = 0; b < 8 && same; ++b) {
                bool set = (glyph_table.rows[8 * g + r] & (0x80 >> b)) != 0;
                same = set == (page_pixel(base, 8 * byte + b, row + r) == ink);
            }
        if (same)
            return g;
    }
    return -1;
}

std::string test_out_dir()
{
    const char* env = std::getenv("GOLV_TEST_OUT");
    // An unset or empty variable gives "test-out", relative to the working directory.
    std::string dir = env && *env ? env : "test-out";
    // The mkdir result is ignored, so a folder that already exists is fine. Only the last level is
    // made.
    mkdir(dir.c_str(), 0755);
    return dir;
}

void add_polygon(std::initializer_list<HolePoint> corners, uint8_t colour)
{
    // A polygon takes a header slot holding the corner count and colour, then one slot per corner,
    // and slot_count is the next free slot. Four corners added at slot_count 0 fill slots 0..4 and
    // leave slot_count at 5.
    int header = hole.slot_count;
    hole.polygon_slots[header] = PolygonSlot{static_cast<int16_t>(corners.size()), colour};
    int i = header + 1;
    for (HolePoint c : corners)
        hole.polygon_slots[i++] = PolygonSlot{c.x, c.y};
    hole.slot_count = static_cast<int16_t>(i);
    ++hole.polygon_count;
}

std::string tree_listing(const std::string& dir)
{
    std::vector<std::string> lines;
    std::vector<std::string> todo = {dir};
    while (!todo.empty()) {
        std::string path = todo.back();
        todo.pop_back();
        struct stat st;
        // lstat lists a symbolic link as itself without following it, so a linked folder is not
        // descended. An entry that cannot be read is skipped.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        char link[4096] = "";
        if (S_ISLNK(st.st_mode)) {
            ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
            // readlink does not end the text with a zero byte, and on failure n is -1, which
            // leaves the target empty.
            link[n > 0 ? n : 0] = 0;
        }
        // A folder's own size and time change with any file made and removed
        // in it; its entries tell what matters.
        int folder = S_ISDIR(st.st_mode);
        // Each line holds the path, st_mode (type and permission bits), the size, the modification
        // time as seconds.nanoseconds, and the link target.
        lines.push_back(
            path + " " + std::to_string(st.st_mode) + " " + (folder ? "-" : std::to_string(st.st_size)) +
            " " +
            (folder ? "-" : std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec)) +
            " " + link);
        if (S_ISDIR(st.st_mode)) {
            if (DIR* d = opendir(path.c_str())) {
                while (dirent* e = readdir(d)) {
                    std::string name = e->d_name;
                    if (name != "." && name != "..")
                        todo.push_back(path + "/" + name);
                }
                closedir(d);
            }
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // When the file cannot be opened, nothing is copied and the result is an empty string.
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes with no newline translation. The temporary stream closes at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}
