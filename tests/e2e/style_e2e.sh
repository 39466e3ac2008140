#!/usr/bin/env bash
# The real program under a real X server, the Style menu and the Pointer's double click: a
# rectangle is drawn and double-clicked, which opens "Fill Color", where Opaque and Diag. Cross are
# clicked and OK given with Return; Style Bold is chosen from the menu by its keys and a text typed.
# The drawing is saved through Save As and read back with --dump: the rectangle has the diagonal
# cross fill and the text a bold font.
# usage: style_e2e.sh QUILLET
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
# The Rectangle tool (the fourth row of the palette), a rectangle, then the Pointer's double click
# on its left edge.
at 16 130; xdotool click 1; sleep 0.3
at 200 200; xdotool mousedown 1; at 300 260; at 400 350; xdotool mouseup 1; sleep 0.3
at 16 35; xdotool click 1; sleep 0.2
at 200 275; xdotool click 1; sleep 0.2; xdotool click --repeat 2 --delay 80 1
dialog=
for _ in \$(seq 1 30); do
  dialog=\$(xdotool search --onlyvisible --name "Fill Color" 2>/dev/null | head -n 1 || true)
  [ -n "\$dialog" ] && break
  sleep 0.1
done
[ -n "\$dialog" ] || { echo "the double click opened no Fill Color dialog"; kill \$pid; exit 1; }
sleep 0.3
# Opaque, then Diag. Cross, by their places in the dialog; Return is OK.
xdotool mousemove --window "\$dialog" 131 34 click 1; sleep 0.2
xdotool mousemove --window "\$dialog" 30 179 click 1; sleep 0.2
xdotool key Return; sleep 0.5
xdotool windowfocus --sync "\$window"; sleep 0.5
xdotool key alt+s; sleep 0.5; xdotool key b; sleep 0.5
# A text typed with the Text tool (the third row) takes the bold current font.
at 16 98; xdotool click 1; sleep 0.3
at 500 500; xdotool mousedown 1; at 600 530; at 700 560; xdotool mouseup 1; sleep 0.5
xdotool type --delay 50 "Bold"; sleep 0.3
at 900 700; xdotool click 1; sleep 0.3
# Save As (the drawing is untitled), then quit.
xdotool key ctrl+s; sleep 1
save=\$(xdotool search --onlyvisible --name "Save File" 2>/dev/null | head -n 1 || true)
[ -n "\$save" ] || { echo "no Save As dialog"; kill \$pid; exit 1; }
xdotool windowfocus --sync "\$save"; sleep 0.2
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

dump=$("$quillet" --dump "$work/saved.qlp")
fill=$(echo "$dump" | awk '/"type": "Rectangle"/ { r = 1 } r && /"fill"/ { gsub(/[^0-9]/, ""); print; exit }')
hatch=$(echo "$dump" | awk -v f="$fill" '/"brushes"/ { b = 1 } b && /"index"/ { gsub(/[^0-9]/, ""); i = $0 }
  b && i == f && /"hatch"/ { gsub(/[^0-9]/, ""); print; exit }')
font=$(echo "$dump" | awk '/"type": "Text"/ { t = 1 } t && /"pen"/ { gsub(/[^0-9]/, ""); print; exit }')
bits=$(echo "$dump" | awk -v f="$font" '/"fonts"/ { b = 1 } b && /"index"/ { gsub(/[^0-9]/, ""); i = $0 }
  b && i == f && /"styleBits"/ { gsub(/[^0-9]/, ""); print; exit }')
if [ "${fill:-0}" != 0 ] && [ "$hatch" = 3 ] && [ "$bits" = 1 ]; then
  exit 0
fi
echo "the rectangle's fill is ${fill:-none} with hatch ${hatch:-none}, the text's font ${font:-none} has style bits ${bits:-none}"
exit 1
