#!/usr/bin/env bash
# Builds and runs the game on a fresh Debian 12 machine. Arguments go to the game
# (for example --headless --frames 600 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/desktop/tarvolo "$@"
