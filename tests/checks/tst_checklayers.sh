#!/usr/bin/env bash
# The layer check on small trees made here: an include that climbs, one that reaches past
# its folder's reach, a class cycle and Module's state class that leads back to it each fail,
# naming the file and the include; a tree that keeps the layers passes.
# Usage: tst_checklayers.sh PATH/TO/check-layers.sh
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE=INCLUDES...: a tree of files, each including the listed files ("-" none).
tree() {
    local dir="$work/$1" entry file incs inc
    shift
    mkdir -p "$dir"
    for entry in "$@"; do
        file=${entry%%=*} incs=${entry#*=}
        mkdir -p "$dir/$(dirname "$file")"
        : >"$dir/$file"
        [ "$incs" = - ] && continue
        for inc in ${incs//,/ }; do echo "#include \"$inc\"" >>"$dir/$file"; done
    done
}

# expect NAME STATUS TEXT: the check on tree NAME ends with STATUS and says TEXT.
expect() {
    local out status=0
    out=$("$check" "$work/$1" 2>&1) || status=$?
    if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
        echo "FAIL $1: expected status $2 and \"$3\", got status $status:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "PASS $1"
    fi
}

# What every tree holds: a module on the wire, a state class it owns, a dialog on the module.
base=(core/log.h=- core/log.cpp=core/log.h link/usbbus.h=core/log.h
      device/module.h=link/usbbus.h,resources/memory.h device/module.cpp=device/module.h
      resources/memory.h=link/usbbus.h resources/memory.cpp=resources/memory.h,core/log.h
      resources/dialog.cpp=device/module.h,ui/fit.h,resources/memory.h ui/fit.h=core/log.h
      sim/bus.h=link/usbbus.h app/main.cpp=sim/bus.h,resources/dialog.h resources/dialog.h=-
      tests/tst_a.cpp=app/main.h,sim/bus.h app/main.h=- bench/b.cpp=tests/support.h
      tests/support.h=-)

tree clean "${base[@]}"
expect clean 0 ""
[ -z "$("$check" "$work/clean")" ] || { echo "FAIL clean: the check printed something"; failures=$((failures + 1)); }

tree climb "${base[@]}" link/usbbus.cpp=link/usbbus.h,device/module.h
expect climb 1 'link/usbbus.cpp:2: includes "device/module.h": device/ is above link/'

tree reach "${base[@]}" sim/bus.cpp=sim/bus.h,ui/fit.h
expect reach 1 'sim/bus.cpp:2: includes "ui/fit.h": sim/ includes nothing of ui/'

tree faces "${base[@]}" app/ctlcall.cpp=ctl/run.h ctl/run.h=-
expect faces 1 'app/ctlcall.cpp:1: includes "ctl/run.h": ctl/ stands beside app/'

tree cycle "${base[@]}" core/a.h=core/b.h core/b.cpp=core/b.h,core/a.h core/b.h=-
expect cycle 1 'core/a.h includes "core/b.h" and core/b.cpp includes "core/a.h"'

tree owned "${base[@]}" resources/memory.cpp=resources/memory.h,resources/dialog.h
expect owned 1 'device/module.h:2: includes "resources/memory.h": resources/ is above device/ and leads back into it (resources/memory -> resources/dialog -> device/module)'

tree unplaced "${base[@]}" extra/x.h=-
expect unplaced 1 'extra/x.h: the folder extra/ has no place in the layers'

[ "$failures" -eq 0 ]
