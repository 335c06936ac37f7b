#!/usr/bin/env bash
# Whole `qlntool fill` runs on address lists of given lengths, timed by /usr/bin/time -v:
# the median wall time, CPU time (user + system) and peak resident memory of RUNS runs
# each (default 3). The lists are made here: "Person N", "N Main Street", "Town K",
# a five-digit ZIP code, merged as three lines on the 30-up US Letter address sheet
# (Avery 5160), written to a PDF.
#
#   bash bench/fill-sizes.sh [SIZE...] [-- EXTRA FILL OPTIONS]
#       sizes default to 10000 100000; 1000000 on demand (about a minute a run)
#   RUNS=5 bash bench/fill-sizes.sh 1000000 -- --split 1000
#
# QUILLANE_BUILD_DIR picks the build folder (default: build, RelWithDebInfo). Not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${QUILLANE_BUILD_DIR:-build}
runs=${RUNS:-3}
sizes=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do sizes+=("$1"); shift; done
[ $# -gt 0 ] && shift
extra=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
[ -x /usr/bin/time ] || { echo "fill-sizes: /usr/bin/time missing (Debian package time; bash scripts/setup.sh)"; exit 1; }

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target qlntool quillane_layout_file >/dev/null
qlntool=$root/$build/bin/qlntool

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%s' '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 \'"'"'abName\'"'"'bb\par \'"'"'abStreet\'"'"'bb\par \'"'"'abCity\'"'"'bb \'"'"'abZip\'"'"'bb}' >"$out/model.rtf"
"$qlntool" make "$out/model.QLN" --layout 'Address 1" x 2-5/8", 30/sheet (5160, 8160, 5260, 5960)' \
  --cell "1=@$out/model.rtf" >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%10s %10s %10s %10s %8s  %s\n' addresses "wall s" "cpu s" "peak MB" pages "(medians of $runs)"
for size in "${sizes[@]}"; do
  awk -v n="$size" 'BEGIN { print "Name,Street,City,Zip"
    for (i = 1; i <= n; i++) printf "Person %d,%d Main Street,Town %d,%05d\n", i, i, i % 997, i % 100000 }' >"$out/list.csv"
  walls=() cpus=() peaks=()
  for ((run = 1; run <= runs; run++)); do
    rm -f "$out"/fill*.pdf
    /usr/bin/time -v -o "$out/time.txt" "$qlntool" fill "$out/model.QLN" --list "$out/list.csv" \
      --pdf "$out/fill.pdf" --nudges 0,0,0,0 "${extra[@]}" >/dev/null
    walls+=("$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$out/time.txt")")
    cpus+=("$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { print u + s }' "$out/time.txt")")
    peaks+=("$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$out/time.txt")")
  done
  pages=0
  for pdf in "$out"/fill*.pdf; do
    pages=$((pages + $(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')))
  done
  printf '%10s %10s %10s %10s %8s\n' "$size" "$(printf '%s\n' "${walls[@]}" | median)" \
    "$(printf '%s\n' "${cpus[@]}" | median)" "$(printf '%s\n' "${peaks[@]}" | median)" "$pages"
done
