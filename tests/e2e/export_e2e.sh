#!/usr/bin/env bash
# File Export in the real program, driven with the keys: a bitmap of a typed size is written and
# read by ImageMagick, and exporting to the same name again asks before overwriting, Cancel
# keeping the dialog open and the file as it was.
# usage: export_e2e.sh QUILLET DRAWING
set -euo pipefail
quillet=$1
drawing=$2
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup xdpyinfo convert
cp "$drawing" "$work/picture.qlp"

cat >"$work/session.sh" <<SESSION
set -u
cd "$work"
for _ in \$(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
"$quillet" picture.qlp >out.log 2>&1 &
pid=\$!
window=
for _ in \$(seq 1 100); do
  window=\$(xdotool search --onlyvisible --name "picture.qlp" 2>/dev/null | head -n 1 || true)
  [ -n "\$window" ] && break
  sleep 0.1
done
[ -n "\$window" ] || { echo "no drawing window"; cat out.log; kill \$pid; exit 1; }
sleep 0.5
export_dialog() { xdotool windowfocus --sync "\$window"; xdotool key alt+f; sleep 0.4; xdotool key e; sleep 1; }

# The name replaces the selected pattern; Tab selects the width, then the height.
export_dialog
xdotool type --delay 20 shot; xdotool key Tab; xdotool type --delay 20 200
xdotool key Tab; xdotool type --delay 20 100; xdotool key Return; sleep 1.5
cp shot.bmp first.bmp 2>/dev/null || true

export_dialog
xdotool type --delay 20 shot; xdotool key Return; sleep 0.8
xdotool search --onlyvisible --name "^Quillet\$" >asked 2>/dev/null || true
xdotool key Escape; sleep 0.5   # the question: Cancel
xdotool search --onlyvisible --name "^Export\$" >still 2>/dev/null || true
xdotool key Escape; sleep 0.5   # the dialog
kill -0 \$pid 2>/dev/null || { echo "the program died"; cat out.log; exit 1; }
kill \$pid; wait \$pid 2>/dev/null
exit 0
SESSION
under_x bash "$work/session.sh"

[ -f "$work/first.bmp" ] || { echo "no bitmap was exported"; cat "$work/out.log"; exit 1; }
size=$(convert "$work/first.bmp" -format '%wx%h' info:)
[ "$size" = "200x100" ] || { echo "the bitmap is $size, not 200x100"; exit 1; }
[ -s "$work/asked" ] || { echo "no question before overwriting shot.bmp"; exit 1; }
[ -s "$work/still" ] || { echo "Cancel did not keep the Export dialog open"; exit 1; }
cmp -s "$work/first.bmp" "$work/shot.bmp" || { echo "the bitmap changed although the overwrite was cancelled"; exit 1; }
echo "export_e2e: ok"
