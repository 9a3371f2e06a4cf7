#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image with libpng and zlib, SDL2_ttf with
# FreeType, SDL2_mixer, tinyxml2) for WebAssembly, from Debian's own source packages at the
# versions of the native -dev packages, into a cache folder (default build/web-deps).
# Installs emscripten and dpkg-dev, and adds a deb-src line for bookworm when there is none.
# Run again, it only builds what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${BISCUIT_WEB_DEPS:-$here/../build/web-deps}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

# emcc checks its node and clang versions again at every link (Debian freezes its cache, where
# the check would be remembered): a quarter second that hundreds of configure checks add up.
export EMCC_SKIP_SANITY_CHECK=1

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "Please run as root: $*" >&2; exit 1; fi
}

need=()
command -v emcmake >/dev/null || need+=(emscripten)
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
if [ ${#need[@]} -gt 0 ]; then
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

# Source package, native -dev package whose version it must match.
pkgs=(
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "freetype libfreetype-dev"
  "tinyxml2 libtinyxml2-dev"
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
)

# apt-get source needs deb-src entries. They are made from the machine's own deb entries (the
# same mirrors, suites, components and keys), one-line .list files as well as the deb822 .sources
# files of Debian 12's images; Debian's own mirror when there are none.
add_deb_src() {
  local f lines="" stanzas=""
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    lines+=$(sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f")$'\n'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    stanzas+=$(awk 'BEGIN { RS = ""; FS = "\n" }
      { keep = 0; out = ""
        for (i = 1; i <= NF; i++) {
          l = $i
          if (l ~ /^Types:/) { if (l ~ /[: \t]deb([ \t]|$)/) { keep = 1; l = "Types: deb-src" } }
          out = out l "\n"
        }
        if (keep) printf "%s\n", out }' "$f")$'\n\n'
  done
  if [ -z "${lines//[[:space:]]/}" ] && [ -z "${stanzas//[[:space:]]/}" ]; then
    lines="deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main"
  fi
  echo "web-deps: adding deb-src entries for apt-get source"
  local to=/etc/apt/sources.list.d/biscuit-deb-src
  [ -z "${lines//[[:space:]]/}" ] || printf '%s\n' "$lines" | as_root tee "$to.list" >/dev/null
  [ -z "${stanzas//[[:space:]]/}" ] || printf '%s\n' "$stanzas" | as_root tee "$to.sources" >/dev/null
  as_root apt-get update -qq
}

fetch() {  # fetch SOURCE DEVPKG -> prints the unpacked folder
  local src=$1 dev=$2 ver dir
  ver=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
  [ -n "$ver" ] || { echo "web-deps: $dev is not installed (run make deps first)" >&2; exit 1; }
  mkdir -p "$cache/src/$src"
  dir=$cache/src/$src/unpacked
  if [ ! -d "$dir" ]; then
    grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ ||
      add_deb_src
    # The installed version, else the newest Debian revision of the same upstream version
    # (security updates replace the source of the older revision on the mirror).
    local upstream=${ver#*:}
    upstream=${upstream%-*}
    (cd "$cache/src/$src" &&
      for v in "$ver" $(apt-cache showsrc "$src" | sed -n 's/^Version: //p' | sort -rV); do
        case $v in "$ver" | *"$upstream"-*) ;; *) continue ;; esac
        rm -f ./*.dsc
        apt-get source -qq --download-only "$src=$v" >/dev/null 2>&1 && break
      done &&
      ls ./*.dsc >/dev/null 2>&1 &&
      dpkg-source -x --no-check ./*.dsc unpacked >/dev/null) ||
      { echo "web-deps: cannot fetch the source of $src $upstream" >&2; exit 1; }
  fi
  echo "$dir"
}

build() {  # build NAME SRCDIR [cmake args...]
  local name=$1 src=$2; shift 2
  [ -f "$cache/stamp/$name" ] && return 0
  echo "web-deps: building $name"
  local t0=$SECONDS
  rm -rf "$cache/obj/$name"
  mkdir -p "$cache/obj"
  emcmake cmake -S "$src" -B "$cache/obj/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/log-$name.txt" 2>&1 &&
    cmake --build "$cache/obj/$name" -j "$jobs" >>"$cache/log-$name.txt" 2>&1 &&
    cmake --install "$cache/obj/$name" >>"$cache/log-$name.txt" 2>&1 ||
    { echo "web-deps: $name failed, see $cache/log-$name.txt" >&2; tail -20 "$cache/log-$name.txt" >&2; exit 1; }
  mkdir -p "$cache/stamp" && touch "$cache/stamp/$name"
  echo "web-deps: $name built in $((SECONDS - t0)) s"
}

declare -A dir
for entry in "${pkgs[@]}"; do
  set -- $entry
  dir[$1]=$(fetch "$1" "$2")
done

# Release builds, static only, nothing but what the game uses; independent ones in parallel.
wave() {  # runs the given build commands at once and fails if any failed
  local pids=() rc=0
  for cmd in "$@"; do eval "$cmd" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  return $rc
}
build_zlib() {  # Debian's zlib source has no win32/ folder, which its CMake file needs
  [ -f "$cache/stamp/zlib" ] && return 0
  echo "web-deps: building zlib"
  local t0=$SECONDS
  mkdir -p "$cache/obj" && rm -rf "$cache/obj/zlib" && cp -r "${dir[zlib]}" "$cache/obj/zlib"
  (cd "$cache/obj/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$cache/log-zlib.txt" 2>&1 ||
    { echo "web-deps: zlib failed, see $cache/log-zlib.txt" >&2; tail -20 "$cache/log-zlib.txt" >&2; exit 1; }
  mkdir -p "$cache/stamp" && touch "$cache/stamp/zlib"
  echo "web-deps: zlib built in $((SECONDS - t0)) s"
}
wave \
  'build_zlib' \
  'build tinyxml2 "${dir[tinyxml2]}" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF' \
  'build sdl2 "${dir[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF'
# FreeType and libpng link the zlib built here (their own copies would clash with it); the SDL
# libraries need SDL2 and, for text and pictures, FreeType and libpng.
wave \
  'build freetype "${dir[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
     -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON' \
  'build libpng "${dir[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
     -DSKIP_INSTALL_PROGRAMS=ON' \
  'build sdl2_mixer "${dir[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
     -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF \
     -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=STB \
     -DSDL2MIXER_CMD=OFF'
wave \
  'build sdl2_ttf "${dir[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
     -DSDL2TTF_SAMPLES=OFF' \
  'build sdl2_image "${dir[libsdl2-image]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
     -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
     -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF'
echo "web-deps: ready in $prefix"
