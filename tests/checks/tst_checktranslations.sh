#!/usr/bin/env bash
# The translation check on small trees made here: a text that is new, changed or unfinished
# in the .ts file fails it, so does a log line through tr(), and a tree whose every text is
# translated passes; the update script brings a new text in unfinished.
# Usage: tst_checktranslations.sh PATH/TO/scripts
set -euo pipefail
scripts=$(realpath "$1")
. "$scripts/translation-sources.sh"
md_lupdate >/dev/null 2>&1 || { echo "SKIP: no lupdate"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree() { # NAME SOURCE: a tree with one class whose source is SOURCE
    mkdir -p "$work/$1/core" "$work/$1/translations" "$work/$1/ctl"
    printf '#pragma once\n#include <QObject>\nclass Greeter : public QObject\n{\n    Q_OBJECT\npublic:\n    QString hello() const;\n};\n' \
        >"$work/$1/core/greeter.h"
    printf '#include "core/greeter.h"\n%s\n' "$2" >"$work/$1/core/greeter.cpp"
    # The command line's texts are never translated.
    printf '#include <QObject>\nQString ctl() { return QObject::tr("Command line"); }\n' \
        >"$work/$1/ctl/ctl.cpp"
    cat >"$work/$1/translations/meterdeck_de.ts" <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Greeter</name>
    <message>
        <source>Hello</source>
        <translation>Hallo</translation>
    </message>
</context>
</TS>
TS
}
body='QString Greeter::hello() const { return tr("Hello"); }'
tree clean "$body"
tree new "$body
QString other() { return Greeter::tr(\"Goodbye\"); }"
tree changed 'QString Greeter::hello() const { return tr("Hello!"); }'
tree unfinished "$body"
sed -i 's|<translation>Hallo</translation>|<translation type="unfinished">Hallo</translation>|' \
    "$work/unfinished/translations/meterdeck_de.ts"
tree logged "$body
void appendLine(const QString &);
void log() { appendLine(
    Greeter::tr(\"Hello\")); }"

failures=0
if ! out=$("$scripts/check-translations.sh" "$work/clean" 2>&1); then
    echo "FAIL clean: $out"; failures=$((failures + 1))
fi
expect() { # TREE TEXT: the check fails on the tree and names TEXT
    local status=0 out
    out=$("$scripts/check-translations.sh" "$work/$1" 2>&1) || status=$?
    if [ "$status" -ne 1 ] || ! grep -qF -- "$2" <<<"$out"; then
        echo "FAIL $1: expected status 1 naming $2, got $status: $out"
        failures=$((failures + 1))
    fi
}
expect new "Greeter: Goodbye"
expect changed "Greeter: Hello!"
expect unfinished "Greeter: Hello"
expect logged "core/greeter.cpp:4: a log line through tr()"
# The check changed nothing; the update brings the new text in, unfinished, for a translator.
if grep -q Goodbye "$work/new/translations/meterdeck_de.ts"; then
    echo "FAIL new: the check changed the .ts file"; failures=$((failures + 1))
fi
"$scripts/update-translations.sh" "$work/new" >/dev/null
if ! grep -q '<source>Goodbye</source>' "$work/new/translations/meterdeck_de.ts" ||
   grep -q 'Command line' "$work/new/translations/meterdeck_de.ts"; then
    echo "FAIL update: Goodbye not brought in, or the command line's text was"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "PASS clean, new, changed, unfinished, logged, update"
