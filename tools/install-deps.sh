#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvolo need.
# Idempotent and non-interactive; a no-op when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git dpkg-dev
  openjdk-17-jdk-headless
  clang-14 libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libasound2-dev
  libegl-dev libgles-dev libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libdeflate-dev libfreetype-dev libfontconfig-dev
  libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev libcairo2-dev
  fonts-dejavu-core fonts-noto-color-emoji fonts-bebas-neue fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
