#!/usr/bin/env bash
# Redraws the editor's nine images in resources/ with the artwork generator
# (resources/generator/). The images are committed and the plug-in's build never runs
# the generator: run this after changing the generator, look at the preview, commit.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=ON
cmake --build build -j "$(nproc)" --target OrvendaArtwork
build/resources/generator/OrvendaArtwork resources
