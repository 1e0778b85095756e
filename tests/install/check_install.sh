#!/bin/sh
# Installs the build into a fresh prefix and plays the installed game from
# another folder: the player's game directory must be seeded with the course,
# a file the player already has must stay as it was, and the game must run.
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home/.local/share/golvantrix/tessary" "$work/elsewhere"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
echo "the player's own" > "$work/home/.local/share/golvantrix/tessary/tessary.1"
printf 'Esc\n' > "$work/keys"
cd "$work/elsewhere"
status=0
HOME="$work/home" XDG_DATA_HOME= "$work/prefix/bin/golvantrix" --headless --keys "$work/keys" \
  --state "$work/state.json" >/dev/null 2>&1 || status=$?
case $status in 0|3) ;; *) echo "installed game ended with status $status"; exit 1 ;; esac
test -f "$work/state.json" || { echo "no state summary"; exit 1; }
test -f "$work/home/.local/share/golvantrix/tessary/tessary.18" || { echo "course not seeded"; exit 1; }
grep -q "the player's own" "$work/home/.local/share/golvantrix/tessary/tessary.1" ||
  { echo "a file of the player's was overwritten"; exit 1; }
test -f "$work/prefix/share/applications/golvantrix.desktop" || { echo "no desktop entry"; exit 1; }
test -s "$work/prefix/share/icons/hicolor/48x48/apps/golvantrix.png" || { echo "no icon"; exit 1; }
test -x "$work/prefix/bin/golvantrix-course" || { echo "no course tool"; exit 1; }
echo "installed and played"
