#!/usr/bin/env bash
# Drives the real hextext binary in an X server of its own, as a person would: pick a
# file at start, open a missing one and dismiss the error, then leave with File > Exit.
# Usage: smoke-xvfb.sh HEXTEXT FIXTURES_DIR
set -u
hextext=$1
fixtures=$2

. "$(dirname "$0")/../checks.sh"
. "$(dirname "$0")/x-session.sh"
mkdir -p "$work/home"

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$hextext" 2>"$work/stderr" &
app=$!

dialog=$(window '^Open$')
check "the open dialog comes first" test -n "$dialog"
check "the main window is not shown before the dialog" test -z "$(xdotool search --onlyvisible --name 'Vodud Oru ru Rodor' 2>/dev/null)"
# Without a window manager nobody else places it: it must centre itself on the screen.
centred() { # WINDOW: its middle within a title bar's height of the screen's (1024x768)
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    local dx=$((X + WIDTH / 2 - 512)) dy=$((Y + HEIGHT / 2 - 384))
    [ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 60 ]
}
[ -n "$dialog" ] && check "the open dialog at start is centred on the screen" centred "$dialog"
[ -n "$dialog" ] || finish
# Types a name into the dialog and confirms it, again if a busy dialog missed keys.
choose() {
    local dialog=$1 name=$2
    for _ in 1 2 3; do
        focus "$dialog"
        sleep 0.5
        xdotool key ctrl+a type --delay 1 "$name"
        xdotool key Return
        sleep 1
        xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || return 0
    done
}

choose "$dialog" "$fixtures/version-string.hex"
main=$(window '^Vodud Oru ru Rodor$')
check "the main window opens after the choice" test -n "$main"
[ -n "$main" ] || finish

focus "$main"
xdotool key alt+f
sleep 1
xdotool key o
dialog=$(window '^Open$')
check "File > Open... shows the dialog" test -n "$dialog"
if [ -n "$dialog" ]; then
    choose "$dialog" "$work/missing.hex"
    box=$(window '^hextext$')
    check "a missing file shows the error box" test -n "$box"
    [ -n "$box" ] && focus "$box" && xdotool key Return
fi

exit_by_menu "$main"
# Started with file names, as the desktop does: the first is listed, no dialog is
# asked, and the window opens at once.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$hextext" "$fixtures/version-string.hex" "$work/missing.hex" 2>>"$work/stderr" &
app=$!
main=$(window '^Vodud Oru ru Rodor$')
check "a command-line start opens the main window" test -n "$main"
check "a command-line start asks for no file" test -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)"
check "a command-line start shows no error" test -z "$(xdotool search --onlyvisible --name '^hextext$' 2>/dev/null)"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=
check "nothing was written to the home folder" test -z "$(find "$work/home" -mindepth 1 -print -quit)"
finish
