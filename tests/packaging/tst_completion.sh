#!/usr/bin/env bash
# The bash completion of meterdeckctl: sources the completion file on top of bash-completion,
# with a stand-in meterdeckctl on PATH that prints known command words and parameter names,
# and checks COMPREPLY and the completion's options for a table of command lines. Given the
# real program as well, a few lines run against the names it prints itself.
# Usage: tst_completion.sh COMPLETION_FILE [PROGRAM]
set -uo pipefail
completion="$(realpath "${1:?usage: $0 COMPLETION_FILE [PROGRAM]}")"
program="${2:+$(realpath "$2")}"
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "FAIL: $bash_completion missing (bash-completion)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files/backups" "$work/files/My Backups"
touch "$work/files/"{notes.txt,shot.png,photo.JPG,colours.evp,session.pcap}

# The stand-in answers only the two words completion may ask; anything else would open a
# module, and is logged so that the test fails.
cat >"$work/bin/meterdeckctl" <<'EOF'
#!/bin/sh
echo "$*" >>"$CALLS"
case "$*" in
"complete commands")
    printf '%s\n' list info get set view save-to-device "preset list" "preset load" \
        "preset store" "preset delete" "preset-file save" "preset-file load" backup restore \
        "images list" "images add" "images delete" "images format" "images export" snapshot \
        "features show" "features set" load-info "firmware update" help ;;
"complete parameters")
    printf '%s\n' "View & Input Signal/View Mode" "View & Input Signal/Ch. A gain" \
        "View & Input Signal/Ch. B gain" "VU Meter Effect/Ch. A bar color" \
        "VU Meter Effect/Ch. A peak color" "VU Meter Effect/Background color" \
        "Spectrum-bands Effect/Ch. A bar color" "Spectrum-bands Effect/Background color" \
        "Oscillator Effect/Ch. A color" ;;
*) exit 1 ;;
esac
EOF
chmod +x "$work/bin/meterdeckctl"
export CALLS="$work/calls"
: >"$CALLS"

# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=/dev/null
source "$completion"
cd "$work/files" || exit 1

