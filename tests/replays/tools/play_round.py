#!/usr/bin/env python3
"""Writes the key script of a long replay by playing the headless game.

The game is deterministic: the same keys always give the same game. So each
turn is found by playing the script so far, plus a candidate ending, in a
fresh copy of the game directory and reading the --state summary:

  * "c" changes the current player's ball colour only in the shot loop; it is
    used as a probe. While it does not, an Enter is added to the script (it
    answers a "press any key" of the hole map, the view or the green).
  * The player whose colour changed is about to play; the ball in play is
    theirs. Beside the green (within 150 hole units of the pin) the turn is a
    putt, otherwise a full swing with the club the game chooses, aimed at the
    pin as the game aims it.
  * A swing is Space, wait W1, Space (the power tap: the meter rises two
    units a tick at the slow bar), wait W2, Space (the hook tap, near the
    zero line). W1 is searched: the one leaving the ball nearest the pin, or
    holing it, wins.

Usage (from the repository, after building build/dev and its game folder):

  tests/replays/tools/play_round.py --opening FILE --out SCRIPT [--from DIR]
      [--stop HOLE:STROKES] [--score HOLE:PLAYER:N ...] [--tail FILE]

--opening is the start of the script (hint screen, start menu, set-up or a
restore); the round is played from there until the leader board, or until
--stop: the first turn of hole index HOLE after STROKES strokes on it.
--score makes player PLAYER hole out with no fewer than N strokes on hole
index HOLE, playing to miss the hole on purpose (so that the scores, and with them the
honour, differ as wanted). --tail is appended at
the end. --from plays in a copy of DIR instead of the built game folder.
"""

import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
GREEN_DISTANCE = 150.0


