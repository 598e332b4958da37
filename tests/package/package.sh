#!/usr/bin/env bash
# Checks of the Debian package, one step per run:
#   package.sh build     makes the package with CPack into $VOK_PACKAGE_DIR
#   package.sh lintian   lintian finds no error in it
#   package.sh contents  it holds every file it must, as it must, and nothing
#                        outside /usr; its dependencies come from dpkg-shlibdeps
#   package.sh run       its programs, unpacked into a scratch folder, run:
#                        vok-cli --version, compile and render, vok-editor --version
# Environment (set by CTest): VOK_BUILD_DIR, VOK_PACKAGE_DIR, VOK_SOURCE_DIR,
# VOK_VERSION, VOK_ICON_SIZES, VOK_METAINFO_ID, VOK_BUILT_CLI.
# A tool that is not installed skips the step (exit 77) with a line saying
# which; scripts/install-deps.sh installs them all.
set -euo pipefail

step=${1:?"usage: package.sh build|lintian|contents|run"}
pkgdir=$VOK_PACKAGE_DIR
SKIP=77

skip() {
    echo "SKIPPED: $*"
    exit $SKIP
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            skip "$tool is not installed (bash scripts/install-deps.sh installs it)"
    done
}

# deb: the package the build step made; a skip when it made none because a
# tool was missing.
find_package() {
    if [[ -f $pkgdir/skipped ]]; then
        skip "the package was not made: $(cat "$pkgdir/skipped")"
    fi
    deb=$pkgdir/vok_${VOK_VERSION}_${arch}.deb
    [[ -f $deb ]] || fail "no package $deb (did package.build fail?)"
}

scratch=
cleanup() { [[ -z $scratch ]] || rm -rf "$scratch"; }
trap cleanup EXIT

need dpkg
arch=$(dpkg --print-architecture)

case $step in
build)
    rm -rf "$pkgdir"
    mkdir -p "$pkgdir"
    for tool in dpkg-deb dpkg-shlibdeps file; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed" >"$pkgdir/skipped"
            skip "$tool is not installed (bash scripts/install-deps.sh installs it)"
        fi
    done
    cpack --config "$VOK_BUILD_DIR/CPackConfig.cmake" -B "$pkgdir"
    expected=vok_${VOK_VERSION}_${arch}.deb
    made=$(cd "$pkgdir" && ls -- *.deb)
    [[ $made == "$expected" ]] || fail "CPack made '$made', expected $expected"
    dpkg-deb --info "$pkgdir/$expected"
    ;;

lintian)
    need lintian
    find_package
    # Every tag is shown; only errors fail.
    lintian --fail-on error --display-info --allow-root "$deb"
    echo "lintian: no errors"
    ;;

