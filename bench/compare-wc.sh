#!/usr/bin/env bash
# Times hextext-list against wc -l on the same files, side by side, and reports the
# lister's peak memory: generated 16-byte records, then empty lines, then lone CRs, all
# of the same size. Usage: bench/compare-wc.sh [BUILD_DIR] [SIZE_MIB]
set -euo pipefail
build=${1:-build}
mib=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make-bench-hex" "$work/records.hex" "$mib"
head -c "$((mib << 20))" /dev/zero | tr '\0' '\n' >"$work/empty-lines.hex"
head -c "$((mib << 20))" /dev/zero | tr '\0' '\r' >"$work/lone-crs.hex"

best() { # best wall time of 15 runs, in seconds
    local best=999 t TIMEFORMAT=%R
    for _ in $(seq 15); do
        t=$( { time "$@" >/dev/null; } 2>&1 )
        best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
    done
    echo "$best"
}

printf '%-12s %10s %14s %10s %12s\n' file "wc -l" hextext-list ratio "peak memory"
for kind in records empty-lines lone-crs; do
    file="$work/$kind.hex"
    cat "$file" >/dev/null # into the page cache
    wc_time=$(best wc -l "$file")
    list_time=$(best "$build/hextext-list" "$file")
    peak_kb=$( { /usr/bin/time -f %M "$build/hextext-list" "$file" >/dev/null; } 2>&1 )
    awk -v k="$kind" -v w="$wc_time" -v l="$list_time" -v kb="$peak_kb" 'BEGIN {
        printf "%-12s %8.3f s %12.3f s %9.1fx %8.1f MiB\n", k, w, l, (w > 0 ? l / w : 0), kb / 1024 }'
done
echo "($mib MiB each; best of 15 runs, warm cache)"
