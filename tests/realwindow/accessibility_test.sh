#!/usr/bin/env bash
# The real program on a desktop's accessibility bus, read and used as a screen reader would:
#   accessibility_test.sh DEMO WORK_DIR
# A virtual X server, a D-Bus session and an accessibility bus of its own (at-spi2-core's
# launcher and registry), then accessibility_check.py with pyatspi. Exits 77 (skipped) only when
# a tool is not installed (`make test` installs them).
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DEMO WORK_DIR" >&2
  exit 2
fi
demo=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
# pyatspi is a package of the system's Python, whatever python3 comes first on the path.
python=/usr/bin/python3

# A session bus of its own, so that tests run side by side never meet.
if [ -z "${BC_A11Y_SESSION:-}" ]; then
  for tool in dbus-run-session "$launcher" "$python"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "missing: $tool (packages dbus, at-spi2-core, python3-pyatspi)" >&2
      exit 77
    }
  done
  "$python" -c 'import pyatspi' 2>/dev/null || {
    echo "missing: pyatspi (package python3-pyatspi)" >&2
    exit 77
  }
  BC_A11Y_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"
x_session_tools_present || exit 77

rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
session_bus=$DBUS_SESSION_BUS_ADDRESS
LAUNCHER_PID=
elsewhere=
stop_all() {
  x_session_stop_demo
  [ -z "$LAUNCHER_PID" ] || kill "$LAUNCHER_PID" 2>/dev/null
  x_session_stop
  [ -z "$elsewhere" ] || rm -rf "$elsewhere"
}
trap stop_all EXIT
trap "exit 1" INT TERM

fail() {
  echo "FAIL: $*" >&2
  echo "logs are in $work" >&2
  exit 1
}

# The bus launcher notes the bus's address on the root window, which the server keeps: it does
# not reset when its last client leaves.
x_session_start_x "$work" || fail "no virtual X server"
export DBUS_SESSION_BUS_ADDRESS=$session_bus
export XDG_RUNTIME_DIR=$work/runtime
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
LAUNCHER_PID=$!
wait_until 30 sh -c 'xprop -root AT_SPI_BUS 2>/dev/null | grep -q "unix:"' ||
  fail "the accessibility bus did not start: $(cat "$work/launcher.log")"

# At the scale of 2 the screen's extents are in device pixels, as the window is.
for scale in 1 2; do
  BC_SCALE=$scale x_session_start_demo "$demo" "$work/demo-$scale.log" ||
    fail "the program did not start"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"

  echo "-- scale $scale: the tree, the action click and a focus event, read with pyatspi"
  "$python" "$here/accessibility_check.py" "$X" "$Y" "$scale" ||
    fail "the bus does not show the form as expected"

  x_session_stop_demo
  [ "$DEMO_STATUS" = 0 ] ||
    fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo-$scale.log")"
done

echo "-- NO_AT_BRIDGE=1: the program stays off the bus"
NO_AT_BRIDGE=1 x_session_start_demo "$demo" "$work/demo-off.log" || fail "the program did not start"
"$python" "$here/accessibility_check.py" --absent || fail "NO_AT_BRIDGE=1 is not heeded"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] ||
  fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo-off.log")"
echo "-- no accessibility module: one line says so, the program runs on off the bus"
BC_ATK_MODULE=$work/no-such-module.so x_session_start_demo "$demo" "$work/demo-no-module.log" ||
  fail "the program did not start without its accessibility module"
"$python" "$here/accessibility_check.py" --absent || fail "the program is on the bus without its module"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] ||
  fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo-no-module.log")"
said=$(grep -c "accessibility bus is not served: .*no-such-module.so" "$work/demo-no-module.log")
[ "$said" = 1 ] ||
  fail "not one line on the missing module: $(cat "$work/demo-no-module.log")"
echo "-- a copy of the program outside the build tree does not load the build tree's module"
tree=$(cd "$(dirname "$demo")/.." && pwd -P)
elsewhere=$(mktemp -d)
cp "$demo" "$elsewhere/demo"
LD_DEBUG=files x_session_start_demo "$elsewhere/demo" "$work/demo-elsewhere.log" ||
  fail "the copy of the program did not start"
x_session_stop_demo
rm -rf "$elsewhere"
[ "$DEMO_STATUS" = 0 ] ||
  fail "the copy exited with status $DEMO_STATUS: $(cat "$work/demo-elsewhere.log")"
if grep "libbitmapcontrols-atk" "$work/demo-elsewhere.log" | grep -qF "$tree/"; then
  fail "the copy outside the build tree loaded the module of $tree"
fi
echo "PASS"