contents)
    need dpkg-deb
    find_package
    listing=$(dpkg-deb --contents "$deb")
    echo "$listing"

    # mode owner/group path, for the files (not the folders).
    files=$(awk '$1 !~ /^d/ { print $1, $2, $6 }' <<<"$listing")

    expect() { # PATH MODE
        local line
        line=$(awk -v p="./$1" '$3 == p' <<<"$files")
        [[ -n $line ]] || fail "the package lacks /$1"
        [[ $line == "$2 root/root ./$1" ]] || fail "/$1 is '$line', expected $2 root/root"
    }
    expect usr/bin/vok-editor -rwxr-xr-x
    expect usr/bin/vok-cli -rwxr-xr-x
    expect usr/share/applications/vok-editor.desktop -rw-r--r--
    expect usr/share/mime/packages/vok-chart.xml -rw-r--r--
    for size in $VOK_ICON_SIZES; do
        expect "usr/share/icons/hicolor/${size}x${size}/apps/vok-editor.png" -rw-r--r--
    done
    while IFS= read -r page; do
        expect "usr/share/vok/help/$page" -rw-r--r--
    done < <(cd "$VOK_SOURCE_DIR/resources/help" && find . -type f -printf '%P\n' | sort)
    expect usr/lib/udev/rules.d/70-vok-robot.rules -rw-r--r--
    expect "usr/share/metainfo/$VOK_METAINFO_ID.metainfo.xml" -rw-r--r--
    expect usr/share/man/man1/vok-editor.1.gz -rw-r--r--
    expect usr/share/man/man1/vok-cli.1.gz -rw-r--r--
    expect usr/share/doc/vok/copyright -rw-r--r--
    expect usr/share/doc/vok/changelog.gz -rw-r--r--

    # Everything lies under /usr, nothing under /usr/local (the prefix of a
    # plain cmake --install) or at an absolute build path.
    stray=$(awk '$6 !~ /^\.\/usr\// && $6 != "./" && $6 != "./usr/" { print $6 }
                 $6 ~ /^\.\/usr\/local\// { print $6 }' <<<"$listing")
    [[ -z $stray ]] || fail "files outside /usr or under /usr/local: $stray"

    # The rule in the package is the one that gives the seat's user the robot.
    scratch=$(mktemp -d)
    dpkg-deb -x "$deb" "$scratch"
    rule=$scratch/usr/lib/udev/rules.d/70-vok-robot.rules
    cmp "$rule" "$VOK_SOURCE_DIR/resources/udev/70-vok-robot.rules" ||
        fail "the packaged udev rule differs from resources/udev/70-vok-robot.rules"
    grep -Eq '^SUBSYSTEM=="hidraw".*ATTRS\{idVendor\}=="1209".*ATTRS\{idProduct\}=="b0c1".*TAG\+="uaccess"' "$rule" ||
        fail "the udev rule does not tag the robot's hidraw node for uaccess"
    grep -Eq 'MODE=|GROUP=' "$rule" && fail "the udev rule sets a mode or group; uaccess alone must decide"
    for page in vok-editor vok-cli; do
        gzip -t "$scratch/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is no gzip file"
    done

    # Control fields: the name and version, and the libraries found by
    # dpkg-shlibdeps (a hand-written list would lack them) besides the font.
    control=$(dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Section Maintainer)
    echo "$control"
    field() { dpkg-deb --field "$deb" "$1"; }
    [[ $(field Package) == vok ]] || fail "Package is '$(field Package)'"
    [[ $(field Version) == "$VOK_VERSION" ]] || fail "Version is '$(field Version)'"
    [[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)'"
    depends=$(field Depends)
    names=$(sed -E 's/ \([^)]*\)//g; s/, /\n/g' <<<"$depends")
    for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
        libqt6svg6 libhidapi-hidraw0 libudev1 fonts-noto-cjk qt6-translations-l10n; do
        grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
    done
    ;;

run)
    need dpkg-deb
    find_package
    scratch=$(mktemp -d)
    dpkg-deb -x "$deb" "$scratch/root"
    bin=$scratch/root/usr/bin

    version=$("$bin/vok-cli" --version)
    [[ $version == "vok-cli $VOK_VERSION" ]] || fail "vok-cli --version printed '$version'"
    echo "$version"

    chart=$VOK_SOURCE_DIR/examples/square-drive.xml
    "$bin/vok-cli" compile "$chart" -o "$scratch/packaged.bin"
    [[ $(stat -c %s "$scratch/packaged.bin") == 512 ]] || fail "the program image is not 512 bytes"
    "$VOK_BUILT_CLI" compile "$chart" -o "$scratch/built.bin"
    cmp "$scratch/packaged.bin" "$scratch/built.bin" ||
        fail "the packaged vok-cli compiles the chart differently from the built one"
    echo "vok-cli compile: 512 bytes, as the built vok-cli makes them"

    # Qt's drawing and its offscreen platform come from the dependencies.
    "$bin/vok-cli" render "$chart" -o "$scratch/chart.png" --whole
    [[ $(head -c 8 "$scratch/chart.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
        fail "vok-cli render wrote no PNG"
    echo "vok-cli render: a PNG"

    version=$(QT_QPA_PLATFORM=offscreen "$bin/vok-editor" --version)
    [[ $version == "vok-editor $VOK_VERSION" ]] || fail "vok-editor --version printed '$version'"
    echo "$version"
    ;;

*)
    fail "unknown step $step"
    ;;
esac
