#!/usr/bin/env bash
# Fuzzes every reader of outside bytes: builds the fuzz targets in build-fuzz/ (clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for SECONDS
# (default 600), one after the other, from its seed corpus (fuzz/corpus/<target>) and the
# inputs that once broke it (fuzz/regressions/<target>). A crash, an input that takes
# longer than 10 s or more than 2 GB fails the run; the input is left in
# build-fuzz/artifacts/<target>/. Fix the reader, then keep the input in
# fuzz/regressions/<target>/ so that every later run and the normal tests replay it.
#
#   bash scripts/fuzz.sh [SECONDS] [SEED]
#
# SEED fixes the fuzzer's random choices (the test command uses 1, so that its short run
# tries the same inputs each time); without it every run explores anew.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
seed=${2:-0}
targets=(fuzz_label_page_file fuzz_layout_file fuzz_rtf fuzz_profile fuzz_address_list fuzz_template_file
  fuzz_vcard fuzz_ods fuzz_xlsx fuzz_recovery_file)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLANE_FUZZ=ON -DQUILLANE_WERROR=ON -DQUILLANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus" "$artifacts" build-fuzz/logs
  inputs=("$corpus" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  echo "== $target: ${seconds} s"
  if build-fuzz/bin/$target -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
      -dict="fuzz/dict/$target.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
      "${inputs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "$target: ${runs:-?} executions, ${rate:-?} per second, nothing found"
  else
    echo "$target: FAILED; the end of $log:"
    tail -n 60 "$log"
    ls -l "$artifacts"
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
