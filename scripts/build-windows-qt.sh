#!/usr/bin/env bash
# Builds a static Qt 6 for 64-bit Windows from Debian's own qtbase source, once, into
# ${XDG_CACHE_HOME:-~/.cache}/hextext/, and prints its install folder on the last line.
# Later runs find it there and only print the folder. Needs the packages that
# scripts/build-windows.sh installs (mingw-w64, dpkg-dev, the host's Qt 6 tools).
# Usage: scripts/build-windows-qt.sh [--check]   (--check: exit 1 when it is not built)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/hextext
qtver=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/+.*//; s/-.*//')
[ -n "$qtver" ] || { echo "qt6-base-dev is not installed" >&2; exit 1; }
prefix=$cache/qt-$qtver-win64-static
stamp=$prefix/.complete

if [ -f "$stamp" ]; then echo "$prefix"; exit 0; fi
[ "${1:-}" = "--check" ] && exit 1

mkdir -p "$cache"
log() { echo "[windows qt $(date +%H:%M:%S)] $*" >&2; }

# Debian's source package, fetched once. apt-get source needs a deb-src entry; add one
# in a sources file of our own when the system has none.
src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-*" 2>/dev/null | head -n 1 || true)
if [ -z "$src" ]; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        log "adding a deb-src entry (/etc/apt/sources.list.d/hextext-src.sources)"
        "${sudo[@]}" tee /etc/apt/sources.list.d/hextext-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $(. /etc/os-release && echo "$VERSION_CODENAME")
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
        "${sudo[@]}" apt-get update -q >&2
    fi
    log "fetching qt6-base $qtver source"
    rm -rf "$cache/src"; mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get source -q "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
    src=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
fi

# The toolchain file is copied beside Qt: Qt's own toolchain file refers to it by path,
# and the checkout that built Qt may be gone by the time Qt is used.
mkdir -p "$prefix"
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$prefix/mingw-w64-x86_64.cmake"

build=$cache/qt-$qtver-win64-build
log "configuring (build folder $build)"
cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(gcc -dumpmachine)/cmake \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    >"$build.configure.log" 2>&1 || { tail -n 40 "$build.configure.log" >&2; exit 1; }

log "building; this takes about 40 minutes on two cores"
# Ninja's own status lines are progress enough; keep one in 200.
# (flushed at once, so that a log shows how far it is)
cmake --build "$build" --parallel "$(nproc)" 2>&1 | awk 'NR % 200 == 1 || /error|FAILED/ { print; fflush() }' >&2
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
log "installing into $prefix"
cmake --install "$build" >/dev/null
# The notices of Qt and of the third-party code it builds in: each part's attribution
# file with the licence texts beside it, kept for the zip (the source goes below).
mkdir -p "$prefix/attribution"
(cd "$src" && { find LICENSES -maxdepth 1 -type f
    find . -name qt_attribution.json -printf '%h\n' | while read -r d; do
        find "$d" -maxdepth 2 -type f \( -name qt_attribution.json -o -iname '*licen[cs]e*' \
            -o -iname 'copying*' -o -iname '*.txt' -o -iname 'notice*' \) ! -name CMakeLists.txt
    done; } | sort -u | xargs -d '\n' cp --parents -t "$prefix/attribution")
# Beside each attribution file, the names of the sources in its folder: the Windows build
# tells from its link map which of them the programs hold.
(cd "$src" && find . -name qt_attribution.json -printf '%h\n' | while read -r d; do
    mkdir -p "$prefix/attribution/$d"
    find "$d" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -printf '%f\n' | sort -u \
        >"$prefix/attribution/$d/SOURCES"
done)
touch "$stamp"
# The build folder (some 4 GB of objects) and the source are not needed any more.
rm -rf "$build" "$cache/src"
log "done in $((SECONDS / 60)) min (this run): $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
