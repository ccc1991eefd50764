#!/usr/bin/env bash
# The format check: runs the machine's clang-format over every tracked *.cpp and *.h (with
# the .clang-format at the root) and fails naming the files that differ from it. It changes
# nothing; `clang-format -i FILE` formats a file.
# Usage: check-format.sh [ROOT]   (ROOT: the tree to check; the repository by default. Outside
# a git work tree every *.cpp/*.h under ROOT counts.)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format not found (scripts/install-deps.sh checks installs it)" >&2
    exit 2
fi

# Only the top of a work tree lists its tracked files (a folder inside one lists none).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort)
fi

# One run over all of them: each difference is a line "FILE:LINE:COL: error: code should be
# clang-formatted"; any other complaint (a broken .clang-format, a missing file) stops here.
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 -r "$format" --dry-run --Werror 2>&1) || status=$?
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
                      <<<"$report" | sort -u)
if [ "$status" -ne 0 ] && [ ${#differ[@]} -eq 0 ]; then
    printf '%s\n' "$report" >&2
    echo "check-format: $format failed" >&2
    exit 2
fi
if [ ${#differ[@]} -gt 0 ]; then
    printf '%s\n' "${differ[@]}"
    echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format" \
         "($format --version: $("$format" --version | sed 's/.*version //'))" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files as .clang-format has them"
