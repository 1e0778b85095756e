// The 3-D view's camera: the view frame behind the ball looking at the aim
// point, the perspective projection onto the screen, and the clipping of
// ground polygons against the view volume before anything is divided.
#pragma once

#include <cstdint>

#include "core/fixed16.h"
#include "display/draw.h"
#include "scene/trees.h"

// The eye sits 1000 units behind the view origin and 150 above the ground; at
// depth 0 one hole unit is one pixel.
constexpr int16_t focal_distance = 1000;
constexpr int16_t eye_height = 150;
constexpr int16_t centre_column = 344;
constexpr int16_t horizon_row = 199;
constexpr int16_t ball_depth = 120;
constexpr int16_t tree_height = 240;
constexpr int16_t flag_height = 96;
constexpr int16_t tree_cull_depth = 120;

// The clipping buffers. The polygon fill takes at most one point fewer than
// its buffer, so a clipped ring is never longer than that.
constexpr int clip_buffer_points = 200;
constexpr int clip_max_points = max_polygon_points - 1;

struct ViewCamera {
    int16_t origin_x; // 120 units behind the ball, away from the aim
    int16_t origin_y;
    float heading_cos; // dy / D
    float heading_sin; // dx / D
};

struct ViewPoint {
    int16_t lateral; // to the right of the heading
    int16_t depth;   // ahead of the view origin
};

struct PinMark {
    int16_t x;        // screen column
    int16_t base_row; // screen row of the pin's foot
    int16_t height;   // pixels
};

struct LiftedPoint {
    int16_t x;
    int16_t raised_row; // the point at its height
    int16_t ground_row; // its shadow on the ground
};

extern ViewCamera view_camera;
extern float perspective_scale; // of the last project_point, 0 if rejected
extern int16_t min_view_depth;
extern float frustum_factor;

// Wind and green slope turned into the view frame (no translation).
extern float wind_across;
extern float wind_along;
extern float slope_across;
extern float slope_along;

void init_view_constants();
void setup_camera();
ViewPoint to_view(int16_t x, int16_t y);
ScreenPoint project_point(int16_t lateral, int16_t depth);
// x, base_row and height of a TreeSlot; height 0 when the tree is not shown.
TreeSlot project_tree(int16_t lateral, int16_t depth);
PinMark project_pin(int16_t lateral, int16_t depth);
LiftedPoint project_lifted(int16_t lateral, int16_t depth, int16_t height);

// Clips the ring in[0..n) against the near, left and right planes; the result
// is in out[], its count returned. in[] is scratch. Both arrays must hold
// clip_buffer_points; a ring that would grow past clip_max_points (only a
// concave outline can) is cut short there.
int16_t clip_to_frustum(ViewPoint* in, int16_t n, ViewPoint* out);
ViewPoint cut_near(ViewPoint p, ViewPoint q);
ViewPoint cut_left(ViewPoint p, ViewPoint q);
ViewPoint cut_right(ViewPoint p, ViewPoint q);

// Turn a hole-frame vector (x, y) into the view frame.
void view_wind(float x, float y);
void view_slope(float x, float y);
