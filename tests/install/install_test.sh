#!/usr/bin/env bash
# The game as a player gets it. Installs BUILD into a prefix, moves the prefix,
# and unpacks the Debian package DEB into a third folder; each copy runs from an
# unrelated folder with the source tree out of reach, and must draw the very
# tap screen the build tree draws (not the flat placeholders of missing art).
#   tests/install/install_test.sh BUILD DEB
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
deb=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
id=org.regrow.Regrow
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/elsewhere" "$work/no-assets"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The source tree is hidden behind an empty mount in a namespace of our own;
# where there is none to be had (a container without them), the package's
# binary still proves the point: it is built with no asset folder of its own.
hide=()
hides() { "$@" sh -c 'mount -t tmpfs -o ro tmpfs "$0" && ! [ -e "$0/assets" ]' "$src" 2>/dev/null; }
if [ "$(id -u)" -eq 0 ] && hides unshare --mount; then
    hide=(unshare --mount)
elif hides unshare --user --map-root-user --mount; then
    hide=(unshare --user --map-root-user --mount)
else
    echo "note: no mount namespace here; the source tree stays visible to the installed build" >&2
fi

printf 'scene Game\nframes 30\ntouch 540 1000\nframes 30\n' > "$work/session.txt"
shoot() {  # shoot BINARY PNG: the tap screen after a tap, from an unrelated folder, the source hidden
    local cmd=(env -u REGROW_ASSETS -u REGROW_SETTINGS "$1" --memory-store --new-game --seed 1
               --script "$work/session.txt" --screenshot "$2")
    if [ ${#hide[@]} -gt 0 ]; then
        (cd "$work/elsewhere" && "${hide[@]}" sh -c 'mount -t tmpfs -o ro tmpfs "$0" && exec "$@"' "$src" "${cmd[@]}")
    else
        (cd "$work/elsewhere" && "${cmd[@]}")
    fi
}

# The reference: the build's own binary with the source tree's pictures, and
# with none at all.
draw_with() {
    REGROW_ASSETS="$1" "$build/regrow" --memory-store --new-game --seed 1 --script "$work/session.txt" --screenshot "$2"
}
draw_with "$src/assets" "$work/reference.png"
draw_with "$work/no-assets" "$work/placeholders.png"
cmp -s "$work/reference.png" "$work/placeholders.png" && fail "the source tree's pictures draw only placeholders"

check_tree() {  # check_tree NAME ROOT BINDIR
    local name=$1 root=$2 bin=$2/$3/regrow share=$2/share
    [ -x "$bin" ] || { fail "$name: no $3/regrow"; return; }
    local want have
    want=$(cd "$src/assets" && find . -name '*.svg' | sort)
    have=$(cd "$share/regrow" && find . -name '*.svg' | sort)
    [ "$want" = "$have" ] || fail "$name: share/regrow holds other pictures than assets/"
    for f in regrow/regrow.ini applications/$id.desktop metainfo/$id.metainfo.xml \
             icons/hicolor/scalable/apps/$id.svg man/man6/regrow.6.gz \
             doc/regrow/README.md doc/regrow/LICENSE doc/regrow/copyright; do
        [ -s "$share/$f" ] || fail "$name: no share/$f"
    done
    for size in 48 64 128 256 512; do
        file -b "$share/icons/hicolor/${size}x$size/apps/$id.png" 2>/dev/null | grep -q "PNG image data, $size x $size" ||
            fail "$name: no ${size}px icon"
    done
    grep -q '^Icon=org.regrow.Regrow$' "$share/applications/$id.desktop" || fail "$name: the desktop entry names another icon"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
        fail "$name: the metadata launches another entry"
    if shoot "$bin" "$work/$name.png"; then
        cmp -s "$work/reference.png" "$work/$name.png" || fail "$name: its tap screen is not the build tree's"
    else
        fail "$name: the installed game did not run"
    fi
}

# cmake --install, then the same tree moved elsewhere.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree installed "$work/prefix" bin
desktop-file-validate "$work/prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml")"
mv "$work/prefix" "$work/moved"
check_tree moved "$work/moved" bin

# The package, unpacked; lintian must find no error in it.
dpkg-deb -x "$deb" "$work/deb"
check_tree deb "$work/deb/usr" games
[ "$(readlink "$work/deb/usr/bin/regrow")" = ../games/regrow ] || fail "deb: usr/bin/regrow does not lead to the game"
dpkg-deb -f "$deb" Section | grep -qx games || fail "deb: not in section games"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "deb: its dependencies were not computed"
lintian --fail-on error "$deb" 2>/dev/null ||
    fail "lintian finds errors in the package"

[ "$failures" -eq 0 ] || exit 1
echo "install test: the installed, moved and packaged games draw the real tap screen"
