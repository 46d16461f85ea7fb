#!/usr/bin/env bash
# Installs the Debian packages hextext needs that are missing, and nothing else.
# Usage: scripts/install-deps.sh [--test]   (--test adds what the tests need)
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev fonts-liberation)
if [ "${1:-}" = "--test" ]; then
    packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth xdotool time util-linux file
        appstream man-db groff-base dpkg-dev shared-mime-info python3-debian srecord
        fonts-wqy-microhei fonts-noto-color-emoji) # wide characters and emoji with real glyphs
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
