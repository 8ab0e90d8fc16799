#!/usr/bin/env bash
# The desktop program under a virtual X server, driven through the X server with xdotool: in Set
# Access (product 4) click a cell, click it again once it is the current cell and type "75" at
# once (the view is still telling the click from a double-click), then Tab and OK. The keys must
# reach the cell: the saved file holds 75 there, and nothing else changed. Qt Test cannot show
# this: only the X server delivers the keys while the view waits.
# usage: grid_click_then_type.sh GATESMITH FIXTURE_TABLES_DIR WORK_DIR
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
gatesmith="$1" fixtures="$2" work="$3"

lib="$(cd "$(dirname "$0")" && pwd)/lib.sh"
source "$lib"
require_tools xvfb-run Xvfb xdotool xmllint
make_plant "$work" "$fixtures" ModbusM_SetAccess.xml

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
set -euo pipefail
if [[ -n "${GS_X11_TRACE:-}" ]]; then set -x; fi  # GS_X11_TRACE=1: show each step
gatesmith="$1" work="$2"
file="$work/exe/PROJECTS/Plant/ModbusM_SetAccess.xml"
"$gatesmith" --exe-dir "$work/exe" --device-type 4 >"$work/program.out" 2>&1 &
GATESMITH_PID=$!
trap "kill $GATESMITH_PID 2>/dev/null || true" EXIT
source "$3"
cell() { xmllint --xpath "string(//Modbus_Read/row[$1]/@$2)" "$file"; }

main="$(wait_for ".")" || fail "the main window did not show"
# Set Access: the product-4 step of row 3, left column (x 80, y 112 + 2 * 44, 170 x 36).
click "$main" 165 218
access="$(wait_for "^Set Modbus Access$")" || fail "the Set Access window did not open"
sleep 0.5
before_17="$(cell 3 Slave_ID)"
before_address="$(cell 3 Address)"
[[ "$before_17" == " 17" ]] || fail "unexpected fixture: row 3 Slave_ID is \"$before_17\""
# Row 3, Slave ID: the grid starts below the title panel and the page tab; the row-number column
# is 40 px wide, Slave ID 62 px, rows 22 px below a title row.
x=85 y=172
click "$access" $x $y              # makes the cell current
sleep 0.8                          # well past the double-click time
xdotool mousemove --window "$access" $x $y click 1 type --delay 40 "75"
xdotool key Tab
sleep 0.8                          # a delayed edit of the view, if any, has fired
press_table_ok "$access" "^Set Modbus Access$"
got="$(cell 3 Slave_ID)"
[[ "$got" == "75" ]] || fail "row 3 Slave ID is \"$got\" after typing 75 right after the click (keys lost)"
[[ "$(cell 3 Address)" == "$before_address" ]] || fail "the Address of row 3 changed"
[[ "$(cell 1 Slave_ID)" == "1" && "$(cell 2 Slave_ID)" == "2" ]] || fail "another row changed"
echo "the keys typed right after the click reached the cell"
' grid-click-then-type "$gatesmith" "$work" "$lib"
