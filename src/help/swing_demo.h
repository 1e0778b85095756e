// The swing demonstration: the real meter arrow moved through a scripted
// swing on a copy of the game view, stopping for the space bar while captions
// beside the meter say what a tap at each point would do. No shot is played.
#pragma once

// On entry the game view is shown and the meter is at rest; on return the
// untouched view is shown again, is the page drawn on, and the meter is at
// rest with the player's own speed. A miss of the last swing is kept.
void run_swing_demo();
