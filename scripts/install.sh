#!/usr/bin/env bash
# Builds Orvenda.vst3 and installs it into ~/.vst3, where Linux VST3 hosts look for it.
# Also cross-builds the Windows module (build-windows/.../x86_64-win/Orvenda.vst3)
# where the mingw-w64 compilers are installed, or always with --windows, which
# installs them first.
# Usage: scripts/install.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."

windows=no
case "${1:-}" in
    --windows) windows=yes ;;
    "") command -v x86_64-w64-mingw32-g++-posix >/dev/null && windows=yes ;;
    *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
esac

groups=(build)
[ "$windows" = yes ] && groups+=(windows)
scripts/deps.sh "${groups[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=OFF
cmake --build build --target Orvenda_VST3 -j "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvenda.vst3"
cp -r build/Orvenda_artefacts/Release/VST3/Orvenda.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Orvenda.vst3"

if [ "$windows" = yes ]; then
    cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
        -DORVENDA_TESTS=OFF
    cmake --build build-windows --target Orvenda_VST3 -j "$(nproc)"
    echo "Built the Windows module: $PWD/build-windows/Orvenda_artefacts/Release/VST3/Orvenda.vst3"
    echo "(copy that folder into C:\\Program Files\\Common Files\\VST3 on Windows)"
fi
