#!/usr/bin/env bash
# cmake/warnings.cmake with MD_WERROR on: a small project that takes it fails to build on a
# shadowed name (-Wshadow), an unused parameter (-Wextra) and an unused variable (-Wall), and
# builds clean code.
# Usage: tst_warnings.sh PATH/TO/warnings.cmake CXX_COMPILER
set -euo pipefail
module=$(realpath "$1")
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(WarningsCheck LANGUAGES CXX)
include("$module")
add_library(probe STATIC probe.cpp)
CMAKE

# build NAME EXPECTED SOURCE: the probe built from SOURCE ends with EXPECTED (0 or fails) and,
# when it fails, names the warning NAME.
failures=0
build() {
    local name=$1 expected=$2 dir="$work/build-$1" status=0 out
    printf '%s\n' "$3" >"$work/probe.cpp"
    cmake -S "$work" -B "$dir" -DMD_WERROR=ON -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
    out=$(cmake --build "$dir" 2>&1) || status=$?
    if [ "$expected" = 0 ] && [ "$status" -eq 0 ]; then
        echo "PASS $name"
    elif [ "$expected" = fails ] && [ "$status" -ne 0 ] && grep -qE -- "(=|-W)$name\]" <<<"$out"; then
        echo "PASS $name"
    else
        echo "FAIL $name: expected the build to end $expected, status $status:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

build clean 0 'int twice(int value) { return 2 * value; }'
build shadow fails 'int value; int twice(int value) { return 2 * value; }'
build unused-parameter fails 'int one(int value) { return 1; }'
build unused-variable fails 'int one() { int value = 2; return 1; }'
[ "$failures" -eq 0 ]
