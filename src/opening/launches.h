// The sixty balls of the opening scene: where each starts, which way it goes
// and how it flies and bounces.
#pragma once

#include <cstdint>

struct BallLaunch {
    int16_t column; // 0 (moving right), 79 (moving left), or any for a ball in place
    int16_t row;    // 292..344
    double velocity[3];
    double gravity;
    int16_t steps[3];
    int16_t step_x;
    int16_t first_phase;
};

constexpr int launch_count = 60;

extern const BallLaunch launch_table[launch_count];

// Launches one ball of the table (with its note and six steps).
void launch_from_table(const BallLaunch& launch);

// 1 when every position of the ball, from its start to where it comes to rest,
// keeps its byte in columns 0..79 and its six rows in rows 0..349. Nothing
// clips the balls, so a path that left the page would run into the next row
// or past the page.
constexpr int launch_stays_on_page(const BallLaunch& launch)
{
    float velocity[3] = {static_cast<float>(launch.velocity[0]), static_cast<float>(launch.velocity[1]),
                         static_cast<float>(launch.velocity[2])};
    const float gravity = static_cast<float>(launch.gravity);
    int steps[3] = {launch.steps[0], launch.steps[1], launch.steps[2]};
    int column = launch.column;
    int row = launch.row;
    int phase = launch.first_phase;
    if (phase < 0 || phase > 2)
        return 0;
    for (int p = 0; p <= phase; ++p)
        if (steps[p] <= 0)
            return 0;
    auto inside = [](int c, int r) { return c >= 0 && c < 80 && r >= 0 && r + 5 < 350; };
    if (!inside(column, row))
        return 0;
    while (phase >= 0) {
        column += launch.step_x;
        row += static_cast<int>(static_cast<double>(velocity[phase])); // toward zero
        velocity[phase] =
            static_cast<float>(static_cast<double>(velocity[phase]) + static_cast<double>(gravity));
        if (!inside(column, row))
            return 0;
        if (--steps[phase] == 0)
            --phase;
    }
    return 1;
}
