#!/usr/bin/env bash
# The desktop program under a virtual X server, driven through the X server with xdotool (input
# that waits in the server's queue, which Qt Test cannot produce): while the stand-in updater runs,
# click the greyed "Execute update firmware" button and the greyed "Firmware" box and press
# Escape. None of it may act after the run: the updater runs once, the result box shows, the
# window stays open, and a second Execute still writes the firmware.
# usage: update_queued_input.sh GATESMITH GATESMITH_CLI STANDIN_UPDATER EXAMPLE_PROJECT WORK_DIR
# Exit 77 (skipped) when the X tools are missing or no ICMP socket can reach the loopback.
set -euo pipefail
gatesmith="$1" cli="$2" standin="$3" example="$4" work="$5"

for tool in xvfb-run Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup test installs it)"
    exit 77
  fi
done
# The options page is reached only after a ping that the loopback answers.
if ! "$cli" ping 127.0.0.1 --language English >/dev/null 2>&1; then
  echo "SKIPPED: no ICMP echo to 127.0.0.1 here (needs root or net.ipv4.ping_group_range)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/exe/PROJECTS" "$work/exe/MASTER"
cp -r "$example" "$work/exe/PROJECTS/Plant"
: >"$work/exe/MASTER/SimQBI.sim"
cp "$standin" "$work/exe/Net_Flasher"
printf '%s' '<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd><lastlang><language>English</language></lastlang></Conf_Settings>' \
  >"$work/exe/Gatesmith.xml"

export GATESMITH_STANDIN_LOG="$work/standin.log"
export GATESMITH_STANDIN_SLEEP_MS=4000
export GATESMITH_STANDIN_EXIT=0
export QT_QPA_PLATFORM=xcb
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c '
set -euo pipefail
if [[ -n "${GS_X11_TRACE:-}" ]]; then set -x; fi  # GS_X11_TRACE=1: show each step
gatesmith="$1" work="$2"
"$gatesmith" --exe-dir "$work/exe" --device-type 34 >"$work/program.out" 2>&1 &
pid=$!
trap "kill $pid 2>/dev/null || true" EXIT
fail() { echo "FAIL: $*"; exit 1; }
entries() { grep -c "^=== standin-updater$" "$GATESMITH_STANDIN_LOG" 2>/dev/null || true; }
# Clicks at a point of a window, in its own pixels (the layouts are fixed at 96 dpi). No --sync:
# it waits for a motion, which never comes when the pointer is already there.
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

main="$(wait_for ".")" || fail "the main window did not show"  # the only window so far
# Update Device: the product-34 step of row 7, left column (x 80, y 112 + 6 * 44, 170 x 36).
click "$main" 165 394
update="$(wait_for "^Update Firmware from Etherner")" || fail "the update window did not open"
sleep 0.3
click "$update" 85 169          # Ping (the address 127.0.0.1 comes from Last_IP)
sleep 1.5
click "$update" 300 213         # Next
sleep 0.3
click "$update" 101 213         # Execute update firmware
sleep 1.5
[[ "$(entries)" == 1 ]] || fail "the updater did not start once on Execute (log entries: $(entries))"
click "$update" 101 213         # the greyed Execute button
click "$update" 46 106          # the greyed Firmware box
xdotool key Escape              # the keyboard focus follows the pointer: the update window
sleep 4.5                       # the run ends (4 s) and its result shows

[[ "$(entries)" == 1 ]] || fail "input given during the run started the updater again (log entries: $(entries))"
box="$(wait_for "^Information$")" || fail "no result box after the run; windows: $(for w in $(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null); do xdotool getwindowname "$w"; done | tr "\n" ";")"
[[ -n "$(visible "^Update Firmware from Etherner")" ]] || fail "the update window closed"
# OK by Return; the box may be gone before the release of the key reaches it (xdotool complains).
xdotool key --window "$box" Return 2>/dev/null || true
for _ in $(seq 1 50); do [[ -z "$(visible "^Information$")" ]] && break; sleep 0.1; done
[[ -z "$(visible "^Information$")" ]] || fail "the result box did not close on Return"
# A second Execute runs once more with the options as they were: the firmware is still written.
click "$update" 101 213
sleep 4.8
[[ "$(entries)" == 2 ]] || fail "a second Execute did not run the updater once (log entries: $(entries))"
[[ "$(grep -c "SimQBI.sim</Ope_FileName>" "$GATESMITH_STANDIN_LOG")" == 2 ]] ||
  fail "the Firmware box changed while it was greyed"
echo "one updater run per Execute; input given during the run was dropped"
' update-queued-input "$gatesmith" "$work"
