#!/usr/bin/env bash
# The real program under a real X server, given files from outside: two drawings named on the
# command line open in order (the last one in front), two handed over by a second copy open after
# them in order, and two dragged from another program (our own drag source, through the X drag
# and drop protocol) open when dropped on the frame.
# usage: desktop_e2e.sh QUILLET DRAG_FILES DRAWING
set -euo pipefail
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup
quillet=$1
dragFiles=$2
drawing=$(realpath "$3")
for name in a b c d e f; do
  cp "$drawing" "$work/$name.qlp"
done

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
fail() { echo "\$1"; cat "$work"/*.log; kill \$(jobs -p) 2>/dev/null; exit 1; }
title() { xdotool getwindowname "\$window" 2>/dev/null; }
# Waits for the frame's title to name the drawing in front (the windows are maximized).
wait_front() {
  for _ in \$(seq 1 100); do
    window=\$(xdotool search --onlyvisible --name "^Quillet" 2>/dev/null | head -n 1 || true)
    [ -n "\$window" ] && title | grep -qF "[$work/\$1.qlp]" && return 0
    sleep 0.1
  done
  fail "\$1.qlp is not in front: \$(title)"
}
# Closes the drawing in front and expects the one named next behind it.
close_front() {
  xdotool windowfocus --sync "\$window"
  xdotool key --clearmodifiers ctrl+w
  wait_front "\$1"
}

"$quillet" "$work/a.qlp" "$work/b.qlp" >"$work/first.log" 2>&1 &
pid=\$!
wait_front b
"$quillet" "$work/c.qlp" "$work/d.qlp" >"$work/second.log" 2>&1 || fail "the second copy failed"
grep -q "files were handed" "$work/second.log" || fail "the second copy did not hand its files over"
wait_front d
# Closing the drawing in front brings up the next one in the order the windows were made, going
# round from the last to the first: so the closes show that they were made a, b, c, d.
close_front a
close_front b
close_front c

"$dragFiles" "$work/e.qlp" "$work/f.qlp" >"$work/drag.log" 2>&1 &
source=\$!
sourceWindow=
for _ in \$(seq 1 100); do
  sourceWindow=\$(xdotool search --onlyvisible --name "^Drag files\\\$" 2>/dev/null | head -n 1 || true)
  [ -n "\$sourceWindow" ] && break
  sleep 0.1
done
[ -n "\$sourceWindow" ] || fail "no drag source"
sleep 0.5
xdotool mousemove 1200 80; sleep 0.2
xdotool mousedown 1; sleep 0.2
for x in 1150 1000 800 600 500; do
  xdotool mousemove \$x 400; sleep 0.1
done
sleep 0.3
xdotool mouseup 1
wait \$source || fail "the drop was not taken as a copy"
wait_front f
if [ -n "\${QUILLET_E2E_SHOTS:-}" ]; then
  import -window root "\$QUILLET_E2E_SHOTS/desktop_e2e.png"
fi
close_front c
close_front e
kill -0 \$pid 2>/dev/null || fail "the program died"
kill \$pid
wait \$pid 2>/dev/null
exit 0
SESSION
chmod +x "$work/session.sh"
under_x "$work/session.sh"
