#!/usr/bin/env bash
# The format check on small trees made here with the project's .clang-format: a file laid out
# otherwise fails it, by name, and a tree laid out as .clang-format says passes.
# Usage: tst_checkformat.sh PATH/TO/check-format.sh PATH/TO/.clang-format
set -euo pipefail
check=$(realpath "$1")
style=$(realpath "$2")
command -v "${CLANG_FORMAT:-clang-format}" >/dev/null || { echo "SKIP: no clang-format"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for t in clean messy; do
    mkdir -p "$work/$t/core"
    cp "$style" "$work/$t/.clang-format"
    printf '#pragma once\n\nint twice(int value);\n' >"$work/$t/core/twice.h"
    printf '#include "core/twice.h"\n\nint twice(int value)\n{\n    return 2 * value;\n}\n' \
        >"$work/$t/core/twice.cpp"
done
printf '#include "core/twice.h"\nint   twice( int value ) { return 2*value; }\n' \
    >"$work/messy/core/twice.cpp"

failures=0
if ! out=$("$check" "$work/clean" 2>&1); then
    echo "FAIL clean: $out"; failures=$((failures + 1))
fi
status=0
out=$("$check" "$work/messy" 2>/dev/null) || status=$?
if [ "$status" -ne 1 ] || [ "$out" != core/twice.cpp ]; then
    echo "FAIL messy: expected status 1 and core/twice.cpp alone, got $status: $out"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "PASS clean, messy"
