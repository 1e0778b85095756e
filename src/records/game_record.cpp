/*
 * Writes and reads the text file of game records: numbers split by white space, where each
 * record's real values are mixed with random fillers and guarded by check numbers.
 * format_game_records builds the text, parses it back with parse_game_records and compares the
 * result before handing it over. parse_record holds every field to its range and every check to
 * its value, and any failure empties the whole file. read_game_records also copies the hole index,
 * sound flags and tree kind into game.
 */
#include "records/game_record.h"

#include <cstdio>
#include <cstring>

#include "core/fixed16.h"
#include "core/random.h"
#include "platform/files.h"
#include "records/file_name.h"

namespace {

// Codes of the stroke counts 0..10 in the stroke check.
constexpr int16_t stroke_codes[11] = {7, -3, 12, 5, -9, 2, 14, -6, 10, -1, 4};

constexpr int max_strokes_per_hole = 10;
constexpr int list_numbers = 18; // strokes, name and course hole are lists of 18

// Each filler is drawn right after its own step of the generator and kept to
// a range of its own; a filler in a list looks like the list's real values.
uint16_t next_random()
{
    // Each filler costs one call to random_step, so the fillers a file gets depend on
    // game.random_state when it is written.
    random_step();
    return game.random_state;
}

int filler_stroke(uint16_t r)
{
    // Gives 0..7, inside the 0..10 that a real stroke count may take.
    return r & 7;
}

int filler_code(uint16_t r)
{
    // Gives 'a'..'p', characters that a real name or course could hold.
    return 'a' + (r & 15);
}

// Bounded length of a text field that may lack its zero byte.
int field_length(const char* text, int bytes)
{
    int n = 0;
    while (n < bytes && text[n])
        ++n;
    return n;
}

int name_character(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z');
}

// Hole names are matched without regard to case; they are kept in lower
// case like every name the game makes.
int course_hole_character(int code)
{
    return name_character(code) || (code >= 'A' && code <= 'Z') || code == '.';
}

constexpr int max_sound_flags = 7;

// The text grows number by number; a text that would not fit fails once and
// stays failed.
struct TextOut {
    char* out;
    size_t cap;
    size_t used;
    int failed;
};

void put(TextOut* t, const char* format, int value)
{
    if (t->failed)
        return;
    // snprintf returns the length it needed. A value at or beyond the room left means the text was
    // cut, so the whole text fails instead of ending short.
    int n = std::snprintf(t->out + t->used, t->cap - t->used, format, value);
    if (n < 0 || static_cast<size_t>(n) >= t->cap - t->used) {
        t->failed = 1;
        return;
    }
    t->used += static_cast<size_t>(n);
}

// Numbers as "%d" reads them: white space, an optional sign, digits. A number
// that is missing, malformed or outside [low, high] stops the reading.
struct TextIn {
    const char* p;
    const char* end;
};

int is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skip_spaces(TextIn* in)
{
    while (in->p < in->end && is_space(*in->p))
        ++in->p;
}

int read_number(TextIn* in, int low, int high, int* value)
{
    skip_spaces(in);
    int negative = 0;
    if (in->p < in->end && (*in->p == '-' || *in->p == '+')) {
        negative = *in->p == '-';
        ++in->p;
    }
    // A sign with no digit after it, or no number at all, fails.
    if (in->p >= in->end || *in->p < '0' || *in->p > '9')
        return 0;
    long v = 0;
    while (in->p < in->end && *in->p >= '0' && *in->p <= '9') {
        v = 10 * v + (*in->p - '0');
        // Stopping past 32768 keeps v from overflowing and still lets "-32768" through; a plain
        // "32768" then fails the range test below.
        if (v > 32768)
            return 0; // no field of the file is wider than 16 bits
        ++in->p;
    }
    if (negative)
        v = -v;
    if (v < low || v > high)
        return 0;
    *value = static_cast<int>(v);
    return 1;
}

int read_any(TextIn* in, int* value)
{
    return read_number(in, -32768, 32767, value);
}

int parse_record(TextIn* in, GameRecordFile* file, int index)
{
    GameRecord* rec = &file->records[index];
    int a, name_length, hole_index, colour, total, setting, b, c;
    // Fields come in the order format_game_records writes them: filler a, name length, hole index,
    // colour, total, setting, then fillers b and c. Name length and hole index are bounded here
    // because they index the lists below.
    if (!read_any(in, &a) || !read_number(in, 0, record_name_max, &name_length) ||
        !read_number(in, 0, finished_hole_index, &hole_index) || !read_any(in, &colour) ||
        !read_any(in, &total) || !read_any(in, &setting) || !read_any(in, &b) || !read_any(in, &c))
        return 0;
    // Every record is written with the same hole index.
    if (index > 0 && hole_index != file->hole_index)
        return 0;
    file->hole_index = static_cast<int16_t>(hole_index);
    rec->ball_colour = static_cast<uint8_t>(colour & 0xFF); // as a byte holds it
    rec->total = static_cast<int16_t>(total);
    rec->setting = static_cast<int16_t>(setting);

    // The check starts at filler c and adds the code of each real stroke count. For hole index 2
    // with strokes 3 and 4, the stored check must be c + stroke_code(3) + stroke_code(4), and the
    // total must be 7.
    int check = c;
    int stroke_sum = 0;
    for (int h = 0; h < list_numbers; ++h) {
        int v;
        if (!read_any(in, &v))
            return 0;
        // Only the first hole_index numbers are strokes; the rest are fillers, read for their
        // place and dropped.
        if (h < hole_index) {
            if (v < 0 || v > max_strokes_per_hole)
                return 0;
            rec->strokes[h] = static_cast<int16_t>(v);
            check += stroke_code(static_cast<int16_t>(v));
            stroke_sum += v;
        }
    }
    if (total != stroke_sum)
        return 0;
    // Works out score from total and setting, which the a_score test below needs.
    weigh_record(rec);
    int stored_check;
    if (!read_any(in, &stored_check) || stored_check != check)
        return 0;

    for (int k = 0; k < list_numbers; ++k) {
        int v;
        if (!read_any(in, &v))
            return 0;
        if (k < name_length) {
            if (!name_character(v))
                return 0;
            rec->name[k] = static_cast<char>(v);
        }
    }
    rec->name[name_length] = 0;

    int name_check, a_score, d, e;
    if (!read_any(in, &name_check) || !read_any(in, &a_score) || !read_any(in, &d) || !read_any(in, &e))
        return 0;
    // name_check covers only the first eight characters, because text_checksum stops there.
    // a_score must equal filler a plus the score worked out here, so a total or setting changed
    // alone fails. d and e are fillers.
    if (name_check != text_checksum(rec->name) || a_score != a + rec->score)
        return 0;

    int f, course_length, flags;
    if (!read_any(in, &f) || !read_number(in, 0, record_course_hole_max, &course_length) ||
        !read_number(in, 0, max_sound_flags, &flags))
        return 0;
    // Every record carries the file's sound flags, and the last record read sets them.
    file->sound_flags = static_cast<uint8_t>(flags);
    for (int k = 0; k < list_numbers; ++k) {
        int v;
        if (!read_any(in, &v))
            return 0;
        if (k < course_length) {
            if (!course_hole_character(v))
                return 0;
            rec->course_hole[k] = static_cast<char>(v);
        }
    }
    rec->course_hole[course_length] = 0;
    int course_check;
    // The checksum is taken on the course text as stored, before capitals are lowered. Only after
    // lowering must the name have the hole form, which takes lower case alone.
    if (!read_any(in, &course_check) || course_check != text_checksum(rec->course_hole))
        return 0;
    for (int k = 0; k < course_length; ++k)
        if (rec->course_hole[k] >= 'A' && rec->course_hole[k] <= 'Z')
            rec->course_hole[k] = static_cast<char>(rec->course_hole[k] - 'A' + 'a');
    return hole_name_form(rec->course_hole);
}

// The records of two files agree in everything the file keeps.
int same_records(const GameRecordFile* x, const GameRecordFile* y)
{
    // Hole index and sound flags are compared only when there are records, because parsing an
    // empty file leaves them zero whatever was written.
    if (x->count != y->count || x->tree_kind != y->tree_kind)
        return 0;
    if (x->count == 0)
        return 1;
    if (x->hole_index != y->hole_index || x->sound_flags != y->sound_flags)
        return 0;
    for (int i = 0; i < x->count; ++i) {
        const GameRecord& p = x->records[i];
        const GameRecord& q = y->records[i];
        if (std::strncmp(p.name, q.name, name_bytes) != 0 ||
            std::strncmp(p.course_hole, q.course_hole, hole_name_bytes) != 0 ||
            p.ball_colour != q.ball_colour || p.setting != q.setting || p.total != q.total)
            return 0;
        // Strokes past hole_index are fillers and are not compared; weight and score are left out
        // because they follow from total and setting.
        for (int h = 0; h < x->hole_index; ++h)
            if (p.strokes[h] != q.strokes[h])
                return 0;
    }
    return 1;
}

// One buffer holds the text for both loading and writing; read_back receives the parse of each
// text that is written.
char file_text[game_record_text_max];
GameRecordFile read_back;

} // namespace

