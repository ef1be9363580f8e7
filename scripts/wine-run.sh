#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, quietly and without Wine's
# install prompts, so that tests never touch a real Wine setup or the user's files.
# The prefix and its home folder live in the folder that ORVENDA_WINE_DIR names.
#   scripts/wine-run.sh --start            makes or updates the prefix, under this display
#   scripts/wine-run.sh PROGRAM [ARG...]   runs a program in it
#   scripts/wine-run.sh --stop             waits for the prefix's Wine server to end
# Every step of one run needs the same display: a Wine server started without one
# breaks JUCE's Windows display code for every later program.
set -euo pipefail

: "${ORVENDA_WINE_DIR:?must name the folder of the private Wine prefix}"
mkdir -p "$ORVENDA_WINE_DIR/home"
export HOME="$ORVENDA_WINE_DIR/home"
export WINEPREFIX="$ORVENDA_WINE_DIR/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their install prompts would wait.
# No debugger either: a crashing program then ends at once instead of waiting on it.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

case "${1:-}" in
    --start)
        # A server left from an earlier run may hold another display.
        wineserver -k 2>/dev/null || true
        wine wineboot --init
        ;;
    --stop) exec wineserver -w ;;
    "") echo "usage: $0 --start | --stop | PROGRAM [ARGUMENT...]" >&2; exit 2 ;;
    *) exec wine "$@" ;;
esac
