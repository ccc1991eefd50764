#!/usr/bin/env bash
# The build's check of the bus interface on copies of its XML: the file in the tree agrees
# with the generated code; one whose property is renamed, or whose method takes another
# type, or that lacks a signal, does not, and the check names what differs.
# Usage: tst_businterface.sh PATH/TO/bus_interface_check PATH/TO/org.meterdeck.Module1.xml
set -euo pipefail
check=$1
xml=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS TEXT [SED-SCRIPT]: the check on the XML as the script changes it.
expect() {
    local out status=0
    sed -e "${4:-}" "$xml" >"$work/$1.xml"
    out=$("$check" "$work/$1.xml" 2>&1) || status=$?
    if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL $1: expected status $2 and \"$3\", got status $status:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "PASS $1"
    fi
}

expect clean 0 "" ""
expect renamed-property 1 "the generated adaptor lacks: property IoVersions u read" \
    's/name="IoVersion"/name="IoVersions"/'
expect other-argument-type 1 "the interface file lacks: method SetView in:s" \
    's/<arg name="view" type="s" direction="in"\/>/<arg name="view" type="i" direction="in"\/>/'
expect missing-signal 1 "the interface file lacks: signal ViewChanged" \
    '/<signal name="ViewChanged">/,/<\/signal>/d'
exit $((failures > 0))
