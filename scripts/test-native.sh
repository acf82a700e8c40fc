#!/bin/sh
# Builds the pure code with the host compiler under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs its tests.  Usage: test-native.sh [build folder [ctest options...]]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-native}
[ $# -gt 0 ] && shift
[ -f "$build/build.ninja" ] || cmake -S "$top/native" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest -j "$(nproc)" --output-on-failure --timeout 120 "$@"
