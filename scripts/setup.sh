#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (skipped when all
# are present), exposes the symbol fonts to fontconfig and, when asked, starts CUPS
# with a cups-pdf queue for the printing tests.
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

start_cups() {
  lpstat -r >/dev/null 2>&1 && return 0
  pkill -x cupsd 2>/dev/null || true
  sleep 0.5
  cupsd >/dev/null 2>&1 || /usr/sbin/cupsd >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do lpstat -r >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}

if [ "${1:-}" = "--printing" ]; then
  # A freshly installed package may have started (and be stopping) its own scheduler,
  # so the queue is made in a few tries, restarting the scheduler between them.
  for attempt in 1 2 3 4 5 6 7 8; do
    start_cups || { sleep 1; continue; }
    if lpstat -p PDF >/dev/null 2>&1; then break; fi
    lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
      || lpadmin -p PDF -E -v cups-pdf:/ -m everywhere 2>/dev/null \
      || lpadmin -p PDF -E -v cups-pdf:/ 2>/dev/null || true
    lpstat -p PDF >/dev/null 2>&1 && break
    echo "setup: print queue not made (try $attempt), restarting the scheduler"
    # A scheduler that answers lpstat may still refuse lpadmin (one the package started
    # and is stopping): stop it, so that the next try starts a fresh one.
    pkill -x cupsd 2>/dev/null || true
    sleep 1
  done
  lpstat -d 2>/dev/null | grep -q 'PDF' || lpadmin -d PDF || true
  # The default PostScript step would turn the text into unreadable glyph codes; the
  # printing tests read the words back from the PDF the queue writes (to ~/PDF).
  lpadmin -p PDF -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
  lpstat -p PDF >/dev/null 2>&1 || echo "setup: warning: the PDF print queue is missing"
fi
