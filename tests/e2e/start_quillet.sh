# Sourced by the session scripts of the end-to-end runs, inside their X server.
# start_quillet QUILLET LOG [ARG...]: starts the program with its output in LOG, waits for its
# window titled Drawing1 and gives it the focus; sets pid and window, or fails with the log.
start_quillet() {
  local program=$1 log=$2
  shift 2
  "$program" "$@" >"$log" 2>&1 &
  pid=$!
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "Drawing1" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no drawing window"; cat "$log"; kill "$pid"; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$window"
}
