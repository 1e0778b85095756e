#!/bin/sh
# The hand-written manual pages, the desktop entry and the software-centre
# description as they stand in the tree: each validator finds nothing.
# Exits 77 (skipped) when a validator is missing.
set -eu
src=$1
for tool in groff appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (./run-tests installs it)"; exit 77; }
done
status=0
for page in "$src"/data/man/*.6; do
  out=$(LC_ALL=C.UTF-8 groff -z -ww -man "$page" 2>&1)
  [ -z "$out" ] || { echo "$page:"; echo "$out"; status=1; }
done
desktop-file-validate "$src"/data/desktop/*.desktop || status=1
appstreamcli validate --no-net --pedantic "$src"/data/desktop/*.metainfo.xml || status=1
exit $status
