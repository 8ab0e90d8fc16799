#!/usr/bin/env bash
# gatesmith-cli diag against the stand-in gateway on loopback: the bytes each action sends (the
# gateway's log), what reads print, exit statuses, and that a bad command line sends nothing.
# usage: diag_gateway.sh CLI GATEWAY FIXTURES WORKDIR
set -u
cli=$1 gateway=$2 fixtures=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
command=diag server=$gateway
source "$(dirname "$0")/gateway_cli.sh"

last_request() {  # the gateway's last logged request, once it has been logged
  for _ in $(seq 100); do [[ $(wc -l <"$work/main.log") -gt $1 ]] && break; sleep 0.02; done
  tail -n 1 "$work/main.log"
}

start_gateway main --state "$fixtures/diag-gateway-state.txt"
main_port=$PORT
at=(--ip 127.0.0.1 --port "$main_port" --local-port 0 --device-type 4)
project="$fixtures/diag-project"

# Reads: the descriptions come from the project's access table (read rows, then write rows).
run 0 status "${at[@]}" --project "$project"
expect_eq "status lines" "$(wc -l <<<"$OUT")" 16
expect_eq "status poll 1" "$(sed -n 1p <<<"$OUT")" $'1\tEnable\tRead; Slave ID = 1; Type = Holding Register; Address = 0x10; NPoint = 4; Mnemonic = Boiler temp; '
expect_eq "status poll 2" "$(sed -n 2p <<<"$OUT")" $'2\tDisable\tRead; Slave ID =  2 ; Type = Coil; Address = 7; NPoint = 1; Mnemonic = ; '
expect_eq "status poll 3" "$(sed -n 3p <<<"$OUT")" $'3\tEnable\tWrite; Slave ID = 3; Type = Holding Register; Address = 40; NPoint = 2; Mnemonic = Set&point; '
expect_eq "status poll 10" "$(sed -n 10p <<<"$OUT")" $'10\tDisable\t'
expect_eq "status read request" "$(last_request 0)" "B0"

# Options before the action; JSON; the address from the project's ParGen.xml (127.0.0.1).
run 0 --json --project "$project" --port "$main_port" --local-port 0 --device-type 25 errors
[[ "$OUT" == '{"counters": [{"poll": 1, "errors": 5, "description": "Read; Slave ID = 1; Type = Holding Register; Address = 0x10; NPoint = 4; Mnemonic = Boiler temp; "}, {"poll": 2, "errors": 0, "description": "Read; Slave ID =  2 ; '* ]] ||
  { echo "errors json: the start: $OUT"; fail=1; }
grep -qF '{"poll": 3, "errors": 4294967295, "description": "Write; Slave ID = 3;' <<<"$OUT" || { echo "errors json: counter 3: $OUT"; fail=1; }
grep -qF '{"poll": 4, "errors": 16909060, "description": "Write; Slave ID = 4; Type = ; Address = 1; NPoint = ; Mnemonic = ; "}' <<<"$OUT" || { echo "errors json: counter 4: $OUT"; fail=1; }
grep -qF '{"poll": 10, "errors": 0, "description": ""}]}' <<<"$OUT" || { echo "errors json: last counter: $OUT"; fail=1; }

run 0 transparent "${at[@]}"
expect_eq "transparent read" "$OUT" "Transparent Mode Disable"

# Writes print nothing; the gateway applies them, so the next read shows them.
n=$(wc -l <"$work/main.log")
run 0 transparent enable "${at[@]}"
expect_eq "transparent enable output" "$OUT$ERR" ""
expect_eq "transparent enable request" "$(last_request "$n")" "B3 01"
run 0 transparent --json "${at[@]}"
expect_eq "transparent json" "$OUT" '{"transparent_mode": "Enable", "label": "Transparent Mode Enable"}'

