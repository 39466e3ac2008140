# Sourced first by the end-to-end runs. e2e_setup [TOOL...]: skips the run (exit 77) when Xvfb,
# xdotool or one of the TOOLs is missing, then makes the run's work folder (removed at exit) with a
# private runtime and state directory, so that neither the one-copy lock nor recovery copies touch
# the user's own, and leaves QT_QPA_PLATFORM unset so that the program opens real windows. Sets work.
e2e_setup() {
  local tool
  for tool in Xvfb xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
}

# under_x COMMAND...: runs COMMAND with DISPLAY set to an X server of its own (Xvfb, 1280x1024 at
# 24 bits) and returns COMMAND's status. The server chooses a free display number itself and
# reports it once it listens, so runs started together never take the same number. It never
# resets: by default it does when its last client leaves, dropping any client that connected
# meanwhile (the program starting while a window search disconnects), which then fails with
# "could not connect to display". COMMAND starts only when a client has connected, and a server
# that takes no client is replaced, up to three times. When COMMAND fails, the server's own
# messages follow its output.
under_x() {
  local log display="" xvfb="" rc=0 attempt
  log=$(mktemp)
  for attempt in 1 2 3; do
    start_x "$log" && break
    echo "Xvfb, attempt $attempt, took no client:"; cat "$log.err"
    display=""
  done
  if [ -z "$display" ]; then
    rm -f "$log" "$log.err"
    return 1
  fi
  DISPLAY=:$display "$@" || rc=$?
  if [ "$rc" -ne 0 ]; then
    kill -0 "$xvfb" 2>/dev/null || echo "the X server :$display had exited"
    echo "the X server's messages:"; cat "$log.err"
  fi
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  rm -f "$log" "$log.err"
  return "$rc"
}

# start_x LOG: starts Xvfb with its display number written to LOG and its messages to LOG.err, and
# waits until it reports the number and a client can connect; sets display and xvfb (the server's
# PID), or stops the server and fails.
start_x() {
  : >"$1"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1" 2>"$1.err" &
  xvfb=$!
  for _ in $(seq 1 200); do
    if [ -z "$display" ] && [ "$(wc -l <"$1")" -ge 1 ]; then display=$(head -n 1 "$1"); fi
    if [ -n "$display" ] && DISPLAY=:$display xdotool getdisplaygeometry >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  return 1
}
