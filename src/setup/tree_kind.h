// The last question before the first tee: palm trees or pine trees for the
// whole game.
#pragma once

// Shows a palm and a pine on a sky and grass picture and sets game.tree_kind
// from the key: '1' palm trees (0), '2' pine trees (1).
void choose_tree_kind();
