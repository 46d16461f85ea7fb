#!/usr/bin/env bash
# Times hextext-list against wc -l on the same generated file, side by side, and reports
# the lister's peak memory. Usage: bench/compare-wc.sh [BUILD_DIR] [SIZE_MIB]
set -euo pipefail
build=${1:-build}
mib=${2:-100}
file=$(mktemp --suffix=.hex)
trap 'rm -f "$file"' EXIT
"$build/bench/make-bench-hex" "$file" "$mib"

best() { # best wall time of 15 runs, in seconds
    local best=999 t
    for _ in $(seq 15); do
        t=$( { /usr/bin/time -f %e "$@" >/dev/null; } 2>&1 )
        best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
    done
    echo "$best"
}
cat "$file" >/dev/null # into the page cache
wc_time=$(best wc -l "$file")
list_time=$(best "$build/hextext-list" "$file")
peak_kb=$( { /usr/bin/time -f %M "$build/hextext-list" "$file" >/dev/null; } 2>&1 )
awk -v mib="$mib" -v w="$wc_time" -v l="$list_time" -v kb="$peak_kb" 'BEGIN {
    printf "file: %d MiB\nwc -l:        %.3f s\nhextext-list: %.3f s (%.0f MB/s, %.1fx wc -l)\npeak memory:  %.1f MiB\n",
        mib, w, l, (l > 0 ? mib * 1.048576 / l : 0), (w > 0 ? l / w : 0), kb / 1024 }'
