#!/usr/bin/env bash
# The designer in a real window: the demonstration's form opened, a button dragged on it, its
# Hint changed in the inspector with the keyboard, the form saved with Ctrl+S, and the saved file
# read back:
#   designer_real_window_test.sh BCDESIGN FORM ASSETS_DIR WORK_DIR
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick are not installed.
set -uo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 BCDESIGN FORM ASSETS_DIR WORK_DIR" >&2
  exit 2
fi
program=$1
form=$2
assets=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"

x_session_tools_present || exit 77

x_test_begin "$work"
mkdir -p "$work/design"
cp "$form" "$work/design/Unit1.form"
cp "$assets"/*.wav "$work/design/"
saved=$work/design/Unit1.form

# A property of an object of the saved description: property OBJECT NAME
property() {
  awk -v object="$1" -v name="$2" '
    $1 == "object" { inside = ($2 == object ":") }
    inside && $1 == name && $2 == "=" { sub(/^[^=]*= /, ""); print; exit }' "$saved"
}

step "starting Xvfb, with no window manager, and the designer on the demonstration's form"
XVFB_SCREEN=1024x768x24 x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1
"$program" "$saved" >"$work/bcdesign.log" 2>&1 &
DEMO_PID=$!
WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^Test TPanelBmp and Grouping TBtnAni$' | head -n 1)
[ -n "$WINDOW" ] || fail "the designed form did not appear: $(cat "$work/bcdesign.log")"
TOOLS=$(timeout 60 xdotool search --sync --onlyvisible --name '^bcdesign$' | head -n 1)
[ -n "$TOOLS" ] || fail "the designer's window did not appear: $(cat "$work/bcdesign.log")"
left=$(property BtnAni1 Left)
top=$(property BtnAni1 Top)

step "dragging BtnAni1 by 10, 5 on the form"
sleep 0.5
# BtnAni1 lies at 28 + $left, 18 + $top of the client area, inside PanelBmp1.
x=$((28 + left + 8)) y=$((18 + top + 8))
xdotool mousemove --window "$WINDOW" $x $y
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mousemove --window "$WINDOW" $((x + 4)) $((y + 2))
sleep 0.1
xdotool mousemove --window "$WINDOW" $((x + 10)) $((y + 5))
sleep 0.1
xdotool mouseup 1
sleep 0.3

step "F11, the Hint row, Enter, a new hint and Enter in the designer's window"
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --window "$TOOLS" 5 5
sleep 0.3
xdotool key --delay 50 F11 Home h h Return ctrl+a
xdotool type --delay 30 "Dragged here|and saved"
xdotool key --delay 50 Return

step "Ctrl+S saves, and the program ends with nothing left to ask"
xdotool key ctrl+s
saved_hint() { [ "$(property BtnAni1 Hint)" = "'Dragged here|and saved'" ]; }
wait_until 10 saved_hint || fail "the saved hint is $(property BtnAni1 Hint); log: $(cat "$work/bcdesign.log")"
[ "$(property BtnAni1 Left)" = $((left + 10)) ] || fail "BtnAni1's Left is $(property BtnAni1 Left), not $((left + 10))"
[ "$(property BtnAni1 Top)" = $((top + 5)) ] || fail "BtnAni1's Top is $(property BtnAni1 Top), not $((top + 5))"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the designer exited with status $DEMO_STATUS: $(cat "$work/bcdesign.log")"

step "the saved description reads back"
"$program" --headless "$saved" >"$work/readback.log" 2>&1 || fail "it does not read back: $(cat "$work/readback.log")"
echo "PASS"
