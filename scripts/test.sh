#!/bin/sh
# Runs every test under Wine through ctest.  Usage: test.sh [build folder [ctest options...]]
. "$(dirname "$0")/wine-env.sh"
[ $# -gt 0 ] && shift
trap stop_all EXIT INT TERM
start_display
start_wine
cd "$BUILD_DIR" || exit 1
# Tests that need the keyboard focus or the mouse cursor of the shared display run alone,
# after the others.
serial='MessageBoxTest|XPButtonTest'
if [ $# -gt 0 ]; then
  ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@"
  exit $?
fi
ctest -j "$(nproc)" --output-on-failure --timeout 600 -E "$serial"
parallel_rc=$?
ctest -j 1 --output-on-failure --timeout 600 -R "$serial"
serial_rc=$?
[ $parallel_rc -eq 0 ] && [ $serial_rc -eq 0 ]
