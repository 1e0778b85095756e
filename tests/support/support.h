// Helpers shared by the tests.
#pragma once

#include <cstdint>
#include <string>

// A region of DrawPage (or any page base) as text, one character per pixel
// ('0'..'9', 'a'..'f' for colours 10..15), for failure messages.
std::string page_region_text(uint16_t base, int x0, int y0, int width, int height);

// Folder for pictures and other files the tests write (created on demand).
std::string test_out_dir();
