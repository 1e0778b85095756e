/*
 * Gathers per-hole statistics for the simulated golfer. Each ball played is folded into a
 * HoleTally by hole_tally_add. hole_tally_finish then sets the mean and sample spread of the
 * stroke counts it is given. hole_tally_json writes the fields as JSON members without enclosing
 * braces. Par can be guessed from the tee-to-pin distance, and each ball gets a number built from
 * its hole and its index.
 */
#include "golfer/tally.h"

#include <cmath>
#include <cstdio>

#include "course/hole_model.h"

uint32_t golfer_ball_number(size_t hole_index, int ball)
{
    // Distinct for every hole and ball pair as long as ball stays below golfer_balls_max.
    return static_cast<uint32_t>(hole_index * golfer_balls_max + static_cast<size_t>(ball));
}

int guessed_par()
{
    // The straight tee-to-pin distance divided by 12; for example, a distance of 3600 gives 300,
    // which falls in the par 4 band.
    const int yards = static_cast<int>(std::hypot(hole.pin.x - hole.tee.x, hole.pin.y - hole.tee.y) / 12);
    return yards <= 250 ? 3 : yards <= 470 ? 4 : 5;
}

HoleTally hole_tally_start(int par, int par_guessed)
{
    HoleTally t{};
    t.par = par;
    t.par_guessed = par_guessed;
    return t;
}

void hole_tally_add(HoleTally* t, const BallPlayed& ball)
{
    ++t->balls;
    // A score outside 1 to picked_up_score still counts as a ball but is kept out of the
    // histogram.
    if (ball.strokes >= 1 && ball.strokes <= picked_up_score)
        ++t->histogram[ball.strokes];
    // A par 3 has no fairway to find from the tee.
    if (t->par >= 4) {
        ++t->fairway_chances;
        t->fairways_hit += ball.fairway_hit;
    }
    t->greens += ball.green_in_reg;
    t->water += ball.water;
    t->out_of_bounds += ball.out_of_bounds;
}

void hole_tally_finish(HoleTally* t, const double* strokes, size_t count)
{
    mean_and_spread(strokes, count, &t->mean, &t->spread);
}

void mean_and_spread(const double* values, size_t count, double* mean, double* spread)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += values[i];
    const double m = count ? sum / static_cast<double>(count) : 0;
    double squares = 0;
    for (size_t i = 0; i < count; ++i)
        squares += (values[i] - m) * (values[i] - m);
    *mean = m;
    *spread = count < 2 ? 0 : std::sqrt(squares / static_cast<double>(count - 1));
}

int hole_tally_json(const HoleTally& t, char* out, size_t size)
{
    size_t n = 0;
    // After a truncated write, n is held at size - 1, so later writes only get room for the
    // terminator and the returned length is what the buffer actually holds.
    auto put = [&](int written) {
        if (written > 0)
            n += static_cast<size_t>(written);
        if (n >= size)
            n = size ? size - 1 : 0;
    };
    put(std::snprintf(out, size,
                      "\"par\": %d, \"par_guessed\": %s, \"mean\": %.3f, \"spread\": %.3f, \"histogram\": [",
                      t.par, t.par_guessed ? "true" : "false", t.mean, t.spread));
    for (int s = 1; s <= picked_up_score; ++s)
        put(std::snprintf(out + n, size - n, "%s%d", s > 1 ? ", " : "", t.histogram[s]));
    put(std::snprintf(out + n, size - n,
                      "], \"fairways_hit\": %d, \"fairway_chances\": %d, \"greens_in_regulation\": %d, "
                      "\"water\": %d, \"out_of_bounds\": %d",
                      t.fairways_hit, t.fairway_chances, t.greens, t.water, t.out_of_bounds));
    return static_cast<int>(n);
}
