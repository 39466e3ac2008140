# Sourced first by the end-to-end runs. e2e_setup [TOOL...]: skips the run (exit 77) when xvfb-run,
# xdotool or one of the TOOLs is missing, then makes the run's work folder (removed at exit) with a
# private runtime and state directory, so that neither the one-copy lock nor recovery copies touch
# the user's own, and leaves QT_QPA_PLATFORM unset so that the program opens real windows. Sets work.
e2e_setup() {
  local tool
  for tool in xvfb-run xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)"; exit 77; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
}
