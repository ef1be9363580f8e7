#!/usr/bin/env bash
# Installs the Debian packages that the named groups need, and only those missing.
# Usage: scripts/deps.sh GROUP...   (groups: build, test, windows, windows-test)
set -euo pipefail

packages=()
for group in "$@"; do
    case "$group" in
        build) packages+=(cmake make g++ pkg-config juce-modules-source) ;;
        test) packages+=(libgtest-dev libbenchmark-dev libxtst-dev libxcomposite-dev xvfb xauth fonts-dejavu-core
                         fonts-urw-base35) ;;
        # The Windows module: mingw-w64 with POSIX threads (JUCE needs std::mutex), zlib
        # for it, and dpkg-dev to unpack Debian's libpng and libjpeg-turbo sources.
        windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev) ;;
        # Its tests: 64-bit Wine, and GoogleTest's sources to build it for Windows.
        windows-test) packages+=(wine wine64 googletest) ;;
        *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