int16_t level_weight(int16_t setting)
{
    if (setting < 0 || setting > 8)
        return 30;
    return static_cast<int16_t>(29 + rating(setting));
}

int16_t rank_score(int16_t total, int16_t setting)
{
    // For a total of 72, this gives 108 times the setting's weight before to16.
    return to16((180 - total) * level_weight(setting));
}

int16_t stroke_code(int16_t strokes)
{
    // A count outside 0..10 adds nothing to a check.
    if (strokes < 0 || strokes > max_strokes_per_hole)
        return 0;
    return stroke_codes[strokes];
}

int16_t text_checksum(const char* text)
{
    int sum = 0;
    // For "ab", the sum is 97*3 = 291, then 291*7 + 98*4 = 2429. The modulus keeps every sum below
    // 30011, so the result fits int16_t.
    for (int i = 0; i < 8 && text[i]; ++i)
        sum = (sum * 7 + static_cast<unsigned char>(text[i]) * (i + 3)) % 30011;
    return static_cast<int16_t>(sum);
}

void weigh_record(GameRecord* record)
{
    record->weight = level_weight(record->setting);
    record->score = rank_score(record->total, record->setting);
}

int format_game_records(const GameRecordFile* file, char* out, size_t cap, size_t* length)
{
    // cap 0 is refused so that cap - used in put never wraps.
    if (file->count < 0 || file->count > max_game_records || file->hole_index < 0 ||
        file->hole_index > finished_hole_index || cap == 0)
        return 0;
    TextOut t = {out, cap, 0, 0};
    // A leading filler of 0..511, which parse_game_records reads with no range, then the count.
    put(&t, "%d ", next_random() & 511);
    put(&t, "%d ", file->count);
    for (int i = 0; i < file->count; ++i) {
        // A copy, so weighing it for a_score leaves the caller's record as it was.
        GameRecord rec = file->records[i];
        weigh_record(&rec);
        int name_length = field_length(rec.name, name_bytes);
        int a = next_random() & 255;
        uint16_t bc = next_random();
        int b = bc & 15;
        // One generator step gives both fillers: b from its low four bits and c from the next six.
        int c = (bc >> 4) & 63;
        put(&t, "%d ", a);
        put(&t, "%d ", name_length);
        put(&t, "%d ", file->hole_index);
        put(&t, "%d ", rec.ball_colour);
        put(&t, "%d ", rec.total);
        put(&t, "%d ", rec.setting);
        put(&t, "%d ", b);
        put(&t, "%d\n", c);

        int check = c;
        for (int h = 0; h < list_numbers; ++h) {
            if (h < file->hole_index) {
                put(&t, "%d ", rec.strokes[h]);
                check += stroke_code(rec.strokes[h]);
            } else {
                put(&t, "%d ", filler_stroke(next_random()));
            }
        }
        put(&t, "\n%d ", check);

        for (int k = 0; k < list_numbers; ++k)
            put(&t, "%d ",
                k < name_length ? static_cast<unsigned char>(rec.name[k]) : filler_code(next_random()));
        uint16_t de = next_random();
        put(&t, "%d ", text_checksum(rec.name));
        put(&t, "%d ", a + rec.score);
        put(&t, "%d ", de & 127);
        put(&t, "%d\n", (de >> 7) & 31);

        // One byte short of the field, so the copy in course always keeps a zero byte for
        // text_checksum.
        int course_length = field_length(rec.course_hole, hole_name_bytes - 1);
        put(&t, "%d ", next_random() & 31);
        put(&t, "%d ", course_length);
        put(&t, "%d ", file->sound_flags);
        for (int k = 0; k < list_numbers; ++k)
            put(&t, "%d ",
                k < course_length ? static_cast<unsigned char>(rec.course_hole[k])
                                  : filler_code(next_random()));
        char course[hole_name_bytes] = {};
        std::memcpy(course, rec.course_hole, static_cast<size_t>(course_length));
        put(&t, "%d\n", text_checksum(course));
    }
    // tree_kind closes the file; parse_game_records treats it as optional, 0 or 1.
    put(&t, "%d", file->tree_kind);
    if (t.failed)
        return 0;
    // A file the game could not read back would be a record lost.
    if (!parse_game_records(out, t.used, &read_back) || !same_records(file, &read_back))
        return 0;
    *length = t.used;
    return 1;
}

