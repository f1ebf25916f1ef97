#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, zlib, freetype, SDL2_ttf,
# SDL2_image, SDL2_mixer, SQLite) for wasm from Debian's source packages, into
# a cache outside the repository, once per set of versions. Prints the prefix
# on its last line.
#   scripts/web/build-libs.sh [--print-prefix]
set -euo pipefail

# Source package versions, newest first; the first that apt can fetch is built.
# (A security update's source is sometimes gone from the mirror before its
# binaries are.)
SOURCES=(
    "libsdl2 2.26.5+dfsg-1"
    "zlib 1:1.2.13.dfsg-1+deb12u1 1:1.2.13.dfsg-1"
    "freetype 2.12.1+dfsg-5+deb12u4 2.12.1+dfsg-5"
    "libsdl2-ttf 2.20.1+dfsg-2"
    "libsdl2-image 2.6.3+dfsg-1"
    "libsdl2-mixer 2.6.2+dfsg-2"
    "sqlite3 3.40.1-2+deb12u2 3.40.1-2+deb12u1 3.40.1-2"
)
RECIPE=3  # raise when a build option below changes

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcc >/dev/null || { echo "emcc is missing (apt-get install emscripten)" >&2; exit 1; }
emver=$(emcc -dumpversion 2>/dev/null | head -n1)
key=$(printf '%s\n' "$emver" "$RECIPE" "${SOURCES[@]}" | sha256sum | cut -c1-12)
ROOT=${REGROW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/regrow-web}/$emver-$key
P=$ROOT/prefix
if [ "${1:-}" = "--print-prefix" ]; then echo "$P"; exit 0; fi
if [ -f "$ROOT/done" ]; then echo "$P"; exit 0; fi

J=$(( $(nproc 2>/dev/null || echo 2) > 8 ? 8 : $(nproc 2>/dev/null || echo 2) ))
SRC=$ROOT/src
mkdir -p "$SRC" "$P/include" "$P/lib"
log() { echo "[web-libs] $*" >&2; }

# The deb-src entries mirror the deb entries this machine already uses.
ensure_deb_src() {
    local list=/etc/apt/sources.list.d/regrow-web-src.sources sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ ! -f "$list" ]; then
        local tmp
        tmp=$(mktemp)
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' >"$tmp"
        fi
        if [ -f /etc/apt/sources.list ]; then
            grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
        fi
        if [ -s "$tmp" ]; then $sudo install -m 644 "$tmp" "$list"; fi
        if [ -s "$tmp.list" ]; then $sudo install -m 644 "$tmp.list" /etc/apt/sources.list.d/regrow-web-src.list; fi
        rm -f "$tmp" "$tmp.list"
        $sudo apt-get update -qq
    fi
}

# fetch NAME: unpacks the source package into $SRC/NAME, prints the folder.
fetch() {
    local name=$1 line v
    for line in "${SOURCES[@]}"; do
        set -- $line
        [ "$1" = "$name" ] || continue
        shift
        if [ -d "$SRC/$name" ] && [ -f "$SRC/$name/.unpacked" ]; then
            find "$SRC/$name" -mindepth 1 -maxdepth 1 -type d | head -n1
            return 0
        fi
        rm -rf "$SRC/$name"
        mkdir -p "$SRC/$name"
        for v in "$@"; do
            if (cd "$SRC/$name" && apt-get source -qq "$name=$v" >&2); then
                touch "$SRC/$name/.unpacked"
                find "$SRC/$name" -mindepth 1 -maxdepth 1 -type d | head -n1
                return 0
            fi
        done
        log "no source of $name could be fetched"
        return 1
    done
    return 1
}

CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_PREFIX_PATH="$P"
              -DCMAKE_FIND_ROOT_PATH="$P" -DBUILD_SHARED_LIBS=OFF)

cmake_lib() {
    local name=$1 dir=$2
    shift 2
    log "building $name"
    rm -rf "$dir/build-web"
    emcmake cmake -S "$dir" -B "$dir/build-web" "${CMAKE_COMMON[@]}" "$@" >"$ROOT/$name.log" 2>&1 ||
        { tail -n 30 "$ROOT/$name.log" >&2; return 1; }
    cmake --build "$dir/build-web" -j "$J" >>"$ROOT/$name.log" 2>&1 || { tail -n 30 "$ROOT/$name.log" >&2; return 1; }
    cmake --install "$dir/build-web" >>"$ROOT/$name.log" 2>&1
}

stamp() { touch "$ROOT/$1.built"; }
built() { [ -f "$ROOT/$1.built" ]; }

ensure_deb_src

if ! built zlib; then
    d=$(fetch zlib)
    log "building zlib"
    rm -rf "$d/obj-web" && mkdir -p "$d/obj-web"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -c "$d/$f.c" -o "$d/obj-web/$f.o"
    done
    emar rcs "$P/lib/libz.a" "$d"/obj-web/*.o
    cp "$d/zlib.h" "$d/zconf.h" "$P/include/"
    stamp zlib
fi

if ! built sdl2; then
    d=$(fetch libsdl2)
    cmake_lib SDL2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    stamp sdl2
fi

if ! built freetype; then
    d=$(fetch freetype)
    cmake_lib freetype "$d" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    stamp freetype
fi

if ! built sdl2_ttf; then
    d=$(fetch libsdl2-ttf)
    cmake_lib SDL2_ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    stamp sdl2_ttf
fi

if ! built sdl2_image; then
    d=$(fetch libsdl2-image)
    cmake_lib SDL2_image "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
    stamp sdl2_image
fi

if ! built sdl2_mixer; then
    d=$(fetch libsdl2-mixer)
    cmake_lib SDL2_mixer "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_SAMPLES=OFF
    stamp sdl2_mixer
fi

if ! built sqlite; then
    d=$(fetch sqlite3)
    log "building SQLite"
    # The amalgamation is generated natively (it needs tclsh), then compiled for wasm.
    if [ ! -f "$d/bld-native/sqlite3.c" ]; then
        mkdir -p "$d/bld-native"
        (cd "$d/bld-native" && ../configure >"$ROOT/sqlite.log" 2>&1 && make -j "$J" sqlite3.c >>"$ROOT/sqlite.log" 2>&1) ||
            { tail -n 30 "$ROOT/sqlite.log" >&2; exit 1; }
    fi
    emcc -O2 -c "$d/bld-native/sqlite3.c" -o "$d/bld-native/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
    emar rcs "$P/lib/libsqlite3.a" "$d/bld-native/sqlite3.o"
    cp "$d/bld-native/sqlite3.h" "$P/include/"
    [ -f "$d/bld-native/sqlite3ext.h" ] && cp "$d/bld-native/sqlite3ext.h" "$P/include/" || cp "$d/src/sqlite3ext.h" "$P/include/" 2>/dev/null || true
    stamp sqlite
fi

touch "$ROOT/done"
log "libraries ready in $P"
echo "$P"
