#!/bin/sh
# Runs every benchmark program and prints its figures.
. "$(dirname "$0")/wine-env.sh"
trap stop_all EXIT INT TERM
start_display
start_wine
for b in "$BUILD_DIR"/benchbin/*.exe; do
  [ -e "$b" ] || continue
  echo "== $(basename "$b" .exe)"
  wine "$b"
done
