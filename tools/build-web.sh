#!/usr/bin/env bash
# Builds the browser game from a fresh machine:
#   1. the packages it needs (tools/install-web-deps.sh: emscripten, and chromium, nginx and
#      the tests' driver to run and test it);
#   2. zlib, libpng, pugixml and FreeType from Debian's own source packages, compiled with
#      emcc into build/web-deps (fetched through a private apt configuration that adds a
#      deb-src entry: nothing under /etc changes);
#   3. the native `ci` build's host tools (artgen, gbkgen, configgen) and resources, which the
#      browser build runs and packs rather than compiling them for the browser;
#   4. the `web` preset: build/web/web/index.html, tarvolo.js, tarvolo.wasm, the title's pack
#      tarvolo.data and the other pages' pack tarvolo-pages.data with its loader.
# Usage: tools/build-web.sh [-j N]   (6 jobs by default)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=6
[ "${1:-}" = "-j" ] && jobs="$2"

"$root/tools/install-deps.sh"
"$root/tools/install-web-deps.sh"

deps="$root/build/web-deps"
prefix="$deps/prefix"
if [ ! -f "$prefix/.done" ]; then
  rm -rf "$deps"
  mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src" \
    "$prefix/include" "$prefix/lib"
  # The source entry names the archive the machine's own packages come from.
  mirror="$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 2>/dev/null |
    grep -m1 '/debian/$' || true)"
  mirror="${mirror:-http://deb.debian.org/debian/}"
  echo "deb-src ${mirror} bookworm main" >"$deps/apt/sources.list"
  cat >"$deps/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$deps/apt/sources.list";
Dir::Etc::SourceParts "$deps/apt/none";
Dir::State::Lists "$deps/apt/lists";
Dir::Cache "$deps/apt/cache";
CONF
  export APT_CONFIG="$deps/apt/apt.conf"
  apt-get update -qq
  (cd "$deps/src" && apt-get source -qq zlib libpng1.6 pugixml freetype >/dev/null)
  unset APT_CONFIG
  cflags=(-O2)
  build_lib() { # name, source files... (compiled with emcc, archived into lib<name>.a)
    local name="$1"; shift
    local objs=()
    for f in "$@"; do
      local o="$deps/obj/$name/$(basename "$f").o"
      mkdir -p "$(dirname "$o")"
      case "$f" in
        *.cpp) em++ "${cflags[@]}" -std=c++17 -c "$f" -o "$o" ;;
        *) emcc "${cflags[@]}" -c "$f" -o "$o" ;;
      esac &
      objs+=("$o")
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    done
    wait
    emar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
  }
  z="$(echo "$deps"/src/zlib-*/)"
  cflags=(-O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H)
  build_lib z "$z"{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$z"zlib.h "$z"zconf.h "$prefix/include/"

  png="$(echo "$deps"/src/libpng1.6-*/)"
  cp "$png"scripts/pnglibconf.h.prebuilt "$png"pnglibconf.h
  cflags=(-O2 -I"$prefix/include" -DPNG_ARM_NEON_OPT=0)
  build_lib png "$png"{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$png"png.h "$png"pngconf.h "$png"pnglibconf.h "$prefix/include/"

  pugi="$(echo "$deps"/src/pugixml-*/)"
  cflags=(-O2)
  build_lib pugixml "$pugi"src/pugixml.cpp
  cp "$pugi"src/pugixml.hpp "$pugi"src/pugiconfig.hpp "$prefix/include/"

  # FreeType's gzip support uses the zlib above: its own copy would clash with it at link time.
  ft="$(echo "$deps"/src/freetype-*/)"
  emcmake cmake -S "$ft" -B "$deps/obj/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$deps/obj/freetype" -j "$jobs" >/dev/null
  cmake --install "$deps/obj/freetype" >/dev/null
  touch "$prefix/.done"
fi

# The host tools and the resources come from the native build.
native="$root/build/ci"
[ -f "$native/build.ninja" ] || cmake --preset ci >/dev/null
cmake --build "$native" -j "$jobs" --target artgen gbkgen configgen tarvolo_resources

cmake --preset web -DTARVOLO_WEB_DEPS="$prefix" -DTARVOLO_HOST_BUILD="$native"
# emcc's own JavaScript tools find Debian's acorn there (the build preset sets it too).
export NODE_PATH=/usr/share/nodejs
cmake --build --preset web -j "$jobs"
echo "build-web: the game is in $root/build/web/web (tools/run-web.sh serves it)"
