#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file where it belongs, a
# desktop entry that desktop-file-validate accepts, and the installed
# program working from any folder: its version, a PDF without a display,
# and its window, started in a folder without main.xrc as the desktop's
# menu starts it (in the home folder).
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d /tmp/vellor-install.XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/vellor share/vellor/main.xrc share/vellor/vellor.png \
            share/applications/vellor.desktop share/icons/hicolor/48x48/apps/vellor.png \
            share/man/man1/vellor.1.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/vellor" ] || fail "bin/vellor is not executable"

desktop=$prefix/share/applications/vellor.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
grep -qx 'Exec=vellor %f' "$desktop" || fail "the entry does not start vellor with the file"
grep -qx 'Icon=vellor' "$desktop" || fail "the entry names no icon vellor"
mimes=$(sed -n 's/^MimeType=//p' "$desktop")
for type in text/plain text/x-csrc text/x-c++src text/x-python text/x-log; do
  [[ ";$mimes" == *";$type;"* ]] || fail "MimeType lacks $type: $mimes"
done
# hicolor/48x48 must hold a 48 by 48 picture: a PNG's width and height are
# the big-endian words at bytes 16 and 20.
icon=$prefix/share/icons/hicolor/48x48/apps/vellor.png
[ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = 0000003000000030 ] ||
  fail "the icon is not 48x48"
gzip -t "$prefix/share/man/man1/vellor.1.gz" || fail "the manual page is not gzip"
man -l "$prefix/share/man/man1/vellor.1.gz" 2>/dev/null | grep -q -- '--pdf' ||
  fail "the manual page does not read"

# The installed program, from a folder of its own.
home=$tmp/home
mkdir -p "$home"
cd "$home"
[ "$("$prefix/bin/vellor" --version)" = "vellor 0.5.890" ] || fail "--version"
printf 'Installed and printed\n' >notes.txt
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vellor" --pdf notes.pdf notes.txt ||
  fail "--pdf without a display"
pdftotext notes.pdf - | grep -q 'Installed and printed' || fail "the PDF lacks the text"

# The window: without main.xrc in the folder or beside the executable, the
# program reads the installed one and shows its dialog (a window of this
# process, as the X server knows it), until it is ended.
[ -n "${DISPLAY:-}" ] || { echo "no display: the window is not tried"; exit 77; }
HOME=$home "$prefix/bin/vellor" notes.txt >window.log 2>&1 &
pid=$!
shown=
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat window.log)"
  for window in $(xwininfo -root -tree 2>/dev/null | awk '/"vellor"/ {print $1}'); do
    if xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then shown=yes; fi
  done
  [ -n "$shown" ] && break
  sleep 0.1
done
[ -n "$shown" ] || fail "no window of the program appeared"
# The file named on the command line is taken once the window is up, and
# its folder is remembered then: the settings file follows a moment later.
for _ in $(seq 100); do
  [ -f "$home/vellor.ini" ] && break
  sleep 0.1
done
[ -f "$home/vellor.ini" ] || fail "the program keeps no settings in its folder"
echo "installed into $prefix: files, desktop entry, terminal and window all right"
