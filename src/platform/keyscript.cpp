/*
 * Turns the text of a key script into a KeyScript: a list of keys, each with its timing, time,
 * optional shot index and source line, plus the shot names. keyscript_parse first rejects the
 * whole text if any stray control byte appears. It then reads whitespace-separated tokens,
 * skipping '#' comments. The words wait, at, shot and key take the next token as their argument
 * and attach to the next key; any other token must name a key. Times are in 1/64 ticks, read by
 * parse_ticks. keyscript_key_token and keyscript_time_text go the other way, writing a key or a
 * time in the form the parser reads back.
 */
#include "platform/keyscript.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/keys.h"

namespace {

struct NamedKey {
    const char* name;
    uint16_t key;
};

// Names are matched without regard to case. keyscript_key_token also uses this table in reverse,
// where the first entry with a code wins.
const NamedKey named_keys[] = {
    {"Enter", key_enter}, {"Esc", key_esc},   {"Space", key_space}, {"Backspace", key_backspace},
    {"Tab", key_tab},     {"Up", key_up},     {"Down", key_down},   {"Left", key_left},
    {"Right", key_right}, {"PgUp", key_pgup}, {"PgDn", key_pgdn},   {"Home", key_home},
    {"End", key_end},
};

// Tokens keep at most 79 bytes plus the terminator; anything longer is flagged.
constexpr size_t token_cap = 80;

// line counts the newlines passed so far, starting at 1.
struct Reader {
    const char* text;
    size_t length;
    size_t pos;
    int32_t line;
};

int is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A byte no key script holds: NUL and the control bytes other than the
// white space above (form feed and vertical tab included).
int is_stray_control(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    // DEL (0x7F) is refused too.
    return (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F;
}

// Next token into tok; 0 at the end. A token longer than the buffer is cut
// and flagged so the caller can refuse it.
int next_token(Reader* r, char* tok, int32_t* line, int* too_long)
{
    // Skips white space and comments in turn until a token starts. A '#' starts a comment only at
    // the start of a token, so "a#b" is a single token.
    for (;;) {
        while (r->pos < r->length && is_space(r->text[r->pos])) {
            if (r->text[r->pos] == '\n')
                ++r->line;
            ++r->pos;
        }
        if (r->pos >= r->length)
            return 0;
        if (r->text[r->pos] == '#') {
            while (r->pos < r->length && r->text[r->pos] != '\n')
                ++r->pos;
            continue;
        }
        break;
    }
    *line = r->line;
    *too_long = 0;
    size_t n = 0;
    while (r->pos < r->length && !is_space(r->text[r->pos])) {
        // Bytes past the cap are skipped up to the token's end, so the next token still starts at
        // the right place.
        if (n + 1 < token_cap)
            tok[n++] = r->text[r->pos];
        else
            *too_long = 1;
        ++r->pos;
    }
    tok[n] = 0;
    return 1;
}

// Printable form of a token for messages: anything odd becomes '?'.
void printable(const char* tok, char* out, size_t cap)
{
    size_t n = 0;
    for (; tok[n] && n + 1 < cap; ++n) {
        unsigned char c = static_cast<unsigned char>(tok[n]);
        // A tab inside a token, for example, is shown as '?'. The output is cut at cap - 1 bytes.
        out[n] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    out[n] = 0;
}

// "12", "12.5", ".25", "0.015625": ticks in 1/64 units. 1 on success; 2 when
// the number is fine but not a whole number of 1/64 ticks; 3 when it is far
// too large for any script; 0 when it is no number at all.
int parse_ticks(const char* s, int64_t* units)
{
    // Examples: "12.5" gives 12 * 64 + 5 * 64 / 10 = 800 units; ".25" gives 16; "0.015625" gives
    // 1; "0.01" gives 2, since 64 % 100 is not 0; "12." and "." give 0. A whole multiple of 1/64
    // never needs more than six decimals, so six digits are enough. Trailing zeros are dropped
    // first, so "0.5000000" still gives 32.
    const char* p = s;
    int64_t whole = 0;
    int whole_digits = 0;
    int huge = 0;
    while (*p >= '0' && *p <= '9') {
        // At most 12 whole digits are used, so whole * 64 stays far inside int64. Longer numbers
        // return 3 only if the rest of the token is still a valid number.
        if (++whole_digits > 12)
            huge = 1; // read on: it may still be no number
        else
            whole = whole * 10 + (*p - '0');
        ++p;
    }
    int64_t frac = 0;
    int64_t scale = 1;
    if (*p == '.') {
        const char* f = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == f)
            return 0;
        const char* end = p;
        while (end > f && end[-1] == '0')
            --end; // trailing zeros say nothing
        if (end - f > 6)
            return 2;
        for (const char* q = f; q < end; ++q) {
            frac = frac * 10 + (*q - '0');
            scale *= 10;
        }
    } else if (whole_digits == 0) {
        return 0;
    }
    if (*p)
        return 0;
    if (huge)
        return 3;
    if ((frac * units_per_tick) % scale != 0)
        return 2;
    *units = whole * units_per_tick + frac * units_per_tick / scale;
    return 1;
}

int shot_name_ok(const char* s)
{
    // A leading '.' is refused, which also rules out "." and "..". The length test leaves room for
    // ".png" and the terminator within keyscript_name_bytes.
    if (!*s || s[0] == '.')
        return 0;
    for (const char* p = s; *p; ++p) {
        char c = *p;
        int ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.';
        if (!ok)
            return 0;
    }
    return std::strlen(s) + 5 <= keyscript_name_bytes; // room for ".png"
}

int key_of_token(const char* tok, uint16_t* key)
{
    // Any single printable character other than space stands for itself. A single control or high
    // byte is refused, and none of the names has just one letter.
    if (tok[0] && !tok[1]) {
        unsigned char c = static_cast<unsigned char>(tok[0]);
        if (c > 0x20 && c < 0x7F) {
            *key = c;
            return 1;
        }
        return 0;
    }
    for (const NamedKey& k : named_keys) {
        if (strcasecmp(tok, k.name) == 0) {
            *key = k.key;
            return 1;
        }
    }
    return 0;
}

} // namespace

int keyscript_parse(const char* text, size_t length, const char* label, KeyScript* out, char* error,
                    size_t error_cap)
{
    // The counts are reset first, so a script with no keys gives an empty list.
    out->count = 0;
    out->shot_count = 0;
    out->trailing_shot = -1;
    // The whole text first, comments included: a stray byte says the file is
    // not what it seems, and a NUL would otherwise cut a token short.
    int32_t byte_line = 1;
    // Counts lines as it goes, so the error gives the line of the offending byte.
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n')
            ++byte_line;
        else if (is_stray_control(text[i])) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == 0)
                std::snprintf(error, error_cap, "%s:%d: a NUL byte (a key script is text)", label, byte_line);
            else
                std::snprintf(error, error_cap, "%s:%d: control byte 0x%02X (a key script is text)", label,
                              byte_line, c);
            out->count = 0;
            out->shot_count = 0;
            out->trailing_shot = -1;
            return 0;
        }
    }
    Reader r{text, length, 0, 1};
    char tok[token_cap];
    char arg[token_cap];
    char shown[token_cap];
    int32_t line = 1;
    int too_long = 0;

    // What has been said about the next key so far.
    int have_wait = 0, have_at = 0;
    int64_t wait_units = 0, at_units = 0, last_at = -1;
    // pending_shot is the index of a shot waiting for its key. pending_word and pending_line say
    // where an unfinished wait or at began, for the end-of-script message.
    int32_t pending_shot = -1;
    int32_t pending_line = 0;
    const char* pending_word = nullptr;

    // A key with what has been said about it; 0 when the script is full.
    auto append_key = [&](uint16_t code, int32_t key_line) {
        if (out->count >= keyscript_max_keys)
            return 0;
        ScriptKey& k = out->keys[out->count++];
        k.key = code;
        k.timing = have_at ? script_at : script_plain;
        k.time = have_at ? at_units : have_wait ? wait_units : 0;
        k.shot = pending_shot;
        k.line = key_line;
        have_wait = have_at = 0;
        pending_shot = -1;
        pending_word = nullptr;
        return 1;
    };

