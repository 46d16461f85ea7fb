#!/usr/bin/env bash
# What hextext-list does with everything a user can throw at it: each case gets its
# message at once, lines listed before a failure stay, memory stays flat, and the next
# file is still listed.
# Usage: bad-inputs.sh LISTER FIXTURES_DIR
# Peak memory must stay under 16 MiB, or HEXTEXT_MEMORY_LIMIT_KB.
set -u
lister=$1
fixtures=$2
work=$(mktemp -d)
holder=
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
skips=0
. "$(dirname "$0")/bad-input-rows.sh"

mkdir -p "$work/dir"
bad "missing file" "$work/missing.hex" "" "The specified file was not found"
bad "missing folder" "$work/nope/x.hex" "" "Invalid file name - $work/nope/x.hex"
bad "path through a file" "$good/x.hex" "" "Invalid file name - $good/x.hex"
bad "a folder" "$work/dir" "" "File access denied"
mkfifo "$work/fifo"
bad "a FIFO without a writer" "$work/fifo" "" "File access denied"
bad "a character device" /dev/zero "" "File access denied"
long="$work/$(printf 'n%.0s' $(seq $((259 - ${#work}))))"
cp "$good" "$long"
bad "a name of 260 characters, though the file exists" "$long" "" "Invalid file name - $long"
ln -s loop "$work/loop"
bad "a symbolic-link loop" "$work/loop" "" "I/O error 1921"

cp "$good" "$work/locked.hex"
flock -x "$work/locked.hex" sleep 30 &
holder=$!
for _ in $(seq 50); do flock -n -s "$work/locked.hex" true 2>/dev/null || break; sleep 0.1; done
bad "held with a write lock by another process" "$work/locked.hex" "" "I/O error 32"
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; holder=

printf ':0500000048656C6C6F07\n\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef' >"$work/junk.hex"
bad "binary junk after a record" "$work/junk.hex" "Hello" "''"$'\xc2\xad'"'' is not a valid integer value" 2
printf ':0500000048656C6C6F07\n\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR' >"$work/png.hex"
"$lister" "$work/png.hex" | cmp -s - <(printf 'Hello\n.\n') && pass || fail "Ctrl+Z after a line break ends the file"
printf ':00000000\x00\x0000\n' >"$work/nul.hex"

# A NUL cannot go into a shell argument; check that case's bytes directly.
status=0
"$lister" "$work/nul.hex" >/dev/null 2>"$work/err" || status=$?
if [ "$status" -eq 1 ] && cmp -s "$work/err" <(printf "hextext-list: %s:1: ''\\0'' is not a valid integer value\\n" "$work/nul.hex"); then
    pass
else
    fail "NUL bytes in the data"
fi

for name in "with space.hex" $'new\nline.hex' $'bytes\xff\xfe.hex'; do
    bad "a missing name: $(printf %q "$name")" "$work/no dir/$name" "" "Invalid file name - $work/no dir/$name"
done
cp "$good" "$work/with space.hex"
"$lister" "$work/with space.hex" | cmp -s - "$fixtures/version-string.expected" && pass || fail "a name with a space"

if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null; then
        cp "$good" "$work/dir/secret.hex"
        chmod 755 "$work" "$work/dir"
        chmod 000 "$work/dir/secret.hex"
        status=0
        setpriv --reuid=65534 --regid=65534 --clear-groups "$lister" "$work/dir/secret.hex" >/dev/null 2>"$work/err" || status=$?
        if [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "hextext-list: $work/dir/secret.hex: File access denied" ]; then
            pass
        else
            fail "no read permission (as nobody)"; cat "$work/err"
        fi
    else
        echo "SKIP: no read permission: running as root and setpriv is missing"
        skips=$((skips + 1))
    fi
else
    cp "$good" "$work/secret.hex"
    chmod 000 "$work/secret.hex"
    bad "no read permission" "$work/secret.hex" "" "File access denied"
fi

