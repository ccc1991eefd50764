#!/usr/bin/env bash
# The layer check: reads the `#include "..."` lines of every tracked C++ source and fails,
# naming the file and the include, when a folder includes one above it in the layers below,
# or when two classes include each other (a.h or a.cpp includes b.h, and b.h or b.cpp
# includes a.h). Needs only bash, git and awk.
# Usage: check-layers.sh [ROOT]   (ROOT: the tree to check; the repository by default. Outside
# a git work tree every *.cpp/*.h under ROOT counts.)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The layers, bottom up: `folder rank [reach]`. A folder includes its own files and those of
# folders of a lower rank, up to `reach` where it is given. Folders of one rank (the faces,
# the programs on top) never include each other.
layers='
core          1
params        2
link          3   # the wire alone
protocol      4
firmware      5   # the images and the update, on ModuleLink: Module and sim/ use them
device        6   # Module
ui            7   # the widgets the dialogs of the subsystems share
resources     8   # the subsystems, each its state and its dialog
features      9
diagnostics   10
presets       11
editors       12
sim           13  6   # the virtual module, beside the faces, on device/ and below
automation    13  # what the program does on its own (rules, tray loads, autostart), beside sim/
bus           14  13  # the module on the session bus, on the widget-free subsystems; up to
                      # automation/ for the rules its clients edit (kept by the same code as
                      # meterdeckctl rule), which never includes bus/
app           15  # the faces; both reach the module through bus/ when another program has it
ctl           15
tests         16
bench         17
fuzz          17
tsan          17
'
# Module owns one state class of each of these subsystems (device/ includes it): such a class
# reaches the module through link/'s ModuleLink, so device/ may include it as long as nothing
# it includes, directly or through others, leads back into device/.
owned='resources features diagnostics presets'

# Only the top of a work tree lists its tracked files (a folder inside one, as a build folder
# is, lists none).
list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -- '*.cpp' '*.h' >"$list"
else
    find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort >"$list"
fi

# awk reads three streams in turn: the layer table, the tracked files, then every include
# line as `file:line:text`.
{
    printf '%s\n' "$layers" | awk '{ sub(/#.*/, "") } NF { print "L", $0 }'
    printf 'O %s\n' $owned
    awk '{ print "F", $0 }' "$list"
    tr '\n' '\0' <"$list" |
        xargs -0 -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
        sed 's/^/I /' || true
} | awk '
function folder(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "." }
function classof(path) { sub(/\.(cpp|h)$/, "", path); return path }
# "a/b/../c.h" -> "a/c.h"
function normal(path,    n, parts, out, i, k, stack) {
    n = split(path, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == ".." && k > 0) { k--; continue }
        stack[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") stack[i]
    return out
}
# The tracked file an include names: from the root (the include path of every target), else
# beside the including file; "" for a generated or outside file.
function resolve(from, inc,    dir, p) {
    if (index(inc, "/") && (inc in tracked)) return inc
    dir = from; sub(/[^\/]*$/, "", dir)
    p = normal(dir inc)
    return (p in tracked) ? p : ""
}
# A chain of classes from class `start` into device/, or "" when there is none.
function chaintodevice(start,    queue, head, tail, seen, from, c, e, n, parts, i, chain) {
    head = 1; tail = 1; queue[1] = start; seen[start] = 1
    while (head <= tail) {
        c = queue[head++]
        if (folder(c) == "device") {
            chain = c
            while (c != start) { c = from[c]; chain = c " -> " chain }
            return chain
        }
        n = split(edges[c], parts, " ")
        for (i = 1; i <= n; i++) {
            e = parts[i]
            if (e == "" || (e in seen)) continue
            seen[e] = 1; from[e] = c; queue[++tail] = e
        }
    }
    return ""
}
$1 == "L" { rank[$2] = $3; reach[$2] = (NF > 3) ? $4 : $3; next }
$1 == "O" { isowned[$2] = 1; next }
$1 == "F" { tracked[$2] = 1; next }
$1 == "I" {
    line = substr($0, 3)
    file = line; sub(/:.*/, "", file)
    rest = substr(line, length(file) + 2); num = rest; sub(/:.*/, "", num)
    inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    target = resolve(file, inc)
    if (target == "") next
    n_inc++
    incfile[n_inc] = file; incline[n_inc] = num; inctext[n_inc] = inc; inctarget[n_inc] = target
    a = classof(file); b = classof(target)
    if (a != b && !((a, b) in edge)) {
        edge[a, b] = file " includes \"" inc "\""; edges[a] = edges[a] " " b
    }
}
END {
    bad = 0
    for (f in tracked) {
        d = folder(f)
        if (!(d in rank) && !(d in unplaced)) {
            unplaced[d] = 1; bad = 1
            printf "%s: the folder %s/ has no place in the layers (scripts/check-layers.sh)\n", f, d
        }
    }
    for (i = 1; i <= n_inc; i++) {
        from = folder(incfile[i]); to = folder(inctarget[i])
        if (from == to || !(from in rank) || !(to in rank)) continue
        where = incfile[i] ":" incline[i] ": includes \"" inctext[i] "\": "
        if (rank[to] + 0 < rank[from] + 0 && rank[to] + 0 <= reach[from] + 0) continue
        if (from == "device" && (to in isowned)) {
            chain = chaintodevice(classof(inctarget[i]))
            if (chain == "") continue
            printf "%s%s/ is above device/ and leads back into it (%s)\n", where, to, chain
        } else if (rank[to] == rank[from]) {
            printf "%s%s/ stands beside %s/, which never includes it\n", where, to, from
        } else if (rank[to] + 0 < rank[from] + 0) {
            printf "%s%s/ includes nothing of %s/\n", where, from, to
        } else {
            printf "%s%s/ is above %s/\n", where, to, from
        }
        bad = 1
    }
    for (k in edge) {
        split(k, ab, SUBSEP)
        if (ab[1] < ab[2] && ((ab[2], ab[1]) in edge)) {
            printf "%s and %s: %s and %s include each other\n", \
                edge[ab[1], ab[2]], edge[ab[2], ab[1]], ab[1], ab[2]
            bad = 1
        }
    }
    exit bad
}' | sort -V
