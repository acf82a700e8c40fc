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

summary() {
  echo
  echo "Where the time of make test went (wall, $JOBS jobs on $(nproc) cores):"
  # Phases beside the Wine tests take no wall time of their own.
  awk -F'\t' '{ printf "  %-56s %5d s%s\n", $1, $2, ($3 != 0 ? "  (failed)" : ""); if ($1 !~ /beside/) total += $2 }
              END { printf "  %-56s %5d s\n", "total", total }' "$times"
  [ -f "$BUILD/wine-tests.log" ] && python3 scripts/test-report.py "$BUILD"
}

phase "set-up (packages)" sh scripts/deps.sh
phase "layer check" python3 scripts/layer-check.py
phase "configure" configure
phase "64-bit build (program, tests)" cmake --build "$BUILD" -j "$JOBS"
phase "64-bit build (benchmarks)" cmake --build "$BUILD" -j "$JOBS" --target benches
# The 32-bit build, the native tests and the fuzz targets need no Wine: they run at a lower
# priority beside the Wine tests, whose processes spend much of their time waiting (on windows,
# servers and the browsers of the page checks). Their output goes to a log shown when one fails.
side_log="$BUILD/side-phases.log"
side_rc=$(mktemp)
trap 'rm -f "$times" "$side_rc"' EXIT
side_phases() {
  for step in "32-bit build (program)|cmake --build $BUILD32 -j $JOBS" \
              "native tests (sanitizers)|sh scripts/test-native.sh" \
              "fuzz targets over their seeds|sh scripts/fuzz-seeds.sh"; do
    name=${step%%|*}
    start=$(date +%s)
    nice -n 10 sh -c "${step#*|}"
    rc=$?
    printf '%s\t%s\t%s\n' "$name (beside the Wine tests)" $(($(date +%s) - start)) "$rc" >>"$times"
    if [ "$rc" != 0 ]; then
      echo "$rc" >"$side_rc"
      return
    fi
  done
  echo 0 >"$side_rc"
}
mkdir -p "$BUILD"
side_phases >"$side_log" 2>&1 &
side_pid=$!
phase_rc=0
start=$(date +%s)
sh scripts/test.sh "$BUILD"
phase_rc=$?
printf '%s\t%s\t%s\n' "Wine tests" $(($(date +%s) - start)) "$phase_rc" >>"$times"
start=$(date +%s)
wait "$side_pid"
printf '%s\t%s\t%s\n' "waiting for the side phases after" $(($(date +%s) - start)) 0 >>"$times"
side=$(cat "$side_rc" 2>/dev/null)
summary
if [ "$side" != 0 ]; then
  echo "make test: a phase beside the Wine tests failed; its output:" >&2
  cat "$side_log" >&2
  exit 1
fi
if [ "$phase_rc" != 0 ]; then
  echo "make test: Wine tests failed." >&2
  exit "$phase_rc"
fi
