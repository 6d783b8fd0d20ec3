#!/usr/bin/env bash
# The real program at BC_SCALE=2 in a real X server: its window is twice the size and wholly on
# a 1280 x 800 screen, its text is drawn twice as tall, the pointer and a click reach the
# controls where they show:
#   real_window_scale_test.sh DEMO WORK_DIR
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick are not installed.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DEMO WORK_DIR" >&2
  exit 2
fi
demo=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"

x_session_tools_present || exit 77

x_test_begin "$work"

# The form's logical rectangles (x y w h) and points, and the same on the device at scale 2.
LABEL1="30 2 200 13"
HINT="0 228 427 21"
CLICK="0 252 428 21"
BTN1_AT="50 47"
AWAY_AT="300 150"
# twice "X Y ...": the numbers times two.
twice() {
  local v out=()
  # shellcheck disable=SC2048 # the words of one string
  for v in $*; do out+=($((v * 2))); done
  echo "${out[@]}"
}

# shot NAME: captures the window into $work/NAME.png.
shot() { capture "$work/$1.png" || fail "could not capture the window"; }
# ink_height PNG X Y W H: the height of what differs from the rectangle's top-left pixel.
ink_height() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -trim -format '%h' info:
}
# pixel PNG X Y: the colour of one pixel.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# The program shown and at rest, the pointer away from every control: run NAME
run() {
  x_session_start_demo "$demo" "$work/$1.log" || fail "the program did not show its window"
  # shellcheck disable=SC2046
  if [ "$1" = scale2 ]; then pointer_to $(twice "$AWAY_AT"); else pointer_to $AWAY_AT; fi
  wait_until 30 bash -c "import -window $WINDOW png:- | convert - -format %k info: | awk '{exit !(\$1 > 50)}'" ||
    fail "the window never showed its picture"
  sleep 1
}

step "starting Xvfb on a 1280 x 800 screen, where the stored position at twice the size runs off"
export XVFB_SCREEN=1280x800x24
x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=dummy

step "at scale 1, for comparison"
unset BC_SCALE
run scale1
shot scale1
x_session_stop_demo

step "at BC_SCALE=2 the window's client area is 856 x 546"
export BC_SCALE=2
run scale2
geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "856x546" ] || fail "window geometry is '$geometry'"

step "the window lies wholly on the screen, moved up from 276, 266 only as far as needed"
position=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Position: \([0-9-]*,[0-9-]*\).*/\1/p')
x=${position%,*}
y=${position#*,}
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + 856)) -le 1280 ] && [ $((y + 546)) -le 800 ] ||
  fail "the window at $position, 856 x 546, runs off the 1280 x 800 screen"
# The client area at 276, 246 leaves the frame's bottom edge (4 pixels, 8 at this scale) on the
# screen's last row.
[ "$position" = "276,246" ] || fail "the window's client area is at '$position'"
shot scale2
size=$(convert "$work/scale2.png" -format '%wx%h' info:)
[ "$size" = "856x546" ] || fail "the captured client area is $size"

step "the form's background and the status panels have the same colours where they show"
for at in "$AWAY_AT" "400 240" "400 262"; do
  # shellcheck disable=SC2086
  one=$(pixel "$work/scale1.png" $at)
  # shellcheck disable=SC2046
  two=$(pixel "$work/scale2.png" $(twice "$at"))
  [ "$one" = "$two" ] || fail "at ($at) scale 1 shows $one, scale 2 shows $two"
done

step "Label1's text is drawn twice as tall"
# shellcheck disable=SC2086
h1=$(ink_height "$work/scale1.png" $LABEL1)
# shellcheck disable=SC2046
h2=$(ink_height "$work/scale2.png" $(twice "$LABEL1"))
echo "   text $h1 pixels tall at scale 1, $h2 at scale 2"
[ "$h1" -gt 4 ] && [ "$h2" -ge $((h1 * 16 / 10)) ] && [ "$h2" -le $((h1 * 24 / 10)) ] ||
  fail "text of $h1 pixels at scale 1 is $h2 at scale 2"

step "the pointer on BtnAni1's logical place shows its hint; a click there is reported"
# shellcheck disable=SC2046
hint_before=$(region_digest "$work/scale2.png" $(twice "$HINT"))
# shellcheck disable=SC2046
click_before=$(region_digest "$work/scale2.png" $(twice "$CLICK"))
# shellcheck disable=SC2046
pointer_to $(twice "$BTN1_AT")
# shellcheck disable=SC2046
changed() { shot wait; [ "$(region_digest "$work/wait.png" $(twice "$1 $2 $3 $4"))" != "$5" ]; }
# shellcheck disable=SC2086
wait_until 30 changed $HINT "$hint_before" || fail "PanelHint did not change under the pointer"
shot hovered
# shellcheck disable=SC2046
click_hovered=$(region_digest "$work/hovered.png" $(twice "$CLICK"))
xdotool click 1
# shellcheck disable=SC2086
wait_until 30 changed $CLICK "$click_hovered" || fail "PanelClick did not report the click"
[ "$click_hovered" != "$click_before" ] || fail "PanelClick did not report the pointer entering"

x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the program exited with status $DEMO_STATUS: $(cat "$work/scale2.log")"
echo "PASS"
