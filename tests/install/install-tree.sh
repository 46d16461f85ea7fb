#!/usr/bin/env bash
# What cmake --install puts on a system: both programs, their manual pages (rendered by
# man without a warning), a desktop entry that opens the file it is given and claims the
# Intel HEX type, the definition of that type, and valid AppStream metadata.
# Usage: install-tree.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
root="$work/root/usr"
for file in bin/hextext bin/hextext-list share/man/man1/hextext.1 share/man/man1/hextext-list.1 \
    share/applications/hextext.desktop share/icons/hicolor/128x128/apps/hextext.png \
    share/metainfo/io.github.hextext.hextext.metainfo.xml share/mime/packages/hextext.xml \
    share/doc/hextext/copyright; do
    check "installs $file" test -s "$root/$file"
done

for page in hextext hextext-list; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$root/share/man/man1/$page.1" >"$work/page" 2>"$work/warnings"
    check "man renders $page.1" grep -q "^NAME" "$work/page"
    check "man renders $page.1 without warnings" test ! -s "$work/warnings"
    [ -s "$work/warnings" ] && head -5 "$work/warnings"
done

desktop="$root/share/applications/hextext.desktop"
check "the desktop entry passes the file" grep -qx 'Exec=hextext %f' "$desktop"
# Every type the entry claims is known: to the system, or through the installed definition.
mkdir -p "$work/mime/packages"
cp "$root/share/mime/packages/hextext.xml" "$work/mime/packages/"
check "the type definition is accepted" update-mime-database "$work/mime" 2>/dev/null
types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
check "the desktop entry claims a type" test -n "$types"
for type in $types; do
    check "$type is known" bash -c "[ -f /usr/share/mime/$type.xml ] || [ -f '$work/mime/$type.xml' ]"
done
check "the type covers .hex files" grep -q ':\*\.hex$' "$work/mime/globs2"

check "AppStream metadata is valid" appstreamcli validate --no-net --pedantic \
    "$root/share/metainfo/io.github.hextext.hextext.metainfo.xml"

finish
