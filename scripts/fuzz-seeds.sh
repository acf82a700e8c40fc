#!/bin/sh
# Builds the libFuzzer targets as fuzz.sh does and runs each once over its seeds (fuzz/corpus/<name>/),
# with no mutation: a target that breaks on its own seeds fails the run.  Usage: fuzz-seeds.sh [target names...]
set -e
. "$(dirname "$0")/fuzz-build.sh"
failed=""
count=0
for name in $names; do
  seeds="$top/fuzz/corpus/$name"
  if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "fuzz $name: no seeds in fuzz/corpus/$name"
    failed="$failed $name"
    continue
  fi
  # Seed files given by name are each run once, and nothing is written to the corpus.
  if "$build/fuzz_$name" -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/$name-" "$seeds"/* >"$build/$name.seeds.log" 2>&1; then
    echo "fuzz $name: $(ls "$seeds" | wc -l) seeds ran clean"
    count=$((count + 1))
  else
    tail -40 "$build/$name.seeds.log"
    failed="$failed $name"
  fi
done
if [ -n "$failed" ]; then
  echo "Fuzz targets that failed on their seeds:$failed"
  exit 1
fi
echo "Every fuzz target ran its seeds clean ($count targets)."
