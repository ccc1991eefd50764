#!/usr/bin/env bash
# Installs the package with apt into a fresh minimal Debian 12 (debootstrap) and checks that
# the program's libraries all resolve there and that it starts; where the package holds the
# command line, that it runs a command on the virtual module there too. Needs root,
# debootstrap and a Debian mirror (the first in this machine's apt sources unless MIRROR is
# set). The root is deleted afterwards. Usage: check-deb-install.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "${1:?usage: $0 PACKAGE.deb}")"
mirror="${MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -oE '^(URIs:|deb) +[^ ]+/debian/?$' |
    awk '{print $2}' | head -n1 || true)}"
[ -n "$mirror" ] || { echo "No Debian mirror in the apt sources; set MIRROR." >&2; exit 1; }
root="$(mktemp -d)"
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; exit 1; }
rm -f "$root.log"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
chroot "$root" apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")"
programs=(/usr/bin/meterdeck)
contents="$(dpkg-deb --contents "$deb")"
grep -q ' \./usr/bin/meterdeckctl$' <<<"$contents" && programs+=(/usr/bin/meterdeckctl)
for program in "${programs[@]}"; do
    if chroot "$root" ldd "$program" | grep 'not found'; then
        echo "FAIL: libraries of $program missing"
        exit 1
    fi
done
# Offscreen for two seconds: it starts, finds no module and is ended by timeout.
status=0
chroot "$root" env QT_QPA_PLATFORM=offscreen timeout 2 meterdeck || status=$?
[ "$status" -eq 124 ] || { echo "FAIL: meterdeck exited with $status"; exit 1; }
if [ ${#programs[@]} -gt 1 ]; then
    for file in /usr/share/man/man1/meterdeckctl.1.gz \
        /usr/share/bash-completion/completions/meterdeckctl; do
        [ -f "$root$file" ] || { echo "FAIL: $file not installed"; exit 1; }
    done
    # No display and no module: the virtual one answers, from the factory state.
    chroot "$root" meterdeckctl --demo --fast --demo-reset --demo-state /tmp/demo-state info ||
        { echo "FAIL: meterdeckctl --demo info exited with $?"; exit 1; }
fi
echo "ok: installed on a fresh Debian 12 and started"