class Game:
    def __init__(self, exe, game_dir, course_dir):
        self.exe = exe
        self.game_dir = game_dir
        self.pins = read_pins(course_dir)
        self.work = tempfile.mkdtemp(prefix="play_round.")
        self.runs = 0

    def run(self, tokens):
        """Plays the tokens; returns (exit status, state)."""
        self.runs += 1
        game = os.path.join(self.work, "game")
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(self.game_dir, game)
        keys = os.path.join(self.work, "keys")
        state = os.path.join(self.work, "state.json")
        with open(keys, "w") as f:
            f.write(" ".join(tokens) + "\n")
        if os.path.exists(state):
            os.remove(state)
        status = subprocess.run(
            [self.exe, "--headless", "--keys", keys, "--dir", game, "--state", state,
             "--tick-limit", "2000000"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        with open(state) as f:
            return status, json.load(f)

    def pin(self, hole_name):
        return self.pins[int(hole_name.split(".")[1])]


def read_pins(course_dir):
    """The pin of every hole, in hole units (the sources are in yards)."""
    pins = {}
    for name in os.listdir(course_dir):
        if not name.endswith(".hole"):
            continue
        number = pin = None
        with open(os.path.join(course_dir, name)) as f:
            for line in f:
                words = line.split("#")[0].split()
                if len(words) >= 2 and words[0] == "hole":
                    number = int(words[1])
                if len(words) >= 3 and words[0] == "pin":
                    pin = (float(words[1]) * 12, float(words[2]) * 12)
        pins[number] = pin
    return pins


def point(p):
    return (p["x"], p["y"])


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def swing(w1, w2):
    return ["Space", "wait", str(w1), "Space", "wait", str(max(w2, 1)), "Space"]


def honour(state, hole):
    """Who drives first on hole index HOLE: the best score on the hole
    before, a tie going to the better score on the last hole where the two
    differ, going back; the lower number when they never differ."""
    if hole == 0:
        return 0
    scores = [p["strokes"] for p in state["players"]]
    best = min(range(len(scores)), key=lambda i: (scores[i][hole - 1], i))
    for i in range(best + 1, len(scores)):
        if scores[i][hole - 1] != scores[best][hole - 1]:
            continue
        for h in range(hole - 2, -1, -1):
            if scores[i][h] != scores[best][h]:
                if scores[i][h] < scores[best][h]:
                    best = i
                break
    return best


def farthest(state, who, last, pin):
    """Who plays next within a hole: the unfinished ball farthest from the
    pin, searched from the player who played last, who keeps the turn on a
    tie. WHO is the player now in play, whose ball is the ball in play."""
    n = len(state["players"])
    dist = []
    for i, p in enumerate(state["players"]):
        at = point(state["ball"]) if i == who else point(p["ball_pos"])
        dist.append(int(distance(at, pin)))
    found = None
    for k in range(n):
        i = (last + k) % n
        if dist[i] == 0:
            continue  # holed
        if found is None or dist[i] > dist[found]:
            found = i
    return found


def order_note(state, who, last, pin):
    """"honour" or "farthest" when WHO is the player the rules give, else a
    warning naming the one they give."""
    hole = state["current_hole"]
    if all(p["strokes"][hole] == 0 for p in state["players"]):
        want, note = honour(state, hole), "honour"
    else:
        want, note = farthest(state, who, last, pin), "farthest"
    if want != who:
        return "NOT %s: %s should play" % (note.upper(), state["players"][want]["name"])
    return note


class Player:
    """Plays turns onto a growing script."""

    def __init__(self, game, tokens, targets):
        self.game = game
        self.lines = []  # (tokens, comment) in script order
        self.prefix = list(tokens)
        self.targets = targets  # (hole index, player) -> the score to make
        self.last = 0  # who played the last turn

    def add(self, tokens, comment=None):
        self.prefix += tokens
        self.lines.append((tokens, comment))

    def probe(self):
        """Adds Enters until the shot loop; returns (player, state) or None
        when the game has ended."""
        status, base = self.game.run(self.prefix)
        enters = 0
        while True:
            status, state = self.game.run(self.prefix + ["Enter"] * enters + ["c"])
            if status == 0:
                return None, base, enters
            for i, (p, q) in enumerate(zip(base["players"], state["players"])):
                if p["ball_colour"] != q["ball_colour"]:
                    return i, base, enters
            enters += 1
            if enters > 6:
                sys.exit("the game does not come to the shot loop: " + json.dumps(base))

    def outcome(self, tokens, who, hole, pin):
        """Where the shot of these tokens leaves the player's ball: 0 for
        holed, else the distance to the pin; and the state."""
        status, state = self.game.run(self.prefix + tokens)
        p = state["players"][who]
        if status == 0 or state["current_hole"] != hole:
            return (0.0 if p["strokes"][hole] < 10 else 1e9), state
        left = distance(point(p["ball_pos"]), pin)
        return left, state

    def turn(self, stop):
        who, state, enters = self.probe()
        if who is None:
            return None
        hole = state["current_hole"]
        name = state["current_hole_name"]
        pin = self.game.pin(name)
        ball = point(state["ball"])
        strokes = state["players"][who]["strokes"][hole]
        lead = ["Enter"] * enters
        if stop and hole == stop[0] and sum(p["strokes"][hole] for p in state["players"]) >= stop[1]:
            if lead:
                self.add(lead, "to the turn")
            return "stop"
        d = distance(ball, pin)
        target = self.targets.get((hole, who), 0)
        hook_offset = (0, -2, 2, -4, 4, -1, 1, -3, 3, 0)[who]

        if d <= GREEN_DISTANCE:
            kind = "putt"
            candidates = list(range(4, 101, 4))
        else:
            kind = "swing"
            candidates = list(range(100, 15, -6))

        # On the green the aim cursor starts on the hole; it may be moved a
        # few pixels across the line of the putt against the slope.
        across = ("Left", "Right")
        if abs(ball[1] - pin[1]) * 150 < abs(ball[0] - pin[0]) * 274:
            across = ("Up", "Down")

        def ending(w1, offset=0):
            moves = [across[0] if offset < 0 else across[1]] * abs(offset)
            return lead + moves + swing(w1, w1 - 3 + hook_offset)

        results = {}

        def score(w1, offset=0):
            if (w1, offset) not in results:
                left, _ = self.outcome(ending(w1, offset), who, hole, pin)
                results[(w1, offset)] = left
            return results[(w1, offset)]

        for w1 in candidates:
            score(w1)

        def nearest():
            return min(results, key=lambda k: (results[k], abs(k[1]), -k[0]))

        if strokes + 1 < target:
            # A putt that stays out on purpose, as near the hole as it can.
            out = [k for k in results if results[k] > 0]
            best = min(out, key=lambda k: (results[k] < 16, results[k])) if out else nearest()
        else:
            best = nearest()
            for step in (3, 2, 1):
                if results[best] == 0:
                    break
                for w1 in (best[0] - step, best[0] + step):
                    if 2 <= w1 <= 100:
                        score(w1)
                best = nearest()
            if kind == "putt" and results[best] > 0:
                w = best[0]
                for offset in (-6, -3, 3, 6):
                    for w1 in (w - 2, w, w + 2):
                        if 2 <= w1 <= 100:
                            score(w1, offset)
                best = nearest()
        unit, scale = ("feet", 4) if kind == "putt" else ("yards", 12)
        comment = "hole %d (%s): %s, stroke %d, %d %s to the hole (%s)" % (
            hole + 1, name, state["players"][who]["name"], strokes + 1, int(d / scale), unit,
            order_note(state, who, self.last, pin))
        self.last = who
        self.add(ending(*best), comment)
        return "played"


def parse_pair(text):
    return tuple(int(x) for x in text.split(":"))


def check(game, script):
    """Plays a script turn by turn (each line whose comment names a hole and
    a stroke) and checks who is in play; returns the number of faults."""
    player = Player(game, [], {})
    faults = 0
    with open(script) as f:
        for line in f:
            if re.search(r"#.*\bhole \d+ \(.*stroke", line):
                who, state, _ = player.probe()
                pin = game.pin(state["current_hole_name"])
                note = order_note(state, who, player.last, pin)
                print("hole %d: %s (%s)" % (state["current_hole"] + 1, state["players"][who]["name"], note))
                faults += note.startswith("NOT")
                player.last = who
            player.prefix += re.sub(r"#.*", "", line).split()
    print("%d turns out of order" % faults)
    return 1 if faults else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--opening")
    ap.add_argument("--out")
    ap.add_argument("--check", help="check the turn order of a finished script instead")
    ap.add_argument("--tail")
    ap.add_argument("--from", dest="from_dir")
    ap.add_argument("--stop", type=parse_pair)
    ap.add_argument("--score", action="append", default=[], type=parse_pair)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "dev", "golvantrix"))
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "dev", "game"))
    args = ap.parse_args()

    game = Game(args.exe, args.from_dir or args.game, os.path.join(ROOT, "data", "courses", "tessary"))
    if args.check:
        sys.exit(check(game, args.check))
    if not args.opening or not args.out:
        ap.error("--opening and --out are needed")
    with open(args.opening) as f:
        opening = f.read()
    tokens = re.sub(r"#[^\n]*", "", opening).split()
    targets = {(h, p): n for h, p, n in args.score}
    player = Player(game, tokens, targets)
    while True:
        r = player.turn(args.stop)
        if r != "played":
            break
        print(player.lines[-1][1], file=sys.stderr, flush=True)
    with open(args.out, "w") as f:
        f.write(opening.rstrip("\n") + "\n")
        for toks, comment in player.lines:
            f.write(" ".join(toks) + ("   # " + comment if comment else "") + "\n")
        if r is None:
            f.write("# the round is over\n")
        if args.tail:
            with open(args.tail) as t:
                f.write(t.read())
    print("%d runs" % game.runs, file=sys.stderr)
    shutil.rmtree(game.work, ignore_errors=True)


if __name__ == "__main__":
    main()
