#!/usr/bin/env bash
# Cross-builds hextext for 64-bit Windows with Debian's mingw-w64 into build-windows/,
# runs its tests under wine, packs build-windows/hextext-<version>-win64.zip and builds
# the installer build-windows/hextext-<version>-setup.exe (NSIS), tested under wine.
#
#   scripts/build-windows.sh          everything: builds the static Qt for Windows when
#                                     it is not in the cache yet (about 40 minutes), the
#                                     window, its smoke test, the zip and the installer
#   scripts/build-windows.sh --cached the same, but uses Qt only when it is in the
#                                     cache already; otherwise builds and tests the
#                                     lister and the unit tests alone and says so
#
# Installs what is missing first (with apt, through sudo when not root). Wine runs in a
# prefix of its own, build-windows/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
mode=${1:-}
case "$mode" in ""|--cached) ;; *) echo "usage: $0 [--cached]" >&2; exit 2 ;; esac
log() { echo "[windows $(date +%H:%M:%S)] $*"; }

# What is missing, installed in one go.
packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest)
if [ "$mode" != "--cached" ] || scripts/build-windows-qt.sh --check >/dev/null 2>&1; then
    # The window: Qt's host tools and source, an X server to test it in, and the zip.
    packages+=(qt6-base-dev dpkg-dev xvfb xauth xdotool imagemagick zip python3 nsis)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=$repo/build-windows
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
mkdir -p "$build"

# GoogleTest from Debian's source package, cross-built once.
gtest=$build/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    log "cross-building GoogleTest from /usr/src/googletest"
    cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$build/googletest-build" --parallel "$(nproc)" >/dev/null
    cmake --install "$build/googletest-build" >/dev/null
fi

# The static Qt: built when missing, unless only a cached one may be used.
# HEXTEXT_QT_PREFIX names another static Qt to link with (relinking with a changed Qt).
qt=
if [ -n "${HEXTEXT_QT_PREFIX:-}" ]; then
    qt=$(cd "$HEXTEXT_QT_PREFIX" && pwd)
    [ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || { echo "$qt: not a Qt 6 install" >&2; exit 2; }
elif [ "$mode" = "--cached" ]; then
    qt=$(scripts/build-windows-qt.sh --check 2>/dev/null || true)
    [ -n "$qt" ] || log "SKIP: no static Qt for Windows in the cache" \
        "(scripts/build-windows.sh builds it); building without the window"
else
    qt=$(scripts/build-windows-qt.sh | tail -n 1)
fi

# The build's wine prefix, set up before anything runs in it (its first start takes a
# while, and tests start in parallel).
export WINEPREFIX=$build/hextext/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "setting up the wine prefix $WINEPREFIX"
    mkdir -p "$build/hextext"
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait || true
fi

log "configuring and building"
gui=(-DHEXTEXT_BUILD_GUI=OFF)
if [ -n "$qt" ]; then
    # Qt's own toolchain file: it loads the mingw-w64 one kept beside Qt and lets
    # find_package see the static Qt and the host's Qt tools.
    toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
    gui=(-DHEXTEXT_BUILD_GUI=ON -DQT_HOST_PATH=/usr)
fi
# A toolchain file counts only at the first configure: start afresh when it changed
# (when the static Qt has come since the last build).
fresh=()
cached=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/hextext/CMakeCache.txt" 2>/dev/null || true)
[ -n "$cached" ] && [ "$cached" != "$toolchain" ] && fresh=(--fresh)
cmake "${fresh[@]}" -S . -B "$build/hextext" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DHEXTEXT_BUILD_BENCHMARKS=OFF -DHEXTEXT_REQUIRE_TEST_DEPS=ON \
    -DGTest_DIR="$gtest/lib/cmake/GTest" "${gui[@]}" >/dev/null
cmake --build "$build/hextext" --parallel "$(nproc)"

log "testing under wine"
if [ -n "$qt" ]; then
    # Wine makes real windows even for Qt's offscreen tests: give them an X server.
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
    for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$display_file")"
fi
# Wine's own client-server link sometimes drops under load ("wine client error: recvmsg:
# Connection reset by peer"), failing a test that did nothing wrong: a test that fails
# gets one more run, and a real fault fails both.
ctest --test-dir "$build/hextext" --output-on-failure --parallel "$(nproc)" --repeat until-pass:2

if [ -z "$qt" ]; then
    log "SKIP: the zip and the installer need the window (no static Qt)"
    log "done: build-windows/hextext/hextext-list.exe"
    exit 0
fi

# The download: both programs, a readme for Windows, and the licences: ours, Qt's (with
# where its source is and how to relink), and those of everything the link really holds.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/hextext/CMakeCache.txt")
name=hextext-$version-win64
stage=$build/$name
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage"
cp "$build/hextext/hextext.exe" "$build/hextext/hextext-list.exe" windows/README.txt LICENSE "$stage/"
# The build keeps its symbols for debugging; the download needs none.
x86_64-w64-mingw32-strip "$stage"/*.exe
cp /usr/share/common-licenses/LGPL-3 "$stage/LGPL-3.0.txt"
cp /usr/share/common-licenses/GPL-3 "$stage/GPL-3.0.txt"
qt_version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$qt/lib/cmake/Qt6/Qt6ConfigVersion.cmake")
qt_debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
sed "s/@QT_VERSION@/$qt_version/; s/@QT_DEBIAN_VERSION@/$qt_debian_version/g" windows/QT-NOTICE.txt \
    >"$stage/QT-NOTICE.txt"
python3 scripts/windows-notices.py "$qt" "$build/hextext" "$stage" \
    "$build/hextext/hextext.map" "$build/hextext/hextext-list.map"
# Text files for Notepad: CRLF line ends.
for f in "$stage"/*.txt "$stage/LICENSE"; do sed -i 's/\r*$/\r/' "$f"; done
(cd "$build" && zip -q -r -X "$name.zip" "$name")
log "packed build-windows/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"

# The installer: the same files, each listed for installing and for removing, so that
# uninstalling removes exactly what was installed.
setup=hextext-$version-setup.exe
(
    cd "$build"
    echo '!ifndef UNINSTALL'
    find "$name" -type d | sort | while read -r dir; do
        sub=${dir#"$name"}
        sub=${sub//\//\\}
        echo "SetOutPath \"\$INSTDIR$sub\""
        find "$dir" -maxdepth 1 -type f | sort | sed 's/.*/File "&"/'
    done
    echo '!else'
    find "$name" -type f | sort | sed "s|^$name/||; s|/|\\\\|g; s/.*/Delete \"\$INSTDIR\\\\&\"/"
    find "$name" -mindepth 1 -type d | sort -r | sed "s|^$name/||; s|/|\\\\|g; s/.*/RMDir \"\$INSTDIR\\\\&\"/"
    echo '!endif'
) >"$build/setup-files.nsh"
rm -f "$build/$setup"
(cd "$build" && makensis -NOCD -V2 -DVERSION="$version" -DFILES=setup-files.nsh \
    -DICON="$repo/windows/hextext.ico" -DOUTFILE="$setup" "$repo/windows/hextext-setup.nsi")
log "packed build-windows/$setup ($(du -h "$build/$setup" | cut -f1))"

log "testing the installer under wine"
bash tests/windows/setup-wine.sh "$build/$setup" "$stage" tests/fixtures
log "done: build-windows/$name.zip and build-windows/$setup"
