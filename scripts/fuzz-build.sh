# Sourced by fuzz.sh and fuzz-seeds.sh: builds the libFuzzer targets of fuzz/ with clang++ into
# build-native/fuzz and sets top, build and names (the arguments left, else every fuzz/*.cpp).
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-native/fuzz"
[ -f "$build/build.ninja" ] || cmake -S "$top/native" -B "$build" -G Ninja \
  -DOML_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
names="$*"
if [ -z "$names" ]; then
  for f in "$top"/fuzz/*.cpp; do names="$names $(basename "$f" .cpp)"; done
fi
mkdir -p "$build/artifacts"
