#!/usr/bin/env bash
# The installed game stands on its own: installs the build into a fresh prefix, hides the build
# tree's resources behind an empty folder in a private mount namespace, and checks that the
# installed program draws the title page frame for frame as the build tree's program does.
#
#   installed-title.sh <build folder> <scratch folder>
#
# Run as root (or where user namespaces are allowed); elsewhere it says why and is skipped
# (exit 77).
set -euo pipefail

# Mid-title: the emblem turns and the four pieces have sprung up. A small frame keeps the
# software rasteriser quick; the pictures are the same.
title() {  # program data-folder screenshot
    env -u TARVOLO_RESOURCES TARVOLO_CONFIG_SERVER=http://127.0.0.1:1/config \
        "$1" --headless --size 640x384 --frames 150 --data-dir "$2" --screenshot "$3"
}

# Inside the namespace: the build tree's resources are an empty folder from here on.
if [ "${1-}" = "--hidden" ]; then
    mount -t tmpfs tarvolo-hidden "$2"
    test ! -e "$2/show.plist"
    shift 2
    title "$@"
    exit
fi

build=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"

title "$build/desktop/tarvolo" "$work/data-build" "$work/build-tree.png"
hidden=(--hidden "$build/resources" "$work/prefix/bin/tarvolo" "$work/data-installed"
        "$work/installed.png")
if unshare --mount --propagation private true 2>/dev/null; then
    unshare --mount --propagation private "$0" "${hidden[@]}"
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    unshare --user --map-root-user --mount "$0" "${hidden[@]}"
else
    echo "installed-title: no private mount namespace here (not root, no user namespaces)" >&2
    exit 77
fi

if ! cmp -s "$work/build-tree.png" "$work/installed.png"; then
    echo "installed-title: the installed program's title frame differs from the build tree's" \
         "($work/installed.png against $work/build-tree.png)" >&2
    exit 1
fi
echo "installed-title: the installed program draws the build tree's title frame"
