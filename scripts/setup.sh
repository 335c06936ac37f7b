#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (skipped when all
# are present), exposes the symbol fonts to fontconfig and, with --printing, makes sure
# CUPS runs with a cups-pdf queue for the printing tests (scripts/print-queue.sh).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libzint-dev libzip-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev valgrind
  xvfb xauth imagemagick xdotool x11-utils openbox poppler-utils zbar-tools parallel time
  cups cups-client cups-bsd printer-driver-cups-pdf
  fontconfig libfontconfig-dev fonts-liberation2 fonts-dejavu-core fonts-wine fonts-symbola
  glabels-data
  dpkg-dev file lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi

# fonts-wine keeps its TrueType fonts outside fontconfig's search path.
wine_fonts=/usr/local/share/fonts/quillane-wine
if [ ! -d "$wine_fonts" ]; then
  mkdir -p "$wine_fonts"
  for f in /usr/share/wine/fonts/*.ttf; do ln -sf "$f" "$wine_fonts/"; done
  fc-cache -f >/dev/null 2>&1 || true
fi

if [ "${1:-}" = "--printing" ]; then
  # Without the queue the program still runs; the printing tests then say what is missing.
  bash "$(dirname "$0")/print-queue.sh" || true
fi
