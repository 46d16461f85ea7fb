#!/usr/bin/env bash
# cpack -G DEB: a package of the install tree with its dependencies declared.
# Usage: deb-package.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1); then
    cat "$work/log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
deb=$(ls "$work"/out/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/hextext ./usr/bin/hextext-list ./usr/share/man/man1/hextext.1 \
    ./usr/share/man/man1/hextext-list.1 ./usr/share/applications/hextext.desktop \
    ./usr/share/metainfo/io.github.hextext.hextext.metainfo.xml ./usr/share/mime/packages/hextext.xml \
    ./usr/share/doc/hextext/copyright; do
    check "the package holds $file" grep -qx "$file" "$work/contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
    check "the package depends on $dep" grep -qx -F "$dep" < <(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
done
# The copyright file in Debian's machine-readable form, naming the MIT licence.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/hextext/copyright >"$work/copyright"
check "the copyright file is machine-readable" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$work/copyright"
check "the copyright file names the MIT licence" grep -qx 'License: MIT' "$work/copyright"
check "python3-debian parses it as MIT" /usr/bin/python3 -c "
import sys
from debian import copyright
c = copyright.Copyright(open(sys.argv[1]), strict=True)
sys.exit(0 if [p.license.synopsis for p in c.all_files_paragraphs()] == ['MIT'] else 1)" "$work/copyright"
check "the package is named hextext" test "$(dpkg-deb -f "$deb" Package)" = hextext

finish
