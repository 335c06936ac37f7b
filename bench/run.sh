#!/usr/bin/env bash
# The benchmark suite with its budgets, from one command:
#
#   bash bench/run.sh [Google Benchmark options, e.g. --benchmark_filter=Keystroke]
#
# Builds quillane_bench (and the program, whose peak memory it measures) in build/
# (RelWithDebInfo; never -ffast-math) and runs every benchmark five times; the table at the
# end compares the medians with the budgets. Not part of the tests: ctest never runs it.
# QUILLANE_BUILD_DIR picks another build folder (e.g. a Release one).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUILLANE_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target quillane_bench quillane qlntool quillane_layout_file
exec env QT_QPA_PLATFORM=offscreen "$build/bin/quillane_bench" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
