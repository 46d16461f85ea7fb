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

# Best wall time and best processor time (user + system) of 15 runs, in seconds. On a
# busy machine the processor time is the steadier figure.
best() {
    local TIMEFORMAT='%R %U %S'
    for _ in $(seq 15); do
        { time "$@" >/dev/null; } 2>&1
    done | awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 + $3 < c { c = $2 + $3 } END { print w, c }'
}

printf '%-12s %18s %18s %14s %12s\n' file "wc -l" hextext-list ratio "peak memory"
printf '%-12s %18s %18s %14s\n' "" "wall / cpu" "wall / cpu" "wall / cpu"
for kind in records empty-lines lone-crs; do
    file="$work/$kind.hex"
    cat "$file" >/dev/null # into the page cache
    read -r wc_wall wc_cpu < <(best wc -l "$file")
    read -r list_wall list_cpu < <(best "$build/hextext-list" "$file")
    peak_kb=$( { /usr/bin/time -f %M "$build/hextext-list" "$file" >/dev/null; } 2>&1 )
    awk -v k="$kind" -v ww="$wc_wall" -v wc="$wc_cpu" -v lw="$list_wall" -v lc="$list_cpu" -v kb="$peak_kb" 'BEGIN {
        printf "%-12s %7.3f / %6.3f s %7.3f / %6.3f s %6.1fx / %4.1fx %8.1f MiB\n",
            k, ww, wc, lw, lc, (ww > 0 ? lw / ww : 0), (wc > 0 ? lc / wc : 0), kb / 1024 }'
done
echo "($mib MiB each; best of 15 runs, warm cache, output to /dev/null)"