// Reports the current value of line, so callers set line first when the fault lies with an earlier
// word.
#define FAIL(...)                                                                                            \
    do {                                                                                                     \
        char what_[256];                                                                                     \
        std::snprintf(what_, sizeof what_, __VA_ARGS__);                                                     \
        std::snprintf(error, error_cap, "%s:%d: %s", label, line, what_);                                    \
        return 0;                                                                                            \
    } while (0)

    while (next_token(&r, tok, &line, &too_long)) {
        printable(tok, shown, sizeof shown);
        if (too_long)
            FAIL("token too long: '%.20s...'", shown);
        int is_wait = strcasecmp(tok, "wait") == 0;
        int is_at = strcasecmp(tok, "at") == 0;
        int is_shot = strcasecmp(tok, "shot") == 0;
        int is_code = strcasecmp(tok, "key") == 0;
        if (is_wait || is_at || is_shot || is_code) {
            const char* word = is_wait ? "wait" : is_at ? "at" : is_shot ? "shot" : "key";
            int32_t word_line = line;
            // The argument may sit on a later line. When there is none at all, the message points
            // back at the line of the word.
            if (!next_token(&r, arg, &line, &too_long)) {
                line = word_line;
                FAIL("'%s' needs %s", word,
                     is_shot   ? "a name"
                     : is_code ? "a key code"
                               : "a number of ticks");
            }
            printable(arg, shown, sizeof shown);
            if (too_long)
                FAIL("'%s' argument too long", word);
            if (is_shot) {
                // Only one shot may be attached to each key.
                if (pending_shot >= 0)
                    FAIL("two shots before one key");
                if (!shot_name_ok(arg))
                    FAIL("bad shot name '%s' (letters, digits, '-', '_' and '.', at most 59)", shown);
                // The end of a headless run writes final.png over it.
                if (strcasecmp(arg, "final") == 0)
                    FAIL("'shot %s': final.png is the picture a headless run ends with; take another name",
                         shown);
                if (out->shot_count >= keyscript_max_shots)
                    FAIL("too many shots (at most %d)", keyscript_max_shots);
                // shot_name_ok has already bounded the length, so the name and its terminator fit
                // the slot.
                std::memcpy(out->shot_names[out->shot_count], arg, std::strlen(arg) + 1); // checked above
                pending_shot = out->shot_count++;
                if (!pending_word) {
                    pending_word = "shot";
                    pending_line = word_line;
                }
                continue;
            }
            if (is_wait || is_at) {
                int64_t units = 0;
                int got = parse_ticks(arg, &units);
                if (got == 0)
                    FAIL("'%s' needs a number of ticks, not '%s'", word, shown);
                if (got == 2)
                    FAIL("'%s %s' is not a whole number of 1/64 ticks", word, shown);
                int too_far = got == 3;
                // Checked after the number is read, so a bad number is reported first.
                if (have_wait || have_at)
                    FAIL("two of 'wait'/'at' before one key");
                if (is_wait && (too_far || units > keyscript_time_max))
                    FAIL("'wait %s' is more than an hour of game time (at most %lld ticks)", shown,
                         static_cast<long long>(keyscript_time_max / units_per_tick));
                // An at is measured from the previous at, or from the start, so the total may pass
                // an hour as long as each step does not. An at equal to the one before is allowed;
                // an earlier one fails just below.
                if (is_at && (too_far || units - (last_at < 0 ? 0 : last_at) > keyscript_time_max))
                    FAIL("'at %s' is more than an hour of game time after %s (at most %lld ticks later)",
                         shown, last_at < 0 ? "the start" : "the 'at' before it",
                         static_cast<long long>(keyscript_time_max / units_per_tick));
                if (is_wait) {
                    have_wait = 1;
                    wait_units = units;
                } else {
                    if (units < last_at)
                        FAIL("'at %s' is earlier than the 'at' before it", shown);
                    have_at = 1;
                    at_units = units;
                    last_at = units;
                }
                pending_word = word;
                pending_line = word_line;
                continue;
            }
            // key N
            uint16_t code = 0;
            // Decimal 1..255 only. The value > 255 test stops the digits from growing further, so
            // "0", "256" and long digit strings are all refused. The code is stored as it is,
            // without being looked up.
            int ok = arg[0] != 0;
            int value = 0;
            for (const char* p = arg; *p && ok; ++p) {
                if (*p < '0' || *p > '9' || value > 255)
                    ok = 0;
                else
                    value = value * 10 + (*p - '0');
            }
            if (!ok || value < 1 || value > 255)
                FAIL("'key' needs a code 1..255, not '%s'", shown);
            code = static_cast<uint16_t>(value);
            if (!append_key(code, word_line))
                FAIL("too many keys (at most %d)", keyscript_max_keys);
            continue;
        }
        uint16_t key = 0;
        if (!key_of_token(tok, &key))
            FAIL("unknown key '%s'", shown);
        if (!append_key(key, line))
            FAIL("too many keys (at most %d)", keyscript_max_keys);
    }
    // A wait or at with no key after it fails at the line where the word stood.
    if (have_wait || have_at) {
        line = pending_line;
        FAIL("'%s' has no key after it", pending_word ? pending_word : "wait");
    }
    // A shot after the last key is not an error: its index is kept as trailing_shot, which is -1
    // when there is none.
    out->trailing_shot = pending_shot;
