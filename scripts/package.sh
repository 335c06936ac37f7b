#!/usr/bin/env bash
# Builds the Debian package build/quillane_<version>_amd64.deb from the normal build folder
# (what is built already is reused) and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=${QUILLANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target quillane qlntool quillane_layout_file quillane_help \
  quillane_install_files
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/quillane_*_amd64.deb)
lintian --fail-on error "$deb"
echo "package: $deb"
