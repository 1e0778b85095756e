// The picture behind the opening's bouncing balls: a golf hole by the sea,
// drawn on page 0 (shown and drawn on while the opening runs).
#pragma once

// Sky, the palm shore on the horizon, grass, a pond, the beach and an inlet
// of the sea on the left, the caption, four palms, the green with its flag,
// a bunker, the cart path and the fairway.
void draw_landscape();
