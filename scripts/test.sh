#!/bin/sh
# Runs every test under Wine through ctest.  Usage: test.sh [build folder [ctest options...]]
# Tests that must run alone say so through their ctest properties (tests/CMakeLists.txt).
. "$(dirname "$0")/wine-env.sh"
[ $# -gt 0 ] && shift
trap stop_all EXIT INT TERM
start_display
start_wine
cd "$BUILD_DIR" || exit 1
# A test that fails is run once more, the last net under a loaded machine: a real fault fails
# both runs, the first run's output stays in the log, and scripts/test-report.py lists every test
# that needed its second run. The log and the times of each test stay in the build folder.
rc_file=$(mktemp)
: >restarted-tests.log
{
  ctest -j "$(nproc)" --output-on-failure --timeout 600 --repeat until-pass:2 \
    --output-junit wine-tests.xml "$@"
  echo $? >"$rc_file"
} 2>&1 | tee wine-tests.log
rc=$(cat "$rc_file")
rm -f "$rc_file"
exit "$rc"
