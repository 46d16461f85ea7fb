#!/usr/bin/env bash
# Installs what is missing, builds hextext and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh hextext hextext-list # the programs alone; scripts/test.sh builds the rest
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: hextext needs a desktop session. Without one, list a file with: build/hextext-list FILE" >&2
    exit 1
fi
exec build/hextext "$@"
