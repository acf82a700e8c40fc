#!/bin/sh
# Builds every fuzz/*.cpp with clang++ (-fsanitize=fuzzer,address,undefined) and runs each for a
# bounded time.  Usage: fuzz.sh [seconds per target [target names...]]
# Seeds: fuzz/corpus/<name>/ (read only); a dictionary fuzz/<name>.dict is used when present.
# Anything that crashes or hangs is left in build-native/fuzz/artifacts/ and fails the run.
set -e
seconds=${1:-30}
[ $# -gt 0 ] && shift
. "$(dirname "$0")/fuzz-build.sh"
failed=""
for name in $names; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=""
  [ -d "$top/fuzz/corpus/$name" ] && seeds="$top/fuzz/corpus/$name"
  dict=""
  [ -f "$top/fuzz/$name.dict" ] && dict="-dict=$top/fuzz/$name.dict"
  echo "== fuzz $name for ${seconds}s"
  if ! "$build/fuzz_$name" $dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
       "$corpus" $seeds >"$build/$name.log" 2>&1; then
    tail -40 "$build/$name.log"
    failed="$failed $name"
  else
    grep -aE "^(stat::number_of_executed_units|Done)" "$build/$name.log" || true
  fi
done
if [ -n "$failed" ]; then
  echo "Fuzz targets that failed:$failed (inputs in $build/artifacts/)"
  exit 1
fi
echo "Every fuzz target ran clean."
