#!/usr/bin/env bash
# Builds everything and runs every test: once optimised, the Windows module and its
# host-level tests under Wine (with the state and audio exchange between the two
# platforms' modules), once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the host-level concurrency test under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build test windows windows-test

jobs=$(nproc)
# Tests never see the real user's files, whatever the programs do themselves.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
run_ctest() {
    HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config" \
        xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$1" -j "$jobs" --output-on-failure --timeout 900 "${@:2}"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVENDA_TESTS=ON
cmake --build build -j "$jobs"
run_ctest build

cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DORVENDA_TESTS=ON -DORVENDA_NATIVE_BUILD="$PWD/build"
cmake --build build-windows -j "$jobs"
run_ctest build-windows

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DORVENDA_SANITIZE=ON -DORVENDA_WERROR=OFF -DORVENDA_TESTS=ON
cmake --build build-sanitize -j "$jobs"
# JUCE forks gsettings from the plug-in's message thread while other threads run; the
# child then mallocs before exec and, under AddressSanitizer, can deadlock on the lock of
# ASan's allocation-stack store that another thread held at fork time, and spin for ever.
# Without allocation stacks that store is never locked.
# The leak checker's guess at a dynamically loaded module's thread-local block (made for
# glibc 2.19) takes the bytes before it for a header whenever glibc's malloc'ed block
# starts 16 bytes into a page, and then scans a made-up range and crashes at exit; which
# layout a run gets shifts with any allocation. Without that interception it scans the
# module's thread-local bytes no more, which hold no pointers.
ASAN_OPTIONS=detect_leaks=1:malloc_context_size=0:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_ctest build-sanitize

# Hosts save the plug-in's state from worker threads while audio runs and the editor is in
# use: the module and the host-level test program once more under ThreadSanitizer, running
# only that test. Any report fails it (JUCE 7.0.5 itself gives none there, so nothing is
# suppressed).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DORVENDA_THREAD_SANITIZE=ON -DORVENDA_TESTS=ON
cmake --build build-tsan -j "$jobs" --target OrvendaHostTests
TSAN_OPTIONS=exitcode=66 run_ctest build-tsan -R '^HostConcurrency$'

echo "All tests passed."
