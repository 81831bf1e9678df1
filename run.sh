#!/usr/bin/env bash
# Builds the client and starts it under wine64 with its own prefix in build/.
# With a display ($DISPLAY set) the client runs there until you close it. With no
# display it runs on a private Xvfb: the script waits for the login window, saves
# a screenshot under build/ and prints its path, then ends the client.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=$ROOT/build

bash tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Orvanta

source tools/wine-env.sh
headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  orvanta_xvfb_start
fi
trap orvanta_wine_stop EXIT
orvanta_wine_init "$BUILD/run" cjk

if [ "$headless" -eq 0 ]; then
  "$ORVANTA_WINE64" "$BUILD/win64/Orvanta.exe"
  exit 0
fi

"$ORVANTA_WINE64" "$BUILD/win64/Orvanta.exe" &
client=$!
shown=0
for _ in $(seq 1 150); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Orvanta"'; then
    shown=1
    break
  fi
  sleep 0.2
done
if [ "$shown" -ne 1 ]; then
  echo "the login window did not appear" >&2
  exit 1
fi
sleep 3  # let it paint (and the login page report back)
shot="$BUILD/screenshot-login.png"
import -window root "png24:$shot"
echo "$shot"
kill "$client" 2>/dev/null || true
