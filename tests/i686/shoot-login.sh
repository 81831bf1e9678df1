#!/bin/sh
# Starts the client and times its login window ("Orvanta") on $DISPLAY: when it is
# mapped and when its frame is painted; keeps that frame. Runs on the host (wine64,
# for the reference) and in the emulated 32-bit guest (32-bit Wine), so it is plain
# sh, x11-utils and ImageMagick.
#
#   shoot-login.sh OUT SECONDS REFERENCE.png|- COMMAND [ARG...]
#
# Starts COMMAND in the background (its process id goes to OUT.pid; ending it is the
# caller's business). Writes OUT.png (the screen inside the window's rectangle),
# OUT-screen.png (the whole screen just after), OUT.geometry (WxH+X+Y) and OUT.times:
# "mapped MS" and "painted MS" after the start, the painted time being when the
# first good shot was begun, and "shots N", how many were taken.
# Without a reference the frame counts as painted once it holds more than one colour
# and two shots in a row are equal; with one, once it equals the reference. Exits 0
# when the frame was painted (and equals the reference) within SECONDS.
#
# Under emulation every process costs: a poll with xwininfo takes most of a second
# of the guest's one processor, and would slow the very start it measures. So the
# mapping is watched by one xev reading the root window's events, and ImageMagick
# only shoots once the window is there, as raw pixels compared with cmp.
out=$1
secs=$2
limit=$(( secs * 1000 ))
reference=$3
shift 3

now() { date +%s%3N; }
tmp=$(mktemp -d)
trap 'kill "$watcher" 2>/dev/null; rm -rf "$tmp"' EXIT
: >"$out.times"

# The watcher: root's substructure (maps) and property events, unbuffered. It is
# listening once a property set on the root comes back through it.
watch() {
  stdbuf -oL xev -root -event substructure -event property >"$tmp/events" 2>>"$out.xev.log" &
  watcher=$!
}
watch
i=0
while ! grep -q ORVANTA_SHOOT "$tmp/events" 2>/dev/null; do
  # One that ended before it listened (a busy machine) is started again.
  kill -0 "$watcher" 2>/dev/null || watch
  xprop -root -f ORVANTA_SHOOT 8s -set ORVANTA_SHOOT ready 2>>"$out.xev.log"
  sleep 0.2
  i=$((i + 1))
  if [ "$i" -gt 150 ]; then
    echo "shoot-login: xev did not start (its messages: $out.xev.log)" >&2
    exit 1
  fi
done
# The reference as raw pixels, made before the start so that it costs the start nothing.
if [ "$reference" != "-" ]; then
  convert "$reference" -depth 8 "rgb:$tmp/reference.rgb" || exit 1
fi

start=$(now)
"$@" >/dev/null 2>&1 &
echo "$!" >"$out.pid"

geometry=""
seen=" "
while [ -z "$geometry" ] && [ $(( $(now) - start )) -lt "$limit" ]; do
  sleep 0.25
  # "MapNotify event, ..." is followed by "    event 0x.., window 0x.., override ..".
  for w in $(grep -A1 '^MapNotify' "$tmp/events" | sed -n 's/^ *event 0x[0-9a-f]*, window \(0x[0-9a-f]*\),.*/\1/p'); do
    case "$seen" in *" $w "*) continue ;; esac
    seen="$seen$w "
    info=$(xwininfo -id "$w" 2>/dev/null)
    echo "$info" | grep -q "^xwininfo: Window id: $w \"Orvanta\"$" || continue
    t=$(( $(now) - start ))
    x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-\{0,1\}[0-9]*\).*/\1/p')
    y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-\{0,1\}[0-9]*\).*/\1/p')
    wd=$(echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
    ht=$(echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
    geometry="${wd}x${ht}+${x}+${y}"
    echo "mapped $t" >>"$out.times"
    break
  done
done
if [ -z "$geometry" ]; then
  echo "shoot-login: no login window within $secs s" >&2
  exit 1
fi
echo "$geometry" >"$out.geometry"

painted=0
shots=0
while [ $(( $(now) - start )) -lt "$limit" ]; do
  t=$(( $(now) - start ))
  shots=$((shots + 1))
  import -window root -crop "$geometry" +repage -depth 8 "rgb:$tmp/shot.rgb" 2>/dev/null || { sleep 0.2; continue; }
  if [ "$reference" != "-" ]; then
    cmp -s "$tmp/reference.rgb" "$tmp/shot.rgb" && painted=1
  else
    colours=$(convert -size "${geometry%%+*}" -depth 8 "rgb:$tmp/shot.rgb" -format %k info:)
    if [ "$colours" -gt 1 ] && [ -f "$tmp/previous.rgb" ] && cmp -s "$tmp/previous.rgb" "$tmp/shot.rgb"; then
      painted=1
    fi
    mv "$tmp/shot.rgb" "$tmp/previous.rgb"
  fi
  if [ "$painted" -eq 1 ]; then
    echo "painted $t" >>"$out.times"
    echo "shots $shots" >>"$out.times"
    break
  fi
  sleep 0.2
done
[ -f "$tmp/shot.rgb" ] || mv "$tmp/previous.rgb" "$tmp/shot.rgb" 2>/dev/null
convert -size "${geometry%%+*}" -depth 8 "rgb:$tmp/shot.rgb" "png24:$out.png" 2>/dev/null
import -window root "png24:$out-screen.png" 2>/dev/null
if [ "$painted" -ne 1 ]; then
  if [ "$reference" != "-" ]; then
    echo "shoot-login: the window never equalled the reference within $secs s" >&2
  else
    echo "shoot-login: the window was not painted within $secs s" >&2
  fi
  exit 1
fi
exit 0
