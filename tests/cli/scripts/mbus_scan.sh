#!/usr/bin/env bash
# gatesmith-cli scan against the simulated gateway on loopback: the meter list as JSON, the
# progress lines, --stop-after, the export into M_Bus.xml (which must then build), a refusing
# gateway, a stray sender, and that a bad command line sends nothing.
# usage: mbus_scan.sh CLI SIMULATOR METERS WORKDIR
set -u
cli=$1 sim=$2 meters=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
command=scan server=$sim
source "$(dirname "$0")/gateway_cli.sh"

json_field() {  # JSON PYTHON-EXPRESSION over the parsed array `m`
  python3 -c "import json,sys; m=json.load(sys.stdin); print($2)" <<<"$1"
}

# A line with meters at 1 (two telegrams) and 3; the scan stops after address 4.
start_gateway line --meter "1=$meters/abb_f95.hex,$meters/els_falcon.hex" --meter "3=$meters/emh_diz.hex"
at=(--gateway 127.0.0.1 --port "$PORT" --baud 38400)
run 0 "${at[@]}" --stop-after 4 --json --export "$work/M_Bus.xml" --device-type 10
expect_eq "progress lines" "$ERR" $'ID = 0\t[NOT FOUND]\nID = 1\t\nID = 2\t[NOT FOUND]\nID = 3\t\nID = 4\t[NOT FOUND]\nExported 2 meters into '"$work/M_Bus.xml"
expect_eq "meters" "$(json_field "$OUT" "[(x['primary_address'], x['secondary_address'], x['telegrams']) for x in m]")" \
  "[(1, '26718590', 2), (3, '623702', 1)]"
expect_eq "records of both telegrams" "$(json_field "$OUT" "len(m[0]['records'])")" \
  "$("$cli" decode --json "$meters/abb_f95.hex" "$meters/els_falcon.hex" | python3 -c 'import json,sys; print(sum(len(t["records"]) for t in json.load(sys.stdin)))')"
expect_eq "meter keys" "$(json_field "$OUT" "sorted(m[1].keys())")" \
  "['manufacturer', 'manufacturer_code', 'medium', 'medium_code', 'primary_address', 'records', 'secondary_address', 'status', 'telegrams', 'version']"

# The export: root first, no declaration, the typed Cut After read back as 3 frames; it builds.
expect_eq "export begins with the root" "$(head -c 15 "$work/M_Bus.xml")" "<M-Bus_Network>"
expect_eq "Cut_After index" "$(grep -o 'Cut_After="[0-9]*"' "$work/M_Bus.xml" | sort -u)" 'Cut_After="2"'
expect_eq "nodes" "$(grep -o '<Nodo ' "$work/M_Bus.xml" | wc -l)" 2
mkdir -p "$work/project"
cp "$work/M_Bus.xml" "$work/project/M_Bus.xml"
echo '<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>100</Meter_Req_Delay></Par_Gen>' \
  >"$work/project/ParGen.xml"
if ! "$cli" build "$work/project" --device-type 10 >"$work/build.out" 2>&1; then
  echo "the exported network does not build:"; cat "$work/build.out"; fail=1
fi

# --append adds to the file (a meter it has already is not added again); without it the file is
# replaced.
run 0 "${at[@]}" --stop-after 1 --export "$work/M_Bus.xml" --device-type 21 --append
expect_eq "appended nodes" "$(grep -o '<Nodo ' "$work/M_Bus.xml" | wc -l)" 2
run 0 "${at[@]}" --stop-after 1 --export "$work/M_Bus.xml" --device-type 21 --cut-after 1
expect_eq "replaced nodes" "$(grep -o '<Nodo ' "$work/M_Bus.xml" | wc -l)" 1
expect_eq "Cut_After 1" "$(grep -o 'Cut_After="[0-9]*"' "$work/M_Bus.xml")" 'Cut_After="0"'
# Nothing found: nothing written.
run 0 "${at[@]}" --stop-after 0 --export "$work/none.xml" --device-type 10 --json
expect_eq "empty list" "$(json_field "$OUT" "m")" "[]"
[[ -e "$work/none.xml" ]] && { echo "none.xml written with no meter"; fail=1; }

# A secondary scan finds both meters by their identification numbers.
run 0 "${at[@]}" --secondary --json
expect_eq "secondary meters" "$(json_field "$OUT" "[x['secondary_address'] for x in m]")" "['623702', '26718590']"
expect_eq "secondary lines" "$ERR" $'Start Scan By Secondary Address\nID = 00623702\nID = 26718590\nFinish Scan By Secondary Address'

# A forged meter from another loopback address is never taken.
start_gateway stray --meter "2=$meters/emh_diz.hex" --stray-from 127.0.0.2
run 0 --gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 3 --json
expect_eq "only the real meter" "$(json_field "$OUT" "[x['primary_address'] for x in m]")" "[2]"

# Gateways that refuse: exit 1, the error message, nothing exported.
for refusal in analyzer serial; do
  start_gateway "refuse-$refusal" --meter "1=$meters/emh_diz.hex" --refuse "$refusal"
  run 1 --gateway 127.0.0.1 --port "$PORT" --export "$work/refused.xml" --device-type 10
  [[ "$ERR" == *"Error! Device Analyzer not found"* ]] || { echo "refuse $refusal: $ERR"; fail=1; }
  [[ -e "$work/refused.xml" ]] && { echo "refused.xml written"; fail=1; }
done
start_gateway stays --meter "0=$meters/emh_diz.hex" --refuse leave
run 1 --gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 0
[[ "$ERR" == *"analyzer mode"* ]] || { echo "analyzer mode left on not reported: $ERR"; fail=1; }

# Usage errors: exit 2 and not one datagram sent (the listening gateway sees nothing).
start_gateway quiet --meter "0=$meters/emh_diz.hex"
for bad in "--port $PORT" "--gateway 127.0.0.1 --port $PORT --baud 1234" \
  "--gateway 127.0.0.1 --port $PORT --parity mark" "--gateway 127.0.0.1 --port $PORT --cut-after -1" \
  "--gateway 127.0.0.1 --port $PORT --fix-c-field 2" "--gateway 127.0.0.1 --port $PORT --secondary --stop-after 3" \
  "--gateway 127.0.0.1 --port $PORT --stop-after 251" "--gateway 127.0.0.1 --port $PORT --export x.xml" \
  "--gateway 127.0.0.1 --port $PORT --export x.xml --device-type 34" "--gateway 127.0.0.1 --port $PORT --append" \
  "--gateway gateway.local --port $PORT" "--gateway 127.0.0.1 --port 0"; do
  # shellcheck disable=SC2086
  run 2 $bad
done
sleep 0.2
expect_eq "datagrams after usage errors" "$(cat "$work/quiet.log" 2>/dev/null)" ""

exit $fail
