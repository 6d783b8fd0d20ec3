#!/usr/bin/env bash
# Typing into edits of a real window: text from the keyboard (UTF-8, through SDL's text input),
# the caret by characters, the clipboard's copy and paste, and Tab to the next edit. The program
# shows both texts in its caption, "first|second", once one changes ("Edits" before):
#   edit_typing_test.sh EDIT_FORM WORK_DIR
# Exits 77 (skipped) only when Xvfb, xdotool or ImageMagick are not installed.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 EDIT_FORM WORK_DIR" >&2
  exit 2
fi
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
. "$here/../../scripts/xsession.sh"

x_session_tools_present || exit 77

x_test_begin "$work"

caption_is() { [ "$(xdotool getwindowname "$WINDOW")" = "$1" ]; }
expect_caption() {
  wait_until 10 caption_is "$1" || fail "$2: the caption is '$(xdotool getwindowname "$WINDOW")', not '$1'"
}

step "starting Xvfb, with no window manager, and two edits"
x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1
x_session_start_demo "$program" "$work/edit_form.log" Edits || fail "the program did not show its window"
focus_on_window() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WINDOW" ]; }
wait_until 10 focus_on_window || fail "the window never had the input focus"

step "typed text reaches the focused edit whole"
xdotool type --delay 30 "héllo 日本"
expect_caption "héllo 日本|" "typing"

step "copy and paste through the clipboard, then the caret by characters"
xdotool key --delay 30 ctrl+a ctrl+c End ctrl+v
expect_caption "héllo 日本héllo 日本|" "Ctrl+A, Ctrl+C, End, Ctrl+V"
xdotool key --delay 30 Home Right shift+Right Delete BackSpace
expect_caption "llo 日本héllo 日本|" "Home, Right, Shift+Right, Delete, Backspace"

step "Tab takes the typing to the second edit"
xdotool key Tab
xdotool type --delay 30 "ok"
expect_caption "llo 日本héllo 日本|ok" "Tab and typing"

step "with no edit to type into, typed characters still reach the form"
xdotool key Escape
xdotool type --delay 30 "hi"
expect_caption "keys:hi" "Escape and typing"

x_session_stop_demo
[ "$DEMO_STATUS" = 0 ] || fail "the program exited with status $DEMO_STATUS: $(cat "$work/edit_form.log")"
echo "PASS"
