#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at once, each for the given seconds, on a corpus
# that starts from the target's seeds and kept reproducers; fails on any finding.
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$build/fuzz/runs
mkdir -p "$out"
# The file targets commit what they write, and each commit waits for the disk; a RAM disk,
# where the system has one, spares them that.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
# Qt wants a private runtime folder of its own and complains on every start without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

names=()
pids=()
while read -r target; do
    [ -n "$target" ] || continue
    corpus=$build/fuzz/corpora/$target
    mkdir -p "$corpus" "$out/$target"
    "$build/fuzz/$target" --write-seeds="$corpus" >/dev/null
    inputs=("$corpus")
    kept=$source_dir/fuzz/regressions/$target
    [ -d "$kept" ] && inputs+=("$kept")
    # Flags of the target's own, one a line, in fuzz/<target>.options.
    flags=()
    if [ -f "$source_dir/fuzz/$target.options" ]; then
        while read -r flag; do
            [[ -z "$flag" || "$flag" == \#* ]] || flags+=("$flag")
        done < "$source_dir/fuzz/$target.options"
    fi
    "$build/fuzz/$target" "${flags[@]}" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/$target/" \
        "${inputs[@]}" >"$out/$target.log" 2>&1 &
    names+=("$target")
    pids+=($!)
done <"$build/fuzz/targets.txt"

status=0
for i in "${!pids[@]}"; do
    target=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log")
        echo "$target: no finding in ${runs:-?} inputs"
    else
        status=1
        echo "$target: FINDING (log: $out/$target.log)"
        tail -n 60 "$out/$target.log"
        echo "Reproducer: $(ls "$out/$target"/* 2>/dev/null | head -n 1)"
        echo "Mend it test-first and keep the reproducer in fuzz/regressions/$target/."
    fi
done
exit $status
