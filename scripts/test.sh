#!/bin/sh
# Runs every test: native pure-logic tests, then the Windows tests under Wine through ctest.
. "$(dirname "$0")/wine-env.sh"
trap stop_all EXIT INT TERM
start_display
start_wine
cd "$top/build" || exit 1
ctest -j "$(nproc)" --output-on-failure --timeout 600
