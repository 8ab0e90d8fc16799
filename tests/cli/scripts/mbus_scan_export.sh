#!/usr/bin/env bash
# gatesmith-cli scan --export against the simulated gateway on loopback: the file is XML 1.0
# whatever a meter sends (control bytes and a NUL in a plain-text unit are written as \xNN, nothing
# is cut), adding a scan to its own file adds no meter twice, and a network a scan exports on the
# M-Bus / SNMP product passes `check` and builds.
# usage: mbus_scan_export.sh CLI SIMULATOR METERS WORKDIR
set -u
cli=$1 sim=$2 meters=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
command=scan server=$sim
source "$(dirname "$0")/gateway_cli.sh"
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)"; exit 1; }

# A meter whose plain-text unit (VIF 0x7C) reads "k" 1F 01 00 "Wh": the bytes of the unit come last
# character first.
telegram() {  # the RSP_UD of meter HYD 12345678 with that unit and the value 16, with its checksum
  local body=(08 01 72 78 56 34 12 24 23 01 04 00 00 00 00 04 7C 06 68 57 00 01 1F 6B 10 00 00 00)
  local sum=0 b
  for b in "${body[@]}"; do sum=$(((sum + 16#$b) % 256)); done
  printf '68 %02X %02X 68 %s %02X 16\n' "${#body[@]}" "${#body[@]}" "${body[*]}" "$sum"
}
telegram >"$work/plain_text_unit.hex"
"$cli" decode --json "$work/plain_text_unit.hex" >"$work/decode.json" || { echo "the telegram does not decode"; fail=1; }

start_gateway line --meter "1=$work/plain_text_unit.hex" --meter "3=$meters/emh_diz.hex"
at=(--gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 4)

# The export is XML 1.0: xmllint takes it; the unit is there whole, as \xNN text.
run 0 "${at[@]}" --export "$work/M_Bus.xml" --device-type 10
if ! xmllint --noout "$work/M_Bus.xml" 2>"$work/xmllint.err"; then
  echo "xmllint refuses the export:"; cat "$work/xmllint.err"; fail=1
fi
expect_eq "plain-text unit" "$(grep -o 'VIF_ASCII="k[^"]*"' "$work/M_Bus.xml")" 'VIF_ASCII="k\x1F\x01\x00Wh"'

# Adding the same scan again adds nothing and says so; a scan with a new meter adds only that one.
run 0 "${at[@]}" --export "$work/M_Bus.xml" --device-type 10 --append
expect_eq "same scan added" "$ERR" "$(printf 'ID = 0\t[NOT FOUND]\nID = 1\t\nID = 2\t[NOT FOUND]\nID = 3\t\nID = 4\t[NOT FOUND]')
Exported 0 meters into $work/M_Bus.xml
2 meters were already in M_Bus.xml (a node with the same address) and were not added again."
expect_eq "nodes after adding the same scan" "$(grep -o '<Nodo ' "$work/M_Bus.xml" | wc -l)" 2
start_gateway more --meter "1=$work/plain_text_unit.hex" --meter "3=$meters/emh_diz.hex" \
  --meter "4=$meters/abb_f95.hex"
run 0 --gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 4 --export "$work/M_Bus.xml" \
  --device-type 10 --append
expect_eq "nodes after adding a new meter" "$(grep -o 'ID_Primary="[0-9]*"' "$work/M_Bus.xml" | tr '\n' ' ')" \
  'ID_Primary="1" ID_Primary="3" ID_Primary="4" '
[[ "$ERR" == *"Exported 1 meter into"*"2 meters were already in M_Bus.xml"* ]] || { echo "adding: $ERR"; fail=1; }

# The M-Bus / SNMP product: what the scan exports passes `check` and builds.
mkdir -p "$work/snmp"
echo '<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>1</Meter_Par><Meter_Req_Delay>100</Meter_Req_Delay></Par_Gen>' \
  >"$work/snmp/ParGen.xml"
run 0 --gateway 127.0.0.1 --port "$PORT" --baud 38400 --stop-after 4 --export "$work/snmp/M_Bus.xml" --device-type 21
xmllint --noout "$work/snmp/M_Bus.xml" || fail=1
if ! "$cli" check "$work/snmp" --device-type 21 >"$work/check.out" 2>&1; then
  echo "check refuses the exported network on 21:"; cat "$work/check.out"; fail=1
fi
if ! "$cli" build "$work/snmp" --device-type 21 --strict >"$work/build.out" 2>&1; then
  echo "the exported network does not build on 21:"; cat "$work/build.out"; fail=1
fi

exit $fail
