# What the X11-driven table window scripts share: sourced outside the virtual server for the
# set-up, and again inside it (after GATESMITH_PID is set) for the helpers that find windows and
# send input. The layouts are fixed at 96 dpi, so points are given in a window's own pixels.

# Skips the test (exit 77) when a tool is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/setup test installs it)"
      exit 77
    fi
  done
}

# A program folder WORK/exe with the configuration "Plant" active, holding the given table files.
make_plant() {
  local work="$1" fixtures="$2"
  shift 2
  rm -rf "$work"
  mkdir -p "$work/exe/PROJECTS/Plant/bin"
  local f
  for f in "$@"; do cp "$fixtures/$f" "$work/exe/PROJECTS/Plant/"; done
  printf '%s' '<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastlang><language>English</language></lastlang></Conf_Settings>' \
    >"$work/exe/Gatesmith.xml"
  export QT_QPA_PLATFORM=xcb
  if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  fi
}

fail() {
  echo "FAIL: $*"
  exit 1
}
# Clicks at a point of a window. No --sync: it waits for a motion, which never comes when the
# pointer is already there.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1; }
visible() { xdotool search --all --onlyvisible --pid "$GATESMITH_PID" --name "$1" 2>/dev/null | head -n1; }
wait_for() {
  local id=""
  for _ in $(seq 1 100); do
    id="$(visible "$1")"
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 1 50); do [[ -z "$(visible "$1")" ]] && return 0; sleep 0.1; done
  return 1
}
window_names() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$GATESMITH_PID" --name . 2>/dev/null); do xdotool getwindowname "$w"; done |
    tr "\n" ";"
}
# Presses OK of a table window (the button panel at the bottom right, before Cancel) and waits
# for the window named by the pattern to close.
press_table_ok() {
  local size w h
  size="$(xdotool getwindowgeometry "$1" | sed -n "s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p")"
  w="${size% *}" h="${size#* }"
  click "$1" $((w - 170)) $((h - 23))
  gone "$2" || fail "OK did not close the window (a check message?): $(window_names)"
}
