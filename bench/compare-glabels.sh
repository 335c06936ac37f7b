#!/usr/bin/env bash
# Side by side with gLabels 3: the same 30 addresses on a 3 x 10 US Letter address sheet
# (Avery 5160), printed to a one-page PDF by `qlntool print --pdf` and by glabels-3-batch
# (bench/compare/addresses.glabels, one text object merged from addresses.csv). Each runs
# RUNS times, alternately, after one untimed run each; the median wall times and their
# ratio are reported. Whole processes are timed: start-up, reading, printing, writing.
#
#   bash bench/compare-glabels.sh [RUNS]        (default 9)
#
# Then the merge of a long list: MERGE addresses (default 10,000, the same three fields)
# merged into the same gLabels document and filled by `qlntool fill` from the same CSV
# into a model page with the fields «Name», «Street» and «City», once each, timed by
# /usr/bin/time (wall time and peak memory). gLabels gets 10 minutes; a run that does not
# end by then is reported as "did not finish". MERGE=0 leaves the merge out.
#
# Installs Debian's glabels package when glabels-3-batch is missing (needs root).
# QUILLANE_BUILD_DIR picks the build folder (default: build, RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-9}
build=${QUILLANE_BUILD_DIR:-build}
compare=$root/bench/compare
layout='Address 1" x 2-5/8", 30/sheet (5160, 8160, 5260, 5960)'

if ! command -v glabels-3-batch >/dev/null; then
  echo "compare: installing glabels (gLabels 3)"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends glabels >/dev/null ||
    { apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends glabels >/dev/null; }
fi
for tool in pdfinfo pdftotext; do
  command -v $tool >/dev/null || { echo "compare: $tool missing (poppler-utils; bash scripts/setup.sh)"; exit 1; }
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target qlntool quillane_layout_file >/dev/null
qlntool=$root/$build/bin/qlntool

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The model page: cell k holds address k, one line per field, in the program's default
# face (Arial 10, drawn with its metric twin Liberation Sans, the face the gLabels document
# names). Quoted fields may hold commas.
cells=()
while IFS=$'\t' read -r k name street city; do
  cells+=(--cell "$k=$name"$'\n'"$street"$'\n'"$city")
done < <(awk 'NR > 1 {
    n = 0; field = ""; quoted = 0
    for (i = 1; i <= length($0); i++) {
      c = substr($0, i, 1)
      if (c == "\"") quoted = !quoted
      else if (c == "," && !quoted) { f[++n] = field; field = "" }
      else if (c != "\r") field = field c
    }
    f[++n] = field
    printf "%d\t%s\t%s\t%s\n", NR - 1, f[1], f[2], f[3]
  }' "$compare/addresses.csv")
