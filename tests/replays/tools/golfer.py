"""A scripted golfer for building replay key scripts.

The game is deterministic: the same keys at the same virtual times give the
same game. So a script can be built a turn at a time: play the script so far
headless, read the --state summary (where the ball lies, the hole, the
strokes), choose the keys of the next turn, and go on. A few candidate swings
are tried for each turn and the one that leaves the ball nearest the pin (or
in the cup) is kept, much as a player judges the strength of a shot.

The swings are those of meter speed 2 (the setting-0 player the new-game
set-up offers): after the first tap the arrow climbs 2 units a tick, so
`Space wait W Space` taps the power at 2 (W + 1) units (W = 99: full power);
the arrow then drops 5 units and falls 2 a tick, so a third tap W - 2 ticks
later lands 1 unit above the zero line, a straight shot.
"""

import json
import math
import os
import shutil
import subprocess
import tempfile

GREEN_VIEW_DISTANCE = 150.0  # hole units within which a turn is a putt
PIN_COLUMN, PIN_ROW = 344, 190  # the cup in the green view


class Game:
    """Runs the headless game on key scripts in fresh copies of a game directory."""

    def __init__(self, binary, game_dir, course_tool):
        self.binary = binary
        self.game_dir = game_dir
        self.holes = {}  # hole name -> {"tee": (x, y), "pin": (x, y)}
        course = os.path.join(game_dir, "tessary")
        for entry in sorted(os.listdir(course)):
            # The hole files only: the course's card sits beside them.
            if not entry.rsplit(".", 1)[-1].isdigit():
                continue
            text = subprocess.run([course_tool, "decode", os.path.join(course, entry)],
                                  check=True, capture_output=True, text=True).stdout
            hole = {}
            for line in text.splitlines():
                parts = line.split()
                if len(parts) == 3 and parts[0] in ("b", "h"):
                    hole["tee" if parts[0] == "b" else "pin"] = (int(parts[1]), int(parts[2]))
            self.holes[entry] = hole
        self.runs = 0

    @classmethod
    def from_build(cls, build):
        """The game, its built course and the course tool of a build folder."""
        return cls(os.path.join(build, "golvantrix"), os.path.join(build, "game"),
                   os.path.join(build, "tools", "course", "golvantrix-course"))

    def play(self, script, shots_dir=None, record=False):
        """Plays a script; returns (state, recording text or None, game directory copy)."""
        self.runs += 1
        work = tempfile.mkdtemp(prefix="golfer-")
        try:
            game = os.path.join(work, "game")
            shutil.copytree(self.game_dir, game)
            keys = os.path.join(work, "keys")
            with open(keys, "w") as f:
                f.write(script)
            args = [self.binary, "--headless", "--keys", keys, "--dir", game,
                    "--state", os.path.join(work, "state.json"), "--tick-limit", "2000000"]
            if shots_dir:
                args += ["--shots", shots_dir]
            if record:
                args += ["--record", os.path.join(work, "record")]
            done = subprocess.run(args, capture_output=True, text=True)
            if done.returncode not in (0, 3):
                raise RuntimeError("the game exited with %d: %s" % (done.returncode, done.stderr))
            with open(os.path.join(work, "state.json")) as f:
                state = json.load(f)
            recording = None
            if record:
                with open(os.path.join(work, "record")) as f:
                    recording = f.read()
            return state, recording
        finally:
            shutil.rmtree(work)


def hole_index(state):
    return state["current_hole"]


def strokes(state):
    h = hole_index(state)
    return state["players"][0]["strokes"][h] if h < 18 else 0


def ball(state):
    return (state["ball"]["x"], state["ball"]["y"])


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def swing_keys(power_wait, hook_offset=0):
    """The three taps: power at 2 (power_wait + 1) meter units; the third tap
    1 + 2 * hook_offset units above the zero line (0: straight)."""
    return "Space wait %d Space wait %d Space" % (power_wait, max(power_wait - 2 - hook_offset, 0))


def tapped_fraction(power_wait):
    position = 2 * (power_wait + 1)
    return position / 200.0 if position < 200 else (1400.0 - 6.0 * position) / 200.0


def green_slope(k, index):
    """The slope's pull per putt step, in green-view pixels (x, y)."""
    across = [0.0, -0.5, -0.866, -1.0, -0.866, -0.5]
    along = [1.0, 0.866, 0.5, 0.0, -0.5, -0.866]
    if index < 0 or index > 8:
        index = 0
    j = index - 6 if index > 5 else index
    sx, sy = across[j] * k / 10.0, along[j] * k / 10.0
    if index > 5:
        sx, sy = -sx, -sy
    return sx, sy


def to_green_screen(point, pin):
    dx, dy = point[0] - pin[0], point[1] - pin[1]
    return (int(dx / 150.0 * 274.0) + PIN_COLUMN, PIN_ROW - int(dy / 150.0 * 150.0))


def putt_run(p):
    """How far a putt of power p runs along its major axis, in pixels."""
    p = max(p, 0.2)
    return 10 * p * (int(p * 100) - 1) / 2


