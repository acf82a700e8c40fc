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
  unmanaged_windows
  # Start Wine's background processes now, detached from any output pipe, so that
  # a test's output pipe closes when the test ends; on a display of our own the desktop process
  # is held for the whole run, or it would end between tests and be started again by a test
  # whose output pipe it would then keep open.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  keeper="$BUILD_DIR/testbin/oml_keep_desktop.exe"
  if [ -n "$xvfb_pid" ] && [ -f "$keeper" ]; then
    wine "$keeper" </dev/null >/dev/null 2>&1 &
  fi
}

# On a display of our own (no window manager) Wine would wait up to two seconds for a manager
# that never answers each time a window is hidden or destroyed: there its windows are left
# unmanaged. On a user's own display they are managed as usual.
unmanaged_windows() {
  key='HKCU\Software\Wine\X11 Driver'
  if [ -n "$xvfb_pid" ]; then
    grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null ||
      wine reg add "$key" /v Managed /d N /f </dev/null >/dev/null 2>&1
  elif grep -q '^"Managed"=' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg delete "$key" /v Managed /f </dev/null >/dev/null 2>&1
  fi
}

stop_all() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
