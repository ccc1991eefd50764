#!/usr/bin/env bash
# Installs the Debian packages that building, the demo, the tests and the package need: the
# one list and the one install routine behind ./demo.sh, ./test.sh and the Makefile.
# Usage: install-deps.sh [qt5|qt6|package]   (qt5, the default: build, demo and tests on Qt 5;
# qt6: the same on Qt 6; package: what `make deb` and its checks need on top of Qt 6).
# Only what is missing is installed: as root directly, otherwise through sudo.
# `install-deps.sh checks` installs what the fuzz and ThreadSanitizer runs need besides.
set -euo pipefail

# libpcap writes and reads USB recordings; tshark checks in the tests that they decode; zlib
# unpacks the virtual module's kept state; bash-completion runs the command line's completion
# in its test; dbus gives the bus suites a session bus of their own (dbus-run-session). Qt's
# D-Bus module and qdbusxml2cpp, which makes the bus face's code, come with the Qt packages.
common=(make cmake g++ pkg-config libusb-1.0-0-dev umockdev libumockdev-dev libpcap0.8-dev tshark
        zlib1g-dev bash-completion dbus)
# The Linguist tools compile the translations (lrelease) and check them (lupdate); Qt's own
# translations give its dialogs' buttons the window's language.
qt5=(qtbase5-dev qtbase5-dev-tools libqt5test5 qttools5-dev qttools5-dev-tools qttranslations5-l10n)
qt6=(qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
package=(dpkg-dev file fakeroot lintian desktop-file-utils appstream debootstrap)
# clang with its sanitizer runtimes (libFuzzer, TSan) and llvm-symbolizer for the reports;
# mandoc lints the manual pages in the package check; xvfb-run takes a screenshot of the
# window on a virtual X display; clang-format checks the layout of the sources.
checks=(clang libclang-rt-14-dev llvm mandoc xvfb xauth clang-format)

case "${1:-qt5}" in
    qt5) packages=("${common[@]}" "${qt5[@]}") ;;
    qt6) packages=("${common[@]}" "${qt6[@]}") ;;
    package) packages=("${common[@]}" "${qt6[@]}" "${package[@]}") ;;
    checks) packages=("${checks[@]}") ;;
    *) echo "usage: $0 [qt5|qt6|package|checks]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing Debian packages; as root, run: apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
# tshark's package asks whether non-root users may capture; the answer is no, unasked.
echo "wireshark-common wireshark-common/install-setuid boolean false" |
    "${sudo[@]}" debconf-set-selections
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
