#!/bin/sh
# Runs every test under Wine through ctest.  Usage: test.sh [build folder [ctest options...]]
# Tests that must run alone say so through their ctest properties (tests/CMakeLists.txt).
. "$(dirname "$0")/wine-env.sh"
[ $# -gt 0 ] && shift
trap stop_all EXIT INT TERM
start_display
start_wine
cd "$BUILD_DIR" || exit 1
# A test that fails is run once more: under a loaded machine a Wine process now and then dies
# before its first line of output. A real fault fails both runs; the first run's output stays
# in the log.
ctest -j "$(nproc)" --output-on-failure --timeout 600 --repeat until-pass:2 "$@"
