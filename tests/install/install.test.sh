#!/usr/bin/env bash
# The installed game, as a player's machine gets it:
#   install.test.sh BUILD_DIR run      install into a prefix, move the prefix, run it headless from elsewhere
#   install.test.sh BUILD_DIR metadata the desktop entry and AppStream metadata pass their validators
#   install.test.sh BUILD_DIR deb      cpack makes a .deb holding the game, its data and desktop files
#   install.test.sh BUILD_DIR manual   each man page names exactly the options its program's --help lists
set -euo pipefail
build=$(cd "$1" && pwd)
what=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
app=io.github.roadside.Roadside

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

case $what in
run)
    cmake --install "$build" --prefix "$tmp/first" >/dev/null
    # A package lands wherever its prefix is: nothing may point back at the
    # first prefix or at the build tree.
    mv "$tmp/first" "$tmp/moved"
    mkdir "$tmp/elsewhere"
    cd "$tmp/elsewhere"
    out=$(printf '%s\n' '{"op":"frames","n":120}' '{"op":"get","object":"PriceUI","field":"priceGas"}' \
        '{"op":"services","action":"state"}' '{"op":"quit"}' | "$tmp/moved/bin/roadside" --headless --seed 3)
    echo "$out"
    [ "$(echo "$out" | wc -l)" -eq 4 ] || fail "expected 4 replies"
    echo "$out" | sed -n 2p | grep -q '"value":1' || fail "the price board did not read 1"
    echo "$out" | grep -q '"ok":false' && fail "a request was refused"
    # The data is found beside the program, not in the build tree.
    [ -f "$tmp/moved/share/roadside/assets/scene/main.json" ] || fail "no scene installed"
    [ -f "$tmp/moved/share/roadside/atlas/atlas.json" ] || fail "no atlas installed"
    if strings "$tmp/moved/bin/roadside" | grep -qF "$build"; then fail "the installed program names the build tree"; fi
    # Without its data the program says so instead of starting.
    rm -rf "$tmp/moved/share/roadside"
    if err=$("$tmp/moved/bin/roadside" --headless </dev/null 2>&1); then fail "started without its data"; fi
    echo "$err" | grep -q "cannot find the game's data" || fail "unclear message without data: $err"
    ;;
metadata)
    command -v desktop-file-validate >/dev/null || skip "desktop-file-validate not installed (desktop-file-utils)"
    command -v appstreamcli >/dev/null || skip "appstreamcli not installed (appstream)"
    cmake --install "$build" --prefix "$tmp/p" >/dev/null
    desktop-file-validate "$tmp/p/share/applications/$app.desktop"
    grep -q '^Categories=.*Game;' "$tmp/p/share/applications/$app.desktop" || fail "not in the Game category"
    appstreamcli validate --no-net "$tmp/p/share/metainfo/$app.metainfo.xml"
    grep -q '<content_rating type="oars-1.1"' "$tmp/p/share/metainfo/$app.metainfo.xml" || fail "no content rating"
    for px in 16 24 32 48 64 128 256 512; do
        f="$tmp/p/share/icons/hicolor/${px}x${px}/apps/$app.png"
        [ -f "$f" ] || fail "no ${px}px icon"
        file "$f" | grep -q "$px x $px" || fail "$f is not ${px}x${px}: $(file "$f")"
    done
    [ -f "$tmp/p/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"
    man -l "$tmp/p/share/man/man6/roadside.6" 2>/dev/null | grep -q "roadside - run a roadside fuel station" ||
        fail "the man page does not render"
    ;;
deb)
    command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps not installed (dpkg-dev)"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >/dev/null
    deb=$(ls "$tmp"/out/*.deb)
    dpkg-deb -c "$deb" >"$tmp/contents"
    cat "$tmp/contents"
    for f in ./usr/bin/roadside ./usr/share/roadside/assets/scene/main.json ./usr/share/roadside/atlas/atlas.json \
        ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
        ./usr/share/icons/hicolor/256x256/apps/$app.png ./usr/share/man/man6/roadside.6; do
        grep -q " $f\$" "$tmp/contents" || fail "the package lacks $f"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for lib in libc6 libglfw3 libopenal1 libsqlite3-0; do
        echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
    done
    ;;
manual)
    cmake --install "$build" --prefix "$tmp/p" >/dev/null
    # The options a text names: --word, with the man source's \- as -.
    options() { sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u; }
    check_page() {
        local page=$1 accepted=$2
        [ -f "$page" ] || fail "no man page $page"
        options <"$page" >"$tmp/documented"
        options <"$accepted" >"$tmp/accepted"
        [ -s "$tmp/accepted" ] || fail "no options in the --help of $(basename "$page")"
        local missing extra
        missing=$(comm -13 "$tmp/documented" "$tmp/accepted")
        extra=$(comm -23 "$tmp/documented" "$tmp/accepted")
        [ -z "$missing" ] || fail "$(basename "$page") lacks options its program accepts: $missing"
        [ -z "$extra" ] || fail "$(basename "$page") names options its program does not accept: $extra"
        man -l "$page" >/dev/null 2>"$tmp/man-errors" || fail "$(basename "$page") does not render"
        [ ! -s "$tmp/man-errors" ] || fail "$(basename "$page"): $(cat "$tmp/man-errors")"
    }
    { "$tmp/p/bin/roadside" --help; "$tmp/p/bin/roadside" --headless --help; } >"$tmp/game-help"
    check_page "$tmp/p/share/man/man6/roadside.6" "$tmp/game-help"
    if [ -x "$tmp/p/bin/roadside-server" ]; then
        "$tmp/p/bin/roadside-server" --help >"$tmp/server-help"
        check_page "$tmp/p/share/man/man8/roadside-server.8" "$tmp/server-help"
    fi
    ;;
*) fail "unknown check '$what'" ;;
esac
echo "PASS: $what"
