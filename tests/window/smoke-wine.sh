#!/usr/bin/env bash
# Drives hextext.exe under wine in an X server of its own, as a person would: the open
# dialog (the system's own) comes first, a chosen file is listed, a missing one gives
# the error box, File > Exit ends the program. Screenshots of each step are kept in
# SHOTS_DIR for a person to look at.
# Usage: smoke-wine.sh HEXTEXT FIXTURES_DIR SHOTS_DIR
# HEXTEXT runs hextext.exe under wine (the build's wrapper, with its wine prefix).
set -u
hextext=$1
fixtures=$2
shots=$3
mkdir -p "$shots"
rm -f "$shots"/*.png

. "$(dirname "$0")/../checks.sh"
finish_note="screenshots in $shots"
window_wait=60 # wine's first window can take a while
. "$(dirname "$0")/x-session.sh"

# The system's open dialog: without a window manager wine gives its window no name, so
# it is the program's one visible window without a name.
open_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^hextext\.exe$' 2>/dev/null); do
        [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ] && { echo "$w"; return; }
    done
}
wait_open_dialog() {
    local d
    for _ in $(seq 120); do
        d=$(open_dialog)
        [ -n "$d" ] && { echo "$d"; return; }
        sleep 0.5
    done
}
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
# Dark pixels inside the text box's frame, below the menu: text shows as many of them,
# an empty box as none.
text_pixels() {
    local id=$1 x y w h
    eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/\1=/p')"
    x=$((X + 6)) y=$((Y + 40)) w=$((WIDTH - 36)) h=$((HEIGHT - 50))
    import -window root png:- 2>/dev/null | convert - -crop "${w}x${h}+${x}+${y}" \
        -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

"$hextext" 2>"$work/stderr" &
app=$!

dialog=$(wait_open_dialog)
check "the open dialog comes first" test -n "$dialog"
check "the main window is not shown before the dialog" test -z "$(xdotool search --onlyvisible --name 'Vodud Oru ru Rodor' 2>/dev/null)"
shot 1-open-dialog
[ -n "$dialog" ] || finish

# Types a name into the dialog's name box and confirms it, again if keys were missed.
choose() {
    local name=$1
    for _ in 1 2 3; do
        local d
        d=$(open_dialog)
        [ -n "$d" ] || return 0
        focus "$d"
        sleep 0.5
        xdotool key --clearmodifiers alt+n
        xdotool key ctrl+a type --delay 20 "$name"
        sleep 0.3
        xdotool key Return
        sleep 2
    done
}
# The dialog's names are Windows names: the fixture as wine's drive for / shows it.
good=$(WINEDEBUG=-all winepath -w "$fixtures/version-string.hex" 2>/dev/null || echo "Z:${fixtures//\//\\}\\version-string.hex")
choose "$good"
main=$(window '^Vodud Oru ru Rodor$')
check "the main window opens after the choice" test -n "$main"
[ -n "$main" ] || finish
sleep 2
shot 2-listing
listed=$(text_pixels "$main")
check "a listing appears in the text box" test "${listed:-0}" -gt 200

# File > Open...; the dialog's window in $dialog.
menu_open() {
    focus "$main"
    xdotool key alt+f
    sleep 1
    shot "$1"
    xdotool key o
    dialog=$(wait_open_dialog)
}
# Presses OK on the error box until it goes (wine may take a moment to give it the
# keyboard; never once it is gone: the key would reach the text box).
dismiss_box() {
    for _ in 1 2 3; do
        focus "$1" || break
        xdotool key Return
        for _ in $(seq 30); do
            xdotool search --onlyvisible --name '^hextext$' >/dev/null 2>&1 || return 0
            sleep 0.1
        done
    done
}

menu_open 3-file-menu
check "File > Open... shows the dialog again" test -n "$dialog"
sleep 1
shot 4-open-again
if [ -n "$dialog" ]; then
    # It starts in the last file's folder with its name: confirmed as it stands, it
    # lists the same file again.
    focus "$dialog"
    sleep 0.5
    xdotool key --clearmodifiers alt+n
    xdotool key Return
    for _ in $(seq 100); do [ -z "$(open_dialog)" ] && break; sleep 0.1; done
    check "the dialog takes the name as it stands" test -z "$(open_dialog)"
    stray=$(timeout 3 xdotool search --sync --onlyvisible --name '^hextext$' 2>/dev/null | head -1)
    check "the next dialog starts at the last choice" test -z "$stray"
    [ -n "$stray" ] && dismiss_box "$stray"
    relisted=$(text_pixels "$main")
    check "the same listing is there again" test "${relisted:-0}" -gt 200
    menu_open 4b-file-menu
fi
if [ -n "$dialog" ]; then
    choose "${good%\\*}\\missing.hex"
    box=$(window '^hextext$')
    check "a missing file shows the error box" test -n "$box"
    sleep 1
    shot 5-error-box
    if [ -n "$box" ]; then
        dismiss_box "$box"
        check "OK closes the error box" test -z "$(xdotool search --onlyvisible --name '^hextext$' 2>/dev/null)"
    fi
    shot 6-after-error
    emptied=$(text_pixels "$main")
    # (the caret alone may show: about 50 pixels)
    check "the failed file leaves the text box empty" test "${emptied:-999}" -lt 100
fi

exit_by_menu "$main"
finish
