#!/usr/bin/env bash
# The real program under a real X server, the Layout menu by its keys: a rectangle and an ellipse
# are drawn, selected together by a marquee and saved; then turned by Rotate Right, mirrored by
# Flip Horizontal, grouped and saved under a second name. The boxes read back with --dump are the
# first file's turned clockwise about the centre of their union and mirrored about the centre of
# the turned union, and both objects carry the same new group number.
# usage: arrange_e2e.sh QUILLET
set -euo pipefail
quillet=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
. "$here/start_quillet.sh"
start_quillet "$quillet" "$work/out.log"
at() { xdotool mousemove --window "\$window" "\$1" "\$2"; sleep 0.1; }
alive() { kill -0 \$pid 2>/dev/null || { echo "the program died: \$1"; cat "$work/out.log"; exit 1; }; }
save_as() {
  sleep 0.5
  dialog=\$(xdotool search --onlyvisible --name "Save File" 2>/dev/null | head -n 1 || true)
  [ -n "\$dialog" ] || { echo "no Save As dialog"; kill \$pid; exit 1; }
  xdotool windowfocus --sync "\$dialog"; sleep 0.2
  xdotool key ctrl+a; xdotool type --delay 20 "\$1"; xdotool key Return
  for _ in \$(seq 1 50); do [ -s "\$1" ] && break; sleep 0.1; done
  [ -s "\$1" ] || { echo "the drawing was not saved as \$1"; kill \$pid; exit 1; }
  xdotool windowfocus --sync "\$window"; sleep 0.2
}
layout() { xdotool key --clearmodifiers alt+l; sleep 0.4; xdotool key "\$1"; sleep 0.4; alive "Layout \$1"; }
# The Rectangle tool (fourth row of the palette) and the Circle tool (sixth row).
at 16 131; xdotool click 1; sleep 0.2
at 300 200; xdotool mousedown 1; at 400 230; at 500 260; xdotool mouseup 1; sleep 0.2
at 16 194; xdotool click 1; sleep 0.2
at 560 200; xdotool mousedown 1; at 600 250; at 640 320; xdotool mouseup 1; sleep 0.2
# The Pointer tool; a marquee round both.
at 16 35; xdotool click 1; sleep 0.2
at 250 150; xdotool mousedown 1; at 500 300; at 700 380; xdotool mouseup 1; sleep 0.3
xdotool key ctrl+s; save_as "$work/first.qlp"
layout i
layout h
layout o
xdotool key --clearmodifiers alt+f; sleep 0.4; xdotool key a; save_as "$work/second.qlp"
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key x; sleep 0.5; xdotool key Return
for _ in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "the program did not quit"; kill \$pid; exit 1; fi
wait \$pid
SESSION
chmod +x "$work/session.sh"
under_x "$work/session.sh"

# "group left top right bottom", one line an object, front to back.
boxes() {
  "$quillet" --dump "$1" | awk '
    /"group":/ { gsub(/[^0-9-]/, ""); group = $0 }
    /"box":/ { inbox = 1; n = 0 }
    inbox && /"(left|top|right|bottom)":/ { gsub(/[^0-9-]/, ""); v[n++] = $0 }
    inbox && n == 4 { print group, v[0], v[1], v[2], v[3]; inbox = 0 }'
}
first=$(boxes "$work/first.qlp")
second=$(boxes "$work/second.qlp")
[ "$(echo "$first" | wc -l)" -eq 2 ] || { echo "expected two objects, found:"; echo "$first"; exit 1; }

# The union of the boxes, its centre truncated toward zero.
read -r _ l t r b < <(echo "$first" | sed -n 1p)
while read -r _ a c d e; do
  l=$((a < l ? a : l)); t=$((c < t ? c : t)); r=$((d > r ? d : r)); b=$((e > b ? e : b))
done <<<"$first"
cx=$(((r - l) / 2 + l)); cy=$(((b - t) / 2 + t))
# Rotate Right: (x, y) -> (cx + cy - y, cy + x - cx); the union turns about its own centre too.
ul=$((cx + cy - b)); ur=$((cx + cy - t)); ut=$((cy + l - cx)); ub=$((cy + r - cx))
mx=$(((ur - ul) / 2 + ul))
expected=""
while read -r _ a c d e; do
  # Turned, then mirrored about x = mx: x -> 2 mx - x.
  nl=$((cx + cy - e)); nr=$((cx + cy - c)); nt=$((cy + a - cx)); nb=$((cy + d - cx))
  expected+="$((2 * mx - nr)) $nt $((2 * mx - nl)) $nb"$'\n'
done <<<"$first"
actual=$(echo "$second" | awk '{ print $2, $3, $4, $5 }')
if [ "$actual" != "$(printf '%s' "$expected")" ]; then
  echo "first file:"; echo "$first"; echo "expected:"; printf '%s' "$expected"; echo "second file:"; echo "$second"
  exit 1
fi
groups=$(echo "$second" | awk '{ print $1 }' | sort -u)
if [ "$(echo "$groups" | wc -l)" -ne 1 ] || [ "$groups" = 0 ]; then
  echo "the objects are not one group:"; echo "$second"; exit 1
fi
