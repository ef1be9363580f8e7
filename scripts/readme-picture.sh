#!/usr/bin/env bash
# Renders the picture of the editor at the top of the README (docs/orvenda.png) from the
# real editor, at its default size, through the preview test of EditorTests. The picture
# is committed: run this after changing the editor or its artwork, look at it, commit.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=ON
cmake --build build -j "$(nproc)" --target EditorTests

# The editor must not see the real user's presets or settings.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/tests/editor/EditorTests --gtest_filter='Preview.WritesTheWindowInItsStates*'

mkdir -p docs
cp build/preview/panel-stereo-1000.png docs/orvenda.png
echo "Wrote docs/orvenda.png"
