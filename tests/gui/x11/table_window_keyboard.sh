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

lib="$(cd "$(dirname "$0")" && pwd)/lib.sh"
source "$lib"
require_tools xvfb-run Xvfb xdotool xmllint
make_plant "$work" "$fixtures" SDO_Client_CANopen.xml

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
set -euo pipefail
if [[ -n "${GS_X11_TRACE:-}" ]]; then set -x; fi  # GS_X11_TRACE=1: show each step
gatesmith="$1" work="$2"
file="$work/exe/PROJECTS/Plant/SDO_Client_CANopen.xml"
"$gatesmith" --exe-dir "$work/exe" --device-type 8 >"$work/program.out" 2>&1 &
GATESMITH_PID=$!
trap "kill $GATESMITH_PID 2>/dev/null || true" EXIT
source "$3"
cell() { xmllint --xpath "string(//SDO_Read/row[$1]/@$2)" "$file"; }
# Set SDO Client: the product-8 step of row 4, left column (x 80, y 112 + 3 * 44, 170 x 36).
open_client() {
  click "$main" 165 262
  client="$(wait_for "^Set SDO Client Access$")" || fail "Set SDO Client did not open"
  sleep 0.5
}
press_ok() { press_table_ok "$client" "^Set SDO Client Access$"; }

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
' table-window-keyboard "$gatesmith" "$work" "$lib"
