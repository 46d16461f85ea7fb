#!/usr/bin/env bash
# hextext-list.exe writing to a Windows console, under wine: what the console shows
# (read back from its screen buffer) is the text itself, whatever the console's code
# page, while files and pipes still get the UTF-8 bytes. And "/?" is the help.
# Usage: console-windows.sh LISTER LISTER_EXE CAPTURE FIXTURES_DIR
# LISTER runs hextext-list.exe under wine; LISTER_EXE is the .exe itself; CAPTURE runs
# console-capture.exe under wine. Wine gives a program a console of its own when it is
# started on a terminal, so each console row runs in a pseudo-terminal made by script(1).
set -u
lister=$(realpath "$1")
lister_exe=$(realpath "$2")
capture=$(realpath "$3")
fixtures=$(realpath "$4")
work=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:?the wine prefix of the build} WINEDEBUG=${WINEDEBUG:--all}
# One wine server for the whole run, kept for a few seconds between programs: a server
# that starts and stops with every program is where wine's rare "connection reset"
# failures come from. (One that is running already serves the run instead.)
wineserver -p10 2>/dev/null
cleanup() {
    wineserver -w
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../checks.sh"

exe=$(winepath -w "$lister_exe" 2>/dev/null)
check "wine names the program" test -n "$exe"

# Runs the lister with ARGS in $work on a console; the console's rows go to
# $work/shown, the status to $status. Wine's own notes go to $work/wine.
on_console() {
    local command
    command=$(printf '%q ' "$capture" "$exe" "$@")
    (cd "$work" && script -qec "$command >shown 2>wine" /dev/null >/dev/null)
    status=$?
}
# shows NAME STATUS FORMAT [ARG...]: the console showed exactly what printf makes of
# FORMAT and ARGs, and the lister ended with STATUS.
shows() {
    local name=$1 want_status=$2
    if [ "$status" -ne "$want_status" ]; then
        echo "FAIL: $name: status $status"; failures=$((failures + 1)); sed -n 1,5p "$work/wine"
    elif ! cmp -s "$work/shown" <(printf "${@:3}"); then
        echo "FAIL: $name: the console shows"; failures=$((failures + 1)); sed -n 1,5p "$work/shown"
    else
        passes=$((passes + 1))
    fi
}

name="Прошивка-éà.hex"
emoji="emoji-😀.hex"
cp "$fixtures/version-string.hex" "$work/$name"
cp "$fixtures/version-string.hex" "$work/$emoji"
listing=$(cat "$fixtures/version-string.expected")

on_console "$name"
shows "a listing of a file with a Cyrillic name" 0 '%s\n' "$listing"
on_console "missing-$name"
shows "a message naming a Cyrillic file" 1 'hextext-list: missing-%s: The specified file was not found\n' "$name"
on_console "missing-$emoji" "$name"
shows "a message naming a file beyond the BMP, then a listing" 1 \
    'hextext-list: missing-%s: The specified file was not found\n%s\n' "$emoji" "$listing"

on_console "/?"
shows "/? shows the help" 0 '%s\n' "$("$lister" --help)"
check "/? on a pipe is --help" cmp -s <("$lister" "/?") <("$lister" --help)
check "the help names /?" grep -q '^  /? ' <("$lister" --help)
# After the options end it is a name like any other.
(cd "$work" && "$lister" -- "/?" >/dev/null 2>"$work/err")
check "-- /? is a file name" grep -q "hextext-list: /?: " "$work/err"

# A file or a pipe gets the program's bytes as they are.
(cd "$work" && "$lister" "missing-$name" 2>"$work/err.txt" >/dev/null)
check "a message to a file stays UTF-8" \
    cmp -s "$work/err.txt" <(printf 'hextext-list: missing-%s: The specified file was not found\n' "$name")

finish
