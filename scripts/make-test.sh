#!/bin/sh
# make test: installs what is missing, checks the layers, builds both flavours (the benchmarks are
# compiled, not run), runs the native tests, each fuzz target over its seeds and every test under
# Wine, then says where the time went.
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
  awk -F'\t' '{ printf "  %-38s %5d s%s\n", $1, $2, ($3 != 0 ? "  (failed)" : ""); total += $2 }
              END { printf "  %-38s %5d s\n", "total", total }' "$times"
  [ -f "$BUILD/wine-tests.log" ] && python3 scripts/test-report.py "$BUILD"
}

phase "set-up (packages)" sh scripts/deps.sh
phase "layer check" python3 scripts/layer-check.py
phase "configure" configure
phase "64-bit build (program, tests)" cmake --build "$BUILD" -j "$JOBS"
phase "64-bit build (benchmarks)" cmake --build "$BUILD" -j "$JOBS" --target benches
phase "32-bit build (program)" cmake --build "$BUILD32" -j "$JOBS"
phase "native tests (sanitizers)" sh scripts/test-native.sh
phase "fuzz targets over their seeds" sh scripts/fuzz-seeds.sh
phase "Wine tests" sh scripts/test.sh "$BUILD"
summary
