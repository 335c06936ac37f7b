#!/usr/bin/env bash
# Fuzzes every reader of outside bytes: builds the fuzz targets in build-fuzz/ (clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each, as many side
# by side as there are cores (FUZZ_JOBS sets another number), from its corpus
# (fuzz/corpus/<target>) and the inputs that once broke its reader
# (fuzz/regressions/<reader>), with its reader's dictionary (fuzz/dict/<reader>.dict); the
# two RTF targets, fuzz_rtf_reader and fuzz_rtf_layout, share the reader's regressions and
# dictionary (fuzz_rtf). A crash, an input that takes longer than 10 s or more than 2 GB
# is a find: the input is left in build-fuzz/artifacts/<target>/. Fix the reader, then keep
# the input in fuzz/regressions/<reader>/ so that every later run and the normal tests
# replay it.
#
#   bash scripts/fuzz.sh [SECONDS] [SEED]
#       Each target for SECONDS (default 600), growing its corpus in build-fuzz/corpus/.
#       The test command runs `fuzz.sh 30 1`. A find ends that target's run and fails the
#       command.
#   bash scripts/fuzz.sh --campaign HOURS [SEED]
#       HOURS divided in equal shares over all targets (hours = the number of targets gives
#       each an hour). Each target starts from its corpus in the repository; after a find
#       it starts again for the rest of its share (at most three finds a target). Then the
#       inputs it grew are merged into fuzz/corpus/<target> with libFuzzer's -merge=1: only
#       those that reach code the corpus does not reach are kept (edges, not hit counts,
#       which would keep thousands of files), the smallest first, so the corpora keep
#       growing across campaigns and stay small. Commit them. Finds fail the command after
#       the merge.
#
# Both print a table per target (executions, executions per second, coverage edges "cov"
# and features "ft" from libFuzzer's last status line, corpus files and size before and
# after, finds with their files) and write it to build-fuzz/campaign.md. In a campaign,
# corpus means the repository's fuzz/corpus/<target> before the run and after the merge;
# in the short mode, the run's corpus when it started and when it ended.
#
# SEED fixes the fuzzer's random choices (the test command uses 1, so that its short run
# tries the same inputs each time); without it every run explores anew.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(fuzz_label_page_file fuzz_layout_file fuzz_rtf_reader fuzz_rtf_layout fuzz_profile fuzz_address_list
  fuzz_template_file fuzz_vcard fuzz_ods fuzz_xlsx fuzz_recovery_file)
# FUZZ_TARGETS="fuzz_vcard fuzz_ods" runs only those (a campaign divides its hours over them).
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
fi

campaign=0
if [ "${1:-}" = --campaign ]; then
  campaign=1
  hours=${2:?"usage: fuzz.sh --campaign HOURS [SEED]"}
  seed=${3:-0}
  seconds=$(awk -v h="$hours" -v n="${#targets[@]}" 'BEGIN { s = int(h * 3600 / n); print (s < 1 ? 1 : s) }')
else
  seconds=${1:-600}
  seed=${2:-0}
fi
maxFinds=3

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLANE_FUZZ=ON -DQUILLANE_WERROR=ON -DQUILLANE_BENCHMARKS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

