#!/usr/bin/env bash
# examples/hello_button built against the installed package and run offscreen.
#   hello_button.sh EXAMPLE_DIR WORK_DIR
. "$(dirname "$0")/package.sh"
[ $# -eq 2 ] || fail "usage: $0 EXAMPLE_DIR WORK_DIR"
consumer_build "$1" "$2/build"
out=$("$2/build/hello_button" --headless 2>&1) || fail "hello_button --headless failed: $out"
echo "$out"
[[ "$out" == *"label: Hello! Clicked 1 time."* ]] || fail "the example did not report its click"
out=$(env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY= "$2/build/hello_button" 2>&1)
status=$?
[ $status -eq 1 ] && [[ "$out" == "hello_button: no display available"* ]] ||
  fail "hello_button without a display: status $status, said: $out"
echo "without a display: $out"
