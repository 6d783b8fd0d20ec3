#!/usr/bin/env bash
# What the real program loads when it starts on a display without an accessibility bus:
#   startup_libraries_test.sh DEMO WORK_DIR
# Neither ATK, its bridge nor GObject: the accessibility module is loaded only for a bus. The
# dynamic loader's own account (LD_DEBUG=files) is read. Exits 77 (skipped) only when Xvfb is
# not installed (`make test` installs it).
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

log=$work/start.log
env -u AT_SPI_BUS_ADDRESS -u NO_AT_BRIDGE LD_DEBUG=files \
  timeout 60 "$demo" --exit-after-first-frame >"$work/start.out" 2>"$log" ||
  fail "the start failed: $(grep -v 'file=\|^ *[0-9]*:' "$log")"
for library in libatk-1.0 libatk-bridge-2.0 libgobject-2.0 libbitmapcontrols-atk; do
  if grep -q "file=$library" "$log"; then fail "the start loaded $library without a bus"; fi
done
step "no ATK, bridge or GObject"
echo "PASS"