# "files/size" of a folder of inputs.
corpusSize() {
  local files=0 bytes=0
  if [ -d "$1" ]; then
    files=$(find "$1" -maxdepth 1 -type f | wc -l)
    bytes=$(find "$1" -maxdepth 1 -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  fi
  awk -v f="$files" -v b="$bytes" 'BEGIN { if (b < 1024) printf "%d/%db", f, b; else printf "%d/%.0fKb", f, b / 1024 }'
}

# A value of libFuzzer's final statistics, summed over the logs given.
finalStat() {
  local name=$1
  shift
  cat "$@" | sed -n "s/^stat::$name: *//p" | awk '{ s += $1 } END { print s + 0 }'
}

# The "cov: N ft: M" and "corp: F/SIZE" of the first or last status line of a log.
statusLine() {
  local which=$1 log=$2
  if [ "$which" = first ]; then
    grep -m1 -E '(INITED|DONE|pulse|NEW|REDUCE) +cov:' "$log" || true
  else
    grep -E '(INITED|DONE|pulse|NEW|REDUCE) +cov:' "$log" | tail -n1 || true
  fi
}
field() { sed -n "s/.* $1: \([^ ]*\).*/\1/p" <<<"$2"; }

# One target's run; its report lines go to standard output, its table row to
# build-fuzz/logs/<target>/row and a find to build-fuzz/logs/<target>/failed.
fuzzTarget() {
  local target=$1 reader artifacts logs work inputs stamp before left runSeed run finds elapsed log begun status took
  local executions rate last coverage features after found
  reader=${target%_reader}
  reader=${reader%_layout}
  artifacts=build-fuzz/artifacts/$target
  logs=build-fuzz/logs/$target
  if ((campaign)); then
    work=build-fuzz/campaign/$target
    rm -rf "$work"
  else
    work=build-fuzz/corpus/$target
  fi
  mkdir -p "$work" "$artifacts" "$logs" fuzz/corpus/$target
  rm -f "$logs"/*.log
  inputs=("$work" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$reader" ] && inputs+=("fuzz/regressions/$reader")
  stamp=$logs/started
  touch "$stamp"
  before=$(corpusSize "fuzz/corpus/$target")

  echo "== $target: ${seconds} s"
  left=$seconds
  runSeed=$seed
  run=0
  finds=0
  elapsed=0
  while ((left > 0)); do
    run=$((run + 1))
    log=$logs/run$run.log
    begun=$(date +%s)
    status=0
    build-fuzz/bin/$target -max_total_time="$left" -seed="$runSeed" -timeout=10 -rss_limit_mb=2048 \
      -dict="fuzz/dict/$reader.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
      "${inputs[@]}" >"$log" 2>&1 || status=$?
    took=$(($(date +%s) - begun))
    elapsed=$((elapsed + took))
    left=$((left - took))
    ((status == 0)) && break
    finds=$((finds + 1))
    echo "$target: a find, the end of $log:"
    tail -n 40 "$log"
    # The short run stops at the first find; a campaign goes on with the rest of the
    # share, from a new random start.
    if ((!campaign || finds >= maxFinds)); then
      break
    fi
    ((runSeed)) && runSeed=$((runSeed + 1))
  done

  executions=$(finalStat number_of_executed_units "$logs"/run*.log)
  rate=$(awk -v e="$executions" -v t="$elapsed" 'BEGIN { printf "%d", (t > 0 ? e / t : 0) }')
  last=$(statusLine last "$log")
  coverage="$(field cov "$last")"
  features="$(field ft "$last")"
  if ((campaign)); then
    # Coverage edges only (no hit counts): a few inputs a campaign, not thousands.
    build-fuzz/bin/$target -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/merge-" \
      "fuzz/corpus/$target" "$work" >"$logs/merge.log" 2>&1 || echo "$target: the merge failed, see $logs/merge.log"
    after=$(corpusSize "fuzz/corpus/$target")
  else
    before=$(field corp "$(statusLine first "$logs/run1.log")")
    after=$(field corp "$last")
  fi
  # The finds by kind (crash, timeout, oom, leak: libFuzzer's file name prefixes) and
  # their files.
  found=$(find "$artifacts" -type f -newer "$stamp" | sort | awk '
    { n = split($0, parts, "/"); kind = parts[n]; sub(/-.*/, "", kind); count[kind]++; files = files (files ? ", " : "") $0 }
    END { for (kind in count) summary = summary (summary ? ", " : "") count[kind] " " kind; if (files) print summary ": " files }')
  rm -f "$logs/failed"
  [ -n "$found" ] && touch "$logs/failed"
  echo "$target: $executions executions, $rate per second, cov $coverage, ft $features, corpus $before -> $after${found:+, finds: $found}"
  echo "| $target | $elapsed | $executions | $rate | ${coverage:-?} | ${features:-?} | ${before:-?} | ${after:-?} | ${found:-none} |" >"$logs/row"
}

# The targets run side by side, one a core (FUZZ_JOBS sets how many): each gets its
# seconds of wall time, and the command takes about a core's share of the whole.
parallelJobs=${FUZZ_JOBS:-$(nproc)}
rows=()
failed=()
started=$(date +%s)
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/logs/$target"
  fuzzTarget "$target" >"build-fuzz/logs/$target/report.txt" 2>&1 &
  while (($(jobs -rp | wc -l) >= parallelJobs)); do wait -n || true; done
done
wait
for target in "${targets[@]}"; do
  logs=build-fuzz/logs/$target
  cat "$logs/report.txt"
  rows+=("$(cat "$logs/row" 2>/dev/null || echo "| $target | ? | ? | ? | ? | ? | ? | ? | the run did not finish |")")
  [ -f "$logs/failed" ] || [ ! -f "$logs/row" ] && failed+=("$target")
done

minutes=$((($(date +%s) - started + 30) / 60))
if ((campaign)); then
  title="Fuzzing campaign of $hours h ($seconds s a target, seed $seed), $(date -u +%Y-%m-%d), $minutes min in all"
  corpusNote="corpus: fuzz/corpus/<target> before the run and after the merge, files/size"
else
  title="Short fuzzing run ($seconds s a target, seed $seed), $(date -u +%Y-%m-%d), $minutes min in all"
  corpusNote="corpus: the run's corpus at its start and its end, files/size"
fi
{
  echo "$title; $corpusNote."
  echo
  echo "| Target | Seconds | Executions | Per second | cov | ft | Corpus before | Corpus after | Finds |"
  echo "|---|--:|--:|--:|--:|--:|--:|--:|---|"
  printf '%s\n' "${rows[@]}"
} >build-fuzz/campaign.md
echo
cat build-fuzz/campaign.md
echo "(also in build-fuzz/campaign.md)"

if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
