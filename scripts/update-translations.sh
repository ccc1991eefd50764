#!/usr/bin/env bash
# Brings every translations/*.ts up to date with the window's sources (lupdate): a new or
# changed text comes in unfinished, for a translator to fill in (with Qt Linguist, or by
# hand: the <translation> of each <message>); a text that is gone leaves. Then
# `make check-translations` says whether any text is left untranslated.
# Usage: update-translations.sh [ROOT]   (ROOT: the tree; the repository by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=translation-sources.sh
. "$here/translation-sources.sh"
cd "${1:-$here/..}"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
md_translation_sources >"$list"
shopt -s nullglob
ts=(translations/*.ts)
if [ ${#ts[@]} -eq 0 ]; then
    echo "update-translations: no translations/*.ts" >&2
    exit 2
fi
md_run_lupdate "$list" "${ts[@]}"
for file in "${ts[@]}"; do
    echo "update-translations: $file: $(grep -c '<translation type="unfinished"' "$file" || true) unfinished"
done
