#!/bin/sh
# Installs the build into a fresh prefix, moves the prefix elsewhere (an
# install finds its course from the program's own folder) and plays it; then
# plays the build's own program, which finds the course built beside it.
set -eu
build=$1
work=$2
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
for f in bin/golvantrix bin/golvantrix-course share/golvantrix/tessary/tessary.1 \
  share/golvantrix/tessary/tessary.18 share/applications/org.golvantrix.golvantrix.desktop \
  share/metainfo/org.golvantrix.golvantrix.metainfo.xml share/icons/hicolor/256x256/apps/golvantrix.png \
  share/man/man6/golvantrix.6.gz share/doc/golvantrix/copyright; do
  test -s "$work/moved/$f" || { echo "not installed: $f"; exit 1; }
done
test ! -e "$work/moved/libexec" || { echo "a launcher is still installed"; exit 1; }
sh "$here/play_installed.sh" "$work/moved/bin/golvantrix" "$work/play"

# A build's own program, not installed, plays the course built beside it.
mkdir -p "$work/build-home" "$work/build-run"
printf 'Enter n 1 Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 1\n' > "$work/build-run/keys"
status=0
(cd "$work/build-run" && HOME="$work/build-home" XDG_DATA_HOME= XDG_DATA_DIRS="$work/no-data" \
  "$build/golvantrix" --headless --keys keys --state state.json 2>stderr) || status=$?
if [ "$status" != 3 ] || [ -s "$work/build-run/stderr" ]; then
  echo "the build's own game ended with status $status (3 expected: on the first hole):"
  cat "$work/build-run/stderr"
  exit 1
fi
test -f "$work/build-home/.local/share/golvantrix/setup.zq" || { echo "the build's game wrote no setup.zq"; exit 1; }
test ! -e "$work/build-home/.local/share/golvantrix/tessary" || { echo "the build's game copied its course"; exit 1; }
echo "the build's own game found the course beside it"
