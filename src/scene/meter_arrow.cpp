/*
 * Keeps a six-byte arrow image in off-screen video memory and moves it up and down the meter
 * column by latched copies. build_meter_arrow must run first; draw_meter_arrow then erases the
 * five rows at previous_position and copies the arrow's five rows to 272 - position through 276 -
 * position.
 */
#include "scene/meter_arrow.h"

#include "display/video.h"

SwingMeter swing_meter;

namespace {

// The arrow's point is its middle row: row 274 - position.
constexpr int arrow_top_at_zero = 272;
constexpr int arrow_byte = 1;
// Byte 5 is set in plane 2 only, the margin's red, so copying it erases the arrow.
constexpr uint16_t arrow_erase = meter_arrow_image + 5;

void copy_row(uint16_t from, int row)
{
    if (row < 0 || row >= 350)
        return;
    // The read loads all four planes of the source byte into the latches; in latched copy mode the
    // write stores them and its data byte is not used.
    video_read(from);
    video_write(static_cast<uint16_t>(draw_page_offset() + 80 * row + arrow_byte), 0);
}

} // namespace

void build_meter_arrow()
{
    // Plane 2 everywhere gives the red of the margin; planes 1 and 3 add the
    // yellow triangle in the first five rows.
    static const uint8_t shape[5] = {0x60, 0x78, 0x7E, 0x78, 0x60};
    set_plane_mask(4);
    for (uint16_t i = 0; i < 6; ++i)
        video_write(static_cast<uint16_t>(meter_arrow_image + i), 0xFF);
    set_plane_mask(2 | 8);
    for (uint16_t i = 0; i < 6; ++i)
        video_write(static_cast<uint16_t>(meter_arrow_image + i), i < 5 ? shape[i] : 0);
    set_plane_mask(1);
    for (uint16_t i = 0; i < 6; ++i)
        video_write(static_cast<uint16_t>(meter_arrow_image + i), 0);
    set_plane_mask(15);
}

void draw_meter_arrow()
{
    latched_copy_mode();
    // Erasing before drawing lets rows the two places share end up showing the arrow.
    for (int r = 0; r < 5; ++r)
        copy_row(arrow_erase, arrow_top_at_zero - swing_meter.previous_position + r);
    for (int r = 0; r < 5; ++r)
        copy_row(static_cast<uint16_t>(meter_arrow_image + r), arrow_top_at_zero - swing_meter.position + r);
    normal_write_mode();
    // Recorded so the next call erases the rows just drawn.
    swing_meter.previous_position = swing_meter.position;
}

void reset_meter()
{
    swing_meter.position = 0;
    swing_meter.previous_position = 0;
    swing_meter.rising = 1;
    draw_meter_arrow();
}