int parse_game_records(const char* text, size_t length, GameRecordFile* file)
{
    // Cleared first, so any field a record does not set, and every record past count, is zero.
    std::memset(file, 0, sizeof *file);
    TextIn in = {text, text + length};
    int filler, count, tree_kind = 0;
    int ok = read_any(&in, &filler) && read_number(&in, 0, max_game_records, &count);
    for (int i = 0; ok && i < count; ++i)
        ok = parse_record(&in, file, i);
    int has_tree_kind = 0;
    if (ok) {
        skip_spaces(&in);
        // Text after the records is taken as tree_kind. A file that ends right after them keeps
        // has_tree_kind 0, and take_record_values then leaves game.tree_kind as it was.
        if (in.p < in.end) {
            has_tree_kind = 1;
            ok = read_number(&in, 0, 1, &tree_kind);
            skip_spaces(&in);
            ok = ok && in.p == in.end; // more records than the count, or anything else
        }
    }
    // Any failure leaves the whole struct zero, never half a file.
    if (!ok) {
        std::memset(file, 0, sizeof *file);
        return 0;
    }
    file->count = static_cast<int16_t>(count);
    file->tree_kind = static_cast<int16_t>(tree_kind);
    file->has_tree_kind = static_cast<int16_t>(has_tree_kind);
    return 1;
}

