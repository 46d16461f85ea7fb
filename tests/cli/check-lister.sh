#!/usr/bin/env bash
# Expected-output tests of hextext-list: stdout, stderr and exit status.
# Usage: check-lister.sh LISTER FIXTURES_DIR [SYSTEM]
# SYSTEM is Win32 for hextext-list.exe, whose messages name files with "\".
set -u
lister=$1
fixtures=$2
system=${3:-Posix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# expect NAME STATUS STDOUT STDERR -- COMMAND...
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    local got_status=0
    "$@" >"$work/out" 2>"$work/err" || got_status=$?
    if [ "$got_status" != "$status" ] \
        || ! cmp -s "$work/out" <(printf '%b' "$out") \
        || ! cmp -s "$work/err" <(printf '%b' "$err"); then
        echo "FAIL: $name"
        echo "  status $got_status (expected $status)"
        echo "  stdout:"; sed 's/^/    /' "$work/out" | head -20
        echo "  stderr:"; sed 's/^/    /' "$work/err" | head -20
        failures=$((failures + 1))
    else
        passes=$((passes + 1))
    fi
}

# A name as the lister's messages show it, escaped for printf %b.
named() {
    if [ "$system" = Win32 ]; then printf '%s' "${1//\//\\\\}"; else printf '%s' "${1//\\/\\\\}"; fi
}

good="$fixtures/version-string.hex"
listing=$(cat "$fixtures/version-string.expected")'\n'
bad="$fixtures/bad-digit.hex"

expect "lists a file" 0 "$listing" "" -- "$lister" "$good"
expect "reads standard input" 0 "$listing" "" -- sh -c '"$0" < "$1"' "$lister" "$good"
expect "- is standard input" 0 "$listing" "" -- sh -c '"$0" - < "$1"' "$lister" "$good"
expect "empty input lists one dot" 0 ".\n" "" -- sh -c '"$0" < /dev/null' "$lister"
expect "goes on after a missing file" 1 "$listing" \
    "hextext-list: $(named "$work/missing.hex"): The specified file was not found\n" \
    -- "$lister" "$work/missing.hex" "$good"
expect "missing folder names the file" 1 "" \
    "hextext-list: $(named "$work/nope/a.hex"): Invalid file name - $(named "$work/nope/a.hex")\n" \
    -- "$lister" "$work/nope/a.hex"
expect "bad digit keeps earlier lines" 1 "Hello\n.\n$listing" \
    "hextext-list: $(named "$bad"):3: ''G'' is not a valid integer value\n" \
    -- "$lister" "$bad" "$good"
expect "a folder is refused" 1 "" "hextext-list: $(named "$fixtures"): File access denied\n" -- "$lister" "$fixtures"
expect "-- ends the options" 1 "" "hextext-list: --help: The specified file was not found\n" \
    -- sh -c 'cd "$1" && "$0" -- --help' "$lister" "$work"
# --strings: text at its load addresses.
fw="$fixtures/strings-firmware.hex"
strings=$(cat "$fixtures/strings-firmware.expected")'\n'
printf ':0400100042414E4BD0\n:04000C00424C5545C8\n' >"$work/shuffled.hex"
printf 'S1070000414243440C\nS9030000FC\n' >"$work/checksum.s19"
printf '@F000\n48 65 6C\n6C 6F\nq\n' >"$work/ti.txt"
printf ':0400000041424344F2\n:0400000A9900C0DEBB\n' >"$work/vendor.hex"
expect "strings of a file" 0 "$strings" "" -- "$lister" --strings "$fw"
expect "strings of standard input" 0 "$strings" "" -- sh -c '"$0" --strings < "$1"' "$lister" "$fw"
expect "strings of a pipe" 0 "$strings" "" -- sh -c 'cat "$1" | "$0" --strings -' "$lister" "$fw"
expect "strings in address order" 0 "0000000C  BLUEBANK\n" "" -- "$lister" --strings "$work/shuffled.hex"
expect "strings in address order from a pipe" 0 "0000000C  BLUEBANK\n" "" \
    -- sh -c 'cat "$1" | "$0" --strings' "$lister" "$work/shuffled.hex"
expect "strings with a minimum" 0 "08000020  Firmware v1.2.3 build 2024-05-01.\n" "" -- "$lister" --strings=12 "$fw"
expect "several files name theirs" 0 "$work/ti.txt:0000F000  Hello\n$work/shuffled.hex:0000000C  BLUEBANK\n" "" \
    -- "$lister" --strings "$work/ti.txt" "$work/shuffled.hex"
expect "a checksum warning keeps the data" 0 "00000000  ABCD\n" \
    "hextext-list: $(named "$work/checksum.s19"):1: checksum is 0C, the record's bytes give EE\n" \
    -- "$lister" --strings "$work/checksum.s19"
expect "an unknown record type stops its file, the next is listed" 1 "$work/vendor.hex:00000000  ABCD\n$work/ti.txt:0000F000  Hello\n" \
    "hextext-list: $(named "$work/vendor.hex"):2: unknown record type 0A\n" \
    -- "$lister" --strings "$work/vendor.hex" "$work/ti.txt"
expect "a file of no known format" 1 "" \
    "hextext-list: $(named "$fixtures/version-string.expected"): not an Intel HEX, S-record or TI-TXT file\n" \
    -- "$lister" --strings "$fixtures/version-string.expected"
expect "strings of a missing file" 1 "" "hextext-list: $(named "$work/missing.hex"): The specified file was not found\n" \
    -- "$lister" --strings "$work/missing.hex"
for bad in 0 x 1x ""; do
    "$lister" --strings="$bad" "$fw" >/dev/null 2>"$work/err"; status=$?
    [ "$status" = 2 ] && head -1 "$work/err" | grep -q "^hextext-list: --strings needs a length of 1 or more" \
        && passes=$((passes + 1)) || { echo "FAIL: --strings=$bad"; failures=$((failures + 1)); }
done
"$lister" --help | grep -q "hextext-list --strings fw.hex | grep -q 'v1.2.3'" && passes=$((passes + 1)) \
    || { echo "FAIL: --help shows the version check"; failures=$((failures + 1)); }
"$lister" --help | grep -q 'diff <(hextext-list --strings a.hex) <(hextext-list --strings b.hex)' && passes=$((passes + 1)) \
    || { echo "FAIL: --help shows the comparison of two builds"; failures=$((failures + 1)); }

"$lister" --bogus >/dev/null 2>"$work/err"; status=$?
[ "$status" = 2 ] && head -1 "$work/err" | grep -qx "hextext-list: unknown option '--bogus'" \
    && passes=$((passes + 1)) || { echo "FAIL: unknown option"; failures=$((failures + 1)); }
"$lister" --help | grep -q "^Usage: hextext-list \\[--strings\\[=MIN\\]\\] \\[FILE...\\]" && passes=$((passes + 1)) \
    || { echo "FAIL: --help"; failures=$((failures + 1)); }
"$lister" --version | grep -Eq '^hextext-list [0-9]+\.[0-9]+\.[0-9]+$' && passes=$((passes + 1)) \
    || { echo "FAIL: --version"; failures=$((failures + 1)); }
"$lister" --version | grep -q '^License MIT' && passes=$((passes + 1)) \
    || { echo "FAIL: --version names the licence"; failures=$((failures + 1)); }

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
