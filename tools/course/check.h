// The course tool's checks of a hole file: everything the loader refuses,
// and what would draw or play badly although it loads.
#pragma once

#include <string>

struct HoleSummary {
    int polygons = 0;
    int slots = 0;
    int trees = 0;
    int yards = 0; // tee to pin
};

// Loads the scrambled bytes with the game's own loader and appends one line
// per problem ("line N: ..." or a general remark) to report. Returns the
// number of problems.
int check_hole_bytes(const std::string& bytes, std::string* report, HoleSummary* summary);
