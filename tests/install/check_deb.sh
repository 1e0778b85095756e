#!/bin/sh
# Builds the Debian package of the build with cpack, checks it with lintian,
# unpacks it into a clean folder with dpkg -x and plays the unpacked game from
# an empty home. Exits 77 (skipped) when a packaging tool is missing.
set -eu
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (./run-tests installs it)"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libpng libsdl2; do
  case "$depends" in *"$lib"*) ;; *) echo "the package does not depend on $lib"; exit 1 ;; esac
done
# Errors fail; warnings are shown for a person to read.
lintian --fail-on error --tag-display-limit 0 "$deb" || { echo "lintian found errors in $deb"; exit 1; }

dpkg -x "$deb" "$work/root"
usr="$work/root/usr"
desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate-tree --no-net "$work/root"
for page in "$usr"/share/man/man6/golvantrix.6.gz "$usr"/share/man/man6/golvantrix-course.6.gz; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$out" ] || { echo "$page: $out"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  test -s "$usr/share/icons/hicolor/${size}x$size/apps/golvantrix.png" || { echo "no $size pixel icon"; exit 1; }
done
test -x "$usr/games/golvantrix" || { echo "no /usr/games/golvantrix"; exit 1; }
sh "$here/play_installed.sh" "$usr/games/golvantrix" "$work/play"
