#!/usr/bin/env bash
# Installs the Debian packages that building, the demo and the tests need: the one list
# and the one install routine behind ./demo.sh, ./test.sh and `make deps`.
# Only what is missing is installed: as root directly, otherwise through sudo.
# `install-deps.sh checks` installs what the fuzz and ThreadSanitizer runs need besides.
set -euo pipefail

packages=(make cmake g++ pkg-config qtbase5-dev qtbase5-dev-tools libqt5test5 libusb-1.0-0-dev
          umockdev libumockdev-dev)
# clang with its sanitizer runtimes (libFuzzer, TSan) and llvm-symbolizer for the reports.
checks_packages=(clang libclang-rt-14-dev llvm)
if [ "${1:-}" = checks ]; then
    packages=("${checks_packages[@]}")
fi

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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
