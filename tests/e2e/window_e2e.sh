#!/usr/bin/env bash
# The real program under a real X server. Two copies started together open both their files, each
# once, the later handing its file to the earlier; files whose names are not UTF-8 open from the
# command line and from a hand-over, and Ctrl+S writes back to the file that was opened. Started
# with a drawing on the command line it shows a window titled with the drawing's path, a second
# copy started meanwhile hands its file over and exits at once, one whose hand-over is not
# answered says so and fails, and File > Exit with OK quits it cleanly.
# usage: window_e2e.sh QUILLET DRAWING
set -euo pipefail
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup
quillet=$1
drawing=$(realpath "$2")

# Two drawings under names that are not UTF-8 (Latin-1 bytes), each alone in its directory.
mkdir "$work/a" "$work/b"
cafe=$work/a/$'caf\xe9.qlp'
piece=$work/b/$'pi\xe8ce.qlp'
cp "$drawing" "$cafe"
cp "$drawing" "$piece"
# The titles show each byte that is not UTF-8 as a replacement character.
cafeShown=$work/a/caf$'\xef\xbf\xbd'.qlp
pieceShown=$work/b/pi$'\xef\xbf\xbd'ce.qlp

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
fail() { echo "\$1"; cat "$work"/*.log; kill \$(jobs -p) 2>/dev/null; exit 1; }
# The frame's title, which names the active drawing (the first one is maximized).
title() { xdotool getwindowname "\$window" 2>/dev/null; }
wait_title() {
  for _ in \$(seq 1 100); do
    window=\$(xdotool search --onlyvisible --name "Quillet" 2>/dev/null | head -n 1 || true)
    [ -n "\$window" ] && title | grep -qF "\$1" && return 0
    sleep 0.1
  done
  return 1
}

# Two copies started within a few milliseconds: the later waits for the earlier to listen and
# hands its file over; both files open, each exactly once.
"$quillet" "$cafe" >"$work/a.log" 2>&1 &
a=\$!
sleep 0.005
"$quillet" "$piece" >"$work/b.log" 2>&1 &
b=\$!
wait -n \$a \$b
if kill -0 \$a 2>/dev/null; then
  pid=\$a; log="$work/b.log"; handed="$pieceShown"; kept="$cafe"; keptShown="$cafeShown"
else
  pid=\$b; log="$work/a.log"; handed="$cafeShown"; kept="$piece"; keptShown="$pieceShown"
fi
grep -q "handed" "\$log" || fail "the later copy did not hand its file over"
wait_title "\$handed" || fail "the handed-over drawing did not open: \$(title)"
xdotool windowfocus --sync "\$window"
xdotool key --clearmodifiers ctrl+w
wait_title "\$keptShown" || fail "the drawing named on the command line did not open: \$(title)"
# Change the drawing (select everything with a marquee and delete it) and save it with Ctrl+S:
# the file that was opened is written, and nothing else appears beside it.
before=\$(stat -c %s "\$kept")
xdotool mousemove 120 60 mousedown 1 mousemove 400 300 mousemove 700 500 mouseup 1
sleep 0.3
xdotool key Delete
sleep 0.3
xdotool key --clearmodifiers ctrl+s
for _ in \$(seq 1 100); do
  after=\$(stat -c %s "\$kept")
  [ "\$after" -lt "\$before" ] && break
  sleep 0.1
done
[ "\$after" -lt "\$before" ] || fail "Ctrl+S did not write the opened file (\$before, then \$after bytes)"
[ "\$(ls -A "\$(dirname "\$kept")" | wc -l)" -eq 1 ] || fail "saving left other files: \$(ls -A "\$(dirname "\$kept")")"
xdotool key --clearmodifiers ctrl+w
for _ in \$(seq 1 50); do
  title | grep -q "qlp" || break
  sleep 0.1
done
title | grep -q "qlp" && fail "a drawing was open twice: \$(title)"
kill \$pid
wait \$pid

"$quillet" "$drawing" >"$work/out.log" 2>&1 &
pid=\$!
window=
for _ in \$(seq 1 100); do
  window=\$(xdotool search --onlyvisible --name "Quillet" 2>/dev/null | head -n 1 || true)
  [ -n "\$window" ] && xwininfo -root -tree | grep -qF "$drawing" && break
  sleep 0.1
done
if ! xwininfo -root -tree | grep -qF "$drawing"; then
  echo "no window titled with the drawing's path"; cat "$work/out.log"; kill \$pid 2>/dev/null; exit 1
fi
timeout 10 "$quillet" "$drawing" >"$work/second.log" 2>&1
second=\$?
if [ \$second -ne 0 ] || ! kill -0 \$pid 2>/dev/null || ! grep -q "handed" "$work/second.log"; then
  echo "the second copy did not leave the first alone (exit \$second)"; cat "$work/second.log"; kill \$pid; exit 1
fi
# A first copy that does not answer (stopped here) leaves the second saying so, with a failure.
kill -STOP \$pid
timeout 20 "$quillet" "$drawing" >"$work/third.log" 2>&1
third=\$?
kill -CONT \$pid
if [ \$third -ne 1 ] || ! grep -q "did not confirm" "$work/third.log"; then
  echo "an unanswered hand-over was not reported (exit \$third)"; cat "$work/third.log"; kill \$pid; exit 1
fi
sleep 0.5
xdotool windowfocus --sync "\$window"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
sleep 0.5
xdotool key Return
for _ in \$(seq 1 100); do
  kill -0 \$pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 \$pid 2>/dev/null; then
  echo "the program did not quit"; kill \$pid; exit 1
fi
wait \$pid
SESSION
chmod +x "$work/session.sh"
under_x "$work/session.sh"