[ ${#cells[@]} -eq 60 ] || { echo "compare: expected 30 addresses in addresses.csv"; exit 1; }
"$qlntool" make "$out/addresses.QLN" --layout "$layout" "${cells[@]}"
if ! cmp -s "$out/addresses.QLN" "$compare/addresses.QLN"; then
  cp "$out/addresses.QLN" "$compare/addresses.QLN"
  echo "compare: bench/compare/addresses.QLN made anew from addresses.csv"
fi

ours() { "$qlntool" print "$out/addresses.QLN" --pdf "$out/ours.pdf" --nudges 0,0,0,0 >/dev/null; }
startup() { "$qlntool" layouts >/dev/null; }
# glabels-3-batch draws with cairo and needs no display; should it want one, Xvfb gives it.
theirs() { (cd "$compare" && glabels-3-batch -o "$out/glabels.pdf" addresses.glabels >/dev/null 2>&1); }
if ! theirs; then
  theirs() { (cd "$compare" && xvfb-run -a glabels-3-batch -o "$out/glabels.pdf" addresses.glabels >/dev/null 2>&1); }
  theirs
fi
ours
startup

# Both PDFs: one page holding all 30 names.
for pdf in ours glabels; do
  pages=$(pdfinfo "$out/$pdf.pdf" | awk '/^Pages:/ { print $2 }')
  missing=0
  while IFS=$'\t' read -r name; do
    pdftotext "$out/$pdf.pdf" - | grep -qF "$name" || missing=$((missing + 1))
  done < <(awk -F, 'NR > 1 { print $1 }' "$compare/addresses.csv")
  [ "$pages" = 1 ] && [ $missing -eq 0 ] ||
    { echo "compare: $pdf.pdf has $pages page(s) and lacks $missing name(s)"; exit 1; }
done

milliseconds() { # command; prints its wall time in ms
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$out/ours.ms"; : >"$out/glabels.ms"; : >"$out/startup.ms"
for ((i = 1; i <= runs; i++)); do
  milliseconds ours >>"$out/ours.ms"
  milliseconds theirs >>"$out/glabels.ms"
  milliseconds startup >>"$out/startup.ms"
done
ours_ms=$(median <"$out/ours.ms")
glabels_ms=$(median <"$out/glabels.ms")
startup_ms=$(median <"$out/startup.ms")

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "Machine: $(nproc) cores ($cpu), no GPU, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "glabels: $(dpkg-query -W -f='${Version}' glabels 2>/dev/null || echo unknown); qlntool from $build ($(awk -F= '/^CMAKE_BUILD_TYPE/ { print $2 }' "$build/CMakeCache.txt"))"
echo "30 addresses, Avery 5160 sheet, one-page PDF; $runs runs each, alternately; wall time per run:"
printf '  %-36s median %6s ms   (runs: %s)\n' "qlntool print --pdf" "$ours_ms" "$(paste -sd' ' "$out/ours.ms")"
printf '  %-36s median %6s ms   (runs: %s)\n' "glabels-3-batch" "$glabels_ms" "$(paste -sd' ' "$out/glabels.ms")"
printf '  %-36s median %6s ms\n' "of ours: start-up (qlntool layouts)" "$startup_ms"
awk -v a="$ours_ms" -v b="$glabels_ms" 'BEGIN {
  r = a / b
  printf "Ratio qlntool / glabels-3-batch: %.3f (aim: 0.5 or less) - %s\n", r, r <= 0.5 ? "met" : "MISSED"
}'

merge=${MERGE:-10000}
[ "$merge" -gt 0 ] || exit 0
awk -v n="$merge" 'BEGIN { print "Name,Street,City"
  for (i = 1; i <= n; i++) printf "Person %d,%d Main Street,Town %d\n", i, i, i % 997 }' >"$out/merge.csv"
sed 's/src="addresses.csv"/src="merge.csv"/' "$compare/addresses.glabels" >"$out/merge.glabels"
"$qlntool" make "$out/merge.QLN" --layout "$layout" \
  --cell $'1=\u00abName\u00bb\n\u00abStreet\u00bb\n\u00abCity\u00bb' >/dev/null
sheets=$(((merge + 29) / 30))
report() { # label, time file, exit status, pdf
  local label=$1 file=$2 status=$3 pdf=$4 pages
  if [ "$status" = 124 ]; then
    printf '  %-36s did not finish in 10 minutes\n' "$label"
    return
  fi
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  if [ "$status" != 0 ] || [ "${pages:-0}" != "$sheets" ]; then
    printf '  %-36s failed (exit %s, %s page(s))\n' "$label" "$status" "${pages:-no}"
    return
  fi
  awk -v label="$label" '/Elapsed \(wall clock\)/ { n = split($NF, t, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + t[i] }
    /Maximum resident set size/ { kb = $NF }
    END { printf "  %-36s %8.1f s  %8.0f MB\n", label, s, kb / 1024 }' "$file"
}
echo "$merge addresses merged onto $sheets sheets (Avery 5160), to a PDF; one run each:"
status=0
/usr/bin/time -v -o "$out/ours-merge.time" "$qlntool" fill "$out/merge.QLN" --list "$out/merge.csv" \
  --pdf "$out/ours-merge.pdf" --nudges 0,0,0,0 >/dev/null 2>&1 || status=$?
report "qlntool fill --pdf" "$out/ours-merge.time" "$status" "$out/ours-merge.pdf"
status=0
display=()
declare -f theirs | grep -q xvfb-run && display=(xvfb-run -a)
(cd "$out" && /usr/bin/time -v -o "$out/glabels-merge.time" timeout 600 "${display[@]}" glabels-3-batch \
  -o "$out/glabels-merge.pdf" merge.glabels >/dev/null 2>&1) || status=$?
report "glabels-3-batch" "$out/glabels-merge.time" "$status" "$out/glabels-merge.pdf"
