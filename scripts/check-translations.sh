#!/usr/bin/env bash
# The translation check: every text of the window's sources is translated in every
# translations/*.ts. It runs lupdate on copies of the .ts files (the tree is not changed) and
# fails naming each text that is new, changed or still unfinished there, and each log line
# that goes through tr(): the log is English in every language (core/log.h, logText()).
# scripts/update-translations.sh brings the .ts files up to date for a translator.
# Usage: check-translations.sh [ROOT]   (ROOT: the tree to check; the repository by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=translation-sources.sh
. "$here/translation-sources.sh"
cd "${1:-$here/..}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

md_translation_sources >"$work/sources"
shopt -s nullglob
ts=(translations/*.ts)
if [ ${#ts[@]} -eq 0 ]; then
    echo "check-translations: no translations/*.ts" >&2
    exit 2
fi
copies=()
for file in "${ts[@]}"; do
    cp "$file" "$work/"
    copies+=("$work/$(basename "$file")")
done
md_run_lupdate "$work/sources" "${copies[@]}" || exit 2

failures=0
for copy in "${copies[@]}"; do
    # Each message whose translation is unfinished or empty, as "CONTEXT: SOURCE".
    missing=$(awk '
        /<name>/ && !inmessage { context = $0; gsub(/.*<name>|<\/name>.*/, "", context) }
        /<message/ { inmessage = 1; source = ""; bad = 0 }
        /<source>/ { source = $0; gsub(/.*<source>|<\/source>.*/, "", source) }
        /type="unfinished"/ || /<translation><\/translation>/ || /<translation\/>/ ||
            /<numerusform><\/numerusform>/ { bad = 1 }
        /<\/message>/ { if (bad) print context ": " source; inmessage = 0 }
    ' "$copy")
    if [ -n "$missing" ]; then
        count=$(wc -l <<<"$missing")
        printf 'translations/%s: %s\n' "$(basename "$copy")" "$missing" | sed '2,$s/^/    /' >&2
        echo "check-translations: translations/$(basename "$copy"): $count texts untranslated" >&2
        failures=$((failures + count))
    fi
done

# A log line written with tr() would be collected, translated and no longer English.
mapfile -t sources <"$work/sources"
logged=$(printf '%s\0' "${sources[@]}" | grep -z '\.cpp$' | xargs -0 -r perl -0777 -ne '
    while (/\bappendLine\(\s*(?:[^()";]|"(?:[^"\\]|\\.)*")*?\b(?:tr|translate)\(/g) {
        my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
        print "$ARGV:$line\n";
    }')
if [ -n "$logged" ]; then
    printf '%s: a log line through tr(); write it with logText()\n' $logged >&2
    failures=$((failures + $(wc -l <<<"$logged")))
fi

if [ "$failures" -gt 0 ]; then
    echo "check-translations: scripts/update-translations.sh brings the .ts files up to date;" \
         "then translate what is unfinished" >&2
    exit 1
fi
echo "check-translations: ${#ts[@]} translation(s) complete for $(wc -l <"$work/sources") sources"
