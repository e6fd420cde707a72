#!/usr/bin/env bash
# Writes the golden images (tests/golden) anew from the frames the screenshot tests draw, after
# an intended change of the art or the layout. Builds the given preset (ci by default) first.
# Look at every picture that changed (git status tests/golden) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
TARVOLO_UPDATE_GOLDEN=1 ctest --preset "$preset" -R '^Screens/' -j "$(nproc)" >/dev/null
git status --short tests/golden