#undef FAIL
    return 1;
}

int keyscript_token_key(const char* token, uint16_t* key)
{
    return key_of_token(token, key);
}

// Writes a name from the table when there is one, else the printable character. '#' and space are
// excluded because one would start a comment and the other would be lost as white space; those and
// every other code are written as "key N".
void keyscript_key_token(uint16_t key, char* out, size_t cap)
{
    for (const NamedKey& k : named_keys) {
        if (k.key == key) {
            std::snprintf(out, cap, "%s", k.name);
            return;
        }
    }
    if (key > 0x20 && key < 0x7F && key != '#')
        std::snprintf(out, cap, "%c", static_cast<char>(key));
    else
        std::snprintf(out, cap, "key %u", static_cast<unsigned>(key));
}

void keyscript_time_text(int64_t units, char* out, size_t cap)
{
    // Negative times are written as 0.
    if (units < 0)
        units = 0;
    int64_t whole = units / units_per_tick;
    // The remainder in 1/64 ticks times 15625 gives millionths. For example, 800 units gives 12
    // and 32 * 15625 = 500000, which becomes "12.5" once trailing zeros go; 1 unit gives
    // "0.015625".
    int64_t frac = (units % units_per_tick) * 15625; // 1/64 = 0.015625
    if (frac == 0) {
        std::snprintf(out, cap, "%lld", static_cast<long long>(whole));
        return;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lld", static_cast<long long>(frac));
    int n = 6;
    while (n > 0 && digits[n - 1] == '0')
        digits[--n] = 0;
    std::snprintf(out, cap, "%lld.%s", static_cast<long long>(whole), digits);
}
