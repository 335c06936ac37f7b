#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test headless: the normal build,
# then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# fuzzing run of every file reader (scripts/fuzz.sh; a crash or hang fails the command).
# Both builds compile each target's sources in batches of eight (CMake's unity build): a
# whole build takes a third of the time (6 min against 18 for the normal build on two
# cores), which keeps the command within half an hour on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --printing

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_WERROR=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime takes some dynamic TLS blocks for an
# old glibc layout and reads a bogus range from them, which now and then crashes the leak
# checker's tracer at exit ("Tracer caught signal 11") after every test has passed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
  -DQUILLANE_SANITIZE=ON -DQUILLANE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== fuzzing, 30 s a target"
bash scripts/fuzz.sh 30 1
