#!/usr/bin/env bash
# Builds and runs the game on a fresh Debian 12 machine. Arguments go to the program
# (for example --headless --frames 600 --screenshot shot.png, or --size 1024x768).
#
# The desktop executable is built once the game's application object exists; until the
# pages land, this opens the resource gallery instead: every sprite sheet's elements at the
# design positions the pages will give them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/desktop/tarvolo ]; then
    exec build/release/desktop/tarvolo "$@"
fi
echo "The game's pages are not built yet: showing the resource gallery." >&2
exec build/release/tools/gallery/gallery --out build/release/gallery "$@"
