#!/usr/bin/env bash
# The installed game, as a player's machine gets it:
#   install.test.sh BUILD_DIR run      install into a prefix, move the prefix, run it headless from elsewhere
#   install.test.sh BUILD_DIR metadata the desktop entry and AppStream metadata pass their validators
#   install.test.sh BUILD_DIR deb      cpack makes two .debs, the game (its data, desktop files) and the server,
#                                      each with its papers and dependencies, that lintian finds no error in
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
    # The desktop game draws from the installed atlas, which has its blocks and no PNG.
    if command -v xvfb-run >/dev/null; then
        # (the GL driver's own allocations are not the game's leaks)
        ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 640x480x24" "$tmp/moved/bin/roadside" --screenshot "$tmp/shot.png" --frames 2 \
            --mute >"$tmp/shot.log" 2>&1 || fail "the installed game did not draw: $(cat "$tmp/shot.log")"
        file "$tmp/shot.png" | grep -q "PNG image data, 540 x 960" || fail "no screenshot: $(file "$tmp/shot.png")"
        ! grep -qi "atlas\|missing" "$tmp/shot.log" || fail "the installed game's atlas: $(cat "$tmp/shot.log")"
    fi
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
    # The menu starts the game by its path: the prefix's bin need not be on PATH.
    exec_line=$(grep '^Exec=' "$tmp/p/share/applications/$app.desktop")
    [ "$exec_line" = "Exec=$tmp/p/bin/roadside" ] || fail "menu entry $exec_line, not the installed game"
    [ -x "$tmp/p/bin/roadside" ] || fail "no game at $tmp/p/bin/roadside"
    # A prefix with a space is quoted as the desktop entry format says.
    cmake --install "$build" --prefix "$tmp/with space" --component game >/dev/null
    spaced="$tmp/with space/share/applications/$app.desktop"
    desktop-file-validate "$spaced"
    exec_line=$(grep '^Exec=' "$spaced")
    [ "$exec_line" = "Exec=\"$tmp/with space/bin/roadside\"" ] || fail "menu entry $exec_line for a prefix with a space"
    appstreamcli validate --no-net "$tmp/p/share/metainfo/$app.metainfo.xml"
    grep -q '<content_rating type="oars-1.1"' "$tmp/p/share/metainfo/$app.metainfo.xml" || fail "no content rating"
    for px in 16 24 32 48 64 128 256 512; do
        f="$tmp/p/share/icons/hicolor/${px}x${px}/apps/$app.png"
        [ -f "$f" ] || fail "no ${px}px icon"
        file "$f" | grep -q "$px x $px" || fail "$f is not ${px}x${px}: $(file "$f")"
    done
    [ -f "$tmp/p/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"
    man -l "$tmp/p/share/man/man6/roadside.6.gz" 2>/dev/null | grep -q "roadside - run a roadside fuel station" ||
        fail "the man page does not render"
    ;;
deb)
    command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps not installed (dpkg-dev)"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >/dev/null
    game=$(ls "$tmp"/out/roadside_*.deb)
    server=$(ls "$tmp"/out/roadside-server_*.deb)
    [ "$(ls "$tmp"/out/*.deb | wc -l)" -eq 2 ] || fail "expected two packages: $(ls "$tmp"/out/*.deb)"
    dpkg-deb -c "$game" | awk '{print $NF}' >"$tmp/game"
    dpkg-deb -c "$server" | awk '{print $NF}' >"$tmp/server"
    cat "$tmp/game" "$tmp/server"
    has() { grep -qx -- "$2" "$tmp/$1" || fail "$1 package lacks $2"; }
    lacks() { ! grep -q -- "$2" "$tmp/$1" || fail "$1 package holds $2: $(grep -- "$2" "$tmp/$1")"; }
    for f in ./usr/games/roadside ./usr/share/roadside/assets/scene/main.json ./usr/share/roadside/atlas/atlas.json \
        ./usr/share/roadside/atlas/atlas.dxt5 ./usr/share/roadside/atlas/glyphs.dxt5 ./usr/share/applications/$app.desktop \
        ./usr/share/metainfo/$app.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/$app.png \
        ./usr/share/man/man6/roadside.6.gz ./usr/share/doc/roadside/copyright ./usr/share/doc/roadside/changelog.gz; do
        has game "$f"
    done
    for f in ./usr/bin/roadside-server ./usr/share/man/man8/roadside-server.8.gz \
        ./usr/lib/systemd/system/roadside-server.service ./usr/share/doc/roadside-server/examples/roadside.nginx \
        ./usr/share/doc/roadside-server/copyright ./usr/share/doc/roadside-server/changelog.gz; do
        has server "$f"
    done
    # Only what the desktop game reads: the atlas in blocks, not its PNG;
    # no developer notes; the server's files in its own package.
    lacks game atlas.png
    lacks game README
    lacks game roadside-server
    lacks server /usr/share/roadside/
    dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/share/applications/$app.desktop | grep -qx 'Exec=/usr/games/roadside' ||
        fail "the menu entry does not start /usr/games/roadside"
    dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/share/doc/roadside/copyright >"$tmp/copyright"
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$tmp/copyright" ||
        fail "the copyright file is not machine-readable"
    grep -qx 'License: OFL-1.1' "$tmp/copyright" || fail "the copyright file does not name the font's licence"
    grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$tmp/copyright" || fail "the copyright file lacks the font's licence text"
    for deb in "$game" "$server"; do
        maintainer=$(dpkg-deb -f "$deb" Maintainer)
        [ "$maintainer" = "The Roadside developers <packages@roadside-game.example>" ] ||
            fail "$(basename "$deb"): Maintainer $maintainer is not the build setting's"
    done
    depends=$(dpkg-deb -f "$game" Depends)
    echo "roadside Depends: $depends"
    for lib in libc6 libglfw3 libopenal1 libsqlite3-0; do
        echo "$depends" | grep -q "$lib" || fail "the game's Depends lack $lib"
    done
    for lib in libpq5 libsodium; do
        echo "$depends" | grep -q "$lib" && fail "the game depends on the server's $lib"
    done
    depends=$(dpkg-deb -f "$server" Depends)
    echo "roadside-server Depends: $depends"
    for lib in libc6 libpq5 libsodium23 libsqlite3-0; do
        echo "$depends" | grep -q "$lib" || fail "the server's Depends lack $lib"
    done
    if command -v lintian >/dev/null; then
        lintian --tag-display-limit 0 "$game" "$server" >"$tmp/lintian" 2>&1 || true
        cat "$tmp/lintian"
        ! grep -q '^E: ' "$tmp/lintian" || fail "lintian finds errors"
    else
        echo "lintian not installed (scripts/install-deps installs it): the packages are not linted"
    fi
    ;;
manual)
    cmake --install "$build" --prefix "$tmp/p" >/dev/null
    # The options a text names: --word, with the man source's \- as -.
    options() { sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u; }
    manual() { zcat -f "$1"; }
    check_page() {
        local page=$1 accepted=$2
        [ -f "$page" ] || fail "no man page $page"
        manual "$page" | options >"$tmp/documented"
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
    check_page "$tmp/p/share/man/man6/roadside.6.gz" "$tmp/game-help"
    if [ -x "$tmp/p/bin/roadside-server" ]; then
        "$tmp/p/bin/roadside-server" --help >"$tmp/server-help"
        check_page "$tmp/p/share/man/man8/roadside-server.8.gz" "$tmp/server-help"
    fi
    ;;
*) fail "unknown check '$what'" ;;
esac
echo "PASS: $what"
