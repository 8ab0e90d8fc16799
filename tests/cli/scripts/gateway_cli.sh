# Helpers for the scripts that drive gatesmith-cli against a stand-in gateway on loopback. Before
# sourcing, set `cli`, `command` (the sub-command: diag, scan), `server` (the gateway program) and
# `work` (an empty scratch folder). Each mismatch is printed and sets `fail` to 1; the gateways
# started are stopped when the script ends.
fail=0
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done' EXIT

start_gateway() {  # NAME [OPTIONS...]: starts a gateway logging to $work/NAME.log, sets PORT
  local name=$1
  shift
  "$server" --port 0 --port-file "$work/$name.port" --log "$work/$name.log" "$@" >"$work/$name.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/$name.port" ]] && break; sleep 0.05; done
  PORT=$(cat "$work/$name.port")
  touch "$work/$name.log"
}

run() {  # EXPECTED_STATUS ARGS...: runs the sub-command, keeps OUT and ERR
  local expected=$1
  shift
  "$cli" "$command" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  OUT=$(cat "$work/out")
  ERR=$(cat "$work/err")
  if [[ $status != "$expected" ]]; then
    echo "$command $*: exit $status, expected $expected"
    echo "stdout: $OUT"
    echo "stderr: $ERR"
    fail=1
  fi
}

expect_eq() {  # WHAT GOT EXPECTED
  if [[ "$2" != "$3" ]]; then
    printf '%s:\n got: %q\nwant: %q\n' "$1" "$2" "$3"
    fail=1
  fi
}
