#!/usr/bin/env bash
# What hextext-list.exe does with what a user can throw at it on Windows, run under
# wine: each case gets its message at once, lines listed before a failure stay, and the
# next file is still listed. Besides the cases every system has, the cases only Windows
# has: a file another process is writing, device names, characters no name may hold,
# and names outside the ANSI code page.
# Usage: bad-inputs-windows.sh LISTER FIXTURES_DIR HOLD_FOR_WRITING
# LISTER and HOLD_FOR_WRITING run hextext-list.exe and hold-for-writing.exe (under wine).
set -u
lister=$1
fixtures=$2
hold=$3
work=$(mktemp -d)
holder=
cleanup() {
    exec 4>&- 2>/dev/null
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# wine's start counts too.
bad_seconds=20
. "$(dirname "$0")/bad-input-rows.sh"
# Messages show names with the system's separator.
shown() { printf '%s' "${1//\//\\}"; }

# Unix paths reach the program as names on wine's drive for the root folder, so the
# names in messages are the names given, with "\" for "/".
mkdir -p "$work/dir"
bad "missing file" "$work/missing.hex" "" "The specified file was not found"
bad "missing folder" "$work/nope/x.hex" "" "Invalid file name - $(shown "$work/nope/x.hex")"
bad "path through a file" "$good/x.hex" "" "Invalid file name - $(shown "$good/x.hex")"
bad "a folder" "$work/dir" "" "File access denied"
long="$work/$(printf 'n%.0s' $(seq $((259 - ${#work}))))"
cp "$good" "$long"
bad "a name of 260 characters, though the file exists" "$long" "" "Invalid file name - $(shown "$long")"

# Device names are not disk files: refused at once, never read (no wait for a console).
for device in NUL CON COM1 "$work/dir/nul"; do
    bad "the device name $device" "$device" "" "File access denied"
done
for c in '"' '<' '>' '|'; do
    bad "a name with $c" "$work/a${c}b.hex" "" "I/O error 123"
done

# Another process has the file open for writing: the system refuses to share it.
cp "$good" "$work/held.hex"
mkfifo "$work/hold-in"
"$hold" "$work/held.hex" <"$work/hold-in" >"$work/held" 2>&1 &
holder=$!
exec 4>"$work/hold-in"
for _ in $(seq 200); do grep -q held "$work/held" 2>/dev/null && break; sleep 0.1; done
if grep -q held "$work/held"; then
    bad "held open for writing by another process" "$work/held.hex" "" "I/O error 32"
else
    fail "held open for writing: the holder did not start"; cat "$work/held"
fi
exec 4>&-
wait "$holder" 2>/dev/null; holder=
"$lister" "$work/held.hex" | cmp -s - "$fixtures/version-string.expected" && pass \
    || fail "listed once the writer has closed it"

# No read permission. Wine maps it from the Unix permissions (it does not enforce a
# file's access-control list; the unit tests check that on Windows); root reads
# everything unless it gives up the capabilities that override permissions.
# Wine's server opens the files, so as root it runs for this row in a prefix of its own
# (a linked copy: a new server), started without those capabilities.
cp "$good" "$work/secret.hex"
chmod 000 "$work/secret.hex"
if [ "$(id -u)" -eq 0 ]; then
    cp -al "${WINEPREFIX:?}" "$work/prefix"
    runner=(setpriv --bounding-set -dac_override,-dac_read_search
        --inh-caps -dac_override,-dac_read_search)
    # A first start in the copy, whose notes about updating the prefix go nowhere.
    WINEPREFIX=$work/prefix "${runner[@]}" "$lister" --version >/dev/null 2>&1
    WINEPREFIX=$work/prefix bad "no read permission" "$work/secret.hex" "" "File access denied"
    runner=()
    WINEPREFIX=$work/prefix wineserver --wait
else
    bad "no read permission" "$work/secret.hex" "" "File access denied"
fi
chmod 600 "$work/secret.hex"

printf ':0500000048656C6C6F07\n\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef' >"$work/junk.hex"
bad "binary junk after a record" "$work/junk.hex" "Hello" "''"$'\xc2\xad'"'' is not a valid integer value" 2
printf ':0500000048656C6C6F07\n\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR' >"$work/png.hex"
"$lister" "$work/png.hex" | cmp -s - <(printf 'Hello\n.\n') && pass || fail "Ctrl+Z after a line break ends the file"
# (Not "nul.hex": that is the NUL device on Windows.)
printf ':00000000\x00\x0000\n' >"$work/zero-bytes.hex"
status=0
"$lister" "$work/zero-bytes.hex" >/dev/null 2>"$work/err" || status=$?
if [ "$status" -eq 1 ] && cmp -s "$work/err" <(printf "hextext-list: %s:1: ''\\0'' is not a valid integer value\\n" "$(shown "$work/zero-bytes.hex")"); then
    pass
else
    fail "NUL bytes in the data"
fi

# Names in UTF-16 outside the ANSI code page: Greek, CJK, and beyond the BMP.
for name in "Ωμέγα.hex" "日本語.hex" "emoji-😀.hex" "with space.hex"; do
    cp "$good" "$work/$name"
    "$lister" "$work/$name" | cmp -s - "$fixtures/version-string.expected" && pass || fail "listing $name"
    bad "a missing name: $name" "$work/no dir/$name" "" "Invalid file name - $(shown "$work/no dir/$name")"
done

# Standard input is read as bytes: the program's own line rules, not the C library's
# (a lone CR is dropped, CR LF ends a line, Ctrl+Z after a line end ends the data).
printf ':05000000486\r56C6C6F07\r\n:0500000048656C6C6F07\n\x1a:0500000048656C6C6F07\n' >"$work/stdin.hex"
"$lister" <"$work/stdin.hex" | cmp -s - <(printf 'Hello\nHello\n') && pass || fail "standard input as bytes"

# A 64 MiB line through standard input: one line of output.
out=$(head -c 67108864 /dev/zero | tr '\0' '4' | "$lister")
[ "$out" = "$(printf 'D%.0s' $(seq 498))." ] && pass || fail "a 64 MiB line"

# Output that cannot be written: a closed standard output is named; a reader that
# stops early (a broken pipe) is not an error worth a message, but the status says it.
status=0
"$lister" "$good" >&- 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && cmp -s "$work/err" <(echo "hextext-list: write error: Bad file descriptor") \
    && pass || { fail "closed standard output: status $status"; cat "$work/err"; }
big="$work/big.hex"
cp "$good" "$big"
for _ in $(seq 14); do cat "$big" "$big" >"$big.2" && mv "$big.2" "$big"; done # 3 MB
"$lister" "$big" 2>"$work/err" | head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -ne 0 ] && [ ! -s "$work/err" ] && pass \
    || { fail "a broken pipe: status $status"; cat "$work/err"; }

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
