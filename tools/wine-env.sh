# Shared by run.sh and test.sh (sourced, not run): a private X server and Wine
# prefix inside the build folder, so nothing touches the user's home or display.
#
#   orvanta_wine_init BUILD_ROOT [cjk]
#                                  sets WINEPREFIX/HOME/..., makes the template prefix
#                                  once per build folder and a fresh copy for this run;
#                                  with "cjk" the template shows Chinese interface text
#                                  (message boxes, menus) in the installed WenQuanYi font
#   orvanta_xvfb_start [WxH]       starts Xvfb on a free display (1600x900 unless
#                                  given), sets DISPLAY
#   orvanta_wine_stop              ends this run's wineserver and Xvfb by their ids

ORVANTA_WINE64=${ORVANTA_WINE64:-/usr/lib/wine/wine64}
ORVANTA_WINESERVER=${ORVANTA_WINESERVER:-/usr/lib/wine/wineserver}
ORVANTA_XVFB_PID=""

orvanta_wine_env() {
  local root=$1
  export WINEDEBUG=-all
  # A crash must end the program, not wait in a debugger nobody can see.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;winedbg.exe=d"
  export WINEARCH=win64
  # Wine links the Desktop folder to $HOME: keep that scratch and inside the build.
  export HOME="$root/home"
  export XDG_CACHE_HOME="$root/home/.cache" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share"
  mkdir -p "$HOME"
  # A sound device that plays into nothing: the client's audio session (its mute)
  # then exists as on a player's machine, and nothing is heard here.
  printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
}

orvanta_wine_init() {
  local root=$1/wine
  mkdir -p "$root"
  orvanta_wine_env "$root"
  local template="$root/template"
  if [ ! -f "$template/.orvanta-ready" ]; then
    echo "wine: making the template prefix (once per build folder)"
    rm -rf "$template"
    export WINEPREFIX="$template"
    "$ORVANTA_WINE64" wineboot -i >/dev/null 2>&1 || true
    "$ORVANTA_WINE64" reg add 'HKCU\Software\Wine\MSHTML' /v GeckoUrl /d '' /f >/dev/null 2>&1
    "$ORVANTA_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$ORVANTA_WINESERVER" -w
    [ -f "$template/system.reg" ] || { echo "wine: wineboot failed" >&2; return 1; }
    touch "$template/.orvanta-ready"
  fi
  if [ ! -f "$template/.orvanta-audio" ]; then
    # ALSA only (there is no sound server here): the null device above.
    WINEPREFIX=$template "$ORVANTA_WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1 &&
      WINEPREFIX=$template "$ORVANTA_WINESERVER" -w && touch "$template/.orvanta-audio"
  fi
  if [ "${2:-}" = cjk ] && [ ! -f "$template/.orvanta-cjk" ]; then
    orvanta_wine_cjk_fonts "$template" && touch "$template/.orvanta-cjk"
  fi
  # Every run starts from the same clean state: a fresh copy of the template.
  rm -rf "$root/prefix"
  cp -a "$template" "$root/prefix"
  export WINEPREFIX="$root/prefix"
  rm -f "$HOME"/*.lnk
}

orvanta_xvfb_start() {
  local fdfile size=${1:-1600x900}
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  ORVANTA_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  local n
  n=$(head -n1 "$fdfile")
  rm -f "$fdfile"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

orvanta_wine_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    "$ORVANTA_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [ -n "$ORVANTA_XVFB_PID" ]; then
    kill "$ORVANTA_XVFB_PID" 2>/dev/null || true
    wait "$ORVANTA_XVFB_PID" 2>/dev/null || true
    ORVANTA_XVFB_PID=""
  fi
}

# Chinese text in Wine's own interface: the Chinese font names a Windows program
# asks for (宋体/SimSun, 微软雅黑/Microsoft YaHei) become WenQuanYi, and Tahoma, the
# font of message boxes and menus, falls back to it for the characters it lacks.
# Without this the client's questions and tray menu show empty boxes.
orvanta_wine_cjk_fonts() {
  local prefix=$1 reg
  reg=$(mktemp --suffix=.reg)
  # regedit reads .reg files as UTF-16 with a byte-order mark.
  { printf '\xff\xfe'; iconv -f utf-8 -t utf-16le "$(dirname "${BASH_SOURCE[0]}")/wine-cjk-fonts.reg"; } >"$reg"
  WINEPREFIX=$prefix "$ORVANTA_WINE64" regedit /S "$(WINEPREFIX=$prefix "$ORVANTA_WINE64" winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  local rc=$?
  WINEPREFIX=$prefix "$ORVANTA_WINESERVER" -w
  rm -f "$reg"
  return $rc
}
