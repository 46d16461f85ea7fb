# Counted checks for the shell tests, which source this file.
#   check NAME COMMAND...  runs COMMAND, counts it, and names it when it fails
#   finish                 prints the counts (and $finish_note) and exits, nonzero when
#                          any check failed
passes=0
failures=0
check() {
    if "${@:2}"; then passes=$((passes + 1)); else echo "FAIL: $1"; failures=$((failures + 1)); fi
}
finish() {
    echo "$passes passed, $failures failed${finish_note:+ ($finish_note)}"
    [ "$failures" -eq 0 ]
    exit
}