int score_file_form(const GameRecordFile* file)
{
    // A score file holds only finished games: it is empty, or its records stand at
    // finished_hole_index, since parse_record holds all records to one hole index.
    return file->count == 0 || file->hole_index == finished_hole_index;
}

int load_game_records(const char* file_name, GameRecordFile* file)
{
    size_t length = 0;
    // A file that cannot be read gives an empty struct, as a malformed one does.
    if (!file_read_all(file_name, file_text, sizeof file_text, &length)) {
        std::memset(file, 0, sizeof *file);
        return 0;
    }
    return parse_game_records(file_text, length, file);
}

int read_game_records(const char* file_name, GameRecordFile* file)
{
    if (!load_game_records(file_name, file))
        return 0;
    take_record_values(file);
    return 1;
}

void take_record_values(const GameRecordFile* file)
{
    // Hole index and sound flags are taken only from a file with records, because parsing an empty
    // file leaves them zero.
    if (file->count > 0) {
        game.current_hole = file->hole_index;
        game.sound_flags = file->sound_flags;
    }
    if (file->has_tree_kind)
        game.tree_kind = file->tree_kind;
}

int write_game_records(const char* file_name, const GameRecordFile* file, char* reason, size_t reason_cap)
{
    size_t length = 0;
    // Fails when the text does not fit file_text, or when it would not read back the same.
    if (!format_game_records(file, file_text, sizeof file_text, &length)) {
        if (reason && reason_cap > 0)
            std::snprintf(reason, reason_cap, "the records cannot be written as a readable file");
        return 0;
    }
    return file_write_all(file_name, file_text, length, reason, reason_cap);
}
