#!/bin/sh
# A Description that is not an object name stops `mib` naming the row, and nothing is written;
# the example's module is written as before.  Arguments: CLI EXAMPLE WORK
set -u
cli=$1 example=$2 work=$3
rm -rf "$work" && mkdir -p "$work/p"
cp "$example"/*.xml "$work/p/"
"$cli" mib "$work/p" -o "$work/good.mib" || { echo "the example's module was not written"; exit 1; }
sed 's/Description="engineSpeed"/Description="x\&quot; ::= { iso 1 }\&#10;END"/' "$example/SNMP_Trap.xml" > "$work/p/SNMP_Trap.xml"
"$cli" mib "$work/p" -o "$work/bad.mib" 2> "$work/err"
rc=$?
[ "$rc" -eq 1 ] || { echo "exit $rc, expected 1"; exit 1; }
[ ! -e "$work/bad.mib" ] || { echo "a module was written"; exit 1; }
expected='gatesmith-cli mib: SNMP_Trap.xml, SNMP_Trap_Read row 1: the Description "x" ::= { iso 1 }\x0AEND" is not a valid object name'
grep -qF "$expected" "$work/err" || { echo "unexpected message:"; cat "$work/err"; exit 1; }
