#!/bin/sh
# Writes the MIB of a project and loads it in net-snmp (every object and notification must resolve
# to the OID its index gives) and, in its SMIv2 form, in smilint (no errors).
# usage: check_mib.sh CLI PROJECT MIBDIR WORKDIR
set -eu
cli=$1 project=$2 mibdir=$3 work=$4
rm -rf "$work" && mkdir -p "$work/mibs"
"$cli" mib "$project" -o "$work/mibs/GATEWAY"
"$cli" mib "$project" -o "$work/GATEWAY-MIB.mib" --smiv2
base=.1.3.6.1.4.1.32473.1.1
fail=0
expect() {
  got=$(snmptranslate -M "$mibdir:$work/mibs" -m GATEWAY -On "GATEWAY::$1" 2>"$work/err") || true
  if [ "$got" != "$2" ]; then echo "GATEWAY::$1 resolved to '$got', expected $2"; cat "$work/err"; fail=1; fi
}
expect boilerTemp $base.1.4.9.1
expect alarmText $base.1.4.9.2
expect bufferinval3 $base.1.4.9.3
expect setpoint $base.1.5.9.1
expect bufferoutval2 $base.1.5.9.2
expect trapval1 $base.2.1.1
expect trapval3 $base.2.1.3
expect bufferinblk8 $base.1.4.8
expect countout $base.1.3
expect identity .1.3.6.1.4.1.32473.2
# smilint: warnings are allowed, errors are not (every error line lacks "warning:").
SMIPATH="$mibdir" smilint -l 6 "$work/GATEWAY-MIB.mib" >"$work/smilint.txt" 2>&1 || true
if grep -v "warning:" "$work/smilint.txt" | grep -q .; then echo "smilint reports errors:"; cat "$work/smilint.txt"; fail=1; fi
exit $fail
