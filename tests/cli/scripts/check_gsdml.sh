#!/bin/sh
# gatesmith-cli gsdml on every product with the PROFINET XML step: each file is well-formed for
# xmllint, replaces an older file whole and leaves nothing beside it; the station name is written
# trimmed; one with other than letters, digits, "-" and "." (& < > ", non-ASCII), a product without
# the step, bad arguments, a user part with a path and an output that cannot be written write
# nothing; --print-name prints the dialog's name.
# usage: check_gsdml.sh CLI WORK
set -u
cli=$1 work=$2
rm -rf "$work" && mkdir -p "$work/p" "$work/out"
fail=0
no() { echo "$*"; fail=1; }
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)"; exit 1; }

cat > "$work/p/ParGen.xml" <<'XML'
<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>1500</PROFINET_NB_OUT><MODBUS_TCP_MASTER_NB_OUT>1500</MODBUS_TCP_MASTER_NB_OUT><PROFINET_NAME_STA> plc-1.hall2 </PROFINET_NAME_STA></Par_Gen><!--SW_VERSION = 1.000-->
XML
for dt in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 20 22 24 25 26 27 28 29 31; do
  out="$work/out/$dt.xml"
  printf 'an older, much longer file %01000d' 0 > "$out"
  "$cli" gsdml "$work/p" -o "$out" --device-type "$dt" || { no "product $dt: exit $?"; continue; }
  xmllint --noout "$out" || no "product $dt: xmllint refuses the file"
  grep -q "older" "$out" && no "product $dt: the old file was not replaced whole"
done
[ "$(ls "$work/out" | wc -l)" -eq 24 ] || no "files left beside the outputs: $(ls "$work/out")"
[ "$(ls "$work/p")" = "ParGen.xml" ] || no "something was written into the project: $(ls "$work/p")"
# The station name reads back trimmed.
xmllint --xpath 'string(//*[local-name()="DeviceAccessPointItem"]/@DNS_CompatibleName)' "$work/out/0.xml" \
  > "$work/name" 2>&1
[ "$(cat "$work/name")" = 'plc-1.hall2' ] || no "station name read back as: $(cat "$work/name")"

expect_nothing() {  # EXPECTED_STATUS FILE ARGS...
  want=$1 file=$2
  shift 2
  "$cli" gsdml "$@" 2> "$work/err"
  rc=$?
  [ "$rc" -eq "$want" ] || no "gsdml $*: exit $rc, expected $want"
  [ -s "$work/err" ] || no "gsdml $*: no message"
  [ ! -e "$file" ] || no "gsdml $*: $file was written"
}
expect_nothing 2 "$work/x.xml" "$work/p" -o "$work/x.xml" --device-type 34
expect_nothing 2 "$work/x.xml" "$work/p" -o "$work/x.xml" --print-name --device-type 0
expect_nothing 2 "$work/x.xml" "$work/p" --device-type 0
expect_nothing 2 "$work/x.xml" "$work/p" -o "$work/x.xml" --user-part a --device-type 0
expect_nothing 2 "$work/x.xml" "$work/p/ParGen.xml" -o "$work/x.xml" --device-type 0
expect_nothing 1 "$work/none/x.xml" "$work/p" -o "$work/none/x.xml" --device-type 0
expect_nothing 2 "$work/x.xml" "$work/p" --print-name --user-part Hall/2 --device-type 0
grep -q 'would make the file name a path' "$work/err" || no "user part with a path: $(cat "$work/err")"
mkdir -p "$work/q"
for name in 'caf\303\251' 'plc&amp;1 &lt;a&gt; "b"'; do
  # The name is a printf format: its octal escapes become the UTF-8 bytes.
  { printf '<Par_Gen><PROFINET_NAME_STA>'; printf "$name"; printf '</PROFINET_NAME_STA></Par_Gen>'; } > "$work/q/ParGen.xml"
  expect_nothing 1 "$work/x.xml" "$work/q" -o "$work/x.xml" --device-type 0
  grep -q 'may hold only letters, digits, "-" and "."' "$work/err" || no "station name $name: $(cat "$work/err")"
done

# --print-name: the name and one LF, nothing written (the date read on both sides of midnight).
before=$(date +%Y%m%d)
"$cli" gsdml "$work/p" --print-name --user-part Hall2 --device-type 25 > "$work/name" || no "--print-name: exit $?"
after=$(date +%Y%m%d)
printf 'GSDML-V2.31-Norvia-GWQAZ_Hall2-%s.xml\n' "$before" > "$work/want1"
printf 'GSDML-V2.31-Norvia-GWQAZ_Hall2-%s.xml\n' "$after" > "$work/want2"
cmp -s "$work/name" "$work/want1" || cmp -s "$work/name" "$work/want2" || no "--print-name printed: $(cat "$work/name")"
before=$(date +%Y%m%d)
"$cli" gsdml "$work/p" --print-name --device-type 0 > "$work/name"
after=$(date +%Y%m%d)
printf 'GSDML-V2.31-Norvia-GW-QAA-%s.xml\n' "$before" > "$work/want1"
printf 'GSDML-V2.31-Norvia-GW-QAA-%s.xml\n' "$after" > "$work/want2"
cmp -s "$work/name" "$work/want1" || cmp -s "$work/name" "$work/want2" || no "--print-name without a user part printed: $(cat "$work/name")"
[ "$(ls "$work/p")" = "ParGen.xml" ] || no "--print-name wrote into the project"
exit $fail
