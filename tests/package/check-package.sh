#!/usr/bin/env bash
# The Debian package as a user gets it: built from the build folder with cpack, its file
# list and dependencies checked, unpacked into a scratch root and run from there with a
# home of its own: preferences must land in $XDG_CONFIG_HOME/quillane, the installed
# qlntool must read its layouts from /usr/share/quillane and its nudges from the same
# preferences. lintian, when installed, must find no error.
# Usage: check-package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package check: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/out/quillane_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
expected=(
  ./usr/bin/quillane ./usr/bin/qlntool
  ./usr/share/quillane/QLNML.LLO ./usr/share/quillane/QLN.HLP
  ./usr/share/applications/quillane.desktop ./usr/share/mime/packages/quillane.xml
  ./usr/share/icons/hicolor/scalable/apps/quillane.svg
  ./usr/share/icons/hicolor/scalable/mimetypes/application-x-quillane-page.svg
  ./usr/share/man/man1/quillane.1.gz ./usr/share/man/man1/qlntool.1.gz
  ./usr/share/bash-completion/completions/qlntool
  ./usr/share/doc/quillane/copyright ./usr/share/doc/quillane/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=(./usr/share/icons/hicolor/${size}x${size}/apps/quillane.png
             ./usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-quillane-page.png)
done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation2 cups-client libqt6widgets6 libqt6printsupport6 libqt6svg6 libzint libzip; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *fonts-wine* ]] || fail "fonts-wine is not recommended"

# Unpacked and run by a user of its own.
root=$work/root
dpkg-deb -x "$deb" "$root"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
bin=$root/usr/bin
[ "$("$bin/qlntool" --version)" = "qlntool $version" ] || fail "qlntool --version"
"$bin/qlntool" layouts >"$work/layouts" || fail "qlntool layouts failed"
layout=$(head -n 1 "$work/layouts" | cut -f 1)
[ -n "$layout" ] || fail "the installed qlntool lists no layouts"
page=$work/Page.QLN
"$bin/qlntool" make "$page" --layout "$layout" --cell 1=Hello >/dev/null

"$bin/quillane" "$page" >"$work/quillane.log" 2>&1 &
pid=$!
ini=$XDG_CONFIG_HOME/quillane/QLNML.ini
for _ in $(seq 1 300); do
  grep -qxF "F0=$page" "$ini" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/quillane.log"; fail "the installed program ended early"; }
  sleep 0.1
done
grep -qxF "F0=$page" "$ini" 2>/dev/null || { cat "$work/quillane.log"; fail "no preferences in $ini naming the page"; }
kill "$pid"
pid=
[ ! -e "$bin/QLNML.ini" ] || fail "preferences were written beside the program"

# qlntool takes the stored nudges from the same file.
printf '[Printer]\nTopMarginNudge=7\nLeftMarginNudge=-3\n' >>"$ini"
said=$("$bin/qlntool" calibrate --layout "$layout" --pdf "$work/calibration.pdf")
[[ $said == *"with nudges 7,-3,0,0"* ]] || fail "qlntool did not read the stored nudges: $said"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian found errors"
fi
echo "package check: $(basename "$deb") passed"
