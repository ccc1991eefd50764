#!/usr/bin/env bash
# Checks what `cmake --install` puts in place and the Debian package made from the same
# build: every file present and nothing of the demo or the tests, the udev rule naming only
# the Orvane, the desktop entry and the metainfo valid, the manual pages without warnings,
# the bash completion working with the program it completes, the package's dependencies
# generated and lintian without errors. Usage: check-package.sh BUILD_DIR (configured with
# prefix /usr).
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR}"
deb="$(ls "$build"/meterdeck_*.deb)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
passes=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

DESTDIR="$stage/tree" cmake --install "$build" >/dev/null
tree="$stage/tree"
expected=(
    usr/bin/meterdeck
    usr/lib/udev/rules.d/70-orvane.rules
    usr/share/applications/meterdeck.desktop
    usr/share/icons/hicolor/scalable/apps/meterdeck.svg
    usr/share/metainfo/meterdeck.metainfo.xml
    usr/share/man/man1/meterdeck.1.gz
    usr/share/meterdeck/firmware/README
    usr/share/meterdeck/translations/meterdeck_de.qm
    usr/share/doc/meterdeck/copyright
    usr/share/doc/meterdeck/changelog.gz
    usr/share/doc/meterdeck/README.md.gz
)
# The command line, its manual page and its completion come with it where it is built.
ctl_built="$(find "$build" -path '*/CMakeFiles' -prune -o -name meterdeckctl -type f -perm -u+x \
    -print -quit)"
if [ -n "$ctl_built" ]; then
    expected+=(
        usr/bin/meterdeckctl
        usr/share/man/man1/meterdeckctl.1.gz
        usr/share/bash-completion/completions/meterdeckctl
    )
else
    echo "skip: meterdeckctl is not built; its files are not expected"
fi
for file in "${expected[@]}"; do
    [ -f "$tree/$file" ] && pass "installed $file" || fail "not installed: $file"
done
[ -x "$tree/usr/bin/meterdeck" ] || fail "usr/bin/meterdeck is not executable"
[ -z "$ctl_built" ] || [ -x "$tree/usr/bin/meterdeckctl" ] ||
    fail "usr/bin/meterdeckctl is not executable"
(cd "$tree" && find . -type f | sed 's|^\./||' | sort) >"$stage/installed"
printf '%s\n' "${expected[@]}" | sort >"$stage/expected"
if diff -u "$stage/expected" "$stage/installed"; then
    pass "nothing else installed (no demo, no tests)"
else
    fail "the install tree differs from the list above"
fi

# The rule opens this one device and nothing else.
rules="$(grep -v '^[[:space:]]*\(#\|$\)' "$tree/usr/lib/udev/rules.d/70-orvane.rules")"
if [ -n "$rules" ] &&
    ! grep -v 'ATTR{idVendor}=="04d8", ATTR{idProduct}=="3101"' <<<"$rules" | grep -q . &&
    [ "$(grep -o 'idVendor}=="[^"]*"\|idProduct}=="[^"]*"' <<<"$rules" | sort -u | wc -l)" -eq 2 ]; then
    pass "the udev rule names only 04d8:3101"
else
    fail "the udev rule matches more than 04d8:3101"
fi

desktop="$tree/usr/share/applications/meterdeck.desktop"
desktop-file-validate "$desktop" && pass "desktop entry validates" || fail "desktop entry"
grep -qx 'Exec=meterdeck' "$desktop" && grep -qx 'Icon=meterdeck' "$desktop" &&
    grep -qx 'Categories=Utility;HardwareSettings;' "$desktop" &&
    pass "desktop entry starts meterdeck with its icon, under Utility" ||
    fail "desktop entry's Exec, Icon or Categories"
grep -q '^Comment\[de\]=' "$desktop" &&
    grep -q '<summary xml:lang="de">' "$tree/usr/share/metainfo/meterdeck.metainfo.xml" &&
    pass "desktop entry and metainfo carry the German name and summary" ||
    fail "German name or summary"
if command -v appstreamcli >/dev/null; then
    # The id is not reverse-DNS until the project has a domain of its own.
    appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
        "$tree/usr/share/metainfo/meterdeck.metainfo.xml" && pass "metainfo validates" ||
        fail "metainfo"
else
    echo "skip: appstreamcli is not installed; metainfo not validated"
fi

# Each manual page formats without a warning from groff (as lintian runs it) or an error from
# mandoc, and has a NAME line that whatis reads.
for page in "$tree"/usr/share/man/man1/*.1.gz; do
    name="$(basename "$page" .1.gz)"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] && pass "$name(1) formats without warnings" ||
        fail "$name(1): $warnings"
    lexgrog "$page" | grep -q "\"$name - " && pass "$name(1) has a NAME line" ||
        fail "$name(1) has no NAME line whatis reads"
    if command -v mandoc >/dev/null; then
        mandoc -T lint -W error "$page" && pass "$name(1): mandoc finds no errors" ||
            fail "$name(1): mandoc finds errors"
    fi
done
command -v mandoc >/dev/null ||
    echo "skip: mandoc is not installed (scripts/install-deps.sh checks); pages not linted by it"

# The installed completion, on the installed program's own command words and names.
if [ -n "$ctl_built" ]; then
    bash "$(dirname "$0")/../tests/packaging/tst_completion.sh" \
        "$tree/usr/share/bash-completion/completions/meterdeckctl" "$tree/usr/bin/meterdeckctl" &&
        pass "the bash completion completes the installed meterdeckctl" ||
        fail "the bash completion of the installed meterdeckctl"
fi

# The package holds the same files, with generated dependencies and the udev reload.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort \
    >"$stage/packaged"
diff -u "$stage/installed" "$stage/packaged" && pass "the package holds the install tree" ||
    fail "the package's files differ from the install tree"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libusb-1.0-0 libqt6widgets6 libc6; do
    grep -q "$library" <<<"$depends" && pass "depends on $library" ||
        fail "no dependency on $library: $depends"
done
dpkg-deb --field "$deb" Recommends | grep -q qt6-translations-l10n &&
    pass "recommends Qt's translations" || fail "does not recommend qt6-translations-l10n"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst | grep -q 'udevadm control --reload-rules' &&
    pass "postinst reloads the udev rules" || fail "postinst does not reload the udev rules"
lintian --fail-on error "$deb" && pass "lintian: no errors" || fail "lintian reports errors"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
