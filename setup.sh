#!/usr/bin/env bash
# regrow's one set-up script.
#   ./setup.sh play   build, then play: the window where there is a display,
#                     otherwise a headless game played by the built-in player
#   ./setup.sh test   build the presets and run every test
#   ./setup.sh package  build the Debian package (build/package/regrow_*.deb)
#   ./setup.sh web    build the browser game; build/web/dist/ is the folder to upload
#   ./setup.sh serve [--bind ADDR] [--port N]
#                     serve build/web/dist/ (on 127.0.0.1 unless --bind says otherwise)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config git
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
          libsqlite3-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev nlohmann-json3-dev
          fontconfig fonts-dejavu-core libfontconfig-dev
          clang libclang-rt-14-dev
          libtsan2  # gcc's ThreadSanitizer runtime: the tsan preset
          dpkg-dev file lintian desktop-file-utils appstream
          emscripten chromium tcl
          brotli  # the deployable web folder's .br files
          xvfb)  # scripts/cpu_at_rest.sh: the window's CPU at rest on a display of its own

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    apt_install "${missing[@]}"
}

# Installs these packages with apt-get, through sudo when not root.
apt_install() {
    [ $# -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: $*"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$@"
}

# node and npm: Debian's, unless the machine already has its own node (whose
# package would conflict with Debian's npm).
install_node() {
    local want=()
    command -v node >/dev/null || want+=(nodejs)
    command -v npm >/dev/null || want+=(npm)
    apt_install "${want[@]}"
}

# The browser build: the wasm libraries (built once per version into a
# cache), the icon tool from the native build, then the game in build/web/
# (build/web/dist/ the deployable folder) and, with "test", the test page in
# build/web-test/.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
web() {
    install_node
    scripts/web/build-libs.sh >/dev/null
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$(jobs)" --target regrow_render_icon >/dev/null
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$(jobs)"
    if [ "${1:-}" = "test" ]; then cmake --build --preset web -j "$(jobs)" --target regrow_test_page; fi
}

browser_tests() {
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    node tests/web/run.js --web build/web-test --native build/default/regrow
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(jobs)"
}

# The .deb, from a build of its own: hardened, installed under /usr, its
# assets found beside the binary only.
package() {
    build package
    (cd build/package && rm -f regrow_*.deb && cpack -G DEB >/dev/null)
    ls build/package/regrow_*.deb
}

case "${1:-}" in
    play)
        install_packages
        build default
        shift
        if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            exec ./build/default/regrow "$@"
        fi
        save_dir=$(mktemp -d)
        echo "No display: the built-in player plays a whole game headless (save in $save_dir)."
        ./build/default/regrow --headless --autoplay --new-game --save "$save_dir/regrow.db" \
            --report "$save_dir/report" "$@"
        echo "Report: $save_dir/report/summary.md"
        ;;
    test)
        install_packages
        for preset in default asan tsan; do
            echo "== $preset =="
            build "$preset"
            ctest --preset "$preset"
        done
        echo "== install and package =="
        package
        tests/install/install_test.sh build/default build/package/regrow_*.deb
        echo "== web (emscripten) and browser tests (chromium) =="
        web test
        browser_tests
        echo "== fuzz (clang, libFuzzer) =="
        build fuzz
        fuzz_seconds=${REGROW_FUZZ_SECONDS:-25}
        export UBSAN_OPTIONS="suppressions=$PWD/tests/fuzz/ubsan.supp:halt_on_error=1:print_stacktrace=1"
        for target in record script import; do
            out=$(mktemp -d)
            ./build/fuzz/${target}_fuzz -max_total_time="$fuzz_seconds" -seed=1 -print_final_stats=1 \
                "$out" "tests/fuzz/corpus/$target" 2>&1 | tail -n 3
            rm -rf "$out"
        done
        ;;
    package)
        install_packages
        package
        ;;
    web)
        install_packages
        web
        echo "The browser game is in build/web/dist/: upload that folder to any static https host (./setup.sh serve plays it here)."
        ;;
    serve)
        shift
        install_packages
        web >/dev/null
        exec node scripts/web/serve.js build/web/dist "$@"
        ;;
    *)
        echo "usage: $0 play|test|package|web|serve" >&2
        exit 2
        ;;
esac