n=$(wc -l <"$work/main.log")
run 0 write-status 1 10 10 "${at[@]}"
zeros=$(printf ' 00%.0s' $(seq 127))
expect_eq "write-status request" "$(last_request "$n")" "B1 01 02$zeros"
n=$(wc -l <"$work/main.log")
run 0 write-status "${at[@]}"
expect_eq "write-status all enable" "$(last_request "$n")" "B1 00 00$zeros"
run 0 write-status 1 3 1024 "${at[@]}"
n=$(wc -l <"$work/main.log")
run 0 slave 247 disable "${at[@]}"
expect_eq "slave request" "$(last_request "$n")" "B5 F7 01"
n=$(wc -l <"$work/main.log")
run 0 slave 2 disable "${at[@]}"
n=$(wc -l <"$work/main.log")
run 0 poll 1 enable "${at[@]}"
expect_eq "poll request" "$(last_request "$n")" "B6 00 00"
# Poll 7 as status numbers it is the one switched (B6 carries 6).
n=$(wc -l <"$work/main.log")
run 0 poll 7 disable "${at[@]}"
expect_eq "poll 7 request" "$(last_request "$n")" "B6 06 01"
run 0 status "${at[@]}"
# Poll 1 enabled again by B6; 3 from Write Status; 3 to 5 from slave 2; 7 from B6.
expect_eq "status after writes" "$(cut -f1,2 <<<"$OUT" | grep Disable | cut -f1 | tr '\n' ' ')" "3 4 5 7 "

# Bad command lines and products: exit 2, nothing sent.
n=$(wc -l <"$work/main.log")
run 2 slave 0 enable "${at[@]}"
expect_eq "slave 0 message" "$ERR" "Error !! Command B5 - Slave ID must be between 1 and 247"
run 2 slave 248 enable "${at[@]}"
expect_eq "slave 248 message" "$ERR" "Error !! Command B5 - Slave ID must be between 1 and 247"
run 2 slave x disable "${at[@]}"
expect_eq "slave x message" "$ERR" "Error !! Command B5 - Slave ID must be between 1 and 247"
run 2 poll 257 enable "${at[@]}"
expect_eq "poll 257 message" "$ERR" "Error !! Command B6 - Number Poll must be between 1 and 256"
run 2 poll 0 disable "${at[@]}"
expect_eq "poll 0 message" "$ERR" "Error !! Command B6 - Number Poll must be between 1 and 256"
for bad in "slave 5" "slave 5 on" "poll 1 enable extra" "write-status 0" "write-status 1025" "write-status x" \
  "transparent maybe" "transparent enable now" "status now" "errors 1" "reboot" ""; do
  # shellcheck disable=SC2086
  run 2 $bad "${at[@]}"
  [[ -n "$ERR" ]] || { echo "diag $bad: no message"; fail=1; }
done
for bad in "--port 0" "--port 65536" "--port x" "--timeout 0" "--timeout -5" "--timeout x" "--local-port 70000" \
  "--device-type 34" "--device-type 18" "--device-type 99" "--bogus" "--project $work/missing"; do
  # shellcheck disable=SC2086
  run 2 status --ip 127.0.0.1 --local-port 0 --port "$main_port" $bad
  [[ -n "$ERR" ]] || { echo "diag status $bad: no message"; fail=1; }
done
run 2 status --ip
expect_eq "requests sent by bad command lines" "$(wc -l <"$work/main.log")" "$n"

# A gateway whose answers come from another address is not the one asked: no answer, exit 1.
start_gateway foreign --reply-from 127.0.0.2
run 1 status --ip 127.0.0.1 --port "$PORT" --local-port 0 --device-type 4 --timeout 300
[[ "$ERR" == *"No answer from 127.0.0.1:$PORT within 300 ms"* ]] || { echo "foreign answer: $ERR"; fail=1; }
expect_eq "foreign gateway got the request" "$(cat "$work/foreign.log")" "B0"
expect_eq "foreign answer output" "$OUT" ""

# Socket failures: the local port is taken; the address does not resolve.
run 1 status --ip 127.0.0.1 --port "$main_port" --local-port "$main_port" --device-type 4
[[ "$ERR" == *"cannot open UDP port $main_port"* ]] || { echo "busy port: $ERR"; fail=1; }
run 1 poll 1 enable --ip no-such-host.invalid --local-port 0 --device-type 4
[[ "$ERR" == *"no-such-host.invalid"* ]] || { echo "unresolved: $ERR"; fail=1; }

exit $fail
