#!/usr/bin/env bash
# gatesmith-cli scan when something goes wrong on the network: a peer that floods the scan's port
# from another port while requests go unanswered (the scan still ends in its usual time and leaves
# analyzer mode), and gateways that never entered analyzer mode (only the failure is told, not
# that the gateway may be left in analyzer mode; mbus_scan.sh has the gateway that stays in it).
# usage: mbus_scan_flood.sh CLI SIMULATOR METERS WORKDIR
set -u
cli=$1 sim=$2 meters=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
command=scan server=$sim
source "$(dirname "$0")/gateway_cli.sh"

# A silent line with a meter at 1; from the REQ_UD2 to address 2 (datagram 6) on, a peer floods
# the scan's port for 6 s, across the deadlines of addresses 2 to 7; the flood is over when the scan
# leaves analyzer mode after address 8. `timeout` stops a scan that hangs; its status 124 fails the test.
start_gateway flood --meter "1=$meters/emh_diz.hex" --silent-line --flood-after 6 --flood-ms 6000
timeout 60 "$cli" scan --gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 8 --json \
  >"$work/out" 2>"$work/err"
status=$?
expect_eq "flooded scan: exit status" "$status" 0
ERR=$(cat "$work/err")
expect_eq "flooded scan: addresses tried" "$(grep -c '^ID = ' <<<"$ERR")" 9
[[ "$ERR" == *"datagrams from other senders than the gateway were ignored"* ]] ||
  { echo "flooded scan: the flood was not seen: $ERR"; fail=1; }
sleep 0.2
expect_eq "flooded scan: left analyzer mode" "$(grep -c '^Norvia_Disable_Analyzer_Mode$' \
  <(python3 -c 'import sys; [print(bytes.fromhex(l).decode("latin-1")) for l in open(sys.argv[1])]' "$work/flood.log"))" 1

# Gateways that never entered analyzer mode: the failure, and no word of leaving it.
for refusal in silent analyzer; do
  start_gateway "never-$refusal" --meter "1=$meters/emh_diz.hex" --refuse "$refusal"
  run 1 --gateway 127.0.0.1 --port "$PORT"
  [[ "$ERR" == "Error! Device Analyzer not found ("*")" ]] || { echo "refuse $refusal: $ERR"; fail=1; }
  [[ "$ERR" == *"leaving analyzer mode"* ]] && { echo "refuse $refusal: told to leave analyzer mode: $ERR"; fail=1; }
done
exit $fail
