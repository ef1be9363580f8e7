#!/usr/bin/env bash
# Builds Orvenda.vst3 and installs it into ~/.vst3, where Linux VST3 hosts look for it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=OFF
cmake --build build --target Orvenda_VST3 -j "$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Orvenda.vst3"
cp -r build/Orvenda_artefacts/Release/VST3/Orvenda.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Orvenda.vst3"
