# What the smoke tests share, sourced after ../checks.sh: an X server of their own
# (DISPLAY is set), a scratch folder $work, the program under test in $app, and leaving
# it through File > Exit. Set window_wait (seconds) before sourcing to wait longer for
# windows than the default 30.
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# No session bus, as on a bare X server: without one named, libdbus would start one
# through X11 autolaunch (when dbus-x11 is installed) and write ~/.dbus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# A visible window whose name matches, waited for.
window() { timeout "${window_wait:-30}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
# There is no window manager: give a window the focus ourselves before typing.
focus() { timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null; }
running() { kill -0 "$app" 2>/dev/null; }

# File > Exit in window $1 (Alt+F, then E; again if a slow menu missed the E), then
# checks that the program ended with status 0.
exit_by_menu() {
    for _ in 1 2 3; do
        focus "$1"
        xdotool key alt+f
        sleep 1
        xdotool key e
        for _ in $(seq 100); do running || break; sleep 0.1; done
        running || break
    done
    check "File > Exit ends the program" bash -c "! kill -0 $app 2>/dev/null"
    if running; then
        kill "$app"
    else
        wait "$app" 2>/dev/null
        local status=$?
        check "it exits with status 0" test "$status" -eq 0
        [ "$status" -eq 0 ] || sed -n "1,40p" "$work/stderr"
    fi
    app=
}
