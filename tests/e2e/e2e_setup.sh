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
# reports it once it accepts connections, so runs started together never take the same number.
under_x() {
  local numberFile display="" xvfb rc=0
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" 2>"$numberFile.log" &
  xvfb=$!
  for _ in $(seq 1 200); do
    if [ "$(wc -l <"$numberFile")" -ge 1 ]; then display=$(head -n 1 "$numberFile"); break; fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$display" ]; then
    echo "Xvfb did not start:"; cat "$numberFile.log"
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
    rm -f "$numberFile" "$numberFile.log"
    return 1
  fi
  DISPLAY=:$display "$@" || rc=$?
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  rm -f "$numberFile" "$numberFile.log"
  return "$rc"
}
