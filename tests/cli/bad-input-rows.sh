# The row runner the lister's bad-input tests share; sourced after lister, fixtures and
# work are set.
#   bad NAME FILE STDOUT MESSAGE [LINE]  lists FILE then the good file; expects STDOUT
#       then the good listing, MESSAGE for FILE (at LINE, 1-based, for a conversion
#       error) on stderr and exit status 1, all within $bad_seconds (default 10). The
#       lister runs under ${runner[@]} when that is set.
#   pass, fail NAME                      count a row of a test's own
#   shown NAME                           NAME as messages show it; a test for a system
#                                        whose messages show names otherwise redefines it
passes=0
failures=0
good="$fixtures/version-string.hex"
listing=$(cat "$fixtures/version-string.expected")
runner=()

pass() { passes=$((passes + 1)); }
shown() { printf '%s' "$1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

bad() {
    local name=$1 file=$2 out=$3 message=$4 where
    where=$(shown "$2")${5:+:$5}
    local status=0
    timeout "${bad_seconds:-10}" "${runner[@]}" "$lister" "$file" "$good" >"$work/out" 2>"$work/err" || status=$?
    local want_out
    want_out=$( { [ -n "$out" ] && printf '%s\n' "$out"; printf '%s\n' "$listing"; } )
    if [ "$status" -ne 1 ]; then
        fail "$name: status $status"; head -3 "$work/err"
    elif [ "$(cat "$work/out")" != "$want_out" ]; then
        fail "$name: stdout"; head -5 "$work/out"
    elif ! cmp -s "$work/err" <(printf 'hextext-list: %s: %s\n' "$where" "$message"); then
        fail "$name: stderr"; od -c "$work/err" | head -5
    else
        pass
    fi
}
