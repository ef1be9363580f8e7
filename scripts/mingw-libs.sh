#!/usr/bin/env bash
# Builds static mingw-w64 libpng and libjpeg-turbo from Debian's own source packages
# into PREFIX, once: Debian's JUCE uses the system image libraries instead of its
# bundled copies, and Debian ships no Windows builds of them.
# Usage: scripts/mingw-libs.sh PREFIX
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# Bump when the recipe below changes, so cached builds are redone.
recipe=4
stamp="$prefix/orvenda-libs.stamp"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    exit 0
fi

work="$prefix/work"
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/apt/cache" "$work/src"

# A private apt configuration with source entries for the Debian archives this machine
# already uses, so the system's own apt sources stay as they are. apt checks what it
# downloads against the archive's signed indexes.
source_entries() {
    apt-get indextargets "$@" 'Created-By: Packages' | awk -F'|' '$1 == "Debian" { print "deb-src " $2 }' | sort -u
}
source_entries --format '$(ORIGIN)|$(REPO_URI) $(RELEASE) $(COMPONENT)' >"$work/apt/sources.list"
if [ ! -s "$work/apt/sources.list" ]; then
    # apt has fetched no index yet, so no archive's origin is known: try them all.
    source_entries --no-release-info --format 'Debian|$(REPO_URI) $(RELEASE) $(COMPONENT)' >"$work/apt/sources.list"
fi
[ -s "$work/apt/sources.list" ] || { echo "mingw-libs.sh: apt has no archives configured" >&2; exit 1; }
apt_options=(
    -o Dir::Etc::SourceList="$work/apt/sources.list"
    -o Dir::Etc::SourceParts="$work/apt/parts"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)"
)
# An archive without sources fails here but does not matter if another has them.
apt-get "${apt_options[@]}" -qq update || echo "mingw-libs.sh: some source indexes could not be fetched" >&2

# Newest version first; a mirror may list a version whose files it does not have yet.
fetch_source() {
    local package=$1 version
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" |
        awk '/^Version:/ { print $2 }' | sort -u | sort -r -V); do
        rm -rf "$work/src/$package"
        mkdir -p "$work/src/$package"
        if (cd "$work/src/$package" &&
            apt-get "${apt_options[@]}" -qq source "$package=$version" >"$work/fetch.log" 2>&1); then
            find "$work/src/$package" -mindepth 1 -maxdepth 1 -type d
            return 0
        fi
        echo "mingw-libs.sh: $package $version could not be fetched, trying an older one" >&2
    done
    cat "$work/fetch.log" >&2
    echo "mingw-libs.sh: could not fetch the source of $package" >&2
    return 1
}

jobs=$(nproc)
configure() {
    local source=$1
    shift
    cmake -S "$source" -B "$source/build-mingw" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" "$@" >/dev/null
}

png_source=$(fetch_source libpng1.6)
configure "$png_source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
cmake --build "$png_source/build-mingw" -j "$jobs" >/dev/null
cmake --install "$png_source/build-mingw" >/dev/null

# The library alone, not its tools. No SIMD: it would need nasm, and the plug-in
# decodes its images once per editor. JUCE includes the library with JPEG_INTERNALS,
# which needs the internal header that Debian's own package installs too.
jpeg_source=$(fetch_source libjpeg-turbo)
configure "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF
cmake --build "$jpeg_source/build-mingw" --target jpeg-static -j "$jobs" >/dev/null
mkdir -p "$prefix/lib" "$prefix/include"
cp "$jpeg_source/build-mingw/libjpeg.a" "$prefix/lib/"
cp "$jpeg_source/build-mingw/jconfig.h" "$jpeg_source"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$prefix/include/"

rm -rf "$work"
echo "$recipe" >"$stamp"
echo "Built static mingw-w64 libpng and libjpeg-turbo in $prefix"
