#!/usr/bin/env bash
# Expected-output tests of hextext-list: stdout, stderr and exit status.
# Usage: check-lister.sh LISTER FIXTURES_DIR
set -u
lister=$1
fixtures=$2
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

good="$fixtures/version-string.hex"
listing=$(cat "$fixtures/version-string.expected")'\n'
bad="$fixtures/bad-digit.hex"

expect "lists a file" 0 "$listing" "" -- "$lister" "$good"
expect "reads standard input" 0 "$listing" "" -- sh -c '"$0" < "$1"' "$lister" "$good"
expect "- is standard input" 0 "$listing" "" -- sh -c '"$0" - < "$1"' "$lister" "$good"
expect "empty input lists one dot" 0 ".\n" "" -- sh -c '"$0" < /dev/null' "$lister"
expect "goes on after a missing file" 1 "$listing" \
    "hextext-list: $work/missing.hex: The specified file was not found\n" \
    -- "$lister" "$work/missing.hex" "$good"
expect "missing folder names the file" 1 "" \
    "hextext-list: $work/nope/a.hex: Invalid file name - $work/nope/a.hex\n" \
    -- "$lister" "$work/nope/a.hex"
expect "bad digit keeps earlier lines" 1 "Hello\n.\n$listing" \
    "hextext-list: $bad:3: ''G'' is not a valid integer value\n" \
    -- "$lister" "$bad" "$good"
expect "a folder is refused" 1 "" "hextext-list: $fixtures: File access denied\n" -- "$lister" "$fixtures"
expect "-- ends the options" 1 "" "hextext-list: --help: The specified file was not found\n" \
    -- sh -c 'cd "$1" && "$0" -- --help' "$lister" "$work"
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
