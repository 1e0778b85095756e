#!/bin/sh
# Installs the build into a fresh prefix, moves the prefix elsewhere (an
# install finds its course from the program's own folder) and plays it.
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
