#!/usr/bin/env bash
# Builds and runs the game on a fresh Debian 12 machine. Arguments go to the program, for
# example --headless --frames 600 --screenshot shot.png, --size 1024x768, or --data-dir DIR
# for a save folder other than the XDG data directory (~/.local/share/tarvolo).
# The resource gallery is a tool of its own: build/release/tools/gallery/gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/desktop/tarvolo "$@"
