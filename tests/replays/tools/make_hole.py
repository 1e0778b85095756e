#!/usr/bin/env python3
"""Writes tests/replays/hole.keys: one hole of tessary played from the tee
into the cup, with pictures taken along the way, among them some taken while
the ball moves.

    make_hole.py BUILD_DIR [OUT]

A picture during a flight, a roll or a putt is taken with a key timed by
`at T`: the key enters the keyboard buffer at virtual time T, the picture is
written as it does, and the game throws the key away at the next prompt. T is
found by playing the script with --record, which gives the tick at which the
swing's last tap arrived. See make_round.py for the swings.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golfer  # noqa: E402
import make_round  # noqa: E402

HEADER = """\
# One hole of tessary from the tee into the cup, with pictures on the way.
# The wait before the number of players makes the game start on hole 4, long
# lake: a drive, an approach hooked into the lake, the approach played again,
# then the putts. Pictures: the hole preview, the view from the tee, the
# drive in flight and at the end of its roll, the overhead view with the
# track after the drive, the view from where the drive came to rest, the
# overhead view by o, the hook's splash and the overhead view with the
# ball's landing point in the lake, the green with the slope marks and the
# aim cursor, a putt at the cup and the hole-out with the sunk tune.
#
# Made by tools/make_hole.py: the keys of each shot were chosen by playing
# the script so far headless; a key after `at T` arrives while the ball
# moves, so that its picture shows the ball on its way; the game discards
# that key at the next prompt.
"""


def last_tap_tick(game, script):
    """The tick at which the last key of the script entered the buffer."""
    _, recording = game.play(script, record=True)
    times = re.findall(r"^at ([0-9.]+) ", recording, re.M)
    return float(times[-1])


def at_shots(g, pictures):
    """Pictures (name, ticks after the last tap of the script so far, comment)."""
    t0 = last_tap_tick(g.game, g.text())
    for name, after, comment in pictures:
        t = ("%.3f" % (t0 + after)).rstrip("0").rstrip(".")
        g.lines.append(("shot %s at %s Enter" % (name, t), comment))
    g.state, _ = g.game.play(g.text())


PUTT_DROP = 62


def onto_the_green(outcome):
    """Approaches that leave a putt of some length, for the pictures."""
    if outcome.holed or not outcome.moved:
        return 1e9
    return outcome.left if outcome.left > golfer.GREEN_VIEW_DISTANCE else abs(outcome.left - 100)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "hole.keys")
    game = golfer.Game.from_build(build)
    opening = list(make_round.OPENING)
    opening[2] = ("wait 150 1 Enter", "one player, after a pause that leads to hole 4")
    g = golfer.Golfer(game, opening)
    assert g.state["current_hole_name"] == "tessary.4", g.state["current_hole_name"]

    # The drive: full power at the pin.
    g.lines.append(("shot preview Enter", "the hole preview, then the view from the tee"))
    g.lines.append(("shot tee " + golfer.swing_keys(99), "a full drive"))
    g.state, _ = game.play(g.text())
    at_shots(g, [("drive_flight", 20, "the drive climbing"),
                 ("drive_roll", 335, "the drive near the end of its roll")])

    # The approach, hooked: six steps of aim to the left and the third tap 30
    # units below the zero line send the ball into the lake, in sight.
    g.lines.append(("shot drive_map Enter", "the overhead view with the drive's track"))
    g.lines.append(("shot next_view o", "the view from the drive; the overhead view by command"))
    g.lines.append(("shot overhead Enter", "back to the view"))
    g.lines.append(("Left Left Left Left Left Left", "aim a little left"))
    g.lines.append(("shot aimed_left " + golfer.swing_keys(99, -15), "a late third tap: a hook"))
    before = golfer.strokes(g.state)
    at_shots(g, [("splash", 286, "the ball drops into the lake")])
    landing = (g.state["landing_point"]["x"], g.state["landing_point"]["y"])
    assert golfer.strokes(g.state) == before + 1 and golfer.ball(g.state) != landing, "not in water"

    # The approach again from the same place, then the putts; the last putt
    # is watched as it drops and the tune plays.
    g.lines.append(("shot water_map Enter", "the overhead view: the ball is where it was"))
    g.turn(answered=True, judge=onto_the_green)
    while golfer.hole_index(g.state) == 0:
        putting = golfer.distance(golfer.ball(g.state), g.pin()) <= golfer.GREEN_VIEW_DISTANCE
        first_on_green = putting and not g.last_was_putt
        if first_on_green:
            g.lines.append(("shot green_map Enter", "the overhead view, then the green"))
        g.turn(answered=first_on_green, judge=None if putting else onto_the_green)
        if golfer.hole_index(g.state) != 0 and putting:
            keys, comment = g.lines.pop()
            aim, swing = keys.split("Space", 1)
            if aim.strip():
                g.lines.append((aim.strip(), "the aim cursor, allowing for the slope"))
            g.lines.append(("shot green_aim Space" + swing, comment))
            at_shots(g, [("putt_drop", PUTT_DROP, "the ball at the cup"),
                         ("holed", PUTT_DROP + 18, "in the cup: the sunk tune plays")])

    text = g.text()
    with open(out, "w") as f:
        f.write(HEADER + text)
    print("strokes", g.state["players"][0]["strokes"][0])


if __name__ == "__main__":
    main()
