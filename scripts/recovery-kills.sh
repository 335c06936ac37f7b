#!/usr/bin/env bash
# The long run of the kill test: the real program, typing into its labels, is killed with
# SIGKILL KILLS times (default 500) at random moments, before, during and after writing
# its recovery copy, a fifth of the runs with a full disk; after each kill the copy must be
# whole, hold every key older than the recovery delay, and be what the next start
# recovers. ctest runs the same test with 50 kills (app_recovery_kill_tests).
#
#   bash scripts/recovery-kills.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-500}
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)" --target app_recovery_kill_tests
QUILLANE_KILLS=$kills build/bin/app_recovery_kill_tests
