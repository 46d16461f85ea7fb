#!/usr/bin/env python3
"""Writes the notices of the third-party code that the Windows programs really hold.

Reads the linker's map of each program, tells which archives and which of their members
went in, and matches them against the attribution files kept beside the static Qt (each
with the names of the sources in its folder). Writes THIRD-PARTY.txt and the licence texts
under third-party/ into the download's folder. Fails, naming it, when a linked archive
that is not Qt's own, nor the compiler's or the system's, has no notice, or when a
notice's licence text is missing.

Usage: windows-notices.py QT_PREFIX BUILD_DIR OUT_DIR MAP...   (BUILD_DIR: the archives of our own)
"""
import json
import os
import re
import shutil
import sys

SOURCE_EXTENSIONS = (".c", ".cc", ".cpp")
# The compiler's and the system's libraries, each with the Debian copyright file that
# covers them (the runtime exception of GCC, and mingw-w64 with winpthreads).
TOOLCHAIN_NOTICES = [
    (re.compile(r"/gcc/x86_64-w64-mingw32/"), "GCC runtime libraries (libstdc++, libgcc)",
     "/usr/share/doc/gcc-mingw-w64-base/copyright", "gcc-runtime"),
    (re.compile(r"^/usr/x86_64-w64-mingw32/lib/"), "mingw-w64 runtime and winpthreads",
     "/usr/share/doc/mingw-w64-x86-64-dev/copyright", "mingw-w64"),
]


def fail(message):
    print(f"windows-notices: {message}", file=sys.stderr)
    sys.exit(1)


def linked_members(map_paths):
    """{archive path: set of member names without .obj/.o}"""
    members = {}
    pattern = re.compile(r"(/\S+?\.a)\(([^()\s]+)\)")
    for path in map_paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            for archive, member in pattern.findall(f.read()):
                member = re.sub(r"\.(obj|o)$", "", member)
                members.setdefault(os.path.normpath(archive), set()).add(member)
    return members


def attribution_entries(root):
    """Each attributed part: (folder relative to root, its entry)."""
    for folder, _, files in os.walk(root):
        if "qt_attribution.json" not in files:
            continue
        relative = os.path.relpath(folder, root)
        # Build scripts and tests of Qt itself never reach a program.
        if relative.split(os.sep)[0] in ("cmake", "tests", "examples"):
            continue
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as f:
            data = json.loads(f.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield relative, entry


def folder_sources(root, relative):
    path = os.path.join(root, relative, "SOURCES")
    if not os.path.exists(path):
        fail(f"{path} is missing: rebuild the static Qt with scripts/build-windows-qt.sh")
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip()}


def entry_is_linked(root, relative, entry, members, module_members):
    named = (entry.get("Files", "") + " " + entry.get("Path", "")).replace(",", " ").split()
    sources = {os.path.basename(n) for n in named if n.endswith(SOURCE_EXTENSIONS)}
    if not sources:
        # A folder of its own, or headers and data only: counted with its folder's code,
        # or, where the folder has none, with the Qt module it belongs to.
        sources = folder_sources(root, relative)
    if sources:
        return any(sources & m for m in members.values())
    module = entry.get("QDocModule", "").removeprefix("qt").lower()
    return bool(module) and module in module_members


def licence_files(root, relative, entry):
    files = entry.get("LicenseFiles") or entry.get("LicenseFile") or []
    if isinstance(files, str):
        files = [files]
    paths = [os.path.normpath(os.path.join(root, relative, f)) for f in files]
    for p in paths:
        if not os.path.isfile(p):
            fail(f"no licence text for {entry.get('Name')}: {os.path.relpath(p, root)} is missing")
    return paths


def main():
    if len(sys.argv) < 5:
        fail("usage: windows-notices.py QT_PREFIX BUILD_DIR OUT_DIR MAP...")
    qt_prefix, build, out = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2]), sys.argv[3]
    root = os.path.join(qt_prefix, "attribution")
    if not os.path.isdir(root):
        fail(f"{root} is missing: rebuild the static Qt with scripts/build-windows-qt.sh")
    members = linked_members(sys.argv[4:])
    if not members:
        fail("the link maps name no archive")

    # Qt's own modules and plugins, by module name (core, gui, widgets, ...).
    module_members = {}
    bundled = {}
    for archive, names in members.items():
        base = os.path.basename(archive)
        if os.path.realpath(archive).startswith(qt_prefix + os.sep):
            m = re.fullmatch(r"libQt6Bundled(\w+)\.a", base)
            if m:
                bundled[archive] = names
            else:
                module_members[re.sub(r"^libQt6|\.a$", "", base).lower()] = names

    used = [(rel, e) for rel, e in attribution_entries(root)
            if entry_is_linked(root, rel, e, members, module_members)]

    # Every bundled third-party archive must be covered by a notice of what it holds.
    for archive, names in sorted(bundled.items()):
        covered = any(folder_sources(root, rel) & names for rel, _ in used)
        if not covered:
            fail(f"{os.path.basename(archive)} is linked but no notice covers it")

    # Everything else that is linked: Qt's own, or the compiler's and the system's.
    toolchain = {}
    for archive in members:
        if os.path.realpath(archive).startswith(qt_prefix + os.sep):
            continue
        for pattern, name, notice, folder in TOOLCHAIN_NOTICES:
            if pattern.search(os.path.realpath(archive)):
                toolchain[folder] = (name, notice)
                break
        else:
            if not os.path.realpath(archive).startswith(build + os.sep):
                fail(f"{archive} is linked but has no notice")

    os.makedirs(os.path.join(out, "third-party"), exist_ok=True)
    lines = ["Third-party code in hextext.exe and hextext-list.exe",
             "",
             "The programs link Qt 6 statically (see QT-NOTICE.txt), and with it the parts",
             "below. Each part's licence texts are in third-party/<id>/.",
             ""]
    for rel, entry in sorted(used, key=lambda u: u[1].get("Id", "")):
        ident = entry.get("Id") or os.path.basename(rel)
        target = os.path.join(out, "third-party", ident)
        os.makedirs(target, exist_ok=True)
        copied = []
        for path in licence_files(root, rel, entry):
            shutil.copyfile(path, os.path.join(target, os.path.basename(path)))
            copied.append(os.path.basename(path))
        lines += [f"{entry.get('Name', ident)} {entry.get('Version', '')}".rstrip(),
                  f"  Licence: {entry.get('License', entry.get('LicenseId', '?'))}",
                  f"  Copyright: {' '.join(entry.get('Copyright', '').split())}",
                  f"  Texts: {', '.join('third-party/' + ident + '/' + c for c in copied) or 'none given'}",
                  ""]
    for folder, (name, notice) in sorted(toolchain.items()):
        if not os.path.isfile(notice):
            fail(f"no notice for {name}: {notice} is missing")
        os.makedirs(os.path.join(out, "third-party", folder), exist_ok=True)
        shutil.copyfile(notice, os.path.join(out, "third-party", folder, "copyright"))
        lines += [name, f"  Texts: third-party/{folder}/copyright (Debian's copyright file)", ""]
    with open(os.path.join(out, "THIRD-PARTY.txt"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write("\n".join(lines))
    print(f"windows-notices: {len(used)} Qt parts and {len(toolchain)} toolchain notices")


if __name__ == "__main__":
    main()
