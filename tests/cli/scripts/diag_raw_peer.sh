#!/usr/bin/env bash
# gatesmith-cli diag against peers that no gateway should be: one that floods the requester's
# port from another port instead of answering (diag-gateway --flood-ms: the read ends in "no
# answer" at its time-out), and one whose answers are far longer than the gateway has polls
# (udp_peer.py: only the product's 1024 polls are printed, and the command says the answer was longer).
# usage: diag_raw_peer.sh CLI GATEWAY WORKDIR
set -u
cli=$1 server=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
peer=$(dirname "$0")/udp_peer.py
command=diag
source "$(dirname "$0")/gateway_cli.sh"

start_peer() {  # NAME LENGTH: starts a raw peer answering LENGTH bytes, sets PORT
  python3 "$peer" "$work/$1.port" "$2" >"$work/$1.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/$1.port" ]] && break; sleep 0.05; done
  PORT=$(cat "$work/$1.port")
}

# A flood for 3 s from the first request on: the read still ends at its own time-out (1000 ms).
# `timeout` stops a command that hangs; its status 124 then fails the test.
start_gateway flood --flood-ms 3000
timeout 60 "$cli" diag status --ip 127.0.0.1 --port "$PORT" --local-port 0 --device-type 4 \
  --timeout 1000 >"$work/out" 2>"$work/err"
status=$?
expect_eq "flooded read: exit status" "$status" 1
expect_eq "flooded read: message" "$(cat "$work/err")" "gatesmith-cli diag: No answer from 127.0.0.1:$PORT within 1000 ms"
expect_eq "flooded read: output" "$(cat "$work/out")" ""

# Answers of 65001 bytes: 520000 polls spoken of, 1024 printed.
start_peer long 65001
at=(--ip 127.0.0.1 --port "$PORT" --local-port 0 --device-type 4)
run 0 status "${at[@]}"
expect_eq "long status: lines" "$(wc -l <<<"$OUT")" 1024
expect_eq "long status: last line" "$(tail -n 1 <<<"$OUT")" $'1024\tDisable\t'
expect_eq "long status: message" "$ERR" \
  "gatesmith-cli diag: the answer was longer than the gateway's 1024 polls (it spoke of 520000); only polls 1 to 1024 are shown"
run 0 errors "${at[@]}"
expect_eq "long errors: lines" "$(wc -l <<<"$OUT")" 1024
expect_eq "long errors: last line" "$(tail -n 1 <<<"$OUT")" $'1024\t4294967295\t'
[[ "$ERR" == *"(it spoke of 16250)"* ]] || { echo "long errors: message: $ERR"; fail=1; }
run 0 status --json "${at[@]}"
python3 -c 'import json,sys; d=json.load(sys.stdin); assert len(d["polls"]) == 1024 and d["polls_in_answer"] == 520000' \
  <<<"$OUT" || { echo "long status json: ${OUT:0:200}"; fail=1; }

exit $fail
