# Sourced by run.sh and test.sh: one Wine prefix in the build folder, one persistent wineserver,
# and a virtual display when there is none.
top=$(cd "$(dirname "$0")/.." && pwd)
# The build folder to use: the first argument, else build/.
BUILD_DIR=$(cd "${1:-$top/build}" && pwd)
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEPATH="$BUILD_DIR/dist"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
xvfb_pid=""

start_display() {
  if [ -n "$DISPLAY" ] && [ "${OML_FORCE_XVFB:-0}" != 1 ]; then return 0; fi
  n=${OML_DISPLAY_NUM:-$((90 + $$ % 500))}
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
}

start_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing the Wine prefix in $WINEPREFIX ..."
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wineserver -p
  # Start Wine's background processes now, detached from any output pipe, so that
  # a test's output pipe closes when the test ends.
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

stop_all() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
