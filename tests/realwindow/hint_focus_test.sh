#!/usr/bin/env bash
# A pop-up hint leaves the keys with the form, in an X server without a window manager (where
# nothing else gives the focus back): the viewer's hint shows and goes, the input focus stays on
# the viewer's window throughout, and Space then pauses the strip:
#   hint_focus_test.sh VIEWER WORK_DIR
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick are not installed.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 VIEWER WORK_DIR" >&2
  exit 2
fi
viewer=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"

x_session_tools_present || exit 77

x_test_begin "$work"

CAPTION="TImageAni viewer"
# The strip lies in the middle of the viewer's client area; a corner is bare checkerboard.
STRIP_AT="120 70"
AWAY_AT="5 5"

# The hint's window: the program's only shown window besides the form's.
hint_window() {
  xdotool search --onlyvisible --pid "$DEMO_PID" 2>/dev/null | grep -vx "$WINDOW" | head -n 1
}
hint_shown() { [ -n "$(hint_window)" ]; }
hint_gone() { [ -z "$(hint_window)" ]; }
focus_on_viewer() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ]; }
# The window's pixels, as one digest.
look() { capture "$work/$1.png" && region_digest "$work/$1.png" 0 0 240 140; }

step "starting Xvfb, with no window manager, and the viewer"
x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=dummy
x_session_start_demo "$viewer" "$work/viewer.log" "$CAPTION" || fail "the viewer did not show its window"
wait_until 10 focus_on_viewer || fail "the viewer's window never had the input focus"

step "the hint shows under the pointer and the viewer keeps the input focus"
# shellcheck disable=SC2086
pointer_to $AWAY_AT
# shellcheck disable=SC2086
pointer_to $STRIP_AT
wait_until 30 hint_shown || fail "no hint window appeared over the strip"
focus_on_viewer || fail "the hint window took the input focus: $(xdotool getwindowfocus 2>&1)"

step "the hint goes when the pointer leaves the strip; the focus is still the viewer's"
# shellcheck disable=SC2086
pointer_to $AWAY_AT
wait_until 30 hint_gone || fail "the hint window stayed after the pointer left the strip"
focus_on_viewer || fail "the focus is not back on the viewer: $(xdotool getwindowfocus 2>&1)"

step "the strip plays, and Space pauses it"
playing() { [ "$(look a)" != "$(look b)" ]; }
wait_until 10 playing || fail "the strip does not play"
xdotool key space
paused_caption() { [ "$(xdotool getwindowname "$WINDOW")" = "$CAPTION (paused)" ]; }
wait_until 10 paused_caption || fail "Space did not reach the viewer: '$(xdotool getwindowname "$WINDOW")'"
# 100 ms a frame: half a second of captures that do not change is a strip that stopped.
first=$(look paused)
for i in 1 2 3 4 5; do
  sleep 0.1
  [ "$(look "paused-$i")" = "$first" ] || fail "the strip goes on playing after Space"
done

x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the viewer exited with status $DEMO_STATUS: $(cat "$work/viewer.log")"
echo "PASS"
