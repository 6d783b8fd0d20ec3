#!/usr/bin/env bash
# examples/hello_button built against the package installed elsewhere than the build was
# configured for, and run from outside the build tree, on an accessibility bus of its own: the
# program finds the installed accessibility module and its application is on the bus.
#   accessibility.sh HELLO_BUTTON WORK_DIR
# Exits 77 (skipped) only when a tool is not installed (`make test` installs them).
. "$(dirname "$0")/package.sh"
[ $# -eq 2 ] || fail "usage: $0 HELLO_BUTTON WORK_DIR"
program=$1
work=$2
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
# shellcheck source=../../scripts/xsession.sh
. "$package_here/../../scripts/xsession.sh"
x_session_in_own_bus "$0" "$@"
x_session_tools_present || exit 77
X_TEST_WORK=$work
[ -x "$program" ] || fail "$program is not built (package_hello_button builds it)"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
session_bus=$DBUS_SESSION_BUS_ADDRESS
LAUNCHER_PID=
PROGRAM_PID=
stop_all() {
  [ -z "$PROGRAM_PID" ] || kill "$PROGRAM_PID" 2>/dev/null
  [ -z "$LAUNCHER_PID" ] || kill "$LAUNCHER_PID" 2>/dev/null
  x_session_stop
}
trap stop_all EXIT
x_session_start_x "$work" || fail "no virtual X server"
export DBUS_SESSION_BUS_ADDRESS=$session_bus XDG_RUNTIME_DIR=$work/runtime
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
LAUNCHER_PID=$!
wait_until 30 sh -c 'xprop -root AT_SPI_BUS 2>/dev/null | grep -q "unix:"' ||
  fail "the accessibility bus did not start: $(cat "$work/launcher.log")"

# A program outside the build tree, which only the build's own programs look into.
elsewhere=$(mktemp -d)
trap 'stop_all; rm -rf "$elsewhere"' EXIT
cp "$program" "$elsewhere/" || fail "cannot copy $program"
env -u BC_ATK_MODULE LD_DEBUG=files "$elsewhere/$(basename "$program")" >"$work/program.log" 2>&1 &
PROGRAM_PID=$!
on_bus() {
  "$python" - <<'PY'
import sys
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
sys.exit(0 if any(app and app.name == "Hello, TBtnAni" for app in desktop) else 1)
PY
}
wait_until 30 on_bus ||
  fail "the program is not on the bus: $(grep -v '^ *[0-9]*:' "$work/program.log")"
grep -q "file=$BC_PREFIX/lib/libbitmapcontrols-atk.so" "$work/program.log" ||
  fail "the program did not load the installed module"
echo "on the bus, with $BC_PREFIX/lib/libbitmapcontrols-atk.so"
