#!/usr/bin/env bash
# The real program on a desktop's accessibility bus, read and used as a screen reader would:
#   accessibility_test.sh DEMO CONTROLS_FORM WORK_DIR
# A virtual X server, a D-Bus session and an accessibility bus of its own (at-spi2-core's
# launcher and registry), then accessibility_check.py with pyatspi, on the demonstration and on
# the test's own form (CONTROLS_FORM, accessible_form). Exits 77 (skipped) only when a tool is
# not installed (`make test` installs them).
set -uo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 DEMO CONTROLS_FORM WORK_DIR" >&2
  exit 2
fi
demo=$1
controls=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"
x_session_in_own_bus "$0" "$@"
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

echo "-- the test's own form: a hint's long part is the description; no click where none can be"
(cd "$work" && exec "$controls") >"$work/controls.log" 2>&1 &
DEMO_PID=$!
timeout 60 xdotool search --sync --onlyvisible --name '^Accessible controls$' >/dev/null ||
  fail "the form's window did not appear: $(cat "$work/controls.log")"
"$python" "$here/accessibility_check.py" --controls || fail "the bus does not show the form as expected"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] ||
  fail "the form exited with status $DEMO_STATUS: $(cat "$work/controls.log")"

# As an X server started after the launcher, or XWayland, has it: no note on the root window.
xprop -root -remove AT_SPI_BUS
echo "-- no note on the root window: the session bus's org.a11y.Bus names the bus"
x_session_start_demo "$demo" "$work/demo-session.log" || fail "the program did not start"
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
"$python" "$here/accessibility_check.py" "$X" "$Y" 1 ||
  fail "the program found no bus through the session bus"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] ||
  fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo-session.log")"

echo "-- a session bus without the launcher: none is started, the module is not loaded"
# org.a11y.Bus can be started on demand (at-spi2-core's service file): asking must not start it.
dbus-run-session -- sh -c '
  LD_DEBUG=files timeout 60 "$1" --exit-after-first-frame >"$2/alone.out" 2>"$2/alone.log" || exit 3
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus' - "$demo" "$work" >"$work/alone.owner" ||
  fail "the program without a launcher failed: $(grep -v 'file=\|^ *[0-9]*:' "$work/alone.log")"
grep -q "boolean false" "$work/alone.owner" ||
  fail "the program started the bus launcher: $(cat "$work/alone.owner")"
if grep -q "file=libbitmapcontrols-atk" "$work/alone.log"; then
  fail "the program loaded the accessibility module without a bus"
fi
echo "PASS"
