#!/usr/bin/env bash
# The real program writes no file its user did not ask for: started with a home and a cache
# folder of its own, both empty, it draws its texts, shows a hint and plays a sound as a button is
# hovered, quits, and leaves both folders empty:
#   writes_nothing_test.sh DEMO ASSETS_DIR WAV_IN_PCM WORK_DIR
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
home=$(mktemp -d) && cache=$(mktemp -d) || fail "no temporary folders"
trap 'x_session_stop; rm -rf "$home" "$cache"' EXIT

HINT="0 228 427 21"
BTN1_AT="50 47"
hint() {
  capture "$work/window.png" && region_digest "$work/window.png" $HINT
}
heard() { "$wav_in_pcm" "$assets/MscSub00.wav" "$work/audio.raw" >/dev/null; }

x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
HOME=$home XDG_CACHE_HOME=$cache x_session_start_demo "$demo" "$work/demo.log" ||
  fail "the program did not show its window"
# The window may be mapped before its first picture is on it.
wait_until 30 bash -c "import -window $WINDOW png:- | convert - -format %k info: | awk '{exit !(\$1 > 50)}'" ||
  fail "the window never showed its picture"
hint_start=$(hint)

step "hovering BtnAni1 shows its hint and plays its sound"
pointer_to $BTN1_AT
wait_until 30 eval '[ "$(hint)" != "$hint_start" ]' || fail "PanelHint did not change"
wait_until 30 heard || fail "the hover sound did not reach the audio output"

step "the program quits and has written nothing under its home or cache folder"
x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the program exited with status $DEMO_STATUS: $(cat "$work/demo.log")"
written=$(find "$home" "$cache" -mindepth 1)
[ -z "$written" ] || fail "the program wrote: $written"
echo "PASS"
