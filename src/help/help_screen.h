// The list of the shot loop's keys, shown over the whole screen until a key
// is pressed. It is drawn on the hidden page, so the game view comes back
// untouched without being drawn again.
#pragma once

// On entry the game view is shown; on return the same page is shown again
// and is the page drawn on.
void show_help_screen();
