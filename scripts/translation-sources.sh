#!/usr/bin/env bash
# Helpers shared by update-translations.sh and check-translations.sh (sourced, not run).
# The window's sources are every C++ file and form of the tree but the command line's (ctl/
# installs no translator: its output is English), the bus face's (bus/: its answers are read
# by scripts and by meterdeckctl, so they stay English too, as do the value texts both of
# them parse, device/parametertext.*), the tests', benchmarks' and
# fuzzers'.
# In a git work tree: its tracked files and the new ones git does not ignore; outside one,
# every such file under the folder.

md_lupdate() {
    local candidate
    for candidate in "${LUPDATE:-}" /usr/lib/qt5/bin/lupdate /usr/lib/qt6/bin/lupdate; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    echo "lupdate not found (scripts/install-deps.sh installs it)" >&2
    return 2
}

# Prints the sources lupdate reads, one a line, relative to the current folder.
md_translation_sources() {
    local files
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.ui')
    else
        files=$(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.ui' \) | sed 's|^\./||')
    fi
    grep -vE '^(device/parametertext\.|(ctl|bus|tests|bench|fuzz|tsan|build[^/]*)/)' <<<"$files" | sort
}

# lupdate SOURCES-LIST TS...: brings the .ts files up to date with the sources: new texts
# come in unfinished, texts that are gone leave. Line numbers are left out, so that a change
# elsewhere in a file does not touch the .ts files.
md_run_lupdate() {
    local list=$1 lupdate
    shift
    lupdate=$(md_lupdate) || return 2
    "$lupdate" -silent -I . -locations none -no-obsolete -no-ui-lines @"$list" -ts "$@"
}