# compopt works only inside a completion that readline started: record what is asked.
options=()
compopt() {
    while [ $# -gt 0 ]; do
        [ "$1" = -o ] && options+=("$2") && shift
        shift
    done
}

# COMP_WORDS as bash splits a line: at blanks outside quotes, and with "=" and ":" outside
# quotes as words of their own; quotes and backslashes stay in the words.
split_line() {
    local line=$1 word='' quote='' c i
    words_out=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [ -n "$quote" ]; then
            word+=$c
            [ "$c" = \\ ] && [ "$quote" = '"' ] && word+=${line:i+1:1} && ((i++))
            [ "$c" = "$quote" ] && quote=''
        elif [ "$c" = \\ ]; then
            word+=$c${line:i+1:1}
            ((i++))
        elif [ "$c" = '"' ] || [ "$c" = "'" ]; then
            word+=$c
            quote=$c
        elif [ "$c" = ' ' ]; then
            [ -n "$word" ] && words_out+=("$word")
            word=''
        elif [ "$c" = = ] || [ "$c" = : ]; then
            [ -n "$word" ] && words_out+=("$word")
            words_out+=("$c")
            word=''
        else
            word+=$c
        fi
    done
    # The word at the cursor: empty after a blank, else the last one.
    if [ -n "$word" ]; then
        words_out+=("$word")
    elif [ "${line: -1}" = ' ' ]; then
        words_out+=('')
    fi
}

passes=0
failures=0
# check LINE EXPECTED [OPTIONS]: EXPECTED is COMPREPLY sorted and joined with "|", OPTIONS
# the compopt options asked for, sorted and joined with ",".
check() {
    local line=$1 expected=$2 expected_options=${3-}
    split_line "$line"
    COMP_WORDS=("${words_out[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    options=()
    _meterdeckctl "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got got_options
    got="$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')"
    got_options="$(printf '%s\n' "${options[@]}" | LC_ALL=C sort -u | paste -sd ',')"
    if [ "$got" = "$expected" ] && [ "$got_options" = "$expected_options" ]; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: $line<TAB>"
        echo "  expected: $expected [$expected_options]"
        echo "  got:      $got [$got_options]"
    fi
}

PATH="$work/bin:$PATH"

# Commands and options.
check 'meterdeckctl pr' 'preset|preset-file'
check 'meterdeckctl s' 'save-to-device|set|snapshot'
check 'meterdeckctl ' \
    'backup|features|firmware|get|help|images|info|list|load-info|preset|preset-file|restore|save-to-device|set|snapshot|view'
check 'meterdeckctl --dev' '--device'
check 'meterdeckctl --demo --demo-flash u' 'unformatted|unknown'
check 'meterdeckctl --demo-' '--demo-firmware|--demo-flash|--demo-reset|--demo-state'
check 'meterdeckctl --device 1:5 --json pr' 'preset|preset-file'
check 'meterdeckctl --device ' ''
check 'meterdeckctl preset ' 'delete|list|load|store'
check 'meterdeckctl preset load ' ''
check 'meterdeckctl preset-file ' 'load|save'
check 'meterdeckctl images ' 'add|delete|export|format|list'
check 'meterdeckctl features ' 'set|show'
check 'meterdeckctl load-info ' '--follow'
check 'meterdeckctl firmware ' 'update'
check 'meterdeckctl firmware update ' '--encoder'
check 'meterdeckctl firmware update --encoder ' 'left|right'
check 'meterdeckctl view Sp' 'Spm|Spt'
check 'meterdeckctl -q -y pr' 'preset|preset-file'
check 'meterdeckctl -- pr' 'preset|preset-file'
check 'meterdeckctl --json -- --' ''
check 'meterdeckctl help pr' 'preset|preset-file'
check 'meterdeckctl help preset ' 'delete|list|load|store'
check 'meterdeckctl help preset load ' ''
check 'meterdeckctl backup --h' '--help'
check 'meterdeckctl load-info --' '--follow|--help'
check 'meterdeckctl firmware update --e' '--encoder'
check 'meterdeckctl preset-file save -- --' ''

# Parameter names: the effect first, then its labels; quoted, escaped, any case.
check 'meterdeckctl get ' \
    'Oscillator Effect/|Spectrum-bands Effect/|VU Meter Effect/|View & Input Signal/' \
    'filenames,nospace'
check 'meterdeckctl get V' 'VU Meter Effect/|View & Input Signal/' 'filenames,nospace'
check 'meterdeckctl get vu' \
    'VU Meter Effect/Background color|VU Meter Effect/Ch. A bar color|VU Meter Effect/Ch. A peak color' \
    'filenames'
check 'meterdeckctl get "VU Meter Effect/Ch. A ' \
    'VU Meter Effect/Ch. A bar color|VU Meter Effect/Ch. A peak color' 'filenames'
check 'meterdeckctl get VU\ Meter\ Effect/Ch.\ A\ b' 'VU Meter Effect/Ch. A bar color' 'filenames'
check "meterdeckctl get 'view & input signal/ch. b" 'View & Input Signal/Ch. B gain' 'filenames'
check 'meterdeckctl get "View & Input Signal/Ch. A gain" "VU Meter Effect/B' \
    'VU Meter Effect/Background color' 'filenames'
check 'meterdeckctl get "VU Meter Effect/Ch. C' ''
# A label alone stands for the names that end in it; typed text stays where they share no start.
check 'meterdeckctl get "Ch. A' \
    'Oscillator Effect/Ch. A color|Spectrum-bands Effect/Ch. A bar color|VU Meter Effect/Ch. A bar color|VU Meter Effect/Ch. A peak color|View & Input Signal/Ch. A gain'
check 'meterdeckctl get Ch.\ A\ p' 'VU Meter Effect/Ch. A peak color' 'filenames'
# set: the name with its "=", and nothing for the value.
check 'meterdeckctl set "VU Meter Effect/Ch. A b' 'VU Meter Effect/Ch. A bar color=' 'filenames,nospace'
check 'meterdeckctl set "View & Input Signal/View Mode=Sp' ''
check 'meterdeckctl set VU\ Meter\ Effect/Background\ color=' ''
check 'meterdeckctl set "VU Meter Effect/Background color=#f80000" "Osc' \
    'Oscillator Effect/Ch. A color=' 'filenames,nospace'

# Folders and files where a command takes them.
check 'meterdeckctl backup ' 'My Backups|backups' 'filenames'
check 'meterdeckctl restore My' 'My Backups' 'filenames'
check 'meterdeckctl backup backups ' ''
check 'meterdeckctl snapshot ' 'My Backups|backups|shot.png' 'filenames'
check 'meterdeckctl images add 3 ' 'My Backups|backups|photo.JPG|shot.png' 'filenames'
check 'meterdeckctl images export 3 ' 'My Backups|backups|shot.png' 'filenames'
check 'meterdeckctl preset-file load ' 'My Backups|backups|colours.evp' 'filenames'
check 'meterdeckctl preset-file load -- ' 'My Backups|backups|colours.evp' 'filenames'
check 'meterdeckctl --demo --replay ' 'My Backups|backups|session.pcap' 'filenames'
check 'meterdeckctl --demo-state n' 'notes.txt' 'filenames'

if grep -v '^complete \(commands\|parameters\)$' "$CALLS"; then
    failures=$((failures + 1))
    echo "FAIL: completion ran the program with other arguments than the two above"
fi

# The real program's own names, where it is built.
if [ -n "$program" ]; then
    mkdir -p "$work/real"
    ln -s "$program" "$work/real/meterdeckctl"
    PATH="$work/real:$PATH"
    check 'meterdeckctl pr' 'preset|preset-file'
    check 'meterdeckctl h' 'help'
    check 'meterdeckctl get "VU Meter Effect/Ch. A bar c' 'VU Meter Effect/Ch. A bar color' 'filenames'
    check 'meterdeckctl set "view & input signal/view m' 'View & Input Signal/View Mode=' \
        'filenames,nospace'
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
