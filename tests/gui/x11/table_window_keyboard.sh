#!/usr/bin/env bash
# The desktop program under a virtual X server, driven through the X server with xdotool: Set SDO
# Client (product 8) is opened from its step and the keys "2 Tab 0x6000 Tab 1" are typed at once,
# with no click: they must land in Device ID, Index and SubIndex of the current row (the keyboard
# starts in the grid, not on a button or the page tab). On the second opening the first Tab must
# move to the next cell, not to the page tab. OK saves each time.
# usage: table_window_keyboard.sh GATESMITH FIXTURE_TABLES_DIR WORK_DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
gatesmith="$1" fixtures="$2" work="$3"

for tool in xvfb-run Xvfb xdotool xmllint; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup test installs it)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/exe/PROJECTS/Plant/bin"
cp "$fixtures/SDO_Client_CANopen.xml" "$work/exe/PROJECTS/Plant/"
printf '%s' '<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastlang><language>English</language></lastlang></Conf_Settings>' \
  >"$work/exe/Gatesmith.xml"
export QT_QPA_PLATFORM=xcb
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
set -euo pipefail
if [[ -n "${GS_X11_TRACE:-}" ]]; then set -x; fi  # GS_X11_TRACE=1: show each step
gatesmith="$1" work="$2"
file="$work/exe/PROJECTS/Plant/SDO_Client_CANopen.xml"
"$gatesmith" --exe-dir "$work/exe" --device-type 8 >"$work/program.out" 2>&1 &
pid=$!
trap "kill $pid 2>/dev/null || true" EXIT
fail() { echo "FAIL: $*"; exit 1; }
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1; }
visible() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1; }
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
cell() { xmllint --xpath "string(//SDO_Read/row[$1]/@$2)" "$file"; }
windows() { for w in $(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null); do xdotool getwindowname "$w"; done | tr "\n" ";"; }
# Set SDO Client: the product-8 step of row 4, left column (x 80, y 112 + 3 * 44, 170 x 36).
open_client() {
  click "$main" 165 262
  client="$(wait_for "^Set SDO Client Access$")" || fail "Set SDO Client did not open"
  sleep 0.5
}
press_ok() {
  local size w h
  size="$(xdotool getwindowgeometry "$client" | sed -n "s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p")"
  w="${size% *}" h="${size#* }"
  click "$client" $((w - 170)) $((h - 23))   # OK: the button panel at the bottom right, before Cancel
  gone "^Set SDO Client Access$" || fail "OK did not close the window: $(windows)"
}

main="$(wait_for ".")" || fail "the main window did not show"
open_client
xdotool type --delay 40 "2"; xdotool key Tab
xdotool type --delay 40 "0x6000"; xdotool key Tab
xdotool type --delay 40 "1"; xdotool key Tab
press_ok
[[ "$(cell 1 Device_ID)|$(cell 1 Index)|$(cell 1 SubIndex)" == "2|0x6000|1" ]] ||
  fail "first opening: Device ID, Index, SubIndex are \"$(cell 1 Device_ID)|$(cell 1 Index)|$(cell 1 SubIndex)\", not 2|0x6000|1"

open_client
xdotool key Tab
xdotool type --delay 40 "0x6001"; xdotool key Tab
press_ok
[[ "$(cell 1 Device_ID)|$(cell 1 Index)" == "2|0x6001" ]] ||
  fail "second opening: the first Tab did not move to Index (Device ID, Index: \"$(cell 1 Device_ID)|$(cell 1 Index)\")"
echo "the keys typed on opening landed in the current row, column by column"
' table-window-keyboard "$gatesmith" "$work"
