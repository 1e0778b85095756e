/*
 * Turns a set of named flight shapes into the sixty launches of the opening scene and passes them
 * one at a time to launch_ball. Each Flight gives per-phase velocities and step counts; from_left,
 * from_right and in_place add the starting column and the sideways direction. At compile time a
 * static_assert replays every entry of the table with launch_stays_on_page and checks its row
 * range, so an edit that sends a ball off the page will not build. A ball runs its phases from
 * first_phase down to 0. Phases above first_phase are never reached, which is why their velocity
 * and steps are zero.
 */
#include "opening/launches.h"

#include "opening/bounce.h"

namespace {

// How a ball flies: velocities and steps of phases 0, 1, 2, its gravity, and
// the phase it starts in (it runs them down to phase 0: the flight, then
// each bounce).
struct Flight {
    // These are rows per step for each phase; a negative value moves the ball up the page.
    double velocity[3];
    double gravity;
    int16_t steps[3];
    int16_t first_phase;
};

// Worked through: phase 2 moves -20, -19, ..., +15 rows over 36 steps, a net 90 rows up. Phase 1
// moves -6..+4 over 11 steps, a net 11 up, and phase 0 moves -3..+1 over 5 steps, a net 5 up. The
// ball travels 52 bytes sideways in all.
constexpr Flight long_drive = {{-3, -6, -20}, 1, {5, 11, 36}, 2};
constexpr Flight chip = {{-6, -10, -16}, 2, {6, 9, 12}, 2};
constexpr Flight short_chip = {{-6, -10, -16}, 2, {5, 8, 12}, 2};
// With gravity 0.2 the truncation matters: velocities -4 and then -3.8 move the ball 4 rows and
// then 3.
constexpr Flight lob = {{-4, -8, 0}, 0.2, {37, 70, 0}, 1};
constexpr Flight low_lob = {{-4, -7.2, 0}, 0.2, {37, 60, 0}, 1};
constexpr Flight high_shot = {{-13, -32, 0}, 3.5, {6, 16, 0}, 1};
constexpr Flight pitch = {{-6, -16, 0}, 1, {12, 25, 0}, 1};
constexpr Flight steep_pitch = {{-10, -30, 0}, 2.5, {8, 20, 0}, 1};
// The arc_ flights start in phase 0, so each is a single arc with no bounce.
constexpr Flight arc_18 = {{-18, 0, 0}, 0.9, {37, 0, 0}, 0};
constexpr Flight arc_30 = {{-30, 0, 0}, 3, {17, 0, 0}, 0};
constexpr Flight arc_38 = {{-38, 0, 0}, 4, {18, 0, 0}, 0};
constexpr Flight arc_25 = {{-25, 0, 0}, 2, {20, 0, 0}, 0};
constexpr Flight arc_25_long = {{-25, 0, 0}, 2, {21, 0, 0}, 0};
constexpr Flight arc_40 = {{-40, 0, 0}, 5, {14, 0, 0}, 0};
constexpr Flight arc_4 = {{-4, 0, 0}, 0.1, {50, 0, 0}, 0};
constexpr Flight arc_15 = {{-15, 0, 0}, 0.6, {39, 0, 0}, 0};
constexpr Flight arc_24 = {{-24, 0, 0}, 1.5, {29, 0, 0}, 0};

// Balls come in from the left edge moving right, from the right edge moving
// left, or go straight up and down where they start.
constexpr BallLaunch from_left(const Flight& f, int16_t row)
{
    // The ball starts at byte 0 and moves one byte right per step.
    return {0,
            row,
            {f.velocity[0], f.velocity[1], f.velocity[2]},
            f.gravity,
            {f.steps[0], f.steps[1], f.steps[2]},
            1,
            f.first_phase};
}

constexpr BallLaunch from_right(const Flight& f, int16_t row)
{
    // The ball starts at byte 79, the last byte of a row, and moves one byte left per step.
    return {79,
            row,
            {f.velocity[0], f.velocity[1], f.velocity[2]},
            f.gravity,
            {f.steps[0], f.steps[1], f.steps[2]},
            -1,
            f.first_phase};
}

constexpr BallLaunch in_place(const Flight& f, int16_t column, int16_t row)
{
    // A step_x of 0 keeps the ball in its column, so it moves only up and down.
    return {column,
            row,
            {f.velocity[0], f.velocity[1], f.velocity[2]},
            f.gravity,
            {f.steps[0], f.steps[1], f.steps[2]},
            0,
            f.first_phase};
}

} // namespace

// The two opening drives come first, each alone; then the balls follow one
// every six ticks, mixed so that the eight slots are seldom all busy.
constexpr BallLaunch launch_table[launch_count] = {
    from_left(long_drive, 322),   from_right(long_drive, 304),  from_left(long_drive, 340),
    from_right(chip, 318),        from_left(arc_18, 296),       from_right(high_shot, 331),
    from_left(pitch, 309),        from_right(arc_30, 343),      from_left(short_chip, 300),
    from_right(arc_25, 326),      from_left(arc_4, 314),        from_right(steep_pitch, 293),
    from_left(arc_38, 337),       in_place(lob, 40, 344),       from_right(arc_40, 306),
    from_left(arc_15, 320),       from_right(long_drive, 298),  from_left(arc_24, 333),
    from_right(chip, 311),        from_left(arc_30, 324),       from_right(arc_25_long, 344),
    from_left(high_shot, 303),    in_place(low_lob, 20, 338),   from_right(arc_18, 316),
    from_left(pitch, 329),        from_right(short_chip, 295),  from_left(arc_38, 341),
    in_place(arc_40, 10, 336),    from_right(arc_25, 307),      from_left(steep_pitch, 325),
    from_right(arc_15, 301),      from_left(arc_24, 319),       from_right(long_drive, 342),
    from_left(chip, 312),         from_right(arc_4, 328),       from_left(arc_30, 297),
    from_right(high_shot, 335),   from_left(arc_25_long, 308),  from_right(arc_18, 321),
    from_left(pitch, 344),        from_right(arc_38, 299),      from_left(short_chip, 315),
    from_right(steep_pitch, 330), in_place(lob, 60, 343),       from_left(arc_24, 305),
    from_right(arc_25, 323),      from_left(arc_40, 339),       from_right(chip, 294),
    from_left(arc_15, 317),       in_place(arc_30, 70, 332),    from_right(high_shot, 310),
    from_left(long_drive, 327),   from_right(arc_25_long, 302), from_left(arc_18, 334),
    from_right(arc_38, 313),      from_left(short_chip, 344),   from_right(pitch, 298),
    from_left(arc_40, 320),       from_right(steep_pitch, 336), from_left(arc_25, 309),
};

// The rows 292..344 match the range stated on BallLaunch.row; the path check simulates every step
// of every entry.
static_assert(
    [] {
        for (const BallLaunch& launch : launch_table)
            if (!launch_stays_on_page(launch) || launch.row < 292 || launch.row > 344)
                return false;
        return true;
    }(),
    "every ball of the opening stays on the page");

void launch_from_table(const BallLaunch& l)
{
    // launch_ball stores the velocities and gravity as float, and launch_stays_on_page narrows
    // them to float in the same way, so the compile-time check follows the same path the balls
    // actually take.
    launch_ball(l.column, l.row, l.velocity[0], l.velocity[1], l.velocity[2], l.gravity, l.steps[0],
                l.steps[1], l.steps[2], l.step_x, l.first_phase);
}
