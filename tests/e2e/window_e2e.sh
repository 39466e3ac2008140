#!/usr/bin/env bash
# The real program under a real X server: started with a drawing on the command line it shows a
# window titled with the drawing's path, a second copy started meanwhile hands its file over and
# exits at once, one whose hand-over is not answered says so and fails, and
# File > Exit with OK quits it cleanly.
# usage: window_e2e.sh QUILLET DRAWING
set -euo pipefail
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run and xdotool are needed (scripts/setup.sh installs them)"; exit 77
fi
quillet=$1
drawing=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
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
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/session.sh"
