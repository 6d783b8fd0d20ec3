#!/usr/bin/env bash
# The real program in a real X server, used as a person would use it and judged by the pixels of
# its window:   real_window_test.sh DEMO ASSETS_DIR WAV_IN_PCM WORK_DIR
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick are not installed.
set -uo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 DEMO ASSETS_DIR WAV_IN_PCM WORK_DIR" >&2
  exit 2
fi
demo=$1
assets=$2
wav_in_pcm=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"

x_session_tools_present || exit 77

x_test_begin "$work"

# Client-area rectangles (x y w h) of the parts the test looks at.
BTN1="30 30 40 35"        # BtnAni1 on PanelBmp1
HINT="0 228 427 21"       # PanelHint
CLICK="0 252 428 21"      # PanelClick
BOX6="44 191 25 25"       # BtnAni6 on PnlPrim, then BtnAni4 and BtnAni5
BOX4="74 191 25 25"
BOX5="104 191 25 25"
# Points: on BtnAni1, on the check boxes, and on the form's bare background.
BTN1_AT="50 47"
BOX4_AT="86 203"
BOX6_AT="56 203"
AWAY_AT="300 150"

shot=0
# Captures the window and sets the digest of each region: D[BTN1], D[HINT], ... Regions given
# after the name are the only ones looked at, so that captures can follow quickly.
declare -A D
look() {
  shot=$((shot + 1))
  last="$work/$(printf '%03d' $shot)-$1.png"
  capture "$last" || fail "could not capture the window"
  shift
  local r regions=("$@")
  [ ${#regions[@]} -gt 0 ] || regions=(BTN1 HINT CLICK BOX6 BOX4 BOX5)
  for r in "${regions[@]}"; do
    # shellcheck disable=SC2086
    D[$r]=$(region_digest "$last" ${!r})
  done
}

# Captures until the named regions look the same in four captures in a row, so that nothing is
# animating there any more.
settled() {
  local same=0 before="" now r
  for _ in $(seq 120); do
    look settle
    now=""
    for r in "$@"; do now+="${D[$r]} "; done
    if [ "$now" = "$before" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    before=$now
    sleep 0.2
  done
  return 1
}

# look_until SECONDS CONDITION...: captures until the condition (a shell test) holds.
look_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  while :; do
    look wait
    eval "$*" && return 0
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# check_box NAME REGION POINT OFF: clicks the box once it animates under the pointer, moves away,
# waits for the boxes to rest; the box must then look other than OFF, its unchecked digest.
check_box() {
  local name=$1 region=$2 at=$3 off=$4
  # shellcheck disable=SC2086
  pointer_to $at
  # shellcheck disable=SC2016 # look_until evaluates the test at each capture
  look_until 30 '[ "${D[$region]}" != "$off" ]' || fail "$name does not animate under the pointer"
  xdotool click 1
  pointer_to $AWAY_AT
  settled BOX6 BOX4 BOX5 || fail "the check boxes do not come to rest"
  [ "${D[$region]}" != "$off" ] || fail "$name does not look checked"
}

step "starting Xvfb and the program"
x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/audio.raw"
x_session_start_demo "$demo" "$work/demo.log" || fail "the program did not show its window"

step "the desktop knows the program by the application's title, the window by its caption"
[ "$(xdotool getwindowname "$WINDOW")" = "Test TPanelBmp and Grouping TBtnAni" ] ||
  fail "the caption is '$(xdotool getwindowname "$WINDOW")'"
names=$(xprop -id "$WINDOW" WM_CLASS WM_ICON_NAME _NET_WM_ICON_NAME)
for expected in 'WM_CLASS(STRING) = "Test TBtnAni", "Test TBtnAni"' \
  'WM_ICON_NAME(STRING) = "Test TBtnAni"' '_NET_WM_ICON_NAME(UTF8_STRING) = "Test TBtnAni"'; do
  grep -qxF "$expected" <<<"$names" || fail "not $expected: $names"
done

step "the window's client area is 428 x 273"
geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "428x273" ] || fail "window geometry is '$geometry'"
pointer_to $AWAY_AT
# The window may be mapped before its first picture is on it.
wait_until 30 bash -c "import -window $WINDOW png:- | convert - -format %k info: | awk '{exit !(\$1 > 50)}'" ||
  fail "the window never showed its picture"
settled BTN1 HINT CLICK BOX6 BOX4 BOX5 || fail "the window does not come to rest at start"
size=$(convert "$last" -format '%wx%h' info:)
[ "$size" = "428x273" ] || fail "the captured client area is $size"
rest_btn1=${D[BTN1]}
hint_start=${D[HINT]}
click_start=${D[CLICK]}
box4_off=${D[BOX4]}
box6_off=${D[BOX6]}
box5_off=${D[BOX5]}
"$wav_in_pcm" "$assets/Click.wav" "$work/audio.raw" >/dev/null && fail "a click was heard before any click"

step "hovering BtnAni1 starts its animation and shows its hint"
pointer_to $BTN1_AT
look_until 30 '[ "${D[BTN1]}" != "$rest_btn1" ] && [ "${D[HINT]}" != "$hint_start" ]' ||
  fail "BtnAni1 or PanelHint did not change under the pointer"
hint_scene=${D[HINT]}
[ "${D[CLICK]}" != "$click_start" ] || look_until 10 '[ "${D[CLICK]}" != "$click_start" ]' ||
  fail "PanelClick did not report the mouse entering BtnAni1"
click_enter=${D[CLICK]}

# At 150 ms a frame over six frames, captures 160 ms or more apart keep finding a new frame, and
# the frames come round again: the hover animation loops.
frames=()
changes=0
for i in $(seq 14); do
  sleep 0.16
  look hover BTN1 HINT
  [ "${D[HINT]}" = "$hint_scene" ] || fail "PanelHint changed while the pointer stayed on BtnAni1"
  frames+=("${D[BTN1]}")
  [ $i -gt 1 ] && [ "${frames[i - 1]}" != "${frames[i - 2]}" ] && changes=$((changes + 1))
done
distinct=$(printf '%s\n' "${frames[@]}" | sort -u | wc -l)
echo "   $distinct distinct looks, $changes changes in ${#frames[@]} captures"
[ "$distinct" -ge 4 ] || fail "BtnAni1 showed only $distinct looks while hovered"
[ "$changes" -ge 6 ] || fail "BtnAni1's look changed only $changes times in 13 intervals"
# True when some look comes back after another one was shown.
comes_round() {
  local i j
  for ((i = 0; i < ${#frames[@]}; i++)); do
    for ((j = i + 2; j < ${#frames[@]}; j++)); do
      [ "${frames[j]}" = "${frames[i]}" ] && [ "${frames[j - 1]}" != "${frames[i]}" ] && return 0
    done
  done
  return 1
}
comes_round || fail "BtnAni1's hover animation never came round to a frame again"

step "leaving BtnAni1 brings back its resting look and empties the hint"
pointer_to $AWAY_AT
look_until 30 '[ "${D[BTN1]}" = "$rest_btn1" ] && [ "${D[HINT]}" != "$hint_scene" ] && [ "${D[CLICK]}" != "$click_enter" ]' ||
  fail "BtnAni1, PanelHint or PanelClick did not change back when the pointer left"
[ "${D[HINT]}" != "$hint_start" ] || fail "PanelHint shows its start text again instead of an empty one"
settled BTN1 || fail "BtnAni1 goes on animating after the pointer left"
[ "${D[BTN1]}" = "$rest_btn1" ] || fail "BtnAni1 does not keep its resting look"

step "clicking BtnAni1 reports the click and plays the click sound"
pointer_to $BTN1_AT
look_until 30 '[ "${D[HINT]}" = "$hint_scene" ] && [ "${D[CLICK]}" = "$click_enter" ]' ||
  fail "hovering BtnAni1 again does not show the same hint and report"
xdotool click 1
look_until 30 '[ "${D[CLICK]}" != "$click_enter" ]' || fail "PanelClick did not change on the click"
click_clicked=${D[CLICK]}
[ "$click_clicked" != "$click_start" ] || fail "PanelClick shows its start text after the click"
settled BTN1 CLICK || fail "BtnAni1 does not come to rest after the click"
[ "${D[BTN1]}" != "$rest_btn1" ] || fail "BtnAni1 is not shown down after the click"
down_btn1=${D[BTN1]}
heard_click() { "$wav_in_pcm" "$assets/Click.wav" "$work/audio.raw" >/dev/null; }
wait_until 30 heard_click ||
  fail "the click sound did not reach the audio output: $("$wav_in_pcm" "$assets/Click.wav" "$work/audio.raw")"
echo "   $("$wav_in_pcm" "$assets/Click.wav" "$work/audio.raw")"

step "clicking BtnAni4 checks it"
check_box BtnAni4 BOX4 "$BOX4_AT" "$box4_off"
[ "${D[BOX6]}" = "$box6_off" ] || fail "BtnAni6 changed"
[ "${D[BOX5]}" = "$box5_off" ] || fail "BtnAni5 changed"
box4_on=${D[BOX4]}

step "clicking BtnAni6 checks it and unchecks BtnAni4"
check_box BtnAni6 BOX6 "$BOX6_AT" "$box6_off"
[ "${D[BOX4]}" = "$box4_off" ] || fail "BtnAni4 does not look unchecked again"
[ "${D[BOX4]}" != "$box4_on" ] || fail "BtnAni4 still looks checked"
[ "${D[BOX5]}" = "$box5_off" ] || fail "BtnAni5 changed"
[ "${D[CLICK]}" = "$click_clicked" ] || fail "a check box reported in PanelClick"
[ "${D[BTN1]}" = "$down_btn1" ] || fail "BtnAni1 did not stay down"

step "Tab and Space: the keyboard checks BtnAni4, then clicks BtnAni2"
# BtnAni6 has the focus from its click; the keys go to the window that has the input focus.
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"
xdotool key Tab
look_until 10 '[ "${D[BOX4]}" != "$box4_off" ]' || fail "Tab showed no focus on BtnAni4"
xdotool key space
look_until 10 '[ "${D[BOX6]}" = "$box6_off" ]' || fail "Space on BtnAni4 did not uncheck BtnAni6"
[ "${D[CLICK]}" = "$click_clicked" ] || fail "a check box reported in PanelClick"
# Back through BtnAni6 and BtnAni3 to BtnAni2.
xdotool key shift+Tab shift+Tab shift+Tab
xdotool key space
look_until 10 '[ "${D[CLICK]}" != "$click_clicked" ] && [ "${D[BTN1]}" != "$down_btn1" ]' ||
  fail "Space on BtnAni2 did not report its click nor release BtnAni1"
settled BTN1 || fail "BtnAni1 does not come to rest after BtnAni2 went down"
[ "${D[BTN1]}" = "$rest_btn1" ] || fail "BtnAni1 is not back at rest"

step "a window unmapped and mapped again shows the form as it was, with nothing changed in it"
look before-remap
whole_before=$(region_digest "$last" 0 0 428 273)
xdotool windowunmap --sync "$WINDOW"
# What the server shows where the window was is the desktop's, never the form's.
xdotool windowmap --sync "$WINDOW"
look_until 10 '[ "$(region_digest "$last" 0 0 428 273)" = "$whole_before" ]' ||
  fail "the window mapped again does not show the form as it was"

step "resizing the window to 480 x 340 realigns PanelClick to the new bottom edge"
look before-resize
status_before=$(region_digest "$last" 0 252 200 21)
xdotool windowsize --sync "$WINDOW" 480 340 2>/dev/null || xdotool windowsize "$WINDOW" 480 340
look_until 10 '[ "$(convert "$last" -format "%wx%h" info:)" = "480x340" ] && [ "$(region_digest "$last" 0 319 200 21)" = "$status_before" ]' ||
  fail "after the resize PanelClick is not at the bottom of a 480 x 340 client area"
wide=$(convert "$last" -crop 52x340+428+0 +repage -format '%[fx:mean]' info:)
awk -v m="$wide" 'BEGIN { exit !(m > 0.2) }' || fail "the new part of the window is dark (mean $wide)"

step "the program ends cleanly when asked to quit"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo.log")"
if grep -q "wave files" "$work/demo.log"; then
  fail "the program, started outside its folder, did not find its wave files: $(cat "$work/demo.log")"
fi

step "without its wave files the program says so once and runs"
mkdir -p "$work/empty"
"$demo" --assets "$work/empty" --exit-after-first-frame >"$work/silent.log" 2>&1 ||
  fail "the program without its wave files failed: $(cat "$work/silent.log")"
[ "$(grep -c "wave files" "$work/silent.log")" = 1 ] && [ "$(wc -l <"$work/silent.log")" = 1 ] ||
  fail "the program did not say once that its wave files are missing: $(cat "$work/silent.log")"

# Where the display connection breaks decides what the program is doing when it learns of it;
# a few rounds meet more than one of those moments.
step "the program ends within a second, with a message, when its display goes away"
for round in 1 2 3; do
  lost="$work/lost-$round.log"
  x_session_start_demo "$demo" "$lost" || fail "round $round: the program did not start"
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  for _ in $(seq 20); do
    kill -0 "$DEMO_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$DEMO_PID" 2>/dev/null; then
    kill -KILL "$DEMO_PID"
    wait "$DEMO_PID" 2>/dev/null
    DEMO_PID=
    fail "round $round: the program still ran a second after its display went away"
  fi
  status=0
  wait "$DEMO_PID" || status=$?
  DEMO_PID=
  [ "$status" != 0 ] || fail "round $round: the program exited with status 0"
  [ -s "$lost" ] || fail "round $round: the program said nothing on standard error"
  x_session_start_x "$work" || fail "no virtual X server"
done
echo "PASS"
