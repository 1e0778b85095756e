#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "scene/view_fixture.h"

namespace {

void place(HolePoint ball, HolePoint aim)
{
    game.ball = ball;
    game.aim = aim;
    setup_camera();
}

// Whether a clipped point lies inside the view volume, allowing the one unit
// the truncated intersections may fall outside.
bool inside_frustum(ViewPoint v)
{
    double limit = (v.depth + 1000) / static_cast<double>(frustum_factor);
    return v.depth >= 0 && v.lateral >= -limit - 1 && v.lateral <= limit + 1;
}

} // namespace

TEST(Camera, SetupBehindTheBall)
{
    fresh_view();
    place({1000, 2000}, {1300, 5000});
    EXPECT_NEAR(game.distance_to_aim, 3014.9627, 1e-4);
    EXPECT_EQ(view_camera.origin_x, 989);
    EXPECT_EQ(view_camera.origin_y, 1881);
    EXPECT_FLOAT_EQ(view_camera.heading_cos, 0.99503720f);
    EXPECT_FLOAT_EQ(view_camera.heading_sin, 0.09950372f);
    ViewPoint b = to_view(1000, 2000);
    EXPECT_EQ(b.lateral, 0);
    EXPECT_EQ(b.depth, 119);

    // The larger component is the one truncated directly: the mirrored case
    // goes through the other branch.
    place({0, 0}, {3000, 300});
    EXPECT_EQ(view_camera.origin_x, -119);
    EXPECT_EQ(view_camera.origin_y, -11);

    // Straight along +y the view is a translation.
    place({500, 500}, {500, 3000});
    EXPECT_EQ(view_camera.heading_cos, 1.0f);
    EXPECT_EQ(view_camera.heading_sin, 0.0f);
    EXPECT_EQ(view_camera.origin_x, 500);
    EXPECT_EQ(view_camera.origin_y, 380);
    ViewPoint p = to_view(510, 1000);
    EXPECT_EQ(p.lateral, 10);
    EXPECT_EQ(p.depth, 620);
}

TEST(Camera, BallOnTheAimPoint)
{
    fresh_view();
    place({700, 900}, {700, 900});
    EXPECT_EQ(game.distance_to_aim, 0.0);
    EXPECT_EQ(view_camera.origin_x, 700);
    EXPECT_EQ(view_camera.origin_y, 900);
    EXPECT_EQ(view_camera.heading_cos, 0.0f);
    EXPECT_EQ(view_camera.heading_sin, 0.0f);
    ViewPoint v = to_view(100, -300);
    EXPECT_EQ(v.lateral, 0);
    EXPECT_EQ(v.depth, 0);
}

TEST(Camera, Projections)
{
    fresh_view();
    LiftedPoint ball = project_lifted(0, 120, 0);
    EXPECT_EQ(ball.x, 344);
    EXPECT_EQ(ball.raised_row, 332);
    EXPECT_EQ(ball.ground_row, 332);
    LiftedPoint high = project_lifted(0, 120, 100);
    EXPECT_EQ(high.raised_row, 332 - 89);
    EXPECT_EQ(high.ground_row, 332);

    ScreenPoint origin = project_point(0, 0);
    EXPECT_EQ(origin.x, 344);
    EXPECT_EQ(origin.y, 349);
    EXPECT_EQ(project_pin(0, 0).height, 96);

    TreeSlot t = project_tree(100, 500);
    EXPECT_EQ(t.x, 410);
    EXPECT_EQ(t.base_row, 299);
    EXPECT_EQ(t.height, 160);
    EXPECT_EQ(project_tree(100, 119).height, 0);
    EXPECT_EQ(project_tree(-2000, 500).height, 0); // foot left of the page

    // Behind the eye nothing is projected.
    ScreenPoint behind = project_point(50, -996);
    EXPECT_EQ(behind.x, 0);
    EXPECT_EQ(behind.y, 0);
    EXPECT_EQ(perspective_scale, 0.0f);
    PinMark pin = project_pin(50, -996);
    EXPECT_EQ(pin.x, 0);
    EXPECT_EQ(pin.base_row, 0);
    EXPECT_EQ(pin.height, 0);
    EXPECT_EQ(project_point(0, -995).y, 199 + 30000); // scale 200 still projects
}

