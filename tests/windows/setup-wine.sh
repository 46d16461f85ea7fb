#!/usr/bin/env bash
# The installer under wine, silently, in a copy of the build's wine prefix: for the user
# alone (/CurrentUser: HKCU, %LOCALAPPDATA%\Programs) and for every user (/AllUsers:
# HKLM, Program Files). Each time: the files, the Start menu entry
# and the registry entries are there; "Open with" is offered without taking over the
# default another program holds; hextext.exe starts from the installed place through
# the registered command; the silent uninstaller leaves nothing of its own behind and
# the other program's entries as they were.
# Usage: setup-wine.sh SETUP_EXE STAGE_DIR FIXTURES_DIR
# STAGE_DIR is the folder the zip was packed from: what must be installed. Needs an X
# display (DISPLAY) for the window.
set -u
setup=$(realpath "$1")
stage=$(realpath "$2")
fixtures=$(realpath "$3")
work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../checks.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X display (DISPLAY) for the window"; exit 1; }

# A prefix of its own, so that what the installer leaves is all there is to see.
cp -a "${WINEPREFIX:?the wine prefix of the build}" "$work/prefix"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# One wine server for the whole run, kept between programs.
wineserver -p30

reg_value() { wine reg query "$1" ${2:+/v "$2"} 2>/dev/null | tr -d '\r' | sed -n "s/^ *${2:-(Default)} *REG_[A-Z]* *//p"; }
has_key() { wine reg query "$1" >/dev/null 2>&1; }
has_value() { wine reg query "$1" /v "$2" >/dev/null 2>&1; }
unix() { winepath -u "$1" 2>/dev/null; }

# Another program that already opens .hex files: its default and its offer stay.
wine reg add 'HKCU\Software\Classes\.hex' /ve /d OtherApp.hex /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\.hex\OpenWithProgids' /v OtherApp.hex /t REG_NONE /f >/dev/null 2>&1
check "the other program's default is set up" test "$(reg_value 'HKCU\Software\Classes\.hex')" = OtherApp.hex

# try_scope NAME OPTION ROOT FOLDER START_MENU: installs with OPTION, expecting the
# registry entries under ROOT, the files in a folder whose name ends in FOLDER and the
# shortcut in the START_MENU folder; uninstalls.
try_scope() {
    local scope=$1 option=$2 root=$3 classes=$3\\Software\\Classes
    local dir menu ext
    # The extensions' keys that were there before: they stay, the others go.
    local before=()
    for ext in .hex .ihex .ihx; do has_key "$classes\\$ext" && before+=("$ext"); done
    status=0
    wine "$setup" /S $option || status=$?
    wineserver -w
    check "$scope: the setup program succeeds" test "$status" -eq 0

    local location
    location=$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\hextext" InstallLocation)
    check "$scope: the uninstall entry names the folder" test -n "$location"
    dir=$(unix "$location")
    check "$scope: installed in $4 ($location)" bash -c '[[ "$0" == *"$1"* ]]' "$location" "$4"
    local missing=0 f
    while read -r f; do
        cmp -s "$stage/$f" "$dir/$f" || { echo "  not installed: $f"; missing=1; }
    done < <(cd "$stage" && find . -type f | sed 's|^\./||')
    check "$scope: every file of the download is installed" test "$missing" -eq 0
    check "$scope: the uninstaller is there" test -f "$dir/uninstall.exe"
    menu=$(unix "$5")/hextext.lnk
    check "$scope: the Start menu entry is there" test -f "$menu"

    for ext in .hex .ihex .ihx; do
        check "$scope: offered for $ext" has_key "$classes\\$ext\\OpenWithProgids"
        check "$scope: $ext offers hextext.IntelHex" has_value "$classes\\$ext\\OpenWithProgids" hextext.IntelHex
    done
    check "$scope: the other program keeps the default" test "$(reg_value 'HKCU\Software\Classes\.hex')" = OtherApp.hex
    check "$scope: .ihex gets no default" test -z "$(reg_value "$classes\\.ihex")"
    local command
    command=$(reg_value "$classes\\Applications\\hextext.exe\\shell\\open\\command")
    check "$scope: Open with runs the installed program" test "$command" = "\"$location\\hextext.exe\" \"%1\""
    check "$scope: the file type opens with it" \
        test "$(reg_value "$classes\\hextext.IntelHex\\shell\\open\\command")" = "$command"

    # The registered command, as Explorer runs it, lists a file in the window.
    local exe=${command#\"}
    exe=${exe%%\"*}
    # A second start when the first shows no window: wine's first window in a fresh
    # prefix copy can take minutes on a loaded machine. Two failed starts fail.
    local window= attempt
    for attempt in 1 2; do
        wine "$exe" "$(winepath -w "$fixtures/version-string.hex" 2>/dev/null)" &
        app=$!
        window=$(timeout 150 xdotool search --sync --onlyvisible --name '^Vodud Oru ru Rodor$' 2>/dev/null | head -1)
        kill "$app" 2>/dev/null
        wait "$app" 2>/dev/null
        app=
        wineserver -w
        [ -n "$window" ] && break
        echo "  no window at start $attempt"
    done
    check "$scope: hextext.exe starts from $location" test -n "$window"

    status=0
    wine "$dir/uninstall.exe" /S || status=$?
    # The uninstaller goes on from a copy of itself: wait for every program to end.
    wineserver -w
    check "$scope: the uninstaller succeeds" test "$status" -eq 0
    check "$scope: the folder is gone" test ! -e "$dir"
    check "$scope: the Start menu entry is gone" test ! -e "$menu"
    for key in "$classes\\hextext.IntelHex" "$classes\\Applications\\hextext.exe" \
        "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\hextext"; do
        check "$scope: $key is gone" bash -c '! wine reg query "$0" >/dev/null 2>&1' "$key"
    done
    for ext in .hex .ihex .ihx; do
        if [[ " ${before[*]} " == *" $ext "* ]]; then
            check "$scope: $classes\\$ext, there before, stays" has_key "$classes\\$ext"
        else
            check "$scope: $classes\\$ext is gone" bash -c '! wine reg query "$0" >/dev/null 2>&1' "$classes\\$ext"
        fi
    done
    check "$scope: .hex no longer offers hextext" \
        bash -c '! wine reg query "$0" /v hextext.IntelHex >/dev/null 2>&1' "$classes\\.hex\\OpenWithProgids"
    check "$scope: the other program's default stays" test "$(reg_value 'HKCU\Software\Classes\.hex')" = OtherApp.hex
    check "$scope: the other program's offer stays" \
        has_key 'HKCU\Software\Classes\.hex\OpenWithProgids'
    check "$scope: the other program's offer keeps its value" \
        has_value 'HKCU\Software\Classes\.hex\OpenWithProgids' OtherApp.hex
}

try_scope "for the user" /CurrentUser HKCU 'AppData\Local\Programs\hextext' \
    "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
try_scope "for every user" /AllUsers HKLM 'Program Files\hextext' \
    "$(wine cmd /c 'echo %ProgramData%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"

wineserver -k
finish
