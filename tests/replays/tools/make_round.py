#!/usr/bin/env python3
"""Writes tests/replays/round.keys: one player's whole round of tessary, from
the hint screen to the leader board, built a turn at a time by the scripted
golfer of golfer.py.

    make_round.py BUILD_DIR [OUT]

BUILD_DIR is a build folder holding golvantrix, the course tool and the built
course (game/). A Release build makes this quick: every turn plays the script
from the start a few times. After writing the keys, refresh the expected
outcome with GOLV_UPDATE_REPLAYS=1 ctest -R replay_round.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golfer  # noqa: E402

OPENING = [
    ("Enter", "past the hint screen"),
    ("n", "a new game at the start menu"),
    ("1 Enter", "one player"),
    ("Enter", "the first course, tessary"),
    ("Enter Enter Enter Enter", "name, slow bar, low hook and slice: as offered"),
    ("Enter Enter Enter Enter", "the sound options as they are"),
    ("1", "palm trees"),
]

HEADER = """\
# One player's whole round of tessary: the opening, the set-up of a new game
# with the settings offered (setting 0: slow bar, low hook and slice), then
# eighteen holes from the start hole the game draws, each shot aimed at the
# pin with the club the game chooses, and the leader board at the end, where
# the game goes into score.zq.
#
# Made by tools/make_round.py, which plays the script so far headless and
# picks each turn's keys: an Enter for the "press any key" before the turn
# (none on the green after a putt), then the swing. "Space wait W Space wait
# W-2 Space" taps the power at 2 (W + 1) meter units (W = 99: full power) and
# the third tap just above the zero line, a straight shot; of a few such
# strengths the one that leaves the ball nearest the pin is kept. On the
# green the aim cursor is moved off the cup against the slope (Left, Right,
# Up, Down) and the putt's strength is reckoned from the distance. Each
# line's comment gives the strength (the tapped fraction squared), the
# distance to the pin before the shot and what was left. Aiming at the pin
# is all this golfer does: where the straight line meets a stand of trees or
# water it may not hole out in nine, and the ball is picked up with ten.
"""


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "round.keys")
    game = golfer.Game.from_build(build)
    g = golfer.Golfer(game, OPENING)
    per_hole = []
    while golfer.hole_index(g.state) < 18:
        h = golfer.hole_index(g.state)
        name = g.state["current_hole_name"]
        number = name.split(".")[1]
        g.lines.append(("", None))
        g.lines.append(("# hole %d of the round: %s" % (h + 1, name), None))
        turns = 0
        while golfer.hole_index(g.state) == h:
            g.turn()
            turns += 1
            if turns > 9:
                raise RuntimeError("hole %s not finished in 9 strokes" % number)
        per_hole.append((number, g.state["players"][0]["strokes"][h]))
        print("hole %s: %d strokes (%d runs so far)" % (number, per_hole[-1][1], game.runs), flush=True)
    g.lines.append(("", None))
    g.lines.append(("shot board Enter", "the leader board with this round on it"))
    with open(out, "w") as f:
        f.write(HEADER + g.text())
    total = sum(s for _, s in per_hole)
    print("total %d; %s" % (total, ", ".join("%s:%d" % p for p in per_hole)))


if __name__ == "__main__":
    main()