def plan_putt(state, pin):
    """The aim cursor and the putt power that send the ball into the cup,
    allowing for the slope's pull over the putt's steps."""
    b = to_green_screen(ball(state), pin)
    sx, sy = green_slope(state["slope"]["k"], state["slope"]["index"])
    p = 0.2
    aim = (PIN_COLUMN, PIN_ROW)
    for _ in range(6):
        steps = int(p * 100) - 1
        aim = (round(PIN_COLUMN - 0.75 * sx * steps), round(PIN_ROW - 0.75 * sy * steps))
        major = max(abs(aim[0] - b[0]), abs(aim[1] - b[1]))
        lo, hi = 0.0, 1.0
        for _ in range(40):
            mid = (lo + hi) / 2
            if putt_run(mid) < major:
                lo = mid
            else:
                hi = mid
        p = hi
    if aim == b:
        aim = (aim[0], aim[1] - 1)
    return aim, max(p, 0.2)  # a softer putt is played at 0.2


def cursor_keys(aim):
    dx, dy = aim[0] - PIN_COLUMN, aim[1] - PIN_ROW
    keys = ["Right" if dx > 0 else "Left"] * abs(dx) + ["Down" if dy > 0 else "Up"] * abs(dy)
    return " ".join(keys)


def power_wait_for(p):
    """The power tap (in ticks after the first) nearest a putt power p."""
    fraction = math.sqrt(max(p, 0.0))
    return max(1, round(fraction * 100 - 1))


class Outcome:
    def __init__(self, before, after, pin):
        self.after = after
        self.holed = hole_index(after) != hole_index(before)
        self.moved = self.holed or ball(after) != ball(before)
        self.left = 0.0 if self.holed else distance(ball(after), pin)

    def score(self):
        if self.holed:
            return -1.0
        if not self.moved:
            return 1e9  # water, out of bounds or a miss: played again
        return self.left


class Golfer:
    """Builds a key script turn by turn."""

    def __init__(self, game, lines):
        self.game = game
        self.lines = list(lines)  # (keys, comment)
        self.state, _ = game.play(self.text())
        self.last_was_putt = False

    def text(self, extra=""):
        out = []
        for keys, comment in self.lines:
            out.append(("%-40s # %s" % (keys, comment)) if comment else keys)
        if extra:
            out.append(extra)
        return "\n".join(out) + "\n"

    def pin(self):
        return self.game.holes[self.state["current_hole_name"]]["pin"]

    def needs_prompt(self):
        # A turn in the green view after a putt that stayed on the green
        # starts at once; every other turn starts with "press any key".
        return not (self.last_was_putt and distance(ball(self.state), self.pin()) <= GREEN_VIEW_DISTANCE)

    def try_turn(self, keys):
        after, _ = self.game.play(self.text(keys))
        return Outcome(self.state, after, self.pin()), after

    def best(self, candidates, judge=None):
        """Tries each (keys, note) and returns the best (score, keys, note,
        state); `judge` scores an Outcome (lower is better), by default the
        distance left."""
        judge = judge or Outcome.score
        found = None
        for keys, note in candidates:
            outcome, after = self.try_turn(keys)
            if strokes(after) != strokes(self.state) + 1 and not outcome.holed:
                continue  # the keys did not make exactly one stroke
            score = judge(outcome)
            if found is None or score < found[0]:
                found = (score, keys, note, after)
            if outcome.holed and score < 0:
                break
        if found is None:
            raise RuntimeError("no candidate made a stroke at %s" % self.text()[-200:])
        return found

    def turn(self, answered=False, judge=None):
        """Plays one turn (`answered`: its "press any key" has been answered
        already; `judge`: see best) and returns the Outcome."""
        pin = self.pin()
        d = distance(ball(self.state), pin)
        start = "Enter " if self.needs_prompt() and not answered else ""
        if d <= GREEN_VIEW_DISTANCE:
            aim, p = plan_putt(self.state, pin)
            base = power_wait_for(p)
            candidates = []
            for dw in (0, 1, -1, 2, -2, 3, -3):
                for nudge in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                    a = (aim[0] + nudge[0], aim[1] + nudge[1])
                    if a == to_green_screen(ball(self.state), pin):
                        continue
                    keys = (start + cursor_keys(a) + " " + swing_keys(max(base + dw, 1))).split()
                    candidates.append((" ".join(keys), "putt %.0f ft" % (d / 4)))
            score, keys, note, after = self.best(candidates, judge)
            self.last_was_putt = True
        else:
            candidates = [(start + swing_keys(w), "%d%% swing" % round(100 * tapped_fraction(w) ** 2))
                          for w in range(99, 30, -6)]
            score, keys, note, after = self.best(candidates, judge)
            # A finer touch around the best strength.
            w = int(keys.split("wait ")[1].split()[0])
            finer = [(start + swing_keys(v), "%d%% swing" % round(100 * tapped_fraction(v) ** 2))
                     for v in (w - 2, w + 2, w - 1, w + 1) if 30 <= v <= 99]
            if finer and score > 0:
                s2, k2, n2, a2 = self.best(finer, judge)
                if s2 < score:
                    score, keys, note, after = s2, k2, n2, a2
            self.last_was_putt = False
        outcome = Outcome(self.state, after, pin)
        where = "%.0f yd left" % (outcome.left / 12)
        if outcome.holed:
            strokes = after["players"][0]["strokes"][hole_index(self.state)]
            where = "picked up, ten on the card" if strokes >= 10 else "in"
        self.lines.append((keys, "%s from %.0f yd, %s" % (note, d / 12, where)))
        self.state = after
        if outcome.holed:
            self.last_was_putt = False
        return outcome
