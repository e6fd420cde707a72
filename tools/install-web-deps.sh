#!/usr/bin/env bash
# Installs what building, serving and testing the browser game need beyond tools/install-deps.sh:
# Debian's emscripten, chromium and nginx, Node.js and npm (a machine that has them from
# elsewhere keeps its own), and the browser tests' driver, puppeteer-core as pinned by
# tests/web/package-lock.json, into tests/web/node_modules. It drives the system Chromium and
# downloads no browser; no package's install script runs.
# Idempotent and non-interactive; a no-op when everything is already present.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(emscripten chromium nginx)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# The lock file installed last is kept beside the packages: the same lock installs nothing.
web="$root/tests/web"
stamp="$web/node_modules/.installed-lock.json"
if ! cmp -s "$web/package-lock.json" "$stamp"; then
  (cd "$web" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  cp "$web/package-lock.json" "$stamp"
fi