# Output failures: the system's message for the failing write, nothing after it, exit 1.
# out_fails NAME WANT_STATUS WANT_STDERR -- COMMAND...
out_fails() {
    local name=$1 want_status=$2 want_err=$3
    shift 4
    local status=0
    timeout 10 bash -c "$@" 2>"$work/err" || status=$?
    if [ "$status" -ne "$want_status" ]; then
        fail "$name: status $status"
    elif ! cmp -s "$work/err" <(printf '%b' "$want_err"); then
        fail "$name: stderr"; head -5 "$work/err"
    else
        pass
    fi
}
export lister good work
out_fails "a full disk, then missing files" 1 "hextext-list: write error: No space left on device\n" \
    -- '"$lister" "$good" "$work/missing1.hex" "$work/missing2.hex" >/dev/full'
out_fails "endless input to a full disk" 1 "hextext-list: write error: No space left on device\n" \
    -- 'yes :0500000048656C6C6F07 | "$lister" >/dev/full'
out_fails "a closed standard output" 1 "hextext-list: write error: Bad file descriptor\n" \
    -- '"$lister" "$good" >&-'
# Like cat: SIGPIPE ends it quietly (141 in a shell); where SIGPIPE is ignored, EPIPE
# ends it with status 1, also without a message.
out_fails "a broken pipe" 0 "" \
    -- 'yes :0500000048656C6C6F07 | "$lister" | head -1 >/dev/null; [ "${PIPESTATUS[1]}" -eq 141 ]'
out_fails "a broken pipe with SIGPIPE ignored" 0 "" \
    -- 'trap "" PIPE; yes :0500000048656C6C6F07 2>/dev/null | "$lister" | head -1 >/dev/null; [ "${PIPESTATUS[1]}" -eq 1 ]'

# A standard input inherited non-blocking, with the data coming late: waited for, not an
# error (32 stays the code of a locked file).
status=0
perl -MFcntl -e '
    pipe(my $r, my $w) or die "pipe: $!";
    fcntl($r, F_SETFL, fcntl($r, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!";
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { open(STDIN, "<&", $r) or die; close $w; exec @ARGV or die; }
    close $r;
    $SIG{PIPE} = "IGNORE";
    $| = 1;
    select(undef, undef, undef, 0.3);
    syswrite $w, ":0500000048656C6C6F07\n:00000001";
    select(undef, undef, undef, 0.3);
    syswrite $w, "FF\n";
    close $w;
    waitpid $pid, 0;
    exit($? >> 8);' "$lister" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "$(printf 'Hello\n.')" ] && [ ! -s "$work/err" ]; then
    pass
else
    fail "a non-blocking standard input (status $status)"; cat "$work/err"
fi

# A 1 GiB line through standard input: one line of output, memory flat. A sanitized
# build needs more for its shadow memory and says how much in HEXTEXT_MEMORY_LIMIT_KB.
limit=${HEXTEXT_MEMORY_LIMIT_KB:-16384}
kb=$( { head -c 1073741824 /dev/zero | tr '\0' '4' | /usr/bin/time -f %M "$lister" >"$work/out"; } 2>&1 )
if [ "$(cat "$work/out")" = "$(printf 'D%.0s' $(seq 498))." ] && [ "$kb" -lt "$limit" ]; then
    pass
else
    fail "a 1 GiB line (peak ${kb} KiB)"
fi

# Deleted before it is read through a descriptor that still holds it: listed whole.
cp "$good" "$work/deleted.hex"
exec 3<"$work/deleted.hex"
rm "$work/deleted.hex"
"$lister" /dev/fd/3 | cmp -s - "$fixtures/version-string.expected" && pass || fail "a deleted file"
exec 3<&-

# Cut short while it may still be read: no error and no hang. (Where the cut falls is up
# to timing here; the text-file tests cut a file between two reads.)
big="$work/big.hex"
cp "$good" "$big"
for _ in $(seq 15); do cat "$big" "$big" >"$big.2" && mv "$big.2" "$big"; done # 6 MB
"$lister" "$big" >"$work/out" 2>"$work/err" &
reader=$!
truncate -s 100000 "$big"
if timeout 10 tail --pid="$reader" -f /dev/null && wait "$reader" && [ ! -s "$work/err" ]; then
    pass
else
    fail "a file truncated while read"
fi

echo "$passes passed, $failures failed, $skips skipped"
[ "$failures" -eq 0 ]
