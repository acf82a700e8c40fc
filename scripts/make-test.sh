#!/bin/sh
# make test: installs what is missing, checks the layers, builds both flavours (the benchmarks are
# compiled, not run), runs the native tests, each fuzz target over its seeds and every test under
# Wine (the 32-bit build, the native tests and the fuzz targets beside the Wine tests), then says
# where the time went.
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
BUILD=${BUILD:-build}
BUILD32=${BUILD32:-build-win32}
JOBS=${JOBS:-$(nproc)}
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# Runs one phase and notes its wall time; a failing phase ends the run after the summary.
phase() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  rc=$?
  printf '%s\t%s\t%s\n' "$name" $(($(date +%s) - start)) "$rc" >>"$times"
  if [ "$rc" != 0 ]; then
    summary
    echo "make test: $name failed." >&2
    exit "$rc"
  fi
}

configure() {
  [ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw64.cmake || return 1
  [ -f "$BUILD32/build.ninja" ] || cmake -S . -B "$BUILD32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw32.cmake -DOML_TESTS=OFF
}

# Phases run beside the Wine tests, one after the other at the lowest priority: the Wine tests wait
# on windows and servers most of the time, and these take the cores they leave idle. Their output
# goes to a log of their own.
beside_log="$BUILD/beside-wine-tests.log"
beside() {
  while [ $# -gt 0 ]; do
    name=$1
    command=$2
    shift 2
    start=$(date +%s)
    echo "== $name" >>"$beside_log"
    nice -n 19 sh -c "$command" >>"$beside_log" 2>&1
    rc=$?
    printf '%s\t%s\t%s\n' "$name (beside the Wine tests)" $(($(date +%s) - start)) "$rc" >>"$times"
    [ "$rc" = 0 ] || return "$rc"
  done
}

summary() {
  echo
  echo "Where the time of make test went (wall, $JOBS jobs on $(nproc) cores):"
  awk -F'\t' '{ printf "  %-50s %5d s%s\n", $1, $2, ($3 != 0 ? "  (failed)" : "") }' "$times"
  printf "  %-50s %5d s\n" "total (wall)" $(($(date +%s) - begin))
  [ -f "$BUILD/wine-tests.log" ] && python3 scripts/test-report.py "$BUILD"
}

begin=$(date +%s)
phase "set-up (packages)" sh scripts/deps.sh
phase "layer check" python3 scripts/layer-check.py
phase "configure" configure
phase "64-bit build (program, tests)" cmake --build "$BUILD" -j "$JOBS"
phase "64-bit build (benchmarks)" cmake --build "$BUILD" -j "$JOBS" --target benches
: >"$beside_log"
beside "32-bit build (program)" "cmake --build '$BUILD32' -j '$JOBS'" \
  "native tests (sanitizers)" "sh scripts/test-native.sh" \
  "fuzz targets over their seeds" "sh scripts/fuzz-seeds.sh" &
beside_pid=$!
phase_rc=0
start=$(date +%s)
sh scripts/test.sh "$BUILD"
phase_rc=$?
printf '%s\t%s\t%s\n' "Wine tests" $(($(date +%s) - start)) "$phase_rc" >>"$times"
wait "$beside_pid"
beside_rc=$?
if [ "$beside_rc" != 0 ]; then
  tail -n 60 "$beside_log"
  summary
  echo "make test: a phase beside the Wine tests failed (its output: $beside_log)." >&2
  exit "$beside_rc"
fi
if [ "$phase_rc" != 0 ]; then
  summary
  echo "make test: Wine tests failed." >&2
  exit "$phase_rc"
fi
summary
