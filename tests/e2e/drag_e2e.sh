#!/usr/bin/env bash
# The real program under a real X server, a tool holding the mouse: a polygon is drawn and one of
# its vertices dragged while Delete, Undo, Cut, Close, New and Open are pressed, which are refused,
# so the drag ends as it would have without them; a second drag of the vertex is taken back with
# Escape. The drawing is then saved through Save As and read back with --dump: the vertex stands
# where the first drag left it.
# usage: drag_e2e.sh QUILLET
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
# The Polygon tool (the ninth row of the palette): a triangle of three clicks, the last a double click.
at 16 290; xdotool click 1; sleep 0.3
at 300 200; xdotool mousedown 1; at 400 200; at 500 200; xdotool mouseup 1; sleep 0.2
at 450 300; at 400 400; xdotool click --repeat 2 --delay 80 1; sleep 0.3
# The Pointer tool selects it; then its second vertex is dragged with the keys pressed meanwhile.
at 16 35; xdotool click 1; sleep 0.2
at 400 260; xdotool click 1; sleep 0.3
at 500 200; xdotool mousedown 1; at 540 240; at 560 260
for key in Delete ctrl+z alt+BackSpace ctrl+x shift+Delete ctrl+w ctrl+n ctrl+o; do
  xdotool key "\$key"; sleep 0.2
  alive "after \$key during a drag"
done
at 600 300; xdotool mouseup 1; sleep 0.3
alive "at the release"
# A second drag of the same vertex, taken back with Escape before the release.
at 600 300; xdotool mousedown 1; at 650 350; at 700 400
xdotool key Escape; sleep 0.2
at 720 420; xdotool mouseup 1; sleep 0.3
alive "after Escape"
# Save As (the drawing is untitled), then quit.
xdotool key ctrl+s; sleep 1
dialog=\$(xdotool search --onlyvisible --name "Save File" 2>/dev/null | head -n 1 || true)
[ -n "\$dialog" ] || { echo "no Save As dialog"; kill \$pid; exit 1; }
xdotool windowfocus --sync "\$dialog"; sleep 0.2
xdotool key ctrl+a; xdotool type --delay 20 "$work/saved.qlp"; xdotool key Return
for _ in \$(seq 1 50); do [ -s "$work/saved.qlp" ] && break; sleep 0.1; done
[ -s "$work/saved.qlp" ] || { echo "the drawing was not saved"; kill \$pid; exit 1; }
xdotool windowfocus --sync "\$window"
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key x; sleep 0.5; xdotool key Return
for _ in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "the program did not quit"; kill \$pid; exit 1; fi
wait \$pid
SESSION
chmod +x "$work/session.sh"
under_x "$work/session.sh"

# The polygon's points, one "x y" a line.
points=$("$quillet" --dump "$work/saved.qlp" |
  awk '/"points"/ { inside = 1 } inside && /"x"/ { gsub(/[^0-9-]/, ""); x = $0 }
       inside && /"y"/ { gsub(/[^0-9-]/, ""); print x, $0 } inside && /\]/ { inside = 0 }')
count=$(echo "$points" | wc -l)
if [ "$count" -ne 3 ]; then
  echo "expected a polygon of three points, found:"; echo "$points"; exit 1
fi
read -r x1 y1 < <(echo "$points" | sed -n 1p)
read -r x2 y2 < <(echo "$points" | sed -n 2p)
# The second vertex moved by the first drag, 300 by 100 pixels from the first vertex (15 units a
# pixel, the grid snap within 90), not by the drag that Escape took back.
dx=$((x2 - x1)); dy=$((y2 - y1))
if [ ${dx#-} -gt 0 ] && [ $((dx - 4500)) -le 135 ] && [ $((4500 - dx)) -le 135 ] &&
   [ $((dy - 1500)) -le 135 ] && [ $((1500 - dy)) -le 135 ]; then
  exit 0
fi
echo "the dragged vertex is at ($x2, $y2), the first at ($x1, $y1)"; exit 1
