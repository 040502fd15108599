#!/usr/bin/env bash
# web.sh [--serve [PORT] | --test]: builds the browser version into build/web (index.html, its
# wasm and its data). The libraries are built once from Debian's own source packages into a cached
# prefix ($LAWN_WEB_CACHE, default ~/.cache/lawn-defence/web); later runs only rebuild the game.
# --serve then serves build/web on 127.0.0.1 (gzipped where the browser accepts it); --test plays
# level 1 in headless Chromium (scripts/web_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=""
test=""
port=8080
case "${1:-}" in
  --serve) serve=1; port=${2:-8080} ;;
  --test) test=1 ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--serve [PORT] | --test]" >&2; exit 2 ;;
esac

# The browser toolchain and the tools that prepare the page's data, all Debian packages.
PACKAGES=(emscripten nodejs dpkg-dev vorbis-tools fonttools fonts-wqy-microhei python3 ninja-build cmake)
[ -n "$test" ] && PACKAGES+=(chromium)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cache=${LAWN_WEB_CACHE:-$HOME/.cache/lawn-defence/web}
jobs=$(nproc)
# Debian's emscripten keeps its system-library cache read-only; work on a copy. The machine's
# Node does not look in Debian's module folder by itself.
export EM_CACHE=$cache/emcache
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$cache"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi

# --- the libraries: Debian source packages, fetched through a private apt configuration ---
deps_recipe=$(sed -n '/^# deps:begin/,/^# deps:end/p' "$0" | sha256sum | cut -c1-16)
prefix=$cache/prefix-$deps_recipe
# deps:begin (a change in this block builds a fresh prefix)
SOURCES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d fmtlib nlohmann-json3)
build_dep() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  local b=$cache/build/$name
  rm -rf "$b"
  mkdir -p "$b"
  echo "web: building $name"
  (cd "$b" && emcmake cmake "$src" -G Ninja -DCMAKE_BUILD_TYPE=Release \
     -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
     -DBUILD_SHARED_LIBS=OFF "$@" >configure.log 2>&1 &&
   ninja -j "$jobs" >build.log 2>&1 && ninja install >install.log 2>&1) ||
    { echo "web: $name failed; see $b/*.log" >&2; tail -20 "$b"/*.log >&2; exit 1; }
}
build_deps() {
  local src=$cache/src
  # deb-src lines for the mirror the machine already uses, in apt state of our own: the system's
  # sources are never touched.
  local apt=$cache/apt
  rm -rf "$apt" "$src"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local mirror
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
               /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E '^(URIs:|deb )' |
           grep -oE 'https?://[^ ]+' | grep debian | grep -v security | head -1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" \
    >"$apt/sources.list"
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -qq)
  apt-get "${opts[@]}" update
  (cd "$src" && apt-get "${opts[@]}" source --download-only "${SOURCES[@]}" 2>/dev/null)
  for dsc in "$src"/*.dsc; do
    # apt has checked the files against the signed index; the .dsc keys are not installed.
    (cd "$src" && dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1) || { echo "web: cannot unpack $dsc" >&2; exit 1; }
  done
  srcdir() { ls -d "$src/$1"-[0-9]*/ | head -1; }
  # The SDL2 stack first (the others find it in the prefix), then the rest side by side.
  build_dep sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  build_dep freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_dep image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF
  build_dep ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_VENDORED=OFF
  build_dep mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  build_dep box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  build_dep fmt "$(srcdir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
  build_dep json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF
  rm -rf "$src" "$cache/build" "$apt"
  touch "$prefix/.complete"
}
# deps:end
if [ ! -f "$prefix/.complete" ]; then
  rm -rf "$prefix"
  time build_deps
fi

# --- the page's data: sounds from the desktop synthesiser, the font cut to the game's texts ---
./scripts/setup.sh
./scripts/build.sh release --target lawn_content >/dev/null
data=$root/build/web-data
mkdir -p "$data/generated" "$data/fonts"
# Ogg Vorbis (which SDL_mixer decodes with its own stb decoder) instead of WAV: a tenth the size.
gen=$root/build/release/generated/assets
(cd "$gen" && find Sounds -name '*.wav' -print0) |
  while IFS= read -r -d '' wav; do
    ogg=$data/generated/${wav%.wav}.ogg
    if [ ! -f "$ogg" ] || [ "$gen/$wav" -nt "$ogg" ]; then printf '%s\0' "$wav"; fi
  done |
  (cd "$gen" && xargs -0 -r -P "$jobs" -I{} sh -c \
    'mkdir -p "$(dirname "$0/${1%.wav}")" && oggenc -Q -q 3 -o "$0/${1%.wav}.ogg" "$1"' \
    "$data/generated" {})
# Every character of the game's texts (data and code), plus printable ASCII.
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
chars=$data/fonts/characters.txt
{
  printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
  git ls-files -z -- 'assets/*.json' '*.cpp' '*.h' '*.txt' | xargs -0 cat
} | python3 -c 'import sys; t=sys.stdin.buffer.read().decode("utf-8","ignore"); print("".join(sorted(set(c for c in t if c >= " "))))' \
  >"$chars.new"
if ! cmp -s "$chars.new" "$chars" || [ ! -f "$data/fonts/lawn.ttf" ]; then
  mv "$chars.new" "$chars"
  pyftsubset "$font" --font-number=0 --text-file="$chars" --output-file="$data/fonts/lawn.ttf" \
    --layout-features='*' --no-hinting
else
  rm -f "$chars.new"
fi
# The whole first face, for letters typed by the player that the cut-down font lacks.
if [ ! -f "$data/fonts/full.ttf" ]; then
  pyftsubset "$font" --font-number=0 --unicodes='*' --glyphs='*' --layout-features='*' \
    --output-file="$data/fonts/full.ttf"
fi

# --- the game ---
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLAWN_WEB_PREFIX="$prefix" -DLAWN_WEB_DATA="$data" -DLAWN_BENCH=OFF >/dev/null
fi
cmake --build build/web -j "$jobs"
# What a first visit downloads, compressed as the server sends it.
total=0
for f in build/web/index.html build/web/index.js build/web/index.wasm build/web/index.data; do
  gzip -9 -k -f "$f"
  total=$((total + $(stat -c %s "$f.gz")))
done
gzip -9 -k -f build/web/fonts/full.ttf  # later, and only when needed
echo "web: build/web is ready; a first visit downloads $((total / 1024)) KiB gzipped"

if [ -n "$serve" ]; then
  exec python3 scripts/web_serve.py build/web "$port"
fi
if [ -n "$test" ]; then
  exec python3 scripts/web_test.py build/web
fi
