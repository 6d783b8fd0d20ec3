#!/usr/bin/env bash
# What the real program loads when it starts on a display without an accessibility bus:
#   startup_libraries_test.sh DEMO WORK_DIR
# Neither ATK, its bridge nor GObject (the accessibility module is loaded only for a bus), and
# fontconfig and SDL2_ttf only at the first start, when no font file and no text is kept yet; the
# next start finds its font and every text of its first frame among the kept answers, so maps
# none of SDL2_ttf, FreeType, HarfBuzz and GLib. The dynamic loader's own account (LD_DEBUG=files) is read. Exits
# 77 (skipped) only when Xvfb is not installed (`make test` installs it).
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DEMO WORK_DIR" >&2
  exit 2
fi
demo=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null 2>&1 || {
  echo "missing: Xvfb (package xvfb)" >&2
  exit 77
}
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"
x_test_begin "$work"
x_session_start_x "$work" || exit 1

# Loaded (needed or opened) in the start whose loader log is given.
loaded() {
  grep -q "file=$2" "$1"
}

for start in first next; do
  log=$work/$start.log
  env -u AT_SPI_BUS_ADDRESS -u NO_AT_BRIDGE XDG_CACHE_HOME="$work/cache" LD_DEBUG=files \
    timeout 60 "$demo" --exit-after-first-frame >"$work/$start.out" 2>"$log" ||
    fail "the $start start failed: $(grep -v 'file=\|^ *[0-9]*:' "$log")"
  for library in libatk-1.0 libatk-bridge-2.0 libgobject-2.0 libbitmapcontrols-atk; do
    if loaded "$log" "$library"; then fail "the $start start loaded $library without a bus"; fi
  done
  step "$start start: no ATK, bridge or GObject"
done
loaded "$work/first.log" libfontconfig ||
  fail "the first start found a font without fontconfig: is the font file kept from elsewhere?"
[ -s "$work/cache/bitmapcontrols/font-files" ] || fail "the first start kept no font file"
if loaded "$work/next.log" libfontconfig; then
  fail "the next start loaded fontconfig although its font file is kept"
fi
step "fontconfig at the first start only"
loaded "$work/first.log" libSDL2_ttf ||
  fail "the first start drew its texts without SDL2_ttf: are they kept from elsewhere?"
[ -s "$work/cache/bitmapcontrols/texts" ] || fail "the first start kept no text"
for library in libSDL2_ttf libfreetype libharfbuzz libglib-2.0; do
  if loaded "$work/next.log" "$library"; then
    fail "the next start loaded $library although its texts are kept"
  fi
done
step "SDL2_ttf, FreeType, HarfBuzz and GLib at the first start only"
echo "PASS"