TEST(Clip, WholePolygons)
{
    fresh_view();
    ViewPoint in[clip_buffer_points];
    ViewPoint out[clip_buffer_points];

    ViewPoint behind[] = {{0, -10}, {10, -20}, {-10, -30}};
    std::copy(std::begin(behind), std::end(behind), in);
    EXPECT_EQ(clip_to_frustum(in, 3, out), 0);

    ViewPoint inside[] = {{0, 100}, {50, 300}, {-50, 300}, {-20, 150}};
    std::copy(std::begin(inside), std::end(inside), in);
    ASSERT_EQ(clip_to_frustum(in, 4, out), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].lateral, inside[i].lateral) << i;
        EXPECT_EQ(out[i].depth, inside[i].depth) << i;
    }
}

TEST(Clip, EdgesMeetingThePlanes)
{
    fresh_view();
    ViewPoint in[clip_buffer_points];
    ViewPoint out[clip_buffer_points];

    // A vertex on the near plane next to one behind it is kept once and gets
    // no intersection of its own.
    ViewPoint touching[] = {{0, 0}, {100, -100}, {100, 100}};
    std::copy(std::begin(touching), std::end(touching), in);
    ASSERT_EQ(clip_to_frustum(in, 3, out), 3);
    EXPECT_EQ(out[0].lateral, 0);
    EXPECT_EQ(out[0].depth, 0);
    EXPECT_EQ(out[1].lateral, 100);
    EXPECT_EQ(out[1].depth, 0);
    EXPECT_EQ(out[2].lateral, 100);
    EXPECT_EQ(out[2].depth, 100);

    // An edge of constant lateral crosses the left plane at that lateral.
    ViewPoint vertical[] = {{-400, 0}, {-400, 2000}, {0, 2000}, {0, 0}};
    std::copy(std::begin(vertical), std::end(vertical), in);
    int16_t m = clip_to_frustum(in, 4, out);
    bool found = false;
    for (int i = 0; i < m; ++i)
        if (out[i].lateral == -400 && out[i].depth == 351)
            found = true;
    EXPECT_TRUE(found);

    // A wide quad straddling both side planes keeps four corners, all inside.
    ViewPoint wide[] = {{-2000, 1000}, {2000, 1000}, {2000, 3000}, {-2000, 3000}};
    std::copy(std::begin(wide), std::end(wide), in);
    m = clip_to_frustum(in, 4, out);
    ASSERT_EQ(m, 4);
    for (int i = 0; i < m; ++i)
        EXPECT_TRUE(inside_frustum(out[i])) << out[i].lateral << "," << out[i].depth;
    EXPECT_EQ(cut_near({10, -10}, {30, 10}).lateral, 20);
}

TEST(Clip, ConcaveRingIsCutShortInsideTheBuffer)
{
    fresh_view();
    // A comb of 192 corners reaching in and out of the left plane: every
    // tooth adds two intersections, more than the fill could take.
    ViewPoint in[clip_buffer_points];
    ViewPoint out[clip_buffer_points];
    const int n = 192;
    for (int i = 0; i < n; ++i)
        in[i] = ViewPoint{static_cast<int16_t>(i % 2 ? -5000 : 0),
                          static_cast<int16_t>(i < n / 2 ? 100 + 40 * i : 100 + 40 * (n - i))};
    int16_t m = clip_to_frustum(in, n, out);
    EXPECT_EQ(m, clip_max_points);
    for (int i = 0; i < m; ++i)
        EXPECT_TRUE(inside_frustum(out[i])) << i;
}

TEST(Camera, WindAndSlopeInTheViewFrame)
{
    fresh_view();
    place({0, 0}, {0, 3000}); // looking along +y
    view_wind(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(wind_across, 1.0f);
    EXPECT_FLOAT_EQ(wind_along, 0.0f);
    place({0, 0}, {3000, 0}); // looking along +x: a wind along +x is a tail wind
    view_wind(1.0f, 0.0f);
    EXPECT_NEAR(wind_across, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(wind_along, 1.0f);
    view_slope(0.0f, 0.5f); // across to the left of +x
    EXPECT_FLOAT_EQ(slope_across, -0.5f);
    EXPECT_NEAR(slope_along, 0.0f, 1e-6);
}
