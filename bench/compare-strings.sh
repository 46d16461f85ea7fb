#!/usr/bin/env bash
# Times hextext-list --strings against the plain listing of the same file, side by side,
# with peak memory: generated 16-byte records in address order, and the same records
# shuffled (each then needs its extended address record, so that file is about a third
# bigger). Reports wall and processor time (best of N runs) and, with valgrind, the
# instruction counts, which hold still on a busy machine.
# Usage: bench/compare-strings.sh [BUILD_DIR] [SIZE_MIB] [RUNS]
set -euo pipefail
build=${1:-build}
mib=${2:-100}
runs=${3:-7}
lister=$build/hextext-list
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make-bench-hex" "$work/records.hex" "$mib"
"$build/bench/make-bench-hex" "$work/shuffled.hex" "$mib" shuffled
# Data bytes: 16 a record.
data_bytes=$(( $(grep -c '^:10....00' "$work/records.hex") * 16 ))

# Best wall time and best processor time (user + system) of the runs, in seconds.
best() {
    local TIMEFORMAT='%R %U %S'
    for _ in $(seq "$runs"); do
        { time "$@" >/dev/null; } 2>&1
    done | awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 + $3 < c { c = $2 + $3 } END { print w, c }'
}
peak_kib() { { /usr/bin/time -f %M "$@" >/dev/null; } 2>&1 | tail -1; }
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null \
        | awk '/Collected/ { print $4 }'
}

cmp -s <("$lister" --strings "$work/records.hex") <("$lister" --strings "$work/shuffled.hex") \
    || { echo "the shuffled file lists other strings" >&2; exit 1; }

printf '%-28s %9s %9s %8s %8s %11s\n' run "wall s" "cpu s" "x wall" "x cpu" "peak MiB"
read -r base_wall base_cpu < <(best "$lister" "$work/records.hex")
for run in "plain records" "strings records" "strings shuffled"; do
    case $run in
    "plain records") cmd=("$lister" "$work/records.hex") ;;
    "strings records") cmd=("$lister" --strings "$work/records.hex") ;;
    "strings shuffled") cmd=("$lister" --strings "$work/shuffled.hex") ;;
    esac
    cat "${cmd[-1]}" >/dev/null # into the page cache
    read -r wall cpu < <(best "${cmd[@]}")
    kib=$(peak_kib "${cmd[@]}")
    awk -v r="$run" -v w="$wall" -v c="$cpu" -v bw="$base_wall" -v bc="$base_cpu" -v k="$kib" 'BEGIN {
        printf "%-28s %9.3f %9.3f %7.1fx %7.1fx %11.1f\n", r, w, c, (bw > 0 ? w / bw : 0), (bc > 0 ? c / bc : 0), k / 1024 }'
done
echo "($mib MiB of records, $((data_bytes >> 20)) MiB of data; best of $runs runs, warm cache, output to /dev/null;"
echo " x: against the plain listing of the records in order)"

if command -v valgrind >/dev/null; then
    # Instructions on a tenth of the size (at least 1 MiB): valgrind is slow.
    small=$(( mib / 10 > 0 ? mib / 10 : 1 ))
    "$build/bench/make-bench-hex" "$work/records.hex" "$small"
    "$build/bench/make-bench-hex" "$work/shuffled.hex" "$small" shuffled
    base=$(instructions "$lister" "$work/records.hex" | tr -d ,)
    printf '\n%-28s %15s %8s\n' "run ($small MiB)" instructions x
    for run in "plain records" "strings records" "strings shuffled"; do
        case $run in
        "plain records") n=$base ;;
        "strings records") n=$(instructions "$lister" --strings "$work/records.hex" | tr -d ,) ;;
        "strings shuffled") n=$(instructions "$lister" --strings "$work/shuffled.hex" | tr -d ,) ;;
        esac
        awk -v r="$run" -v n="$n" -v b="$base" 'BEGIN { printf "%-28s %15d %7.2fx\n", r, n, n / b }'
    done
fi
