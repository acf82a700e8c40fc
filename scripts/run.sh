#!/bin/sh
# Starts the program from build/dist under Wine. Without a display it runs under Xvfb,
# waits for the main window, saves build/screenshot.png and closes the program again.
. "$(dirname "$0")/wine-env.sh"
dist="$BUILD_DIR/dist"
if [ -n "$DISPLAY" ]; then
  trap 'wineserver -k >/dev/null 2>&1' EXIT INT TERM
  start_wine
  cd "$dist" && wine OML.exe
  exit $?
fi
trap stop_all EXIT INT TERM
start_display
start_wine
# Without a display this is a demonstration: a copy of the program folder with one example
# account, so the program opens straight into its main window.
demo="$BUILD_DIR/demo"
mkdir -p "$demo"
cp "$dist"/*.exe "$dist"/*.dll "$dist"/*.DLL "$dist"/words.db3 "$demo"/ 2>/dev/null
wine "$BUILD_DIR/testbin/oml_demo_account.exe" "$(winepath -w "$demo")" >/dev/null 2>&1
cd "$demo" || exit 1
wine OML.exe &
prog=$!
i=0
until xwininfo -root -tree 2>/dev/null | grep -q '"Ostra Mail VOVU'; do
  sleep 0.5; i=$((i + 1))
  if [ $i -gt 120 ] || ! kill -0 $prog 2>/dev/null; then
    echo "The main window did not appear." >&2
    exit 1
  fi
done
sleep 2
/usr/bin/import -window root "$BUILD_DIR/screenshot.png"
echo "Screenshot of the main window: $BUILD_DIR/screenshot.png"
# Close it the way a user would: WM_CLOSE to the main window.
wine "$BUILD_DIR/testbin/oml_close.exe" >/dev/null 2>&1 || true
i=0
while kill -0 $prog 2>/dev/null && [ $i -lt 40 ]; do sleep 0.5; i=$((i + 1)); done
kill $prog 2>/dev/null
exit 0
