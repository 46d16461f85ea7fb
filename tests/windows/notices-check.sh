#!/usr/bin/env bash
# scripts/windows-notices.py on a made-up static Qt and link map: the notices of what is
# linked are written, and a linked archive or licence text without its notice stops it.
# Usage: notices-check.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

qt=$work/qt
mkdir -p "$qt/lib" "$qt/attribution/src/3rdparty/zlib" "$qt/attribution/src/3rdparty/md4c" "$work/build"
cat >"$qt/attribution/src/3rdparty/zlib/qt_attribution.json" <<'JSON'
{ "Id": "zlib", "Name": "zlib", "QDocModule": "qtcore", "Version": "1.2.13",
  "License": "zlib License", "LicenseFile": "LICENSE", "Copyright": "(C) 1995-2022 Jean-loup Gailly
and Mark Adler" }
JSON
echo "zlib licence text" >"$qt/attribution/src/3rdparty/zlib/LICENSE"
printf 'adler32.c\ndeflate.c\n' >"$qt/attribution/src/3rdparty/zlib/SOURCES"
cat >"$qt/attribution/src/3rdparty/md4c/qt_attribution.json" <<'JSON'
{ "Id": "md4c", "Name": "MD4C", "QDocModule": "qtgui", "License": "MIT", "LicenseFile": "LICENSE.md" }
JSON
echo "md4c licence text" >"$qt/attribution/src/3rdparty/md4c/LICENSE.md"
echo md4c.c >"$qt/attribution/src/3rdparty/md4c/SOURCES"
# The link took zlib through Qt's bundled archive and code of our own; nothing of md4c.
cat >"$work/app.map" <<MAP
Archive member included to satisfy reference by file (symbol)

$qt/lib/libQt6BundledZLIB.a(deflate.c.obj)
                              $qt/lib/libQt6Core.a(qbytearray.cpp.obj) (deflate)
$work/build/libhextext_rtl.a(Errors.cpp.obj)
MAP

run() { python3 "$script" "$qt" "$work/build" "$work/out" "$work/app.map" >"$work/said" 2>&1; }
run
check "the notices are written" test $? -eq 0
check "zlib is listed" grep -q '^zlib 1.2.13' "$work/out/THIRD-PARTY.txt"
check "its licence text is copied" cmp -s "$work/out/third-party/zlib/LICENSE" "$qt/attribution/src/3rdparty/zlib/LICENSE"
check "what is not linked is not listed" bash -c "! grep -q MD4C '$work/out/THIRD-PARTY.txt'"

mv "$qt/attribution/src/3rdparty/zlib/LICENSE" "$work/LICENSE"
run
check "a missing licence text stops it" test $? -ne 0
check "and names the text" grep -q 'no licence text for zlib' "$work/said"
mv "$work/LICENSE" "$qt/attribution/src/3rdparty/zlib/LICENSE"

mv "$qt/attribution/src/3rdparty/zlib/qt_attribution.json" "$work/zlib.json"
run
check "a linked archive without a notice stops it" test $? -ne 0
check "and names the archive" grep -q 'libQt6BundledZLIB.a is linked but no notice covers it' "$work/said"
mv "$work/zlib.json" "$qt/attribution/src/3rdparty/zlib/qt_attribution.json"

echo "/opt/elsewhere/libmystery.a(thing.c.obj)" >>"$work/app.map"
run
check "an archive from elsewhere stops it" grep -q '/opt/elsewhere/libmystery.a is linked but has no notice' "$work/said"

finish
