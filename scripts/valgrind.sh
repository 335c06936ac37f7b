#!/usr/bin/env bash
# Runs every test that does not check 80-bit arithmetic (ctest -LE extended: valgrind
# computes extended precision differently) and starts no X server of its own (label
# display: the window manager's pace and valgrind's do not mix) under valgrind's
# memcheck, from the normal build in build/. An invalid read or write, a use of an
# uninitialised value or a definite leak in a test fails the run; what Qt, fontconfig
# and the other system libraries keep for the life of the process is suppressed
# (scripts/valgrind.supp).
# Takes about half an hour on two cores, so it is not part of scripts/test.sh.
#
#   bash scripts/valgrind.sh [ctest -R regex]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# Regular expressions compiled to machine code look like uses of uninitialised memory.
export QT_ENABLE_REGEXP_JIT=0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"

mkdir -p build/valgrind
filter=()
[ -n "${1:-}" ] && filter=(-R "$1")
(cd build && ctest -LE 'extended|display' "${filter[@]}" --show-only=json-v1) >build/valgrind/tests.json

# One line per test: name, working folder, environment and command, tab-separated.
python3 - build/valgrind/tests.json >build/valgrind/tests.tsv <<'PY'
import json, sys
for test in json.load(open(sys.argv[1]))["tests"]:
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = props.get("ENVIRONMENT", [])
    print("\t".join([test["name"], props.get("WORKING_DIRECTORY", "."), " ".join(env),
                     "\x1f".join(test["command"])]))
PY

root=$PWD
failed=()
while IFS=$'\t' read -r name folder environment command; do
  IFS=$'\x1f' read -r -a argv <<<"$command"
  log=$root/build/valgrind/$name.log
  echo "== $name"
  if (cd "$folder" && env $environment valgrind --tool=memcheck --error-exitcode=99 \
        --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
        --num-callers=40 --child-silent-after-fork=yes --gen-suppressions=all \
        --suppressions="$root/scripts/valgrind.supp" --log-file="$log" "${argv[@]}") \
        >"$log.out" 2>&1; then
    echo "$name: clean ($(grep -h 'ERROR SUMMARY' "$log" | head -1 | sed 's/^==[0-9]*== //'))"
  else
    echo "$name: FAILED; see $log"
    grep -h -A30 -m3 'Invalid\|uninitialised\|definitely lost\|FAILED' "$log" "$log.out" | head -80 || true
    failed+=("$name")
  fi
done <build/valgrind/tests.tsv

if ((${#failed[@]})); then
  echo "memcheck found faults in: ${failed[*]}"
  exit 1
fi
echo "memcheck: every test clean"
