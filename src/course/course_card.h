// A course's card: each hole's number, par, length and name, in a plain text
// file beside the hole files ("tessary.card"). The hole files hold no par, so
// the card is what tells a player the par; the game plays the same without
// one. A card that is damaged in any way is not used at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.h"

constexpr size_t course_card_max = 4096; // far more than eighteen lines
constexpr int card_name_chars = 24;      // a hole's name on the card
constexpr int card_par_min = 1;
constexpr int card_par_max = 9;
constexpr int card_yards_max = 9999;

struct CardHole {
    int8_t par; // 0: the hole is not on the card
    int16_t yards;
    char name[card_name_chars + 1];
};

struct CourseCard {
    char course[9];  // the course it was read for, empty when none
    int16_t present; // a card was read whole
    CardHole holes[holes_per_game]; // hole n at n - 1
};

// The card of the course being played (read with its holes).
extern CourseCard course_card;

// Reads card text: lines "NUMBER PAR YARDS NAME" (the name may be left out),
// blank lines and '#' comments between them. Every number must be in range, every hole at most
// once, and the name printable; otherwise the whole text is refused. 1 on
// success (out filled), 0 refused (out cleared).
int parse_course_card(const char* text, size_t length, CourseCard* out);

// Writes the card text for card into out (zero-terminated); returns the
// length, or 0 when it does not fit.
size_t course_card_text(const CourseCard* card, const char* course, char* out, size_t cap);

// Reads "<course>.card" of the course named at the front of hole_name
// ("tessary.8") where its hole files are found (course_search.h): in the
// course's folder, else beside it, in the first folder of the search that
// holds the course. Into course_card (cleared when there is no usable card).
// 1 when the course has a usable card.
int load_course_card(const char* hole_name);

// The hole number 1..18 after the '.' of a hole name, 0 when there is none.
int8_t hole_number_of(const char* hole_name);
