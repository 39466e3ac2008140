#!/usr/bin/env bash
# The real program under a real X server, killed with SIGKILL after an unsaved change: the change
# was copied at once into the user's state directory, the drawing's own file is untouched, and
# the next start asks whether to open the copy; accepted, it opens as an untitled drawing whose
# objects are those of the copy. Saved elsewhere and quit normally, the program leaves no copy.
# usage: recovery_e2e.sh QUILLET DRAWING
set -euo pipefail
quillet=$1
drawing=$(realpath "$2")
. "$(dirname "$0")/e2e_setup.sh"
e2e_setup
cp "$drawing" "$work/house.qlp"
recovery=$work/state/quillet/recovery

# The session runs inside the X server; it reads what it needs from the environment.
export quillet drawing work recovery
cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
fail() { echo "$1"; cat "$work"/*.log; kill $(jobs -p) 2>/dev/null; exit 1; }
title() { xdotool getwindowname "$window" 2>/dev/null; }
wait_title() {
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^Quillet" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && title | grep -qF "$1" && return 0
    sleep 0.1
  done
  fail "no window titled $1: $(title)"
}
# The smaller of the windows titled Quillet: a message box over the frame.
message_box() {
  for _ in $(seq 1 100); do
    for w in $(xdotool search --onlyvisible --name '^Quillet$' 2>/dev/null); do
      width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
      [ -n "$width" ] && [ "$width" -lt 900 ] && { box=$w; return 0; }
    done
    sleep 0.1
  done
  fail "no message box"
}
# The objects of a drawing as the dump shows them.
dump_objects() { "$quillet" --dump "$1" | sed -n '/"objects"/,$p'; }
copies() { ls "$recovery"/run-*/copy-*.qlp 2>/dev/null; }

"$quillet" "$work/house.qlp" >"$work/first.log" 2>&1 &
pid=$!
wait_title "[$work/house.qlp]"
xdotool windowfocus --sync "$window"
# Select with a marquee and delete: an unsaved change, copied at once.
xdotool mousemove 120 60 mousedown 1 mousemove 400 300 mousemove 700 500 mouseup 1
sleep 0.3
xdotool key Delete
copy=
for _ in $(seq 1 50); do
  copy=$(copies | head -n 1)
  [ -n "$copy" ] && break
  sleep 0.1
done
[ -n "$copy" ] || fail "no recovery copy after the change"
sleep 0.3
kill -KILL $pid
wait $pid 2>/dev/null
cmp -s "$drawing" "$work/house.qlp" || fail "the drawing's own file was changed"
cp "$copy" "$work/copy.qlp"

"$quillet" >"$work/second.log" 2>&1 &
pid=$!
message_box
sleep 0.5
if [ -n "${QUILLET_E2E_SHOTS:-}" ]; then
  import -window root "$QUILLET_E2E_SHOTS/recovery_question.png"
fi
xdotool windowfocus --sync "$box"
xdotool key Return
wait_title "[Drawing1]"
sleep 0.5
[ "$(copies | wc -l)" -eq 1 ] && [ "$(copies)" != "$copy" ] ||
  fail "the opened drawing's copy is not the only one: $(copies)"
# Saved under a new name: the objects are those of the copy.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s; sleep 1
dialog=$(xdotool search --onlyvisible --name "Save File" 2>/dev/null | head -n 1 || true)
[ -n "$dialog" ] || fail "no Save As dialog for the recovered drawing"
xdotool windowfocus --sync "$dialog"; sleep 0.2
xdotool key ctrl+a; xdotool type --delay 20 "$work/recovered.qlp"; xdotool key Return
for _ in $(seq 1 50); do [ -s "$work/recovered.qlp" ] && break; sleep 0.1; done
[ -s "$work/recovered.qlp" ] || fail "the recovered drawing was not saved"
[ "$(dump_objects "$work/recovered.qlp")" = "$(dump_objects "$work/copy.qlp")" ] ||
  fail "the recovered drawing is not the copy"
[ "$(dump_objects "$work/recovered.qlp")" != "$(dump_objects "$drawing")" ] || fail "the change was lost"
cmp -s "$drawing" "$work/house.qlp" || fail "the drawing's own file was changed"
[ -z "$(copies)" ] || fail "saved, a copy is left: $(copies)"
# Quit normally: nothing is left.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key x; sleep 0.5; xdotool key Return
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the program did not quit"
wait $pid
[ -z "$(ls -A "$recovery")" ] || fail "a normal end left: $(ls -R "$recovery")"
exit 0
SESSION
chmod +x "$work/session.sh"
under_x "$work/session.sh"
