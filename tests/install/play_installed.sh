#!/bin/sh
# Plays an installed game headless from an empty home, from another folder:
# it must find its course by itself and write nothing but the player's game
# directory and the outputs it was asked for.
# usage: play_installed.sh PROGRAM WORK
set -eu
program=$1
work=$2
prefix=$(cd "$(dirname "$program")/.." && pwd)
rm -rf "$work"
mkdir -p "$work/home" "$work/elsewhere" "$work/out" "$work/no-data"
# Past the opening to a new game for one player, as it is offered; the
# script then runs out on the first hole.
printf 'Enter n 1 Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 1\n' > "$work/keys"
touch "$work/before"
sleep 1
cd "$work/elsewhere"
status=0
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_DIRS="$work/no-data" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "$program" --headless --keys "$work/keys" --state "$work/out/state.json" \
  >"$work/out/stdout" 2>"$work/out/stderr" || status=$?
if [ "$status" != 3 ] || [ -s "$work/out/stderr" ]; then
  echo "the installed game ended with status $status (3 expected: on the first hole):"
  cat "$work/out/stderr"
  exit 1
fi
grep -q '"current_hole_name": "tessary\.' "$work/out/state.json" || { echo "no hole of tessary played"; exit 1; }
game="$work/home/.local/share/golvantrix"
test -f "$game/setup.zq" || { echo "nothing written in the game directory $game"; exit 1; }
test ! -e "$game/tessary" || { echo "the course was copied into the game directory"; exit 1; }
# Everything made or changed since the start lies in the game directory or
# is an output asked for.
changed=$(find "$work" "$prefix" -newer "$work/before" ! -type d | grep -v -e "^$game/" -e "^$work/out/" || true)
if [ -n "$changed" ]; then
  echo "the game wrote outside its game directory:"
  echo "$changed"
  exit 1
fi
echo "the installed game found its course in $prefix"
